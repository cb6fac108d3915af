// Program entry: one instance per program name, the application title, the main window.
#include "app/Horchwerk.h"
#include "app/InstanceLock.h"
#include "app/TerminationSignals.h"
#include "i18n/Texte.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

namespace {

QString versionLabel() {
    Texte texte;
    texte.Texte_laden(QString());
    return texte.txt_Versionstext;
}

} // namespace

// The command line is read before any window system is touched, so --help and --version work
// on a console without a display.
QString commandLineFile(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("horch"));
    QCoreApplication::setApplicationVersion(versionLabel());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Horchwerk plays dictations (WAV, MP3, WMA) for typing them out: foot "
                       "pedal, system-wide function keys and typed position references."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The dictation to open (optional)."));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    return files.isEmpty() ? QString() : files.first();
}

int main(int argc, char** argv) {
    const QString file = commandLineFile(argc, argv);
    InstanceLock lock;
    // A second start under the same program name ends at once, silently.
    if (lock.acquire(InstanceLock::nameForProgram(QString::fromLocal8Bit(argv[0]))) ==
        InstanceLock::Result::HeldByAnother)
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("horch"));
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
