// The clarity filters' figures as heard: the real program plays sox-made dictations to the test
// sound server, switched over the bus, and the null sink's monitor is recorded and measured.
// Loudness is ffmpeg's EBU R 128 integrated loudness of the recording; the other figures are RMS
// levels of stretches of it, found from where the sound begins.
#include "remote/BusNames.h"
#include "support/ClarityFixtures.h"
#include "support/DesktopSession.h"
#include "support/SinkRecorder.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTest>
#include <cmath>

namespace {

// The monitor is recorded at the fixtures' own rate, so that seconds count alike.
constexpr int kRate = fixtures::kClarityRate;
constexpr const char* kAllOff = "speech-level=off,noise=off,low-cut=off,channel=both";

using fixtures::kPauseFrom;
using fixtures::kPauseSeconds;
using fixtures::kSpeechFrom;
using fixtures::kSpeechSeconds;

// What a row measures on the plain and the filtered recording.
enum class Figure { Loudness, NoiseInPauses, LowCut, OneChannel };

// The recording from the first sound on: the fixtures all sound from their first millisecond.
std::vector<float> fromFirstSound(const std::vector<float>& recorded) {
    const qint64 first = fixtures::startOfSound(recorded);
    return {recorded.begin() + std::min<qint64>(first * 2, qint64(recorded.size())),
            recorded.end()};
}

} // namespace

Q_DECLARE_METATYPE(Figure)

class ClarityE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!fixtures::DesktopSession::available() || fixtures::SinkRecorder::testSink().isEmpty())
            QSKIP("needs the test display and sound server (source scripts/testenv)");
        QVERIFY(dir_.isValid());
        for (const char* name : {"voice", "pinkVoice", "brownVoice", "hum", "stereo"})
            QVERIFY2(!fixtures::makeClarityFixture(dir_, QLatin1String(name)).isEmpty(), name);
        QVERIFY(session_.start({}));
        QVERIFY2(!session_.waitForWindow().isEmpty(), "no main window appeared");
        QTRY_VERIFY_WITH_TIMEOUT(own().isValid(), 10000);
    }
    void cleanupTestCase() {
        if (session_.process().state() != QProcess::NotRunning)
            QVERIFY(session_.close());
    }

    void figuresAsHeard_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("plain");    // the filters of the recording compared with
        QTest::addColumn<QString>("filtered"); // the filters of the recording measured
        QTest::addColumn<Figure>("figure");
        QTest::addColumn<int>("side"); // for OneChannel: the input channel heard
        QTest::newRow("speech level: soft voice to -20 LUFS")
            << "voice" << kAllOff << "speech-level=on,noise=off,low-cut=off,channel=both"
            << Figure::Loudness << 0;
        QTest::newRow("all on: soft voice in pink noise to -20 LUFS")
            << "pinkVoice" << kAllOff << "speech-level=on,noise=on,low-cut=on,channel=both"
            << Figure::Loudness << 0;
        QTest::newRow("noise reduction: pink noise")
            << "pinkVoice" << kAllOff << "speech-level=off,noise=on,low-cut=off,channel=both"
            << Figure::NoiseInPauses << 0;
        // Brown noise lies mostly below 100 Hz, which is the low cut's to take.
        QTest::newRow("noise reduction: brown noise, low cut on both")
            << "brownVoice"
            << "speech-level=off,noise=off,low-cut=on,channel=both"
            << "speech-level=off,noise=on,low-cut=on,channel=both" << Figure::NoiseInPauses << 0;
        QTest::newRow("low cut: 50 Hz hum")
            << "hum" << kAllOff << "speech-level=off,noise=off,low-cut=on,channel=both"
            << Figure::LowCut << 0;
        QTest::newRow("left only: the voice on both outputs")
            << "stereo" << kAllOff << "speech-level=off,noise=off,low-cut=off,channel=left"
            << Figure::OneChannel << 0;
        QTest::newRow("right only: the noise on both outputs")
            << "stereo" << kAllOff << "speech-level=off,noise=off,low-cut=off,channel=right"
            << Figure::OneChannel << 1;
    }
    void figuresAsHeard() {
        QFETCH(QString, fixture);
        QFETCH(QString, plain);
        QFETCH(QString, filtered);
        QFETCH(Figure, figure);
        QFETCH(int, side);
        const std::vector<float> before = heard(fixture, plain);
        const std::vector<float> after = heard(fixture, filtered);
        const double seconds = fixtures::kClaritySeconds - 0.2;
        QVERIFY2(before.size() >= size_t(seconds * kRate) * 2, "the plain play was not heard");
        QVERIFY2(after.size() >= size_t(seconds * kRate) * 2, "the filtered play was not heard");
        auto level = [](const std::vector<float>& sound, double from, double length,
                        int channel = 0) {
            return fixtures::rmsDb(sound, kRate, from, length, channel);
        };
        switch (figure) {
        case Figure::Loudness: {
            const double soft = fixtures::loudness(dir_, before, kRate);
            const double even = fixtures::loudness(dir_, after, kRate);
            qInfo("%.1f LUFS -> %.1f LUFS", soft, even);
            QVERIFY2(std::fabs(soft + 38) <= 2, "the fixture is not a voice of about -38 LUFS");
            QVERIFY(std::fabs(even + 20) <= 3);
            // No pumping: noise in the pauses is not lifted above the plain one.
            const double pause = level(before, kPauseFrom, kPauseSeconds);
            QVERIFY(pause < -90 || level(after, kPauseFrom, kPauseSeconds) <= pause + 1);
            break;
        }
        case Figure::NoiseInPauses: {
            const double pauseDrop =
                level(before, kPauseFrom, kPauseSeconds) - level(after, kPauseFrom, kPauseSeconds);
            const double speechMove = level(after, kSpeechFrom, kSpeechSeconds) -
                                      level(before, kSpeechFrom, kSpeechSeconds);
            qInfo("pauses %.1f dB lower, speech moved %.2f dB", pauseDrop, speechMove);
            QVERIFY(pauseDrop >= 12);
            QVERIFY(std::fabs(speechMove) <= 1);
            break;
        }
        case Figure::LowCut: {
            // The fixture is the hum alone: all its energy lies below 80 Hz.
            const double drop = level(before, 1, 3) - level(after, 1, 3);
            qInfo("50 Hz hum %.1f dB lower", drop);
            QVERIFY(drop >= 20);
            break;
        }
        case Figure::OneChannel: {
            // Both outputs sound the chosen input: alike to the sink's rounding, and as loud as
            // that input was on its own side.
            double largest = 0;
            for (size_t k = 0; k < size_t(seconds * kRate); ++k)
                largest = std::max(largest, double(std::fabs(after[k * 2] - after[k * 2 + 1])));
            const double chosen = level(before, 0.2, 4, side);
            qInfo("outputs differ by %.5f at most; %.1f / %.1f dB, the input %.1f dB", largest,
                  level(after, 0.2, 4, 0), level(after, 0.2, 4, 1), chosen);
            QVERIFY(largest < 1e-3);
            QVERIFY(std::fabs(level(after, 0.2, 4, 0) - chosen) <= 0.5);
            QVERIFY(std::fabs(level(after, 0.2, 4, 1) - chosen) <= 0.5);
            break;
        }
        }
    }

    // The channel chosen for a file comes back with it; a file without one takes the typist's
    // latest choice; the other filters are the typist's for every file.
    void channelIsRememberedPerFile() {
        const QString stereo = fixtures::makeClarityFixture(dir_, "stereo");
        const QString voice = fixtures::makeClarityFixture(dir_, "voice");
        const QString hum = fixtures::makeClarityFixture(dir_, "hum");
        open(stereo);
        switchTo(QStringLiteral("channel=left"));
        QTRY_COMPARE(own().property("Channel").toString(), QStringLiteral("left"));
        open(voice);
        QCOMPARE(own().property("Channel").toString(), QStringLiteral("left"));
        switchTo(QStringLiteral("channel=right,noise=on"));
        QTRY_COMPARE(own().property("Channel").toString(), QStringLiteral("right"));
        open(stereo);
        QCOMPARE(own().property("Channel").toString(), QStringLiteral("left"));
        QVERIFY(own().property("NoiseReduction").toBool());
        open(hum);
        QCOMPARE(own().property("Channel").toString(), QStringLiteral("right"));
        switchTo(kAllOff);

        // Saved with the marker at once, beside the file's entry.
        QSettings stored(session_.configFolder() + QStringLiteral("/Quellmark/Horchwerk.conf"),
                         QSettings::IniFormat);
        QHash<QString, QString> channels;
        for (int i = 1; i <= 5; ++i)
            channels.insert(
                stored.value(QStringLiteral("letzte bearbeitete Datei %1").arg(i)).toString(),
                stored.value(QStringLiteral("letzte bearbeitete Datei %1k").arg(i)).toString());
        QCOMPARE(channels.value(stereo), QStringLiteral("left"));
        QCOMPARE(channels.value(voice), QStringLiteral("right"));
    }

private:
    QDBusInterface& own() {
        if (!own_ || !own_->isValid())
            own_ = std::make_unique<QDBusInterface>(remote::kInterface, remote::kObjectPath,
                                                    remote::kInterface);
        return *own_;
    }

    void open(const QString& path) {
        own().call(QStringLiteral("Open"), path, QString());
        QTRY_COMPARE_WITH_TIMEOUT(own().property("File").toString(), path, 10000);
        // The open is carried out in one go: once the file shows, its channel is in place.
        QTest::qWait(100);
    }

    void switchTo(const QString& words) {
        const QDBusMessage reply = own().call(QStringLiteral("SetClarity"), words);
        QVERIFY2(reply.type() != QDBusMessage::ErrorMessage, qPrintable(reply.errorMessage()));
    }

    // The fixture played from its start with `words`, as recorded from its first sound on; each
    // is played once and kept for the rows that compare with it.
    std::vector<float> heard(const QString& fixture, const QString& words) {
        const QString key = fixture + u' ' + words;
        if (recordings_.contains(key))
            return recordings_.value(key);
        open(fixtures::makeClarityFixture(dir_, fixture));
        switchTo(words);
        own().call(QStringLiteral("SeekTo"), 0.0);
        QTest::qWait(300);
        fixtures::SinkRecorder recorder;
        if (!recorder.start(kRate))
            return {};
        QTest::qWait(300);
        own().call(QStringLiteral("Play"));
        QTest::qWait(int(fixtures::kClaritySeconds * 1000) + 700);
        own().call(QStringLiteral("Pause"));
        QTest::qWait(200);
        const std::vector<float> recorded = fromFirstSound(recorder.stop());
        recordings_.insert(key, recorded);
        return recorded;
    }

    QTemporaryDir dir_;
    fixtures::DesktopSession session_;
    std::unique_ptr<QDBusInterface> own_;
    QHash<QString, std::vector<float>> recordings_;
};

QTEST_MAIN(ClarityE2eTest)
#include "test_clarity_e2e.moc"
