// Clarity filters: their figures on soft, noisy and one-sided speech, exact positions with every
// filter on (jumps, pauses, every family), and switching while playing.
#include "engine/ClarityChain.h"
#include "engine/FilterLibrary.h"
#include "engine/MediaSource.h"
#include "support/AudioFixtures.h"
#include "support/ClarityFixtures.h"
#include "support/TappedPlayer.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace audio;

namespace {

constexpr int kRate = fixtures::kClarityRate;
using fixtures::kPauseFrom;
using fixtures::kPauseSeconds;
using fixtures::kSpeechFrom;
using fixtures::kSpeechSeconds;
// Bit for bit but for the last float rounding of a recursive filter's state.
constexpr double kSameSound = -90;

ClaritySettings only(bool speechLevel, bool noise, bool lowCut,
                     ClarityChannel channel = ClarityChannel::Both) {
    ClaritySettings settings;
    settings.speechLevel = speechLevel;
    settings.noise = noise;
    settings.lowCut = lowCut;
    settings.channel = channel;
    return settings;
}

ClaritySettings allOn() {
    return only(true, true, true, ClarityChannel::Left);
}

// The whole file decoded from its start, stereo, as the player's sources hand it out.
std::vector<float> decodeWhole(const QString& path, int* rate) {
    std::unique_ptr<MediaSource> source = openMediaSource(path);
    *rate = source->sampleRate();
    SampleBlock block;
    while (source->read(block)) {
    }
    return block.samples;
}

// A continuous filtered run over the whole file, fed in pieces of another size than the
// player's.
std::vector<float> filteredWhole(const QString& path, ClaritySettings settings) {
    int rate = 0;
    const std::vector<float> decoded = decodeWhole(path, &rate);
    ClarityChain chain(FilterLibrary::load(), rate, settings, 0);
    constexpr qint64 kPiece = 1000;
    const qint64 frames = qint64(decoded.size() / 2);
    for (qint64 at = 0; at < frames; at += kPiece)
        chain.feed(decoded.data() + at * 2, std::min(kPiece, frames - at));
    chain.finish();
    std::vector<float> out(decoded.size());
    chain.take(0, out.data(), frames);
    return out;
}

// The largest step between two neighbouring samples of the left channel.
float largestStep(const std::vector<float>& stereo, size_t from = 0) {
    float largest = 0;
    for (size_t k = from + 1; k < stereo.size() / 2; ++k)
        largest = std::max(largest, std::fabs(stereo[k * 2] - stereo[(k - 1) * 2]));
    return largest;
}

void open(AudioPlayer& player, const QString& path) {
    QVERIFY(!path.isEmpty());
    player.setFileName(path);
    player.Open();
}

// Plays from `from` to the end and returns what was heard.
std::vector<float> playThrough(const QString& path, ClaritySettings settings, qint64 from = 0) {
    TappedPlayer player;
    player.setClarity(settings);
    player.setFileName(path);
    player.Open();
    player.setPositionFrames(from);
    player.playFor(player.lengthFrames());
    return player.tap();
}

} // namespace

Q_DECLARE_METATYPE(fixtures::Fixture)
Q_DECLARE_METATYPE(audio::ClaritySettings)

class ClarityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QString why;
        QVERIFY2(FilterLibrary::load(&why), qPrintable(why));
    }

    void libraryIsNotLoadedUntilAFilterIsSwitchedOn() {
        QProcess self;
        // A fresh process of this suite: opening and playing with every filter off loads nothing.
        self.start(QCoreApplication::applicationFilePath(), {"libraryStaysUnloadedWhileAllOff"});
        QVERIFY(self.waitForFinished(60000));
        QCOMPARE(self.exitCode(), 0);
    }

    void levelsOfSoftNoisyDictation_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("lowCut");
        QTest::newRow("pink noise") << "pinkVoice" << false;
        // Brown noise lies mostly below 100 Hz, which is the low cut's to take: the noise
        // reduction is measured on top of it.
        QTest::newRow("brown noise, low cut on") << "brownVoice" << true;
    }
    // Noise reduction lowers the pauses by 12 dB or more and moves the speech by 1 dB at most;
    // the speech level brings the soft voice to about -20 LUFS without lifting the pauses.
    void levelsOfSoftNoisyDictation() {
        QFETCH(QString, fixture);
        QFETCH(bool, lowCut);
        const QString path = fixtures::makeClarityFixture(dir_, fixture);
        QVERIFY(!path.isEmpty());
        const std::vector<float> plain = playThrough(path, only(false, false, lowCut));
        const std::vector<float> cleaned = playThrough(path, only(false, true, lowCut));
        const std::vector<float> all = playThrough(path, only(true, true, true));
        const double pauseDrop = fixtures::rmsDb(plain, kRate, kPauseFrom, kPauseSeconds) -
                                 fixtures::rmsDb(cleaned, kRate, kPauseFrom, kPauseSeconds);
        const double speechMove = fixtures::rmsDb(cleaned, kRate, kSpeechFrom, kSpeechSeconds) -
                                  fixtures::rmsDb(plain, kRate, kSpeechFrom, kSpeechSeconds);
        const double before = fixtures::loudness(dir_, playThrough(path, {}), kRate);
        const double after = fixtures::loudness(dir_, all, kRate);
        qInfo("%s: pauses %.1f dB lower, speech moved %.2f dB, %.1f LUFS -> %.1f LUFS",
              qPrintable(fixture), pauseDrop, speechMove, before, after);
        QVERIFY(pauseDrop >= 12);
        QVERIFY(std::fabs(speechMove) <= 1);
        QVERIFY(std::fabs(before + 38) <= 2);
        QVERIFY(std::fabs(after + 20) <= 3);
        // The pauses are not pumped up by the speech level.
        QVERIFY(fixtures::rmsDb(all, kRate, kPauseFrom, kPauseSeconds) <=
                fixtures::rmsDb(plain, kRate, kPauseFrom, kPauseSeconds));
    }

    void lowCutRemovesHum() {
        const QString path = fixtures::makeClarityFixture(dir_, "hum");
        QVERIFY(!path.isEmpty());
        const double drop =
            fixtures::rmsDb(playThrough(path, {}), kRate, 1, 3) -
            fixtures::rmsDb(playThrough(path, only(false, false, true)), kRate, 1, 3);
        qInfo("50 Hz hum %.1f dB lower", drop);
        QVERIFY(drop >= 20);
    }

    void channelChoiceSoundsOneSideOnBoth_data() {
        QTest::addColumn<int>("channel");
        QTest::newRow("left") << int(ClarityChannel::Left);
        QTest::newRow("right") << int(ClarityChannel::Right);
    }
    void channelChoiceSoundsOneSideOnBoth() {
        QFETCH(int, channel);
        const QString path = fixtures::makeClarityFixture(dir_, "stereo");
        QVERIFY(!path.isEmpty());
        const std::vector<float> plain = playThrough(path, {});
        const std::vector<float> chosen =
            playThrough(path, only(false, false, false, ClarityChannel(channel)));
        QCOMPARE(chosen.size(), plain.size());
        const int side = channel == int(ClarityChannel::Left) ? 0 : 1;
        for (size_t k = 0; k < plain.size() / 2; ++k) {
            QCOMPARE(chosen[k * 2], plain[k * 2 + side]);
            QCOMPARE(chosen[k * 2 + 1], plain[k * 2 + side]);
        }
    }

    // With every filter on, the sound from a jump's target on equals a continuous filtered run
    // of the whole file, for every family of files.
    void jumpsLandExactlyWithAllOn_data() {
        QTest::addColumn<fixtures::Fixture>("fixture");
        for (const auto& list : {fixtures::standardFixtures(), fixtures::familyFixtures()})
            for (const auto& fixture : list)
                QTest::newRow(qPrintable(fixture.name)) << fixture;
    }
    void jumpsLandExactlyWithAllOn() {
        QFETCH(fixtures::Fixture, fixture);
        const QString path = fixtures::make(dir_, fixture, 6.0);
        QVERIFY(!path.isEmpty());
        const std::vector<float> reference = filteredWhole(path, allOn());
        TappedPlayer player;
        player.setClarity(allOn());
        open(player, path);
        const int rate = player.sampleRate();
        double worst = -std::numeric_limits<double>::infinity();
        for (double seconds : {4.1, 0.3, 2.537, 5.5}) {
            const qint64 target = qint64(seconds * rate);
            const qint64 heardBefore = player.heardFrames();
            player.setPositionFrames(target);
            player.playFor(rate * 2 / 5);
            const qint64 heard = player.heardFrames() - heardBefore;
            QVERIFY(heard > 0);
            QCOMPARE(player.positionFrames(), target + heard);
            worst = std::max(worst, fixtures::largestDifferenceDb(
                                        player.tap().data() + heardBefore * 2,
                                        reference.data() + target * 2, size_t(heard) * 2));
        }
        qInfo("%s: largest difference %.1f dB", qPrintable(fixture.name), worst);
        QVERIFY(worst <= -40);
    }

    // A hundred pauses with every filter on lose and repeat nothing.
    void pausesLoseNothingWithAllOn() {
        const QString path = fixtures::makeClarityFixture(dir_, "pinkVoice");
        const std::vector<float> reference = filteredWhole(path, allOn());
        TappedPlayer player;
        player.setClarity(allOn());
        open(player, path);
        const qint64 start = kRate / 2;
        player.setPositionFrames(start);
        QRandomGenerator random(27);
        for (int i = 0; i < 100; ++i)
            player.playFor(random.bounded(60, 400));
        const qint64 heard = player.heardFrames();
        QCOMPARE(player.positionFrames(), start + heard);
        QVERIFY(fixtures::largestDifferenceDb(player.tap().data(), reference.data() + start * 2,
                                              size_t(heard) * 2) <= kSameSound);
    }

    void switchingWhilePlaying_data() {
        QTest::addColumn<ClaritySettings>("before");
        QTest::addColumn<ClaritySettings>("after");
        QTest::newRow("speech level on") << ClaritySettings{} << only(true, false, false);
        QTest::newRow("noise on") << ClaritySettings{} << only(false, true, false);
        QTest::newRow("low cut on") << ClaritySettings{} << only(false, false, true);
        QTest::newRow("left on") << ClaritySettings{}
                                 << only(false, false, false, ClarityChannel::Left);
        QTest::newRow("all on") << ClaritySettings{} << allOn();
        QTest::newRow("all off") << allOn() << ClaritySettings{};
    }
    // The switch is heard within 100 ms and from there the sound is the continuous run with the
    // new filters; nothing clicks louder than the sound's own steps, nothing is lost, and the
    // position runs on.
    void switchingWhilePlaying() {
        QFETCH(ClaritySettings, before);
        QFETCH(ClaritySettings, after);
        const QString path = fixtures::makeClarityFixture(dir_, "stereo");
        const std::vector<float> oldRun = filteredWhole(path, before);
        const std::vector<float> newRun = filteredWhole(path, after);
        TappedPlayer player;
        player.setClarity(before);
        open(player, path);
        player.Play();
        QTRY_VERIFY_WITH_TIMEOUT(player.output().heardFrames() >= kRate * 3 / 2, 10000);
        const qint64 switchedAt = player.output().heardFrames();
        player.setClarity(after);
        QTRY_VERIFY_WITH_TIMEOUT(player.output().heardFrames() >= switchedAt + kRate, 10000);
        player.Stop();
        const std::vector<float>& tap = player.tap();
        const qint64 heard = player.heardFrames();
        QCOMPARE(player.positionFrames(), heard);
        const qint64 settled = switchedAt + kRate / 10;
        QVERIFY(fixtures::largestDifferenceDb(tap.data() + settled * 2, newRun.data() + settled * 2,
                                              size_t(heard - settled) * 2) <= kSameSound);
        QVERIFY(fixtures::largestDifferenceDb(tap.data(), oldRun.data(), size_t(switchedAt) * 2) <=
                kSameSound);
        const std::vector<float> heardPart(tap.begin(), tap.begin() + heard * 2);
        QVERIFY(largestStep(heardPart) <=
                1.05f * std::max(largestStep(oldRun), largestStep(newRun)));
    }

private:
    QTemporaryDir dir_;
};

// A second run of this suite as its own process: it checks that nothing loaded the library.
static int libraryStaysUnloadedWhileAllOff(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TappedPlayer player;
    player.setClarity({});
    player.setFileName(fixtures::make(dir, fixtures::standardFixtures()[0], 1.0));
    player.Open();
    player.playFor(kRate / 10);
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    return maps.readAll().contains("libavfilter") ? 1 : 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], "libraryStaysUnloadedWhileAllOff") == 0)
        return libraryStaysUnloadedWhileAllOff(argc, argv);
    QCoreApplication app(argc, argv);
    ClarityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clarity.moc"
