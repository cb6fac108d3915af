// Program entry: one instance per program name, the application title, the main window.
#include "app/InstanceLock.h"
#include "app/TerminationSignals.h"
#include "i18n/Texte.h"
#include "platform/DesktopShell.h"
#include "platform/QtDialogs.h"
#include "platform/audio/AudioPlayer.h"
#include "ui/MainWindow.h"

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

int main(int argc, char** argv) {
    InstanceLock lock;
    const QString programName = InstanceLock::nameForProgram(QString::fromLocal8Bit(argv[0]));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("horch"));
    QApplication::setApplicationVersion(versionLabel());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Horchwerk plays dictations (WAV, MP3, WMA) for typing them out: foot "
                       "pedal, system-wide function keys and typed position references."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The dictation to open (optional)."));
    parser.process(app);

    // A second start under the same program name ends at once, silently.
    if (lock.acquire(programName) == InstanceLock::Result::HeldByAnother)
        return 0;
    QApplication::setApplicationDisplayName(QStringLiteral("Horchwerk"));

    audio::OutputChoice output = audio::chooseOutput();
    MainWindowServices services;
    services.player = std::make_unique<audio::AudioPlayer>(std::move(output.output));
    const QStringList files = parser.positionalArguments();
    TForm1 window(std::move(services), files.isEmpty() ? QString() : files.first());
    closeOnTerminationSignals(&app, [] { QApplication::closeAllWindows(); });
    window.show();
    if (!output.notice.isEmpty())
        QTimer::singleShot(0, &window, [&] {
            QMessageBox::warning(&window, QApplication::applicationDisplayName(), output.notice);
        });
    return app.exec();
}
