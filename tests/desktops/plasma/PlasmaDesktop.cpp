// kwin_wayland carries a file capability that a container may refuse to honour ("Operation not
// permitted" at exec), so the suite runs a plain copy of it. The program's desktop file is
// installed in the desktop's home, as a package installs it: Plasma 6 names the keys after it.
#include "PlasmaDesktop.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// The Wayland socket name kwin creates in the runtime folder; clients get it as WAYLAND_DISPLAY
// and start checks for the file.
const QString kSocket = QStringLiteral("horch-plasma");
// The name of the test's own connection to the private bus: start opens it, bus() looks it up and
// the destructor closes it.
const QString kBusName = QStringLiteral("horch-plasma-bus");
const QString kPortalBackend =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde");

// qWait keeps the event loop running between checks every 50 ms; one last check after the deadline
// lets a condition that turns true at the end still count.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

} // namespace

// The bus connection is dropped first, then the processes stop in reverse start order (portal,
// backend, kwin, bus daemon), each terminated, killed after 5 s if still running.
PlasmaDesktop::~PlasmaDesktop() {
    QDBusConnection::disconnectFromBus(kBusName);
    for (auto process = processes_.rbegin(); process != processes_.rend(); ++process) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(2000);
    }
    // The document portal, which the portal starts through the bus, mounts its folder in the
    // runtime folder and may not have left it yet.
    QProcess unmount;
    // A lazy unmount of run/doc; the body runs before the member dir_ is destroyed, so the folder
    // is unmounted before the temporary folder is removed.
    unmount.setProcessChannelMode(QProcess::MergedChannels);
    unmount.setStandardOutputFile(QProcess::nullDevice());
    unmount.start(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"),
                                                  dir_.filePath(QStringLiteral("run/doc"))});
    unmount.waitForFinished(5000);
}

// The program's desktop file as a package installs it, naming the program built here.
bool PlasmaDesktop::installDesktopFile(const QString& applications) {
    QFile source(QStringLiteral(HORCH_DESKTOP_FILE));
    QFile target(applications + QStringLiteral("/de.quellmark.Horchwerk.desktop"));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    // The pattern rewrites only the Exec= or TryExec= prefix naming horch, keeping the rest of the
    // line: "Exec=horch %f" becomes "Exec=" plus HORCH_PROGRAM plus " %f", and \1 restores "Try".
    QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.replace(QRegularExpression(QStringLiteral("^(Try)?Exec=horch")),
                     QStringLiteral("\\1Exec=") + QStringLiteral(HORCH_PROGRAM));
    // An empty source writes nothing and so counts as failure.
    return target.write(lines.join(QLatin1Char('\n')).toUtf8()) > 0;
}

// Plasma's settings open through kde-open (KDE_SESSION_VERSION set, as in a Plasma session): a
// stand-in notes each address instead.
bool PlasmaDesktop::installOpener(const QString& bin) {
    // The script appends all its arguments as one line to the file that opened() reads back.
    const QString script = QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n")
                               .arg(dir_.filePath(QStringLiteral("opened")));
    // start puts bin first on PATH, so either name is found there before an installed program of
    // that name.
    for (const QString& name : {QStringLiteral("kde-open"), QStringLiteral("kde-open5")}) {
        QFile opener(bin + QLatin1Char('/') + name);
        if (!opener.open(QIODevice::WriteOnly) || opener.write(script.toUtf8()) <= 0 ||
            !opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

// Empty while nothing was opened yet, as the file then does not exist.
QStringList PlasmaDesktop::opened() const {
    QFile file(dir_.filePath(QStringLiteral("opened")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QProcess& PlasmaDesktop::spawn(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment) {
    // A std::list never moves its elements, so the returned reference stays valid when later
    // processes are added; each writes to "<program name>.log", which log() collects.
    QProcess& process = processes_.emplace_back();
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(
        dir_.filePath(QFileInfo(program).fileName() + QStringLiteral(".log")));
    // Started for certain before the caller looks at it: a daemon can be up (its socket made)
    // before the event loop has told the process object so.
    process.start(program, arguments);
    // The result is not returned; callers judge readiness by a socket file or a bus name instead.
    process.waitForStarted(10000);
    return process;
}

// Each step waits for what the next needs: the bus socket before connecting, kwin's kglobalaccel
// name and Wayland socket before the portal backend, the backend's name before the portal. False
// at the first step that fails; processes already started run until the destructor.
bool PlasmaDesktop::start() {
    const QString run = dir_.filePath(QStringLiteral("run"));
    const QString home = dir_.filePath(QStringLiteral("home"));
    const QString portals = dir_.filePath(QStringLiteral("portals"));
    const QString kwin = dir_.filePath(QStringLiteral("kwin_wayland"));
    const QString applications = home + QStringLiteral("/.local/share/applications");
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    // The chain stops at the first failure; the runtime folder is made owner-only, as the XDG
    // runtime folder must be, and kwin runs from its copy.
    if (!QDir().mkpath(run) || !QDir().mkpath(home) || !QDir().mkpath(portals) ||
        !QDir().mkpath(applications) || !installDesktopFile(applications) || !QDir().mkpath(bin) ||
        !installOpener(bin) ||
        !QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin) ||
        !QFile::setPermissions(kwin, QFile::ReadOwner | QFile::ExeOwner) ||
        // Only the KDE backend, whatever other desktops' backends are installed.
        !QFile::copy(QStringLiteral("/usr/share/xdg-desktop-portal/portals/kde.portal"),
                     portals + QStringLiteral("/kde.portal")))
        return false;

    // The host's display variables are removed so that no process here reaches a display the test
    // runs under.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.remove(QStringLiteral("DISPLAY"));
    environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment_.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    environment_.insert(QStringLiteral("HOME"), home);
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment_.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    // As Plasma's session start sets them: Plasma 6 finds programs' names through its menu.
    environment_.insert(QStringLiteral("XDG_MENU_PREFIX"), QStringLiteral("plasma-"));
    environment_.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
    environment_.insert(QStringLiteral("KDE_SESSION_VERSION"), QString::number(HORCH_PLASMA_MAJOR));
    // The bin folder goes first on PATH so that kde-open finds the script.
    environment_.insert(QStringLiteral("PATH"),
                        bin + QLatin1Char(':') + environment_.value(QStringLiteral("PATH")));
    environment_.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment_.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), portals);
    environment_.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    // The same address dbus-daemon is told to listen on below.
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                        QStringLiteral("unix:path=") + run + QStringLiteral("/bus"));

    QProcess& bus = spawn(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"),
                           QStringLiteral("--address=unix:path=") + run + QStringLiteral("/bus")},
                          environment_);
    // Ready once the socket file exists and the daemon is still running.
    if (!waitFor([&] { return QFileInfo::exists(run + QStringLiteral("/bus")); }, 10000) ||
        bus.state() != QProcess::Running)
        return false;
    QDBusConnection::connectToBus(environment_.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
                                  kBusName);

    // The copy of kwin, on a 1280x1024 virtual screen with the socket named kSocket.
    spawn(kwin,
          {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
           QStringLiteral("--socket"), kSocket, QStringLiteral("--width"), QStringLiteral("1280"),
           QStringLiteral("--height"), QStringLiteral("1024")},
          environment_);
    if (!waitForName(QStringLiteral("org.kde.kglobalaccel")) ||
        !QFileInfo::exists(run + QLatin1Char('/') + kSocket))
        return false;
    // The portal processes get the full environment plus the client variables, so they connect to
    // this kwin.
    const QProcessEnvironment clients = withClient(environment_);
    spawn(kPortalBackend, {}, clients);
    if (!waitForName(QStringLiteral("org.freedesktop.impl.portal.desktop.kde")))
        return false;
    spawn(QStringLiteral("/usr/libexec/xdg-desktop-portal"), {QStringLiteral("--replace")},
          clients);
    return waitForName(QStringLiteral("org.freedesktop.portal.Desktop"));
}

// Gives up at once when any spawned process has exited, rather than waiting out the 20 s;
// otherwise asks the bus daemon whether the name is taken.
bool PlasmaDesktop::waitForName(const QString& name) {
    return waitFor(
        [&] {
            for (const QProcess& process : processes_)
                if (process.state() == QProcess::NotRunning)
                    return false;
            return bus().interface()->isServiceRegistered(name).value();
        },
        20000);
}

// Every .log file in the folder, in the folder listing's order, each under a "--- name" heading.
QString PlasmaDesktop::log() const {
    QString text;
    for (const QString& name : QDir(dir_.path()).entryList({QStringLiteral("*.log")})) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QStringLiteral("--- %1\n%2").arg(name, QString::fromLocal8Bit(file.readAll()));
    }
    return text;
}

// Valid only after start has connected under this name.
QDBusConnection PlasmaDesktop::bus() const {
    return QDBusConnection(kBusName);
}

// Only five variables are copied from the desktop plus the Wayland ones; HOME and the XDG data
// folders are left out, so a client keeps its own.
QProcessEnvironment PlasmaDesktop::clientEnvironment() const {
    QProcessEnvironment env;
    for (const QString& name :
         {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("XDG_CURRENT_DESKTOP"),
          QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
          QStringLiteral("XDG_DESKTOP_PORTAL_DIR")})
        env.insert(name, environment_.value(name));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return env;
}

// Inserting one environment into another overrides variables of the same name.
QProcessEnvironment PlasmaDesktop::withClient(QProcessEnvironment environment) const {
    environment.insert(clientEnvironment());
    return environment;
}

// Forwarded channels put the helper's messages into the test's output; success needs it to finish
// within 10 s with exit code 0.
bool PlasmaDesktop::press(const QStringList& keys) {
    QProcess presser;
    presser.setProcessEnvironment(withClient(QProcessEnvironment::systemEnvironment()));
    presser.setProcessChannelMode(QProcess::ForwardedChannels);
    presser.start(QStringLiteral(HORCH_FAKE_KEYS), keys);
    return presser.waitForFinished(10000) && presser.exitCode() == 0;
}

// Codes without ":MS", so each key is held for the helper's default time.
bool PlasmaDesktop::press(std::initializer_list<int> codes) {
    QStringList keys;
    for (const int code : codes)
        keys << QString::number(code);
    return press(keys);
}

// A blocking call with a 10 s limit; an error reply or a timeout gives an invalid QVariant, and a
// reply without arguments gives true, so methods that return nothing still read as success.
QVariant PlasmaDesktop::kglobalaccel(const QString& method, const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
        QStringLiteral("org.kde.KGlobalAccel"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return reply.arguments().value(0, true);
}

// The component's object path comes from getComponent; an unknown component gives an empty
// pointer.
std::unique_ptr<QDBusInterface> PlasmaDesktop::component(const QString& name) const {
    const QVariant path = kglobalaccel(QStringLiteral("getComponent"), {name});
    if (!path.isValid())
        return {};
    return std::make_unique<QDBusInterface>(
        QStringLiteral("org.kde.kglobalaccel"), path.value<QDBusObjectPath>().path(),
        QStringLiteral("org.kde.kglobalaccel.Component"), bus());
}

// An empty name when the component is not known.
QString PlasmaDesktop::componentFriendlyName(const QString& name) const {
    const auto found = component(name);
    return found ? found->property("friendlyName").toString() : QString();
}

// An empty list when the component is not known.
QStringList PlasmaDesktop::shortcutNames(const QString& name) const {
    const auto found = component(name);
    return found ? QDBusReply<QStringList>(found->call(QStringLiteral("shortcutNames"))).value()
                 : QStringList();
}

// Stops at the first shortcut kglobalaccel refuses to unregister; a component without shortcuts
// also gives false.
bool PlasmaDesktop::forgetComponent(const QString& component) {
    const QStringList names = shortcutNames(component);
    for (const QString& name : names)
        if (!kglobalaccel(QStringLiteral("unregister"), {component, name}).toBool())
            return false;
    return !names.isEmpty();
}

bool PlasmaDesktop::holdKey(const QString& component, int qtKey) {
    // The action's unique name is the key code as text, which releaseKey uses to unregister it;
    // "Take" is its friendly name.
    const QStringList action{component, QString::number(qtKey), component, QStringLiteral("Take")};
    // Present and not loaded from the stored keys: it takes the key now.
    constexpr uint kSetPresent = 2;
    constexpr uint kNoAutoloading = 4;
    return kglobalaccel(QStringLiteral("doRegister"), {action}).isValid() &&
           kglobalaccel(
               QStringLiteral("setShortcut"),
               {action, QVariant::fromValue(QList<int>{qtKey}), kSetPresent | kNoAutoloading})
               .isValid();
}

// Unregisters the action holdKey made under the key code's text.
bool PlasmaDesktop::releaseKey(const QString& component, int qtKey) {
    return kglobalaccel(QStringLiteral("unregister"), {component, QString::number(qtKey)}).toBool();
}

bool PlasmaDesktop::setKey(const QString& component, const QString& shortcut,
                           const QList<int>& qtKeys) {
    // Friendly names are left empty; the shortcut is named by component and shortcut name alone.
    const QStringList action{component, shortcut, QString(), QString()};
    return kglobalaccel(QStringLiteral("setForeignShortcut"), {action, QVariant::fromValue(qtKeys)})
        .isValid();
}

// The same stop as the desktop's processes: terminate, kill after 5 s.
TextField::~TextField() {
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(2000);
}

// The program writes its log to the file given as argument; it counts as started once that log
// holds a "shown" line within 10 s.
bool TextField::start() {
    process_.setProcessEnvironment(desktop_.withClient(QProcessEnvironment::systemEnvironment()));
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QStringLiteral(HORCH_TEXT_FIELD), {dir_.filePath(QStringLiteral("text"))});
    return waitFor([this] { return lines().contains(QStringLiteral("shown")); }, 10000);
}

QStringList TextField::lines() const {
    QFile file(dir_.filePath(QStringLiteral("text")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The latest "text:" line decides, without its five-character prefix; empty when none was logged.
QString TextField::text() const {
    const QStringList all = lines();
    for (auto line = all.rbegin(); line != all.rend(); ++line)
        if (line->startsWith(QLatin1String("text:")))
            return line->mid(5);
    return {};
}

// Any "inactive" line since start counts, even if the field got the keyboard back later.
bool TextField::lostKeyboard() const {
    return lines().contains(QStringLiteral("inactive"));
}

// The latest of "active" and "inactive" decides; with neither logged, the field is taken to have
// the keyboard.
bool TextField::hasKeyboard() const {
    const QStringList all = lines();
    for (auto line = all.rbegin(); line != all.rend(); ++line)
        if (*line == QLatin1String("active") || *line == QLatin1String("inactive"))
            return *line == QLatin1String("active");
    return true;
}
