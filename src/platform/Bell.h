// A short signal to the typist, such as the one before a typed reference.
#pragma once

class Bell {
public:
    virtual ~Bell() = default;
    // Gets ready for the first ring (a connection, a sound loaded) without waiting for it; a ring
    // that comes first does it itself.
    virtual void prepare() {}
    // Starts the signal and returns at once; a desktop without sound stays silent.
    virtual void ring() = 0;
};

// For runs without sound (HORCH_AUDIO=null) and tests.
class SilentBell : public Bell {
public:
    void ring() override {}
};
