// The desktop's volume control program as the volume button sees it: open or not, close, start.
#pragma once

class VolumeProgram {
public:
    virtual ~VolumeProgram() = default;
    // True while a volume control that the button may close is running.
    virtual bool isOpen() = 0;
    // Asks it to close; the outcome is not looked at.
    virtual void close() = 0;
    // Starts the volume control; false when none is installed.
    virtual bool start() = 0;
};
