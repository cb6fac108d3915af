// Program entry: one instance per program name, which a second start hands its file and actions
// to; the application title, the bus names, the main window.
#include "app/CommandLine.h"
#include "app/Horchwerk.h"
#include "app/InstanceLock.h"
#include "app/TerminationSignals.h"
#include "i18n/Texte.h"
#include "remote/HandOver.h"
#include "remote/RemoteServer.h"
#include "remote/ShortcutPresses.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

// The texts themselves are loaded once, by the program's run.
void describeProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("horch"));
    QCoreApplication::setApplicationVersion(Texte::versionText());
}

// Prints what was asked for, or what was wrong; the program's exit code.
int answer(const CommandLine& commandLine, CommandLine::Request request) {
    if (request == CommandLine::Request::Error) {
        std::fputs(qPrintable(commandLine.errorText()), stderr);
        return 1;
    }
    std::fputs(qPrintable(request == CommandLine::Request::Help ? commandLine.helpText()
                                                                : commandLine.versionText()),
               stdout);
    return 0;
}

void say(const QString& line) {
    std::fputs(qPrintable(QStringLiteral("horch: ") + line + QLatin1Char('\n')), stderr);
}

// The token the desktop gave this start for bringing a window forward; read before Qt takes
// the startup id for itself.
QString activationToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const QString token = qEnvironmentVariable(name); !token.isEmpty())
            return token;
    return {};
}

int handOver(const remote::BusNames& names, const QString& lockName,
             const remote::HandOverRequest& request) {
    remote::HandOver delivery(names, [lockName] { return InstanceLock::holder(lockName); });
    if (delivery.handOver(request) == remote::HandOver::Outcome::Taken)
        return 0;
    say(delivery.problem());
    return 1;
}

remote::HandOverRequest handOverRequest(const CommandLine& commandLine, const QString& token) {
    const bool fromShortcut = commandLine.fromShortcut();
    return {commandLine.file(),
            commandLine.actions(),
            token,
            commandLine.clarity(),
            fromShortcut,
            fromShortcut ? remote::ShortcutPresses::processStartMs() : 0};
}

// Actions asked of a program that does not run.
int noneRuns(const CommandLine& commandLine) {
    const QStringList asked =
        commandLine.actions() +
        (commandLine.clarity().isEmpty() ? QStringList{} : QStringList{"SetClarity"});
    say(QStringLiteral("no Horchwerk runs to take %1; start it first")
            .arg(asked.join(QStringLiteral(", "))));
    return 1;
}

// Only actions for the running program: handed over on the bus without a display, quickly
// enough for a desktop's keyboard shortcut.
int actionsOnly(const CommandLine& commandLine, const QString& program, const QString& token) {
    const QString lockName = InstanceLock::nameForProgram(program);
    InstanceLock lock;
    if (lock.acquire(lockName) == InstanceLock::Result::HeldByAnother)
        return handOver(remote::BusNames::forProgram(lockName), lockName,
                        handOverRequest(commandLine, token));
    return noneRuns(commandLine);
}

// The words of the command line as Qt reads them, before any application object exists.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    const QString token = activationToken();
    const QString lockName = InstanceLock::nameForProgram(QString::fromLocal8Bit(argv[0]));
    const remote::BusNames names = remote::BusNames::forProgram(lockName);
    describeProgram();
    CommandLine commandLine;
    InstanceLock lock;
    std::optional<InstanceLock::Result> locked;
    {
        // Read before the one application object is made: a start that only answers on the
        // console (--help, --version) or hands over to the running program makes a console one
        // and needs no display.
        const QStringList arguments = argumentsOf(argc, argv);
        const CommandLine::Request request = commandLine.early(arguments);
        if (request != CommandLine::Request::Open) {
            QCoreApplication console(argc, argv);
            return answer(commandLine, request);
        }
        if (commandLine.onlyForTheRunningProgram(arguments)) {
            QCoreApplication console(argc, argv);
            return actionsOnly(commandLine, QString::fromLocal8Bit(argv[0]), token);
        }
        // A second start under the same program name (a double-click on a dictation while the
        // program runs) hands its file and actions to the first. Qt's own options fail this
        // parse: such a start takes the lock after the display's parse below.
        if (commandLine.parse(arguments) == CommandLine::Request::Open) {
            locked = lock.acquire(lockName);
            if (*locked == InstanceLock::Result::HeldByAnother) {
                QCoreApplication console(argc, argv);
                return handOver(names, lockName, handOverRequest(commandLine, token));
            }
        }
    }

    // The engine loads once the window is shown: its libraries would hold the loader's lock while
    // Qt loads its plugins, and take the second core from the window's first frame.
    Services services;
    services.deferEngine(false);
    // The menu bar stays in the window, whose fixed layout counts it; a desktop's global menu
    // would take it out, and asking the session bus whether there is one would hold up the first
    // frame.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // QApplication takes Qt's own options out of the arguments; the rest must be ours.
    QApplication app(argc, argv);
    const CommandLine::Request request = commandLine.parse(QApplication::arguments());
    if (request != CommandLine::Request::Open)
        return answer(commandLine, request);
    const QString file = commandLine.file();
    const QStringList actions = commandLine.actions();
    if (!locked)
        locked = lock.acquire(lockName);
    if (*locked == InstanceLock::Result::HeldByAnother)
        return handOver(names, lockName, handOverRequest(commandLine, token));
    if (!actions.isEmpty() || !commandLine.clarity().isEmpty())
        return noneRuns(commandLine);

    QGuiApplication::setDesktopFileName(QStringLiteral("de.quellmark.Horchwerk"));
    Horchwerk program(std::move(services), file, SettingsStore::Locations::standard(),
                      Horchwerk::Start::WindowFirst);
    TForm1& window = program.window();
    remote::RemoteServer server;
    program.jumped = [&server] { server.jumped(); };
    program.started = [&program, &window] {
        if (const QString notice = program.outputNotice(); !notice.isEmpty())
            QMessageBox::warning(&window, QtDialogs::kTitle, notice);
    };
    closeOnTerminationSignals(&app, [] { QApplication::closeAllWindows(); });
    window.show();
    // After the first frame: the bus names (a second start meanwhile waits for them, and what it
    // hands over waits for the first file), then the rest of the start.
    QTimer::singleShot(0, &window, [&] {
        switch (server.claim(names)) {
        case remote::RemoteServer::Claim::Claimed:
            break;
        case remote::RemoteServer::Claim::TakenByOther:
            say(server.problem());
            QCoreApplication::exit(1);
            return;
        case remote::RemoteServer::Claim::NoBus:
            say(server.problem());
            break;
        }
        server.publish(program.remoteCommands());
        program.startAfterShown();
    });
    return app.exec();
}
