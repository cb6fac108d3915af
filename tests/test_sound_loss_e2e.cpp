// The sound server goes away while a dictation plays and comes back: the program pauses, says
// why once, and the next play press goes on from where the listener was, without a restart.
#include "app/Horchwerk.h"
#include "engine/AudioPlayer.h"
#include "i18n/Systemsprache.h"
#include "support/AudioFixtures.h"
#include "support/FakeDialogs.h"
#include "support/FakeHotkeys.h"
#include "support/FakeSerialLines.h"
#include "support/FakeVolumeProgram.h"
#include "support/SinkRecorder.h"
#include "ui/MainWindow.h"
#include "ui_TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRate = 44100;

// A PulseAudio of this test's own on a socket of its own, with a null sink to record from; the
// shared one of the test environment serves tests running beside this one.
class OwnSoundServer {
public:
    QString address() const { return QStringLiteral("unix:") + socket(); }

    bool start() {
        QFile script(dir_.filePath(QStringLiteral("default.pa")));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(QStringLiteral("load-module module-null-sink sink_name=horch_null "
                                    "norewinds=1\nset-default-sink horch_null\n"
                                    "load-module module-native-protocol-unix socket=%1 "
                                    "auth-anonymous=1 auth-cookie-enabled=0\n")
                         .arg(socket())
                         .toUtf8());
        script.close();
        QFile::remove(socket()); // what a killed server left
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir_.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("PULSE_CONFIG_PATH"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DISPLAY"));
        // The environment's bus already knows the shared server's name: this one stays off it.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("no-bus")));
        daemon_.setProcessEnvironment(env);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.start(QStringLiteral("pulseaudio"),
                      {"-n", "-F", script.fileName(), "--daemonize=no", "--exit-idle-time=-1",
                       "--disallow-exit", "--use-pid-file=no", "--log-level=error",
                       "--log-target=stderr"});
        if (!daemon_.waitForStarted(5000))
            return false;
        // A loaded machine may take a while; the server answers once its socket is up.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QProcess info;
            info.start(QStringLiteral("pactl"), {"-s", address(), "info"});
            if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit &&
                info.exitCode() == 0)
                return true;
            if (daemon_.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(100);
        }
        return false;
    }
    // As a crash or a `kill -9` ends it: no goodbye to the clients.
    void kill() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    ~OwnSoundServer() { kill(); }

private:
    QString socket() const { return dir_.filePath(QStringLiteral("native")); }

    QTemporaryDir dir_;
    QProcess daemon_;
};

// The program with its real player on the server of the test, and fakes for the rest.
struct Program {
    QTemporaryDir config;
    FakeDialogs* dialogs = nullptr;
    audio::Player* player = nullptr;
    std::unique_ptr<Horchwerk> program;
    Texte texte; // as the program words its texts

    explicit Program(const QString& file) {
        texte.Texte_laden(Systemsprache());
        Services services;
        // The program's own choice, made here only to keep a hand on the player.
        audio::OutputChoice output = audio::chooseOutput();
        services.outputProblem = output.problem;
        services.player = std::make_unique<audio::AudioPlayer>(std::move(output));
        player = services.player.get();
        auto d = std::make_unique<FakeDialogs>();
        dialogs = d.get();
        services.dialogs = std::move(d);
        services.shell = std::make_unique<FakeShell>();
        services.serial = std::make_unique<FakeSerialLines>();
        services.hotkeys = std::make_unique<FakeHotkeyService>();
        services.keys = std::make_unique<FakeKeyInjector>();
        services.volumeProgram = std::make_unique<FakeVolumeProgram>();
        program = std::make_unique<Horchwerk>(
            std::move(services), file,
            SettingsStore::Locations{config.filePath(QStringLiteral("Horchwerk.conf")), {}});
        program->window().show();
    }
    Ui::TForm1& ui() { return program->window().form(); }
    QString status() { return ui().Label28->text(); }
    void play() { QTest::mouseClick(ui().SpeedButton4, Qt::LeftButton); }
    qint64 second() { return ui().StaticText1->text().toLongLong(); }
};

} // namespace

class SoundLossEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
            QSKIP("needs pulseaudio and parec");
        qunsetenv("HORCH_AUDIO");
        qunsetenv("PULSE_COOKIE");
    }

    void serverLostWhilePlayingAndBackAgain() {
        OwnSoundServer server;
        QVERIFY(server.start());
        qputenv("PULSE_SERVER", server.address().toUtf8());
        qputenv("HORCH_TEST_SINK", "horch_null");
        QTemporaryDir dir;
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 12.0);
        const auto reference = fixtures::referenceDecode(path);
        Program horch(path);
        QVERIFY(horch.program->outputNotice().isEmpty()); // the real output, not the stand-in

        horch.play();
        QTRY_COMPARE(horch.status(), horch.texte.txt_Status_Wiedergabe);
        QTRY_VERIFY_WITH_TIMEOUT(horch.second() >= 3, 15000);
        server.kill();

        const QStringList told{QStringLiteral("message: ") +
                               horch.texte.txt_Meldung_Soundserver_verloren};
        QTRY_COMPARE_WITH_TIMEOUT(horch.dialogs->shown, told, 10000);
        QTRY_COMPARE(horch.status(), horch.texte.txt_Status_kein_Soundserver);
        QVERIFY(horch.status().startsWith(horch.texte.txt_Status_Pause));
        QVERIFY(!horch.program->zustand().spielt);
        const qint64 stoppedMs = horch.player->Position();
        QVERIFY2(stoppedMs >= 2500 && stoppedMs < 11000, qPrintable(QString::number(stoppedMs)));
        QTest::qWait(500);
        QCOMPARE(horch.player->Position(), stoppedMs);

        horch.play(); // still no server: stays paused, no second message
        QTest::qWait(300);
        QCOMPARE(horch.status(), horch.texte.txt_Status_kein_Soundserver);
        QCOMPARE(horch.dialogs->shown, told);

        QVERIFY(server.start());
        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(kRate));
        QTest::qWait(500);
        horch.play();
        QTRY_COMPARE(horch.status(), horch.texte.txt_Status_Wiedergabe);
        const qint64 resumed = horch.player->Position();
        QVERIFY2(
            resumed >= stoppedMs && resumed < stoppedMs + 1000,
            qPrintable(QStringLiteral("%1 ms after a stop at %2 ms").arg(resumed).arg(stoppedMs)));
        QTRY_VERIFY_WITH_TIMEOUT(horch.player->Position() > stoppedMs + 1200, 15000);
        const auto recorded = recorder.stop();
        QCOMPARE(horch.dialogs->shown, told);

        // What the new server heard is the dictation going on from there: a piece shortly after
        // the stop is in the recording. Not the very first moment, which a recorder started
        // late on a busy machine might miss.
        const qint64 from = (stoppedMs + 300) * kRate / 1000;
        const std::vector<float> rest(reference.begin() + from, reference.end());
        const qint64 at = fixtures::findInRecording(recorded, rest);
        QVERIFY2(at >= 0, "the dictation from the stop is not in the recording");
    }
};

QTEST_MAIN(SoundLossEndToEndTest)
#include "test_sound_loss_e2e.moc"
