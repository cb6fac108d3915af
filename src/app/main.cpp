// Entry of the program: for now a plain play loop over the file named on the command line.
#include "platform/audio/AudioPlayer.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Horchwerk"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2/9"));
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        QTextStream(stdout) << "Usage: horch FILE\nPlays a dictation (WAV, MP3, WMA).\n";
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        QTextStream(stdout) << "horch 2.1.2/9\n";
        return 0;
    }
    audio::OutputChoice choice = audio::chooseOutput();
    if (!choice.notice.isEmpty())
        err << choice.notice << "\n";
    audio::AudioPlayer player(std::move(choice.output));
    player.setFileName(args.first());
    try {
        player.Open();
    } catch (const audio::PlayerError& e) {
        err << '"' << args.first() << "\": " << e.what() << "\n";
        return 1;
    }
    player.Play();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (player.Position() >= player.Length())
            app.quit();
    });
    poll.start(50);
    return app.exec();
}
