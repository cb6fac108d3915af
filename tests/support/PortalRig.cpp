// The portal picks its backend by the "test" desktop, from a portal file in a folder of ours.
#include "PortalRig.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace fixtures {

namespace {

// available() is false unless the portal is executable at this fixed path.
const QString kPortalProgram = QStringLiteral("/usr/libexec/xdg-desktop-portal");
// The system's Python: the one Debian's python3-dbusmock belongs to.
const QString kPython = QStringLiteral("/usr/bin/python3");
// Must equal the DBusName written into test.portal in start(), or the portal will not find this
// backend.
const QString kBackendName = QStringLiteral("org.freedesktop.impl.portal.Test");

} // namespace

// Stops both processes, so a start that failed halfway leaves nothing running.
PortalRig::~PortalRig() {
    stop();
}

// All three are needed: a session bus address, the portal program, and a Python that imports
// dbusmock with exit code 0 within 10 s.
bool PortalRig::available() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        !QFileInfo(kPortalProgram).isExecutable())
        return false;
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    return probe.waitForFinished(10000) && probe.exitCode() == 0;
}

// Until `owner` itself holds the name: a program with Qt 6.8 asks the portal for the desktop's
// colours, and the bus may have started a portal of its own for that, which ours replaces.
bool PortalRig::waitForName(const QString& name, QProcess& owner) {
    // False when `owner` does not start within 5 s, stops running, or has not taken `name` within
    // 15 s; the name's owner pid is polled every 50 ms.
    if (!owner.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000 && owner.state() == QProcess::Running) {
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(name);
        if (pid.isValid() && qint64(pid.value()) == owner.processId())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool PortalRig::start(const QVariantMap& parameters) {
    QFile portalFile(dir_.filePath(QStringLiteral("test.portal")));
    if (!portalFile.open(QIODevice::WriteOnly))
        return false;
    // UseIn=test pairs with XDG_CURRENT_DESKTOP=test given to the portal below; Interfaces lists
    // the two backends this desktop serves.
    portalFile.write("[portal]\nDBusName=org.freedesktop.impl.portal.Test\n"
                     "Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;"
                     "org.freedesktop.impl.portal.RemoteDesktop;\nUseIn=test\n");
    portalFile.close();

    desktop_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // dbusmock loads the backend template named by HORCH_PORTAL_BACKEND and gets `parameters` as
    // one compact JSON argument after -p.
    desktop_.start(kPython,
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    QStringLiteral(HORCH_PORTAL_BACKEND), QStringLiteral("-p"),
                    QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters))
                                          .toJson(QJsonDocument::Compact))});
    // The backend has to own its name before the portal starts. When this fails, start() returns
    // false and the backend may run on until stop().
    if (!waitForName(kBackendName, desktop_))
        return false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The portal reads test.portal from dir_ and, with the desktop named "test", picks it;
    // --replace takes org.freedesktop.portal.Desktop over from a portal the bus may already have
    // started.
    env.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), dir_.path());
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("test"));
    portal_.setProcessEnvironment(env);
    portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portal_.start(kPortalProgram, {QStringLiteral("--replace")});
    return waitForName(QStringLiteral("org.freedesktop.portal.Desktop"), portal_);
}

// The portal goes down before its backend; each process gets SIGTERM, then SIGKILL after 5 s.
// Processes not running are skipped, so the destructor's call after an explicit stop() does
// nothing.
void PortalRig::stop() {
    for (QProcess* process : {&portal_, &desktop_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(2000);
    }
}

// Calls a method on dbusmock's control interface at the desktop object; it blocks up to 10 s, and
// a failure comes back as an error reply, not an exception.
QDBusMessage PortalRig::backend(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kBackendName, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

} // namespace fixtures
