// Decoding and exact entry: lengths and every sample after a seek, against a continuous decode,
// for every family the player admits; and bounded work for damaged and hostile files.
#include "engine/AudioPlayer.h"
#include "engine/DecodingSource.h"
#include "engine/LengthAhead.h"
#include "engine/MediaSource.h"
#include "engine/Mp3FrameIndex.h"
#include "engine/NullOutput.h"
#include "engine/Player.h"
#include "support/AudioFixtures.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtEndian>

using namespace audio;

namespace {

const fixtures::Fixture& fixtureAt(int row) {
    const auto& standard = fixtures::standardFixtures();
    return row < int(standard.size()) ? standard[size_t(row)]
                                      : fixtures::familyFixtures()[size_t(row) - standard.size()];
}

// The longest run of zero samples in `heard` where the reference at the same place has none.
qint64 longestFalseSilence(const float* heard, const float* reference, qint64 count) {
    qint64 run = 0, longest = 0;
    for (qint64 i = 0; i < count; ++i) {
        run = heard[i] == 0.0f && reference[i] != 0.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<float> leftOf(const SampleBlock& block, qint64 frames) {
    std::vector<float> left(size_t(std::max<qint64>(frames, 0)));
    for (qint64 i = 0; i < frames; ++i)
        left[size_t(i)] = block.samples[size_t(i) * 2];
    return left;
}

void appendFile(const QString& to, const QString& from) {
    QFile out(to), in(from);
    QVERIFY(out.open(QIODevice::Append) && in.open(QIODevice::ReadOnly));
    out.write(in.readAll());
}

// Gives the file's only edit list (an M4A as ffmpeg writes it, the index at the end) a second
// entry: the first second of the media, then the fourth. Only the boxes around the list grow.
bool cutIntoTwoEdits(const QString& path, int rate) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    const auto be32 = [&](qsizetype at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(data.constData() + at));
    };
    const auto put32 = [&](qsizetype at, quint32 value) {
        qToBigEndian(value, reinterpret_cast<uchar*>(data.data() + at));
    };
    const qsizetype moov = data.lastIndexOf("moov") - 4;
    const qsizetype mvhd = data.indexOf("mvhd", moov) - 4;
    const qsizetype elst = data.indexOf("elst", moov) - 4;
    const qsizetype trak = data.lastIndexOf("trak", elst) - 4;
    const qsizetype edts = data.lastIndexOf("edts", elst) - 4;
    if (moov < 0 || mvhd < 0 || elst < 0 || trak < 0 || edts < 0 || data[elst + 8] != 0 ||
        be32(elst + 12) != 1)
        return false;
    const quint32 movieScale = be32(mvhd + 20);
    const quint32 priming = be32(elst + 20);
    QByteArray entries(24, 0);
    for (int i = 0; i < 2; ++i) {
        qToBigEndian(movieScale, reinterpret_cast<uchar*>(entries.data() + i * 12));
        qToBigEndian(quint32(priming + i * 3 * rate),
                     reinterpret_cast<uchar*>(entries.data() + i * 12 + 4));
        qToBigEndian(quint32(0x00010000), reinterpret_cast<uchar*>(entries.data() + i * 12 + 8));
    }
    data.replace(elst + 16, 12, entries);
    put32(elst + 12, 2);
    for (qsizetype box : {moov, trak, edts, elst})
        put32(box, be32(box) + 12);
    file.seek(0);
    return file.write(data) == data.size();
}

} // namespace

class MediaSourceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void lengthEqualsContinuousDecode_data() { fixtureRows(); }
    void lengthEqualsContinuousDecode() {
        QFETCH(int, row);
        const QString path = fixtures::make(dir_, fixtureAt(row));
        QVERIFY(!path.isEmpty());
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        // What the window shows while the engine loads is what the opened file then has: MPEG
        // audio is read ahead, everything else waits for the engine.
        AudioPlayer player(std::make_unique<NullOutput>());
        player.setFileName(path);
        player.Open();
        const std::optional<qint64> ahead = LengthAhead::read(path);
        QVERIFY(!ahead || looksLikeMpegAudio(path));
        if (ahead)
            QCOMPARE(*ahead, player.Length());
    }

    // Reads on from several targets and compares with the reference from the same sample. The
    // last targets fall into the last decoder frame, and 0 comes again after the others: a start
    // from 0 must decode the priming as a continuous decode does. A joined file is entered on
    // both sides of every join.
    void seekLandsOnTheExactSample_data() { fixtureRows(); }
    void seekLandsOnTheExactSample() {
        QFETCH(int, row);
        const auto& fixture = fixtureAt(row);
        const QString path = fixtures::make(dir_, fixture);
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        const qint64 length = qint64(reference.size());
        std::vector<qint64> targets{
            0, 1, 577, 1234, length / 3, length / 2 + 4097, length - 3000, length - 700};
        for (qint64 join : fixtures::joinFrames(path)) // both sides of every join
            targets.insert(targets.end(), {join - 1500, join - 1, join, join + 1, join + 2900});
        targets.push_back(0);
        for (qint64 target : targets) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < 4000 && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            const qint64 n = std::min<qint64>(block.frames(), length - target);
            QVERIFY2(n >= std::min<qint64>(4000, length - target), "too few frames after seek");
            const auto left = leftOf(block, n);
            const double db =
                fixtures::largestDifferenceDb(left.data(), reference.data() + target, size_t(n));
            if (fixture.exact)
                QVERIFY2(db == -std::numeric_limits<double>::infinity(),
                         qPrintable(QString("target %1 differs by %2 dB").arg(target).arg(db)));
            else
                QVERIFY2(db <= -40, qPrintable(QString("target %1: %2 dB").arg(target).arg(db)));
        }
    }

    // A lossy decoder with long memory rebuilds its state from the pre-roll only nearly, and on
    // some passages slowly: seeks to many frames in a row all stay within the tolerance.
    void denseSeeksStayWithinTolerance_data() {
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("extension");
        QTest::newRow("Opus in WebM") << "-ar 48000 -c:a libopus -b:a 32k"
                                      << ".webm";
        QTest::newRow("Opus in Ogg") << "opusenc:"
                                     << ".opus";
    }
    void denseSeeksStayWithinTolerance() {
        QFETCH(QString, encode);
        QFETCH(QString, extension);
        const fixtures::Fixture fixture{"dense", encode, extension, 48000, false};
        const QString path = fixtures::make(dir_, fixture, 14);
        QVERIFY(!path.isEmpty());
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        const qint64 window = 4000;
        for (qint64 target = 0; target + window < qint64(reference.size()); target += 1997) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < window && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            QVERIFY(block.frames() >= window);
            const auto left = leftOf(block, window);
            const double db =
                fixtures::largestDifferenceDb(left.data(), reference.data() + target, window);
            QVERIFY2(db <= -40, qPrintable(QString("target %1: %2 dB").arg(target).arg(db)));
        }
    }

    // From the start to the end in one go: the continuous decode, with no gap of silence that
    // it does not have.
    void readingThroughEqualsContinuousDecode_data() { fixtureRows(); }
    void readingThroughEqualsContinuousDecode() {
        QFETCH(int, row);
        const QString path = fixtures::make(dir_, fixtureAt(row));
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        SampleBlock all;
        while (source->read(all)) {
        }
        QCOMPARE(all.frames(), qint64(reference.size()));
        const auto left = leftOf(all, all.frames());
        QCOMPARE(longestFalseSilence(left.data(), reference.data(), all.frames()), qint64(0));
        QVERIFY(std::isinf(
            fixtures::largestDifferenceDb(left.data(), reference.data(), reference.size())));
    }

    // AAC as ffmpeg encodes it by default substitutes noise for noisy bands from 4 kHz up; the
    // decoder draws that noise from a generator that runs on from the start of the file, which a
    // seek cannot rewind. Below those bands a seek is exact: the difference from a continuous
    // decode, low-passed at 2.5 kHz, vanishes while the whole difference does not.
    void noiseSubstitutionDiffersOnlyInItsBands() {
        const fixtures::Fixture fixture{"aacPns", "-ar 44100 -c:a aac -b:a 64k", ".m4a", 44100,
                                        false};
        const QString path = fixtures::make(dir_, fixture, 6);
        QVERIFY(!path.isEmpty());
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        const std::vector<float> lowPass = fixtures::lowPassTaps(2500.0 / 44100);
        double whole = -std::numeric_limits<double>::infinity();
        double low = whole;
        const qint64 window = 8192;
        for (qint64 target = 1000; target + window < qint64(reference.size()); target += 24001) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < window && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            std::vector<float> difference(static_cast<size_t>(window));
            for (qint64 i = 0; i < window; ++i)
                difference[size_t(i)] =
                    block.samples[size_t(i) * 2] - reference[size_t(target + i)];
            const std::vector<float> zeros(static_cast<size_t>(window), 0.0f);
            whole = std::max(whole, fixtures::largestDifferenceDb(difference.data(), zeros.data(),
                                                                  zeros.size()));
            const auto filtered = fixtures::filtered(difference, lowPass);
            low = std::max(
                low, fixtures::largestDifferenceDb(filtered.data(), zeros.data(), filtered.size()));
        }
        qInfo("after seeks: %.1f dB in all, %.1f dB below 2.5 kHz", whole, low);
        QVERIFY2(whole > -60, "no noise substitution in this file: the test shows nothing");
        QVERIFY2(low < -70, qPrintable(QString("%1 dB below 2.5 kHz").arg(low)));
    }

    // AMR-NB with its pauses sent as comfort noise (SID) and empty (NO_DATA) frames, which the
    // decoder refuses: each keeps its 20 ms as silence, so the dictation keeps its time (a plain
    // decode would drop them and pull the speech after each pause forward), and every seek lands
    // where reading through from the start gets to (within the tolerance of AMR's pre-roll).
    void amrPausesKeepTheirTime() {
        const QString wav = dir_.filePath("pausen.wav");
        const QString path = dir_.filePath("pausen.amr");
        QVERIFY(fixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             "aevalsrc=exprs='(0.3*sin(2*PI*(180+60*sin(2*PI*0.7*t))*t)+0.05*(random(0)-0.5))"
             "*gt(sin(2*PI*0.4*t),0.3)':s=8000:d=12",
             "-c:a", "pcm_s16le", wav}));
        QProcess sox;
        sox.start("sox", {wav, "-t", "amr-nb", "-C", "7", path});
        QVERIFY(sox.waitForFinished(60000) && sox.exitCode() == 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll().mid(6);
        constexpr int kBodyBytes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 0, 0, 0, 0, 0, 0, 0};
        // A pause at the very end is no part of the length: it ends with the last sound, as
        // does a continuous decode.
        qint64 frames = 0, pauseFrames = 0, heard = 0;
        for (qsizetype at = 0; at < bytes.size(); ++frames) {
            const int mode = (uchar(bytes[at]) >> 3) & 0x0F;
            pauseFrames += mode >= 8;
            heard = mode < 8 ? frames + 1 : heard;
            at += 1 + kBodyBytes[mode];
        }
        QVERIFY2(pauseFrames > 50, "the encoder sent no pauses: the test shows nothing");
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), heard * 160);
        SampleBlock all;
        while (source->read(all)) {
        }
        QCOMPARE(all.frames(), heard * 160);
        const auto through = leftOf(all, all.frames());
        for (qint64 target = 1234; target + 4000 < all.frames(); target += 9011) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < 4000 && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            const auto left = leftOf(block, 4000);
            const double db =
                fixtures::largestDifferenceDb(left.data(), through.data() + target, 4000);
            QVERIFY2(db <= -40, qPrintable(QString("target %1: %2 dB").arg(target).arg(db)));
        }
    }

    // A camera film: pictures between the audio, and the index at the end of a file larger than
    // what one packet read may pass. Seeking past the pictures and to the index costs no reading.
    void aFilmWithItsIndexAtTheEndPlaysExactly() {
        const QString path = dir_.filePath("film.mov");
        QVERIFY(fixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=100",
                                  "-f", "lavfi", "-i", "sine=f=330:d=100:r=48000", "-c:v", "mpeg4",
                                  "-c:a", "pcm_s16le", "-ac", "2", path}));
        QVERIFY(QFileInfo(path).size() > 17 * 1024 * 1024);
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        const qint64 length = qint64(reference.size());
        QCOMPARE(source->lengthFrames(), length);
        for (qint64 target : {length / 2 + 11, length - 3000}) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < 2000 && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            const auto left = leftOf(block, 2000);
            QVERIFY(std::isinf(
                fixtures::largestDifferenceDb(left.data(), reference.data() + target, 2000)));
        }
    }

    // Raw ADTS and AMR are measured from their frame headers; where the frames do not run
    // cleanly to the end of the file the length is still that of a continuous decode.
    void rawStreamsWithABrokenEndKeepTheirLength_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("cut");  // bytes taken off the end
        QTest::addColumn<int>("junk"); // bytes of junk put on after that
        QTest::newRow("ADTS, whole") << "aacAdts" << 0 << 0;
        QTest::newRow("ADTS, last frame cut") << "aacAdts" << 40 << 0;
        QTest::newRow("ADTS, junk after") << "aacAdts" << 0 << 300;
        QTest::newRow("AMR, last frame cut") << "amrNb" << 5 << 0;
        QTest::newRow("AMR, junk after") << "amrNb" << 0 << 300;
    }
    void rawStreamsWithABrokenEndKeepTheirLength() {
        QFETCH(QString, family);
        QFETCH(int, cut);
        QFETCH(int, junk);
        const auto& families = fixtures::familyFixtures();
        const auto fixture = *std::find_if(families.begin(), families.end(),
                                           [&](const auto& f) { return f.name == family; });
        const QString made = fixtures::make(dir_, fixture);
        const QString path =
            dir_.filePath(QString("broken-%1-%2").arg(cut).arg(junk) + fixture.extension);
        QFile::remove(path);
        QVERIFY(QFile::copy(made, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() - cut));
        file.seek(file.size());
        file.write(QByteArray(junk, '\x5a'));
        file.close();
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        source->seek(source->lengthFrames() / 2);
        SampleBlock block;
        QVERIFY(source->read(block));
        const auto left = leftOf(block, block.frames());
        QVERIFY(fixtures::largestDifferenceDb(left.data(),
                                              reference.data() + source->lengthFrames() / 2,
                                              size_t(block.frames())) <= -40);
    }

    // An interrupted transfer: the header states the whole length, the file holds 37 % of it.
    // The length is what the file holds, and the source says that the usable file ends there.
    void aTruncatedFileEndsWhereItsDataEnds_data() {
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("keepBytes"); // 0: 37 % of the file
        QTest::newRow("AIFF") << "-ar 22050 -c:a pcm_s16be"
                              << ".aiff" << 0;
        QTest::newRow("AIFF, 200 bytes") << "-ar 22050 -c:a pcm_s16be"
                                         << ".aiff" << 200;
        QTest::newRow("WAV") << "-ar 22050 -c:a pcm_s16le"
                             << ".wav" << 0;
        QTest::newRow("IMA ADPCM WAV") << "-ar 22050 -c:a adpcm_ima_wav"
                                       << ".wav" << 0;
        QTest::newRow("M4A, index first") << "-ar 44100 -c:a aac -aac_pns 0 -movflags +faststart"
                                          << ".m4a" << 0;
        QTest::newRow("MP4, fragmented")
            << "-ar 44100 -c:a aac -aac_pns 0 -movflags +frag_keyframe+empty_moov"
            << ".mp4" << 0;
    }
    void aTruncatedFileEndsWhereItsDataEnds() {
        QFETCH(QString, encode);
        QFETCH(QString, extension);
        QFETCH(int, keepBytes);
        const QString made = fixtures::make(
            dir_, {"whole" + QString::number(qHash(encode)), encode, extension, 44100, true}, 40);
        QVERIFY(!made.isEmpty());
        const QString path =
            dir_.filePath(QString("cut%1-%2").arg(qHash(encode)).arg(keepBytes) + extension);
        QFile::remove(path);
        QVERIFY(QFile::copy(made, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(keepBytes > 0 ? keepBytes : file.size() * 37 / 100));
        file.close();
        const auto reference = fixtures::referenceDecode(path);
        if (reference.empty()) {
            QVERIFY_THROWS_EXCEPTION(PlayerError, openMediaSource(path));
            return;
        }
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        QCOMPARE(source->cutFrame(), source->lengthFrames());
        SampleBlock all;
        while (source->read(all)) {
        }
        QCOMPARE(all.frames(), qint64(reference.size()));
        const auto left = leftOf(all, all.frames());
        QVERIFY(std::isinf(
            fixtures::largestDifferenceDb(left.data(), reference.data(), reference.size())));
        AudioPlayer player(std::make_unique<NullOutput>());
        player.setFileName(path);
        player.Open();
        QCOMPARE(player.usableEndMs(), player.Length());
    }

    // Zeros where a WAV file has no more chunks: after its data they are not searched (they are
    // no audio), and a header followed only by zeros holds no audio at all. Zeros inside the
    // data are silence like any other.
    void aWaveFileIsReadOnlyAsFarAsItsData_data() {
        QTest::addColumn<int>("keepHeaderBytes"); // 0: the whole file, then the zeros
        QTest::addColumn<bool>("zerosInData");
        QTest::newRow("zeros after the data") << 0 << false;
        QTest::newRow("zeros inside the data") << 0 << true;
        QTest::newRow("a header, then zeros") << 40 << false;
    }
    void aWaveFileIsReadOnlyAsFarAsItsData() {
        QFETCH(int, keepHeaderBytes);
        QFETCH(bool, zerosInData);
        const QString made = fixtures::make(dir_, fixtures::standardFixtures()[0], 3);
        const QString path =
            dir_.filePath(QString("nullen%1-%2.wav").arg(keepHeaderBytes).arg(int(zerosInData)));
        QFile::remove(path);
        QVERIFY(QFile::copy(made, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const qsizetype data = bytes.indexOf("data") + 8;
        constexpr qint64 kZeros = 16 << 20;
        QVERIFY(data > 8);
        if (keepHeaderBytes > 0)
            QVERIFY(file.resize(keepHeaderBytes));
        QVERIFY(file.resize(file.size() + kZeros));
        if (zerosInData) { // the data chunk grows over the zeros
            const quint32 size = quint32(file.size() - data);
            file.seek(data - 4);
            file.write(reinterpret_cast<const char*>(&size), 4);
        }
        file.close();
        if (keepHeaderBytes > 0) {
            QVERIFY_THROWS_EXCEPTION(PlayerError, openMediaSource(path));
            return;
        }
        auto reference = fixtures::referenceDecode(made);
        if (zerosInData)
            reference.resize(reference.size() + kZeros / 2, 0.0f);
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        QCOMPARE(source->cutFrame(), qint64(-1));
        for (qint64 target : {qint64(0), qint64(reference.size()) - 5000}) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < 4000 && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            const auto left = leftOf(block, 4000);
            QVERIFY(std::isinf(
                fixtures::largestDifferenceDb(left.data(), reference.data() + target, 4000)));
        }
    }

    // A film cut by several edits plays only what its edits keep, as a continuous decode does.
    void aFileCutBySeveralEditsPlaysOnlyItsEdits() {
        const fixtures::Fixture fixture{"edits", "-ar 44100 -c:a aac -aac_pns 0 -b:a 64k", ".m4a",
                                        44100, true};
        const QString path = fixtures::make(dir_, fixture, 6);
        QVERIFY(cutIntoTwoEdits(path, fixture.rate));
        const auto reference = fixtures::referenceDecode(path);
        QVERIFY(reference.size() < 3 * 44100);
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        SampleBlock all;
        while (source->read(all)) {
        }
        QCOMPARE(all.frames(), qint64(reference.size()));
        const auto left = leftOf(all, all.frames());
        QVERIFY(fixtures::largestDifferenceDb(left.data(), reference.data(), reference.size()) <=
                -40);
    }

    void seekToTheEndReadsNothing() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[3]);
        auto source = openMediaSource(path);
        source->seek(source->lengthFrames() + 10000);
        SampleBlock block;
        QVERIFY(!source->read(block));
    }

    // Files joined end to end: a stream that changes its channels plays on to the real end; one
    // that changes its rate cannot go on, and the source says where it stops.
    void joinedFilesPlayToTheirEndOrSayWhereTheyStop_data() {
        QTest::addColumn<QString>("secondOptions");
        QTest::addColumn<bool>("playsOn");
        QTest::newRow("mono after stereo, same rate") << "-ar 44100 -ac 1 -b:a 48k" << true;
        QTest::newRow("another rate") << "-ar 22050 -ac 1 -b:a 32k" << false;
    }
    void joinedFilesPlayToTheirEndOrSayWhereTheyStop() {
        QFETCH(QString, secondOptions);
        QFETCH(bool, playsOn);
        const QString first = dir_.filePath("teil1.mp3");
        const QString second = dir_.filePath("teil2.mp3");
        const QString joined = dir_.filePath(playsOn ? "verbunden1.mp3" : "verbunden2.mp3");
        const QStringList plain{"-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0"};
        QVERIFY(fixtures::ffmpeg(fixtures::speechLikeInput(44100, 3) + plain +
                                 QStringList{"-ar", "44100", "-ac", "2", "-b:a", "64k", first}));
        QVERIFY(fixtures::ffmpeg(fixtures::speechLikeInput(44100, 3) + plain +
                                 secondOptions.split(' ') + QStringList{second}));
        QFile::remove(joined);
        QVERIFY(QFile::copy(first, joined));
        appendFile(joined, second);
        const auto reference = fixtures::referenceDecode(joined); // must not crash either
        const auto firstPart = fixtures::referenceDecode(first);
        auto source = openMediaSource(joined);
        SampleBlock all;
        while (source->read(all)) {
        }
        // The player passes it on in ms, for the window to name the second.
        AudioPlayer player(std::make_unique<NullOutput>());
        player.setFileName(joined);
        player.Open();
        // Joined without tag frames, the frame walk alone finds the end as the engine does.
        QCOMPARE(LengthAhead::read(joined).value_or(-1), player.Length());
        if (playsOn) {
            QCOMPARE(source->lengthFrames(), qint64(reference.size()));
            QCOMPARE(all.frames(), qint64(reference.size()));
            QCOMPARE(source->cutFrame(), qint64(-1));
            QCOMPARE(player.usableEndMs(), qint64(-1));
        } else {
            QCOMPARE(source->lengthFrames(), qint64(firstPart.size()));
            QCOMPARE(source->cutFrame(), source->lengthFrames());
            QCOMPARE(player.usableEndMs(), player.Length());
            QCOMPARE(player.Length(), qint64(firstPart.size()) * 1000 / 44100);
        }
    }

    // Three Ogg links of some hundred kilobytes each (more than the stretch the link search walks
    // page by page, so it halves its way to each join): every link plays, and seeks on both sides
    // of each join land exactly.
    void longChainedLinksAreFoundAndPlayExactly() {
        const QString chained = dir_.filePath("dreiGlieder.ogg");
        QFile::remove(chained);
        std::vector<float> reference;
        std::vector<qint64> joins;
        for (int part = 0; part < 3; ++part) {
            const QString path = fixtures::make(
                dir_, {QString("glied%1").arg(part), "-ar 44100 -c:a libvorbis -q:a 6", ".ogg"},
                24.0 + 3.7 * part);
            QVERIFY(!path.isEmpty());
            QVERIFY(QFileInfo(path).size() > 300 * 1024);
            if (part == 0)
                QVERIFY(QFile::copy(path, chained));
            else
                appendFile(chained, path);
            const auto decoded = fixtures::referenceDecode(path);
            reference.insert(reference.end(), decoded.begin(), decoded.end());
            joins.push_back(qint64(reference.size()));
        }
        joins.pop_back();
        auto source = openMediaSource(chained);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
        QCOMPARE(source->cutFrame(), qint64(-1));
        for (qint64 join : joins)
            for (qint64 target : {join - 1000, join, join + 1}) {
                source->seek(target);
                SampleBlock block;
                while (block.frames() < 4000 && source->read(block)) {
                }
                QCOMPARE(block.start, target);
                const auto left = leftOf(block, 4000);
                QVERIFY2(std::isinf(fixtures::largestDifferenceDb(left.data(),
                                                                  reference.data() + target, 4000)),
                         qPrintable(QString("target %1").arg(target)));
            }
    }

    // Encoded files joined end to end with their own headers, the second at another rate: the
    // first plays exactly and whole, and the usable file ends at the join, which the source says.
    void aPartAtAnotherRateEndsTheFileAtItsJoin_data() {
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("extension");
        QTest::newRow("MP3 with tag frames") << "lame: -V 5"
                                             << ".mp3";
        QTest::newRow("chained Ogg Vorbis") << "oggenc: -q 3"
                                            << ".ogg";
    }
    void aPartAtAnotherRateEndsTheFileAtItsJoin() {
        QFETCH(QString, encode);
        QFETCH(QString, extension);
        const QString first = fixtures::make(dir_, {"rate1", encode, extension, 44100, true}, 2.3);
        const QString second = fixtures::make(dir_, {"rate2", encode, extension, 22050, true}, 1.7);
        const QString joined = dir_.filePath("zweiRaten" + extension);
        QFile::remove(joined);
        QVERIFY(QFile::copy(first, joined));
        appendFile(joined, second);
        const auto firstPart = fixtures::referenceDecode(first);
        auto source = openMediaSource(joined);
        QCOMPARE(source->lengthFrames(), qint64(firstPart.size()));
        QCOMPARE(source->cutFrame(), source->lengthFrames());
        SampleBlock all;
        while (source->read(all)) {
        }
        QCOMPARE(all.frames(), qint64(firstPart.size()));
        const auto left = leftOf(all, all.frames());
        QVERIFY(fixtures::largestDifferenceDb(left.data(), firstPart.data(), firstPart.size()) <=
                -40);
        AudioPlayer player(std::make_unique<NullOutput>());
        player.setFileName(joined);
        player.Open();
        QCOMPARE(player.usableEndMs(), player.Length());
    }

    // Timestamps that jump far ahead: a short jump is silence (handed out in ordinary blocks), a
    // jump of hours ends the usable file where it happens, and the source says so.
    void timestampJumpsBecomeSilenceOrAnEnd_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<double>("jumpSeconds");
        QTest::newRow("WMA, 3 s") << ".wma"
                                  << "wmav2" << 3.0;
        QTest::newRow("WMA, 19 days") << ".wma"
                                      << "wmav2" << 19 * 86400.0;
        QTest::newRow("MKA, 10 hours") << ".mka"
                                       << "flac" << 36000.0;
    }
    void timestampJumpsBecomeSilenceOrAnEnd() {
        QFETCH(QString, extension);
        QFETCH(QString, codec);
        QFETCH(double, jumpSeconds);
        const QString path = dir_.filePath(QString("sprung%1%2").arg(jumpSeconds).arg(extension));
        QVERIFY(
            fixtures::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1:r=16000", "-af",
                              QString("asetpts='PTS+gt(T,0.5)*%1/TB'").arg(jumpSeconds, 0, 'f', 0),
                              "-c:a", codec, path}));
        auto source = openMediaSource(path);
        const qint64 rate = source->sampleRate();
        qint64 total = 0, largest = 0;
        for (int reads = 0; reads < 100000; ++reads) {
            SampleBlock block;
            if (!source->read(block))
                break;
            QCOMPARE(block.start, total);
            total += block.frames();
            largest = std::max(largest, block.frames());
        }
        QVERIFY2(largest <= DecodingSource::kMaxSilenceFrames,
                 qPrintable(QString("a block of %1 frames").arg(largest)));
        const bool believable = jumpSeconds < DecodingSource::kLongestGapSeconds;
        if (believable) {
            QVERIFY(total >= qint64((1 + jumpSeconds) * rate * 0.95));
            QCOMPARE(source->cutFrame(), qint64(-1));
        } else {
            QVERIFY2(total < 2 * rate, qPrintable(QString("%1 frames").arg(total)));
            QVERIFY(source->cutFrame() < 0 || source->cutFrame() == total);
        }
    }

    // A file re-muxed with a jump of three hours: the jump is found at open, so the length and
    // the usable end are right before playback gets there. Deep in a file without an index, the
    // open narrows in on it by halving the bytes around it.
    void aTimestampJumpOfHoursIsFoundAtOpen_data() {
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("ticksPerSecond"); // of the container's timestamps
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("jumpSecond");
        QTest::newRow("Ogg Opus") << "opusenc:"
                                  << ".opus" << 48000 << 4 << 2;
        QTest::newRow("Ogg Vorbis") << "oggenc: -q 3"
                                    << ".ogg" << 44100 << 4 << 2;
        QTest::newRow("M4A") << "-ar 44100 -c:a aac -aac_pns 0 -b:a 64k"
                             << ".m4a" << 44100 << 4 << 2;
        QTest::newRow("WebM") << "-ar 48000 -c:a libopus -b:a 32k"
                              << ".webm" << 1000 << 4 << 2;
        QTest::newRow("Ogg Opus, deep in") << "opusenc: --bitrate 16"
                                           << ".opus" << 48000 << 90 << 61;
        QTest::newRow("Ogg Vorbis, deep in") << "oggenc: -q 0"
                                             << ".ogg" << 44100 << 90 << 61;
    }
    void aTimestampJumpOfHoursIsFoundAtOpen() {
        QFETCH(QString, encode);
        QFETCH(QString, extension);
        QFETCH(int, ticksPerSecond);
        QFETCH(int, seconds);
        QFETCH(int, jumpSecond);
        const QString made =
            fixtures::make(dir_,
                           {"vorSprung" + QString::number(seconds) + extension.mid(1), encode,
                            extension, 44100, true},
                           seconds);
        QVERIFY(!made.isEmpty());
        const QString path = dir_.filePath("sprungStunden" + QString::number(seconds) + extension);
        QVERIFY(fixtures::ffmpeg({"-i", made, "-c", "copy", "-bsf:a",
                                  QString("setts=ts='if(gte(PTS,%1*%2),PTS+%1*10800,PTS)'")
                                      .arg(ticksPerSecond)
                                      .arg(jumpSecond),
                                  path}));
        auto source = openMediaSource(path);
        const qint64 rate = source->sampleRate();
        const qint64 length = source->lengthFrames();
        // An Ogg page that holds the jump is stamped after it as a whole.
        QVERIFY2(length > (jumpSecond - 1.5) * rate && length < jumpSecond * rate + rate / 10,
                 qPrintable(QString::number(length)));
        QCOMPARE(source->cutFrame(), length);
        SampleBlock all;
        while (source->read(all)) {
        }
        QCOMPARE(all.frames(), length);
        const auto unbroken = fixtures::referenceDecode(made);
        QVERIFY(fixtures::largestDifferenceDb(leftOf(all, length).data(), unbroken.data(),
                                              size_t(length)) <= -40);
        AudioPlayer player(std::make_unique<NullOutput>());
        player.setFileName(path);
        player.Open();
        QCOMPARE(player.usableEndMs(), player.Length());
    }

    // Frames that the decoder refuses cost no more than frames it accepts: all refused, the file
    // is refused at once; refused after a good start, they pass as silence in ordinary blocks.
    void refusedFramesAreBounded_data() {
        QTest::addColumn<int>("goodFrames");
        QTest::newRow("every frame refused") << 0;
        QTest::newRow("refused after a good second") << 40;
    }
    void refusedFramesAreBounded() {
        QFETCH(int, goodFrames);
        const QString good = dir_.filePath("gut.mp3");
        QVERIFY(fixtures::ffmpeg(fixtures::speechLikeInput(44100, 2) +
                                 QStringList{"-c:a", "libmp3lame", "-b:a", "128k", "-write_xing",
                                             "0", "-id3v2_version", "0", good}));
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes. Side information of all ones asks
        // for more spectral values than a granule has, which the decoder refuses.
        QByteArray refused(417, '\0');
        refused[0] = char(0xFF);
        refused[1] = char(0xFB);
        refused[2] = char(0x90);
        refused[3] = char(0x44);
        refused.replace(4, 32, QByteArray(32, char(0xFF)));
        qint64 end = 0; // the end of the first `goodFrames` frames
        for (int i = 0; i < goodFrames; ++i) {
            Mp3FrameHeader header;
            QVERIFY(end + 4 <= bytes.size() &&
                    parseMp3Header(reinterpret_cast<const unsigned char*>(bytes.constData()) + end,
                                   header));
            end += header.frameBytes;
        }
        QByteArray file = bytes.left(end);
        constexpr int kRefused = 20000;
        file.reserve(file.size() + kRefused * 417);
        for (int i = 0; i < kRefused; ++i)
            file += refused;
        const QString path = dir_.filePath(QString("verweigert%1.mp3").arg(goodFrames));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        if (goodFrames == 0) {
            QVERIFY_THROWS_EXCEPTION(PlayerError, openMediaSource(path));
            return;
        }
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(goodFrames + kRefused) * 1152);
        qint64 total = 0, largest = 0;
        SampleBlock block;
        while (source->read(block)) {
            largest = std::max(largest, block.frames());
            total += block.frames();
            block = {};
        }
        QCOMPARE(total, source->lengthFrames());
        QVERIFY(largest <= DecodingSource::kMaxSilenceFrames);
    }

    // Huge sparse files with one MP3 frame at each end: opening reads neither all of the file
    // nor asks for a table as large as it; the player refuses or plays what it can find.
    void hugeSparseFilesOpenWithBoundedWork_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("4 GiB") << (qint64(4) << 30);
        QTest::newRow("16 GiB") << (qint64(16) << 30);
        QTest::newRow("1 TiB") << (qint64(1) << 40);
    }
    void hugeSparseFilesOpenWithBoundedWork() {
        QFETCH(qint64, size);
        const QString good = fixtures::make(dir_, fixtures::standardFixtures()[2], 1.0);
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray frames = in.read(4096);
        const QString path = dir_.filePath(QString("duenn%1.mp3").arg(size));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(frames);
        if (!out.resize(size - frames.size()) || !out.seek(size - frames.size()))
            QSKIP("this file system keeps no sparse files that large");
        out.write(frames);
        out.close();
        try {
            auto source = openMediaSource(path);
            QVERIFY(source->lengthFrames() < qint64(source->sampleRate()) * 600);
            SampleBlock block;
            while (source->read(block) && block.frames() < source->lengthFrames()) {
            }
        } catch (const PlayerError& error) {
            QVERIFY(QByteArray(error.what()).size() > 10);
        }
        QFile::remove(path);
    }

    // A short Ogg file whose only capture pattern in its last stretch stands at that stretch's
    // first byte, not beginning a page: the search for the last page ends (it once looked from
    // the end again, for ever), and the file opens or is refused.
    void aCapturePatternAtTheFirstByteEndsTheSearchForTheLastPage() {
        // The fuzzer's input: its first byte chose the reader, the rest is the file.
        QFile seed(QFINDTESTDATA("../fuzz/seeds/media_source/capture_at_start.ogg"));
        QVERIFY(seed.open(QIODevice::ReadOnly));
        const QString path = dir_.filePath(QStringLiteral("fang.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(seed.readAll().mid(1));
        file.close();
        try {
            openMediaSource(path);
        } catch (const PlayerError& error) {
            QVERIFY(QByteArray(error.what()).size() > 10);
        }
    }

private:
    void fixtureRows() {
        QTest::addColumn<int>("row");
        const size_t standard = fixtures::standardFixtures().size();
        for (size_t i = 0; i < standard + fixtures::familyFixtures().size(); ++i)
            QTest::newRow(qPrintable(fixtureAt(int(i)).name)) << int(i);
    }

    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(MediaSourceTest)
#include "test_media_source.moc"
