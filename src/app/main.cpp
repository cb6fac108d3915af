// Program entry: one instance per program name, the application title, the main window.
#include "app/CommandLine.h"
#include "app/Horchwerk.h"
#include "app/InstanceLock.h"
#include "app/TerminationSignals.h"
#include "i18n/Texte.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

void describeProgram() {
    Texte texte;
    texte.Texte_laden(QString());
    QCoreApplication::setApplicationName(QStringLiteral("horch"));
    QCoreApplication::setApplicationVersion(texte.txt_Versionstext);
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

} // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    {
        // --help and --version are answered on a console without a display.
        QCoreApplication console(argc, argv);
        describeProgram();
        const CommandLine::Request request = commandLine.early(QCoreApplication::arguments());
        if (request != CommandLine::Request::Open)
            return answer(commandLine, request);
    }

    // QApplication takes Qt's own options out of the arguments; the rest must be ours.
    QApplication app(argc, argv);
    describeProgram();
    const CommandLine::Request request = commandLine.parse(QApplication::arguments());
    if (request != CommandLine::Request::Open)
        return answer(commandLine, request);
    const QString file = commandLine.file();
    InstanceLock lock;
    // A second start under the same program name ends at once, silently.
    if (lock.acquire(InstanceLock::nameForProgram(QString::fromLocal8Bit(argv[0]))) ==
        InstanceLock::Result::HeldByAnother)
        return 0;

    QGuiApplication::setDesktopFileName(QStringLiteral("de.quellmark.Horchwerk"));
    Horchwerk program(Services{}, file);
    TForm1& window = program.window();
    closeOnTerminationSignals(&app, [] { QApplication::closeAllWindows(); });
    window.show();
    if (const QString notice = program.outputNotice(); !notice.isEmpty())
        QTimer::singleShot(0, &window, [&window, notice] {
            QMessageBox::warning(&window, QtDialogs::kTitle, notice);
        });
    return app.exec();
}
