// The player as the transport sees it: what is heard equals the file, across pauses and jumps.
#include "engine/AudioPlayer.h"
#include "engine/DecoderThread.h"
#include "engine/NullOutput.h"
#include "support/AudioFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace audio;

namespace {

constexpr double kFast = 8.0; // the null output's clock runs this much faster than real time

struct Rig {
    NullOutput* output;
    std::vector<float> tap;
    std::unique_ptr<AudioPlayer> player;

    explicit Rig(double speed = kFast) {
        auto out = std::make_unique<NullOutput>(speed);
        output = out.get();
        output->setTap(&tap);
        player = std::make_unique<AudioPlayer>(std::move(out));
    }
    void open(const QString& path) {
        player->setFileName(path);
        player->Open();
    }
    std::vector<float> heardLeft(size_t from = 0) const {
        std::vector<float> left;
        for (size_t i = from * 2; i < tap.size(); i += 2)
            left.push_back(tap[i]);
        return left;
    }
};

// A null output whose sound server can go away: from then on it hears nothing more and tells
// from a thread of its own, as a real output does.
class LosableOutput : public NullOutput {
public:
    using NullOutput::NullOutput;
    bool lost() const override { return lost_; }
    void setLossNotice(std::function<void()> notice) override { notice_ = std::move(notice); }
    qint64 halt() override { return lost_ ? frozen_ : NullOutput::halt(); }
    qint64 heardFrames() const override { return lost_ ? frozen_ : NullOutput::heardFrames(); }
    void lose() {
        frozen_ = NullOutput::halt();
        lost_ = true;
        std::thread(notice_).join();
    }

private:
    bool lost_ = false;
    qint64 frozen_ = 0;
    std::function<void()> notice_;
};

// What the sound server offers a reconnecting player: nothing while it is away, else a fresh
// output that records what it hears.
struct Server {
    bool answers = false;
    std::vector<std::vector<float>> taps;
    int connects = 0;
    OutputChoice choice(std::unique_ptr<AudioOutput> first, OutputProblem problem) {
        taps.reserve(8);
        return {std::move(first), problem, [this]() -> std::unique_ptr<AudioOutput> {
                    ++connects;
                    if (!answers)
                        return nullptr;
                    auto out = std::make_unique<NullOutput>(kFast);
                    out->setTap(&taps.emplace_back());
                    return out;
                }};
    }
};

void compareWith(const std::vector<float>& heard, const std::vector<float>& reference,
                 qint64 offset, bool exact) {
    QVERIFY2(offset + qint64(heard.size()) <= qint64(reference.size()), "heard beyond the end");
    const double db =
        fixtures::largestDifferenceDb(heard.data(), reference.data() + offset, heard.size());
    if (exact)
        QVERIFY2(std::isinf(db), qPrintable(QString("differs by %1 dB").arg(db)));
    else
        QVERIFY2(db <= -40, qPrintable(QString("differs by %1 dB").arg(db)));
}

// Every frame holds its own number, exact in a float; read in small blocks.
class CountingSource : public MediaSource {
public:
    static constexpr qint64 kLength = qint64(1) << 22;
    int sampleRate() const override { return 8000; }
    qint64 lengthFrames() const override { return kLength; }
    void seek(qint64 frame) override { next_ = frame; }
    bool read(SampleBlock& block) override {
        if (block.samples.empty())
            block.start = next_;
        const qint64 end = std::min(next_ + 32, kLength);
        for (; next_ < end; ++next_)
            block.samples.insert(block.samples.end(), 2, float(next_));
        return next_ < kLength;
    }

private:
    qint64 next_ = 0;
};

} // namespace

class PlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void playsToTheEndAndStaysThere_data() {
        QTest::addColumn<int>("row");
        for (int row : {0, 3, 7})
            QTest::newRow(qPrintable(fixtures::standardFixtures()[size_t(row)].name)) << row;
    }
    void playsToTheEndAndStaysThere() {
        QFETCH(int, row);
        const auto& fixture = fixtures::standardFixtures()[size_t(row)];
        const QString path = fixtures::make(dir_, fixture, 3.0);
        const auto reference = fixtures::referenceDecode(path);
        Rig rig;
        rig.open(path);
        QCOMPARE(rig.player->lengthFrames(), qint64(reference.size()));
        rig.player->Play();
        QTRY_COMPARE_WITH_TIMEOUT(rig.player->Position(), rig.player->Length(), 5000);
        QTest::qWait(50);
        QCOMPARE(rig.player->Position(), rig.player->Length()); // no automatic rewind
        rig.player->Stop();
        QCOMPARE(rig.player->Position(), rig.player->Length());
        const auto heard = rig.heardLeft();
        QCOMPARE(heard.size(), reference.size());
        compareWith(heard, reference, 0, fixture.exact);
        rig.player->Play(); // at the end: nothing more to hear
        QTest::qWait(30);
        QCOMPARE(rig.player->Position(), rig.player->Length());
        QCOMPARE(rig.heardLeft().size(), reference.size());
    }

    // Many short stretches of playing: together they are the file, sample for sample, and each
    // pause reports exactly what was heard.
    void pauseAndResumeLoseAndRepeatNothing() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[2], 4.0);
        const auto reference = fixtures::referenceDecode(path);
        Rig rig;
        rig.open(path);
        auto* random = QRandomGenerator::global();
        int pauses = 0;
        while (rig.player->positionFrames() < rig.player->lengthFrames()) {
            rig.player->Play();
            QTest::qWait(int(random->bounded(5, 40)));
            rig.player->Stop();
            ++pauses;
            QCOMPARE(rig.player->positionFrames(), qint64(rig.tap.size() / 2));
        }
        QVERIFY(pauses > 5);
        const auto heard = rig.heardLeft();
        QCOMPARE(heard.size(), reference.size());
        compareWith(heard, reference, 0, true);
    }

    // The server goes away while playing: the player pauses where the listener was and tells
    // once; play presses while none answers stay paused and tell nothing more; the first press
    // after it answers again goes on from there, so the two stretches are the file.
    void soundServerLossPausesAndAFreshOutputGoesOn() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[2], 2.0);
        const auto reference = fixtures::referenceDecode(path);
        std::vector<float> beforeLoss;
        auto first = std::make_unique<LosableOutput>(kFast);
        LosableOutput* losable = first.get();
        losable->setTap(&beforeLoss);
        Server server;
        AudioPlayer player(server.choice(std::move(first), OutputProblem::None));
        int told = 0;
        player.setSoundServerLostHandler([&] { ++told; });
        player.setFileName(path);
        player.Open();

        player.Play();
        QTest::qWait(60);
        losable->lose();
        QTRY_COMPARE(told, 1);
        QVERIFY(player.soundServerLost());
        const qint64 heard = player.positionFrames();
        QCOMPARE(heard, qint64(beforeLoss.size() / 2));
        QVERIFY(heard > 0);

        player.Play();
        player.Play();
        QTest::qWait(60);
        QCOMPARE(player.positionFrames(), heard);
        QCOMPARE(told, 1);
        QCOMPARE(server.connects, 2);

        server.answers = true;
        player.Play();
        QVERIFY(!player.soundServerLost());
        QTRY_COMPARE(player.positionFrames(), player.lengthFrames());
        player.Stop();
        QCOMPARE(told, 1);
        QCOMPARE(server.taps.size(), size_t(1));
        std::vector<float> all = beforeLoss;
        all.insert(all.end(), server.taps[0].begin(), server.taps[0].end());
        std::vector<float> left;
        for (size_t i = 0; i < all.size(); i += 2)
            left.push_back(all[i]);
        QCOMPARE(left.size(), reference.size());
        compareWith(left, reference, 0, true);
    }

    // Started while no server answered, the player sounds silently and looks for one at each
    // play press; the first that finds one leaves the stand-in and goes on from there.
    void standInIsLeftAtTheFirstPlayAfterAServerAnswers() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[2], 2.0);
        std::vector<float> silent;
        auto standIn = std::make_unique<NullOutput>(kFast);
        standIn->setTap(&silent);
        Server server;
        AudioPlayer player(server.choice(std::move(standIn), OutputProblem::NoSoundServer));
        int told = 0;
        player.setSoundServerLostHandler([&] { ++told; });
        player.setFileName(path);
        player.Open();

        player.Play();
        QTest::qWait(60);
        player.Stop();
        const qint64 paused = player.positionFrames();
        QVERIFY(paused > 0);
        QCOMPARE(qint64(silent.size() / 2), paused);

        server.answers = true;
        player.Play();
        QTest::qWait(60);
        player.Stop();
        QCOMPARE(qint64(silent.size() / 2), paused);
        QCOMPARE(server.taps.size(), size_t(1));
        QCOMPARE(player.positionFrames(), paused + qint64(server.taps[0].size() / 2));
        QVERIFY(!player.soundServerLost());
        QCOMPARE(told, 0);

        player.Play(); // the server is used now: no new connection
        player.Stop();
        QCOMPARE(server.connects, 2);
    }

    // Each file opened on the same player is heard from its first sample, also after one that
    // was played or left unplayed.
    void aSecondFileIsHeardFromItsFirstSample_data() {
        QTest::addColumn<bool>("playFirst");
        QTest::newRow("first left unplayed") << false;
        QTest::newRow("first played") << true;
    }
    void aSecondFileIsHeardFromItsFirstSample() {
        QFETCH(bool, playFirst);
        const QString first = fixtures::make(dir_, fixtures::standardFixtures()[0], 2.0);
        const QString second = fixtures::make(dir_, fixtures::standardFixtures()[2], 2.0);
        const auto reference = fixtures::referenceDecode(second);
        Rig rig;
        rig.open(first);
        if (playFirst) {
            rig.player->Play();
            QTest::qWait(30);
            rig.player->Stop();
        }
        rig.open(second);
        const size_t before = rig.tap.size() / 2;
        rig.player->Play();
        QTest::qWait(60);
        rig.player->Stop();
        const auto heard = rig.heardLeft(before);
        QVERIFY(heard.size() > 100);
        QCOMPARE(rig.player->positionFrames(), qint64(heard.size()));
        compareWith(heard, reference, 0, true);
    }

    void jumpsLandOnTheTargetWhetherPausedOrPlaying_data() {
        QTest::addColumn<qint64>("targetMs");
        QTest::addColumn<qint64>("expectedMs");
        QTest::addColumn<bool>("whilePlaying");
        QTest::newRow("before the start") << qint64(-1000) << qint64(0) << false;
        QTest::newRow("middle, paused") << qint64(1234) << qint64(1234) << false;
        QTest::newRow("middle, playing") << qint64(2001) << qint64(2001) << true;
        QTest::newRow("beyond the end") << qint64(99999) << qint64(-1) << false;
    }
    void jumpsLandOnTheTargetWhetherPausedOrPlaying() {
        QFETCH(qint64, targetMs);
        QFETCH(qint64, expectedMs);
        QFETCH(bool, whilePlaying);
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[4], 3.0);
        const auto reference = fixtures::referenceDecode(path);
        Rig rig;
        rig.open(path);
        const bool toTheEnd = expectedMs < 0;
        if (toTheEnd)
            expectedMs = rig.player->Length();
        if (whilePlaying) {
            rig.player->Play();
            QTest::qWait(20);
        }
        const size_t heardBefore = rig.tap.size() / 2;
        rig.player->setPosition(targetMs);
        if (!whilePlaying)
            QCOMPARE(rig.player->Position(), expectedMs);
        rig.player->Play();
        QTest::qWait(40);
        rig.player->Stop();
        const qint64 targetFrame = toTheEnd ? rig.player->lengthFrames()
                                            : (expectedMs * rig.player->sampleRate() + 999) / 1000;
        const auto heard = rig.heardLeft(heardBefore);
        QCOMPARE(rig.player->positionFrames(), targetFrame + qint64(heard.size()));
        compareWith(heard, reference, targetFrame, true);
    }

    // Jumps in quick succession while the decoding thread is busy: the first frame handed out
    // after each is the one jumped to, however the two threads interleave.
    void theFirstFrameAfterASeekIsTheSoughtOne() {
        SampleQueue queue(qint64(1) << 20); // never full: the thread decodes without a pause
        DecoderThread decoder(queue, std::make_unique<CountingSource>());
        QRandomGenerator random(7);
        int wrong = 0;
        // Each jump waits for the thread to be scheduled: on a busy machine, fewer jumps.
        QElapsedTimer spent;
        spent.start();
        for (int i = 0; i < 20000 && !spent.hasExpired(2000); ++i) {
            const qint64 frame = random.bounded(CountingSource::kLength - 1000);
            decoder.seek(frame);
            float first[2] = {};
            while (queue.pull(first, 1) == 0)
                std::this_thread::yield();
            wrong += first[0] != float(frame) ? 1 : 0;
        }
        QCOMPARE(wrong, 0);
    }

    // The null output never runs ahead of the clock; it may fall behind only while the decoder
    // is starved, which an idle machine never shows (the benchmark measures the timing).
    void nullOutputKeepsRealTime() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[0], 3.0);
        Rig rig(1.0);
        rig.open(path);
        // The clock starts before Play, which may already have sent sound when it returns.
        QElapsedTimer clock;
        clock.start();
        rig.player->Play();
        QTest::qWait(500);
        const qint64 position = rig.player->Position();
        const qint64 elapsed = clock.elapsed();
        rig.player->Stop();
        QVERIFY2(position > 0 && position <= elapsed,
                 qPrintable(QString("%1 ms heard after %2 ms").arg(position).arg(elapsed)));
        QCOMPARE(rig.player->positionFrames(), qint64(rig.tap.size() / 2));
    }

    void volumeScalesEachSide() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[0], 3.0);
        const auto reference = fixtures::referenceDecode(path);
        Rig rig;
        rig.open(path);
        rig.player->setVolume({0x8000, 0});
        QCOMPARE(rig.player->volume().left, quint16(0x8000));
        rig.player->Play();
        QTest::qWait(50);
        rig.player->Stop();
        QVERIFY(rig.tap.size() > 200);
        for (size_t i = 0; i < rig.tap.size() / 2; ++i) {
            QCOMPARE(rig.tap[2 * i + 1], 0.0f);
            QVERIFY(std::fabs(rig.tap[2 * i] - reference[i] * (32768.0f / 65535.0f)) < 1e-6f);
        }
    }

    // Every file the player cannot play gives a sentence for the user and leaves nothing open.
    void refusesBrokenFilesClearly_data() {
        QTest::addColumn<QString>("path");
        const QString good = fixtures::make(dir_, fixtures::standardFixtures()[2], 2.0);
        const QString wma = fixtures::make(dir_, fixtures::standardFixtures()[7], 2.0);
        QTest::newRow("missing") << dir_.filePath("gibt-es-nicht.mp3");
        QTest::newRow("empty") << write("leer.wav", QByteArray());
        QTest::newRow("folder") << dir_.path();
        QByteArray noise(20000, '\0');
        for (auto& byte : noise)
            byte = char(QRandomGenerator::global()->bounded(256));
        QTest::newRow("random bytes named .wav") << write("rauschen.wav", noise);
        QTest::newRow("text named .mp3") << write("brief.mp3", QByteArray("Sehr geehrte Damen\n"));
        QTest::newRow("mp3 cut inside its first frame") << write("kurz.mp3", read(good).left(300));
        QByteArray brokenWma = read(wma);
        brokenWma.replace(0, 64, QByteArray(64, 'x'));
        QTest::newRow("wma with a broken header") << write("kaputt.wma", brokenWma);
        if (::geteuid() != 0) { // root reads anything
            const QString locked = write("gesperrt.mp3", read(good));
            QFile::setPermissions(locked, QFileDevice::WriteOwner);
            QTest::newRow("no permission") << locked;
        }
    }
    void refusesBrokenFilesClearly() {
        QFETCH(QString, path);
        Rig rig;
        rig.player->setFileName(path);
        try {
            rig.player->Open();
            QFAIL("opened a file it cannot play");
        } catch (const PlayerError& error) {
            QVERIFY(QByteArray(error.what()).size() > 10);
        }
        QVERIFY(!rig.player->isOpen());
        QCOMPARE(rig.player->Length(), qint64(0));
        rig.player->Play(); // harmless with nothing open
        QCOMPARE(rig.player->Position(), qint64(0));
    }

    void opensPathsWithSpacesUmlautsAndStrayBytes() {
        const QString good = fixtures::make(dir_, fixtures::standardFixtures()[2], 2.0);
        const QString spaced = dir_.filePath(QStringLiteral("Diktat Müller & Söhne (1).mp3"));
        QVERIFY(QFile::copy(good, spaced));
        Rig rig;
        rig.open(spaced);
        QVERIFY(rig.player->Length() > 1900);

        // A name that is not valid UTF-8 cannot even be named through a QString: a clear refusal.
        const QByteArray raw = QFile::encodeName(dir_.path()) + "/Diktat \xe4\xfc.mp3";
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        const QByteArray bytes = read(good);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
        Rig other;
        other.player->setFileName(QFile::decodeName(raw));
        QVERIFY_THROWS_EXCEPTION(PlayerError, other.player->Open());
        ::unlink(raw.constData());
        QVERIFY(!other.player->isOpen());
        QCOMPARE(other.player->Length(), qint64(0));
    }

    // The file a probe opened serves the open of the same file that follows, held once; a file
    // changed in between, or another one probed, is opened afresh; a forgotten probe holds nothing.
    void aProbeServesTheOpenOfTheSameUnchangedFile_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("change");
        for (int row : {2, 7}) // our own frame walk, FFmpeg's
            for (const char* change : {"none", "rewritten", "replaced", "another probed"})
                QTest::newRow(
                    qPrintable(fixtures::standardFixtures()[size_t(row)].name + ", " + change))
                    << row << QString::fromLatin1(change);
    }
    void aProbeServesTheOpenOfTheSameUnchangedFile() {
        QFETCH(int, row);
        QFETCH(QString, change);
        const auto& fixture = fixtures::standardFixtures()[size_t(row)];
        const QString shorter = fixtures::make(dir_, fixture, 2.0);
        const QString longer = fixtures::make(dir_, fixture, 3.0);
        const QString path = write(QStringLiteral("probe-%1-%2%3")
                                       .arg(row)
                                       .arg(QString(change).replace(u' ', u'-'), fixture.extension),
                                   read(shorter));
        Rig rig;
        rig.player->probe(path);
        QCOMPARE(openedTimes(path), 1);
        QString expected = shorter;
        if (change == QLatin1String("rewritten")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(read(longer));
            expected = longer;
        } else if (change == QLatin1String("replaced")) {
            const QString next = write(QStringLiteral("next") + fixture.extension, read(longer));
            QVERIFY(::rename(QFile::encodeName(next).constData(),
                             QFile::encodeName(path).constData()) == 0);
            expected = longer;
        } else if (change == QLatin1String("another probed")) {
            rig.player->probe(longer);
            QCOMPARE(openedTimes(path), 0);
        }
        rig.open(path);
        QCOMPARE(rig.player->Length(), lengthOf(expected));
        QCOMPARE(openedTimes(path), 1);
        QCOMPARE(openedTimes(longer), 0);
        rig.player->Close();
        rig.player->probe(path);
        rig.player->forgetProbe();
        QCOMPARE(openedTimes(path), 0);
    }

private:
    // How many of this process's open files are `path`.
    static int openedTimes(const QString& path) {
        const QString target = QFileInfo(path).canonicalFilePath();
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
            count += QFileInfo(fds.filePath(fd)).symLinkTarget() == target ? 1 : 0;
        return count;
    }
    static qint64 lengthOf(const QString& path) {
        Rig rig;
        rig.open(path);
        return rig.player->Length();
    }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(PlayerTest)
#include "test_player.moc"
