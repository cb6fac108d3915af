// Typed text for whichever program has the keyboard focus.
#pragma once

#include <QString>

class KeyInjector {
public:
    virtual ~KeyInjector() = default;
    // Types `text` as keys into the focused program, the characters themselves whatever the
    // keyboard layout: "<", ">" and the digits 0 to 9 at least. A text given while an earlier
    // one is still being typed follows it, never mixed in.
    // Characters the backend has no key for are left out; whether the keys arrive is not
    // reported.
    virtual void type(const QString& text) = 0;
    // Makes ready what the first text would wait for; called once the program is up.
    virtual void prepare() {}
};
