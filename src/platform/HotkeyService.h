// System-wide keys without modifiers: bound under a number, delivered as that number.
#pragma once

#include <QObject>
#include <QtGlobal>

class HotkeyService : public QObject {
    Q_OBJECT

public:
    // What the window says once when available() is false.
    static constexpr const char* kNotAvailableGerman =
        "Systemweite Tasten sind auf diesem Desktop nicht verfügbar.";
    static constexpr const char* kNotAvailableEnglish =
        "System-wide keys are not available on this desktop.";

    using QObject::QObject;

    // False where this desktop lets no program take keys system-wide; then nothing is bound.
    virtual bool available() const = 0;
    // Binds the key with this X keysym to `identifier`, in place of the identifier's earlier key.
    // False when the key is not received: another program holds it, another identifier has it,
    // or the service is not available.
    virtual bool registerKey(int identifier, quint32 keysym) = 0;
    // The identifier's key is no longer received; nothing happens when it has none.
    virtual void withdraw(int identifier) = 0;

signals:
    // A bound key went down (once per press, not for its auto-repeat), on the UI thread.
    void pressed(int identifier);
};
