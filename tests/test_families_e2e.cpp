// Every family the player admits, played through the real window: play 5 s, pause, F2, play. The
// sound after the jump must go on exactly 3 s before where the pause cut it off.
#include "support/AudioFixtures.h"
#include "support/DesktopSession.h"
#include "support/SinkRecorder.h"

#include <QTest>
#include <cmath>

namespace {

const fixtures::Fixture& fixtureNamed(const QString& name) {
    for (const auto* list : {&fixtures::standardFixtures(), &fixtures::familyFixtures()})
        for (const auto& fixture : *list)
            if (fixture.name == name)
                return fixture;
    qFatal("no fixture %s", qPrintable(name));
}

void key(const char* name) {
    fixtures::DesktopSession::run(QStringLiteral("xdotool"), {"key", QString::fromLatin1(name)});
}

// A stretch of sound in a recording (left channel), between digital silences of the sink.
struct Stretch {
    qint64 begin = 0;
    qint64 end = 0;
    // Short silences inside it: dropouts of a busy machine, whose sound comes after them.
    std::vector<std::pair<qint64, qint64>> dropouts; // begin, end
    qint64 droppedBetween(qint64 from, qint64 to) const {
        qint64 frames = 0;
        for (const auto& [b, e] : dropouts)
            frames += std::max<qint64>(0, std::min(e, to) - std::max(b, from));
        return frames;
    }
};

// The stretches of sound separated by silences of at least `pause` frames; shorter silences
// count as dropouts, whose sound comes afterwards instead of being lost.
std::vector<Stretch> stretchesOf(const std::vector<float>& recorded, qint64 pause) {
    std::vector<Stretch> found;
    const qint64 frames = qint64(recorded.size() / 2);
    qint64 silentSince = -1;
    for (qint64 i = 0; i < frames; ++i) {
        const bool silent = std::fabs(recorded[size_t(i) * 2]) < 1e-6f;
        if (silent) {
            if (silentSince < 0)
                silentSince = i;
            continue;
        }
        if (found.empty() || (silentSince >= 0 && i - silentSince >= pause)) {
            found.push_back({i, i + 1, {}});
        } else {
            if (silentSince >= 0)
                found.back().dropouts.push_back({silentSince, i});
            found.back().end = i + 1;
        }
        silentSince = -1;
    }
    return found;
}

constexpr qint64 kWindow = 2048;
// The correlation that counts as the same sound: the sink resamples what is not at its own rate.
constexpr double kMatch = 0.8;

// The reference frame that the recorded frame `at` sounds, searched in [from, to): the best
// normalised correlation of a window of the recording. `score` gets that correlation.
qint64 referenceFrameOf(const std::vector<float>& recorded, qint64 at,
                        const std::vector<float>& reference, qint64 from, qint64 to,
                        double& score) {
    from = std::max<qint64>(from, 0);
    to = std::min<qint64>(to, qint64(reference.size()) - kWindow);
    double heardEnergy = 0;
    for (qint64 i = 0; i < kWindow; ++i)
        heardEnergy += double(recorded[size_t(at + i) * 2]) * recorded[size_t(at + i) * 2];
    qint64 best = -1;
    score = -1;
    for (qint64 r = from; r < to; ++r) {
        double product = 0, energy = 0;
        for (qint64 i = 0; i < kWindow; ++i) {
            const double x = reference[size_t(r + i)];
            product += x * recorded[size_t(at + i) * 2];
            energy += x * x;
        }
        const double ncc = product / std::sqrt(energy * heardEnergy + 1e-30);
        if (ncc > score) {
            score = ncc;
            best = r;
        }
    }
    return best;
}

struct Found {
    qint64 frame = -1;
    double score = -1;
};

// The reference frame of the recorded frame `at` (a stretch's begin or end), looked for in
// [from, to): windows a little inside the stretch (clear of the sink's resampler at its edge)
// and further in, the best match counting; dropouts between a window and `at` are left out.
Found locate(const std::vector<float>& recorded, const Stretch& stretch, qint64 at,
             const std::vector<float>& reference, qint64 from, qint64 to, qint64 inset) {
    Found best;
    for (qint64 k = 0; k < 4; ++k) {
        const qint64 start =
            at == stretch.begin ? at + inset + k * kWindow : at - inset - (k + 1) * kWindow;
        if (start < stretch.begin || start + kWindow > stretch.end)
            break;
        // Frames of the file between the window's start and `at`.
        const qint64 between = start < at ? (at - start) - stretch.droppedBetween(start, at)
                                          : -((start - at) - stretch.droppedBetween(at, start));
        double score = 0;
        const qint64 r =
            referenceFrameOf(recorded, start, reference, from - between, to - between, score);
        if (score > best.score)
            best = {r + between, score};
    }
    return best;
}

} // namespace

class FamiliesEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!fixtures::DesktopSession::available() || fixtures::SinkRecorder::testSink().isEmpty())
            QSKIP("needs the test display and sound server (source scripts/testenv)");
        QVERIFY(dir_.isValid());
    }

    void jumpBackIsHeardAtTheRightPlace_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("WAV PCM") << "wav44k";
        QTest::newRow("IMA ADPCM WAV") << "imaAdpcm";
        QTest::newRow("MP3") << "mp3vbr";
        QTest::newRow("MP2") << "mp2";
        QTest::newRow("WMA") << "wma44k";
        QTest::newRow("M4A AAC") << "aacM4a";
        QTest::newRow("Opus in Ogg") << "opusOgg";
        QTest::newRow("Vorbis") << "vorbisOgg";
        QTest::newRow("FLAC") << "flac";
        QTest::newRow("AMR") << "amrNb";
        QTest::newRow("AIFF") << "aiff";
        QTest::newRow("WebM") << "opusWebm";
    }
    void jumpBackIsHeardAtTheRightPlace() {
        QFETCH(QString, fixture);
        const fixtures::Fixture& family = fixtureNamed(fixture);
        const QString path = fixtures::make(dir_, family, 10.0);
        QVERIFY(!path.isEmpty());
        const auto reference = fixtures::referenceDecode(path);
        const qint64 rate = family.rate;

        fixtures::DesktopSession session;
        QVERIFY(session.start({path}));
        QVERIFY2(!session.waitForWindow().isEmpty(), "no main window appeared");
        QVERIFY(session.waitForFile());
        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(int(rate)));
        QTest::qWait(800);
        key("F4"); // play
        QTest::qWait(5000);
        key("F3"); // pause
        QTest::qWait(800);
        key("F2"); // back by 3 s
        QTest::qWait(300);
        key("F4");
        QTest::qWait(1500);
        key("F3");
        QTest::qWait(500);
        const auto recorded = recorder.stop();
        QVERIFY(session.close());

        // The pause lasts over a second; a dropout of a busy machine far less.
        const auto stretches = stretchesOf(recorded, rate * 4 / 10);
        QVERIFY2(stretches.size() == 2, qPrintable(QString("%1 stretches").arg(stretches.size())));
        const Stretch& first = stretches[0];
        const Stretch& second = stretches[1];
        const qint64 inset = rate / 50;
        const Found start = locate(recorded, first, first.begin, reference, 0, rate / 2, inset);
        QVERIFY2(start.score > kMatch,
                 qPrintable(QString("start not found (%1)").arg(start.score)));
        // Where the pause cut the sound off, in the file's frames, found by the sound before it.
        const qint64 heard =
            start.frame + (first.end - first.begin) - first.droppedBetween(first.begin, first.end);
        const Found pause = locate(recorded, first, first.end, reference, heard - rate / 2,
                                   heard + rate / 10, inset);
        QVERIFY2(pause.score > kMatch,
                 qPrintable(QString("the pause's place not found (%1)").arg(pause.score)));
        const qint64 cut = pause.frame;
        const qint64 expected = cut - 3 * rate;
        const Found again = locate(recorded, second, second.begin, reference, expected - rate / 2,
                                   expected + rate / 2, inset);
        QVERIFY2(again.score > kMatch,
                 qPrintable(QString("resumed sound not found (%1)").arg(again.score)));
        const qint64 resumed = again.frame;
        const double jump = double(cut - resumed) / double(rate);
        QVERIFY2(std::fabs(jump - 3.0) <= 0.005,
                 qPrintable(QString("paused at %1 s, resumed at %2 s: back by %3 s")
                                .arg(double(cut) / rate)
                                .arg(double(resumed) / rate)
                                .arg(jump, 0, 'f', 4)));
        // No gap in what follows: a second later it is still the file's sound at the same pace.
        const qint64 later = second.begin + rate;
        if (later + 4096 < second.end && second.dropouts.empty()) {
            double score = 0;
            const qint64 at =
                referenceFrameOf(recorded, later, reference, resumed + rate - rate / 10,
                                 resumed + rate + rate / 10, score);
            QVERIFY2(score > kMatch && std::llabs(at - (resumed + rate)) <= rate / 200,
                     qPrintable(QString("a second after the jump the sound stands at frame %1, "
                                        "not %2")
                                    .arg(at)
                                    .arg(resumed + rate)));
        }
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(FamiliesEndToEndTest)
#include "test_families_e2e.moc"
