// KDE Plasma 5.27 or 6 headless for a suite: its own session bus and runtime folder, kwin_wayland
// on a virtual screen (which serves kglobalaccel itself), the KDE portal backend and the portal;
// keys pressed through kwin's fake input, and kglobalaccel asked and changed as Plasma's settings
// do.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <list>
#include <memory>

class QDBusInterface;

class PlasmaDesktop {
public:
    PlasmaDesktop() = default;
    ~PlasmaDesktop();
    PlasmaDesktop(const PlasmaDesktop&) = delete;
    PlasmaDesktop& operator=(const PlasmaDesktop&) = delete;

    bool start();
    // What the desktop's processes wrote, for a failure's message.
    QString log() const;
    QDBusConnection bus() const;
    // What a program on this desktop runs with beside its own home and the test's variables.
    QProcessEnvironment clientEnvironment() const;
    // `environment` with the client's variables.
    QProcessEnvironment withClient(QProcessEnvironment environment) const;

    // Presses the keys one after another: evdev codes, each with ":MS" for the time it is held.
    bool press(const QStringList& keys);
    bool press(std::initializer_list<int> codes);

    // The addresses the desktop opened, one a line: "systemsettings://kcm_keys/..." where it
    // showed its shortcut settings.
    QStringList opened() const;

    // kglobalaccel, as Plasma's settings see and change it.
    QString componentFriendlyName(const QString& component) const;
    QStringList shortcutNames(const QString& component) const;
    // Removes the component with all its shortcuts, as the settings' "remove" does.
    bool forgetComponent(const QString& component);
    // Another component takes the key (a Qt key code), and lets it go.
    bool holdKey(const QString& component, int qtKey);
    bool releaseKey(const QString& component, int qtKey);
    // The typist gives the shortcut other keys in Plasma's settings, or none.
    bool setKey(const QString& component, const QString& shortcut, const QList<int>& qtKeys);

private:
    QProcess& spawn(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment);
    bool waitForName(const QString& name);
    bool installDesktopFile(const QString& applications);
    bool installOpener(const QString& bin);
    QVariant kglobalaccel(const QString& method, const QVariantList& arguments) const;
    std::unique_ptr<QDBusInterface> component(const QString& name) const;

    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    std::list<QProcess> processes_; // started in order, ended the other way round
};

// A Qt text field on the desktop that logs every change of its text.
class TextField {
public:
    explicit TextField(PlasmaDesktop& desktop) : desktop_(desktop) {}
    ~TextField();
    // True once its window is shown.
    bool start();
    // Its text now.
    QString text() const;
    // Whether another window took the keyboard since it was shown.
    bool lostKeyboard() const;
    // Whether it has the keyboard now.
    bool hasKeyboard() const;
    // What it logged, for a failure's message.
    QStringList lines() const;

private:
    PlasmaDesktop& desktop_;
    QTemporaryDir dir_;
    QProcess process_;
};
