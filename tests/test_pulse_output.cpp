// End to end through a real sound server: the file comes out of the sink as it is in the file.
#include "engine/AudioPlayer.h"
#include "engine/PulseOutput.h"
#include "support/AudioFixtures.h"
#include "support/SinkRecorder.h"

#include <QTest>

using namespace audio;

class PulseOutputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The whole class is skipped when no test sink is set up, so a machine without the test
        // sound server reports skips rather than failures.
        if (fixtures::SinkRecorder::testSink().isEmpty())
            QSKIP("no test sound server (source scripts/testenv)");
    }

    void playsTheFileIntoTheSink() {
        QTemporaryDir dir;
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 2.0);
        const auto reference = fixtures::referenceDecode(path);
        auto output = PulseOutput::connect();
        QVERIFY2(output, "the test sound server does not answer");
        AudioPlayer player(std::move(output));
        player.setFileName(path);
        player.Open();

        fixtures::SinkRecorder recorder;
        // Recording starts before playback, and the 300 ms wait that follows, so the opening
        // samples of the file cannot be lost to recorder start-up.
        QVERIFY(recorder.start(44100));
        QTest::qWait(300);
        player.Play();
        // Playback counts as finished once Position reaches Length; the wait gives up after 6000
        // ms.
        QTRY_COMPARE_WITH_TIMEOUT(player.Position(), player.Length(), 6000);
        // The extra wait lets buffered sound reach the sink and records the trailing quiet that
        // the last check measures.
        QTest::qWait(300);
        const auto recorded = recorder.stop();

        // The result is the frame offset in the recording where the reference begins; a negative
        // value means it was not found.
        const qint64 at = fixtures::findInRecording(recorded, reference);
        QVERIFY2(at >= 0, "the file's sound is not in the recording");
        const qint64 end = at + qint64(reference.size());
        // The recording holds two interleaved channels, so its frame count is size / 2, and the
        // whole reference must fit inside it.
        QVERIFY(end <= qint64(recorded.size() / 2));
        double worst = 0;
        // Only the first channel of each frame (even index) is compared, sample by sample, with
        // the reference.
        for (qint64 i = 0; i < qint64(reference.size()); ++i)
            worst = std::max(
                worst, double(std::fabs(recorded[size_t(at + i) * 2] - reference[size_t(i)])));
        QVERIFY2(worst < 1e-3, qPrintable(QString("largest difference %1").arg(worst)));
        // From 100 frames after the file's end to the end of the recording, the level must stay
        // near zero, so nothing is played after the file.
        QVERIFY(fixtures::rms(recorded, end + 100, qint64(recorded.size() / 2)) < 1e-4);
    }

    void pauseSilencesAtOnceAndResumesWhereItStopped() {
        QTemporaryDir dir;
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 3.0);
        auto output = PulseOutput::connect();
        QVERIFY(output);
        AudioPlayer player(std::move(output));
        player.setFileName(path);
        player.Open();
        player.Play();
        QTest::qWait(400);
        // Stop acts as a pause here: the position is kept and the later Play continues from it.
        player.Stop();
        const qint64 paused = player.Position();
        // The 250 to 450 range around the 400 ms wait allows for the output's start-up delay.
        QVERIFY2(paused >= 250 && paused <= 450, qPrintable(QString::number(paused)));
        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(44100));
        QTest::qWait(400);
        const auto silence = recorder.stop();
        // Requiring more than 2000 samples keeps the silence check from passing on an empty
        // recording.
        QVERIFY(silence.size() > 2000);
        QVERIFY(fixtures::rms(silence, 0, qint64(silence.size() / 2)) < 1e-4);
        QCOMPARE(player.Position(), paused);
        player.Play();
        QTest::qWait(200);
        QVERIFY(player.Position() > paused);
    }
};

QTEST_GUILESS_MAIN(PulseOutputTest)
#include "test_pulse_output.moc"
