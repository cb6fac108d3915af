// The real program on a real display with real sound: a click on play is heard, pause is silent.
#include "support/AudioFixtures.h"
#include "support/DesktopSession.h"
#include "support/SinkRecorder.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

namespace {

// Centres of the transport buttons in the designed compact window: below the 22-pixel menu bar,
// above the 20-pixel status bar.
constexpr int kMenuBar = 22;
const QPoint kPlayButton(162 + 15, kMenuBar + 124 + 15);
const QPoint kPauseButton(202 + 15, kMenuBar + 124 + 15);
const QSize kCompactWindow(402, kMenuBar + 209 + 20);

} // namespace

class WindowEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!fixtures::DesktopSession::available() || fixtures::SinkRecorder::testSink().isEmpty())
            QSKIP("needs the test display and sound server (source scripts/testenv)");
    }

    void playButtonIsHeardAndPauseIsSilent() {
        QTemporaryDir dir;
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 6.0);
        const auto reference = fixtures::referenceDecode(path);
        fixtures::DesktopSession session;
        QVERIFY(session.start({path}));
        QVERIFY2(!session.waitForWindow().isEmpty(), "no main window appeared");
        QVERIFY(session.waitForFile());
        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(44100));
        QTest::qWait(500);
        session.clickDesigned(kPlayButton, kCompactWindow);
        QTest::qWait(1500);
        session.clickDesigned(kPauseButton, kCompactWindow);
        QTest::qWait(1200);
        const auto recorded = recorder.stop();
        const double position = session.programProperty("Position").toDouble();
        QVERIFY(session.close());

        const qint64 at = fixtures::findInRecording(recorded, reference);
        // Where it fails, what tells a lost click (position 0, nothing heard) from a gap in the
        // sound (position and sound, but not the file's start as it is).
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("the file's start is not in the recording "
                                                    "(position %1 s, sound from %2 s of %3 s)")
                                         .arg(position)
                                         .arg(double(fixtures::startOfSound(recorded)) / 44100)
                                         .arg(double(recorded.size() / 2) / 44100)));
        // Up to the 1.5 s between the clicks played from the start of the file (a busy machine
        // starts it late), then silence to the end.
        const qint64 rate = 44100;
        const qint64 end = fixtures::endOfSound(recorded, at);
        const double playedSeconds = double(end - at) / rate;
        QVERIFY2(playedSeconds > 0.3 && playedSeconds < 2.2,
                 qPrintable(QString::number(playedSeconds)));
        QVERIFY(fixtures::rms(recorded, end, qint64(recorded.size() / 2)) < 1e-4);
        QVERIFY(qint64(recorded.size() / 2) - end > rate / 2);
    }

    // The typist's word processor has the focus; the program answers to its keys all the same.
    void functionKeysWorkWhileAnotherWindowHasTheFocus() {
        QTemporaryDir dir;
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 6.0);
        fixtures::DesktopSession session;
        QVERIFY(session.start({path}));
        QVERIFY(!session.waitForWindow().isEmpty());
        fixtures::LayoutOnDisplay german(QStringLiteral("de"));
        QWidget wordProcessor;
        auto* text = new QLineEdit(&wordProcessor);
        wordProcessor.resize(300, 40);
        wordProcessor.move(500, 400);
        wordProcessor.show();
        wordProcessor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&wordProcessor));
        text->setFocus();

        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(44100));
        QTest::qWait(400);
        key("F4"); // play
        QTest::qWait(1500);
        key("F3"); // pause
        QTest::qWait(600);
        // Up to here: the bell that F5 rings is no part of the dictation.
        const auto recorded = recorder.stop();
        key("F5"); // types the second
        QTRY_COMPARE(text->text(), QStringLiteral("<<1>>"));
        key("F2"); // back by 3 s: to the start
        QTest::qWait(300);
        key("F5");
        QTRY_COMPARE(text->text(), QStringLiteral("<<1>><<0>>"));
        QVERIFY(session.close());
        QVERIFY(wordProcessor.isActiveWindow());

        const qint64 frames = qint64(recorded.size() / 2);
        const qint64 rate = 44100;
        // Sound after F4, silence from shortly after F3 to the end.
        const qint64 loud = fixtures::startOfSound(recorded);
        QVERIFY2(loud < frames, "F4 played nothing");
        const qint64 end = fixtures::endOfSound(recorded, loud);
        const double played = double(end - loud) / rate;
        QVERIFY2(played > 0.3 && played < 2.2, qPrintable(QString::number(played)));
        QVERIFY(fixtures::rms(recorded, end, frames) < 1e-4);
    }

    // Closing mid-dictation and starting again next morning: the same file at the same second.
    void aRestartReopensTheFileAtItsMarker() {
        QTemporaryDir dir;
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 8.0);
        QString config;
        {
            fixtures::DesktopSession first;
            config = first.configFolder();
            first.keepConfigFolder();
            QVERIFY(first.start({path}));
            const QString window = first.waitForWindow();
            QVERIFY(!window.isEmpty());
            QVERIFY(first.waitForFile());
            first.clickDesigned(kPlayButton, kCompactWindow);
            QTest::qWait(2600);
            first.clickDesigned(kPauseButton, kCompactWindow);
            fixtures::DesktopSession::run(QStringLiteral("xdotool"),
                                          {"windowfocus", "--sync", window});
            key("ctrl+s"); // set the marker
            QTest::qWait(300);
            QVERIFY(first.close());
        }
        QSettings stored(config + QStringLiteral("/Quellmark/Horchwerk.conf"),
                         QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("letzte bearbeitete Datei 1")).toString(), path);
        QCOMPARE(stored.value(QStringLiteral("letzte bearbeitete Datei 1m")).toInt(), 2);
        QCOMPARE(stored.value(QStringLiteral("aktuell bearbeitetes File")).toString(), path);

        fixtures::DesktopSession second(config);
        QVERIFY(second.start({}));
        QVERIFY(!second.waitForWindow().isEmpty());
        QWidget wordProcessor;
        auto* text = new QLineEdit(&wordProcessor);
        wordProcessor.show();
        wordProcessor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&wordProcessor));
        text->setFocus();
        fixtures::LayoutOnDisplay german(QStringLiteral("de"));
        key("F5");
        QTRY_COMPARE(text->text(), QStringLiteral("<<2>>"));
        QVERIFY(second.close());
        QDir(config).removeRecursively();
    }

private:
    static void key(const char* name) {
        fixtures::DesktopSession::run(QStringLiteral("xdotool"),
                                      {"key", QString::fromLatin1(name)});
    }
};

QTEST_MAIN(WindowEndToEndTest)
#include "test_window_e2e.moc"
