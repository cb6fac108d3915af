// xdotool does the clicking, as a user's mouse would, through the X server.
#include "DesktopSession.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace fixtures {

// Only checks that DISPLAY is set; whether an X server actually answers there is left to the test.
bool DesktopSession::available() {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The exit code is not looked at: a command that fails, or still runs after `timeoutMs`, gives
// whatever it had printed by then, often an empty string.
QString DesktopSession::run(const QString& command, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(command, arguments);
    process.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// config_ is declared before configFolder_, so the temporary folder already exists when its path
// is read here; with a given folder it is still created but stays empty.
DesktopSession::DesktopSession(const QString& configFolder)
    : configFolder_(configFolder.isEmpty() ? config_.path() : configFolder) {}

bool DesktopSession::start(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder_);
    env.insert(QStringLiteral("XDG_DATA_HOME"), configFolder_ + QStringLiteral("/data"));
    // Dropped so that a platform set for the test process does not pass on to the program, which
    // then opens its window on the X display; `environment` is inserted last, so it can even
    // replace the two XDG folders above.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(environment);
    program_.setProcessEnvironment(env);
    // The program's output goes straight to the test's own, so readAllStandardOutput() on program_
    // gives nothing.
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The program is looked for one folder above the test executable's folder.
    program_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../horch"), arguments);
    return program_.waitForStarted(5000);
}

QString DesktopSession::waitForWindow(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms; xdotool prints one id per line for each visible window of this process
    // whose name matches, and the first is taken. On timeout window_ keeps its earlier value.
    while (clock.elapsed() < timeoutMs) {
        const QString ids = run(QStringLiteral("xdotool"),
                                {"search", "--onlyvisible", "--pid",
                                 QString::number(program_.processId()), "--name", "Horchwerk"});
        if (!ids.isEmpty()) {
            window_ = ids.split('\n').first();
            return window_;
        }
        QThread::msleep(50);
    }
    return {};
}

QVariant DesktopSession::programProperty(const char* name) {
    QDBusInterface program(QStringLiteral("de.quellmark.Horchwerk"),
                           QStringLiteral("/de/quellmark/Horchwerk"),
                           QStringLiteral("de.quellmark.Horchwerk"));
    // Without a program owning the bus name the interface is invalid and an invalid QVariant comes
    // back.
    return program.isValid() ? program.property(name) : QVariant();
}

bool DesktopSession::waitForFile(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // An invalid QVariant reads as 0, so a program not yet on the bus counts as having no
        // file.
        if (programProperty("Length").toDouble() > 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

void DesktopSession::click(int x, int y) {
    run(QStringLiteral("xdotool"),
        {"mousemove", "--window", window_, QString::number(x), QString::number(y), "click", "1"});
}

// The designed point is scaled by the window's real size; e.g. (100, 50) designed for 400×300,
// shown at 600×450, clicks at (150, 75). Without WIDTH= or HEIGHT= lines the designed size stands
// and the point is clicked unscaled.
void DesktopSession::clickDesigned(const QPoint& designed, const QSize& designedWindow) {
    QSize shown = designedWindow;
    const QStringList geometry =
        run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window_}).split('\n');
    for (const QString& line : geometry) {
        if (line.startsWith(QLatin1String("WIDTH=")))
            shown.setWidth(line.mid(6).toInt());
        if (line.startsWith(QLatin1String("HEIGHT=")))
            shown.setHeight(line.mid(7).toInt());
    }
    click(designed.x() * shown.width() / designedWindow.width(),
          designed.y() * shown.height() / designedWindow.height());
}

// True only when the program ends within 10 s and by its own exit: a process ended by the signal
// itself counts as CrashExit, and this gives false.
bool DesktopSession::close() {
    program_.terminate();
    return program_.waitForFinished(10000) && program_.exitStatus() == QProcess::NormalExit;
}

} // namespace fixtures
