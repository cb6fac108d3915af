// Performance harness: makes its own hour-long speech-like files and prints one table of what a
// typist feels (open time, jump latency, exactness after jumps and pauses, CPU, memory).
#include "LeanFigures.h"
#include "PedalFigures.h"
#include "WindowFigures.h"
#include "WorklistFigures.h"
#include "engine/AudioPlayer.h"
#include "engine/MediaSource.h"
#include "engine/NullOutput.h"
#include "engine/PulseOutput.h"
#include "support/AudioFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace audio;

namespace {

// What happened to a file on its way, as files come in the wild.
enum class Damage {
    None,
    CutAt37Percent, // an interrupted transfer
    ZerosTo256MB,   // a WAV padded with zeros after its data
};

struct Format {
    QString name;
    fixtures::Fixture fixture;
    QString note; // why a family is compared within -40 dB instead of bit for bit
    Damage damage = Damage::None;
    // For a family whose seeks differ only in bands above this frequency: the largest difference
    // below it is measured too.
    double lowPassHz = 0;
};

// The classic dictation formats first, then every other family the player admits.
QList<Format> benchFormats() {
    QList<Format> list = {
        {"WAV 16 kHz mono", {"wav16kMono", "-ar 16000 -c:a pcm_s16le", ".wav", 16000, true}, {}},
        {"MP3 CBR 64k",
         {"mp3Cbr64k", "-ar 44100 -c:a libmp3lame -b:a 64k", ".mp3", 44100, true},
         {}},
        {"MP3 VBR Xing",
         {"mp3VbrXing", "-ar 44100 -c:a libmp3lame -q:a 6", ".mp3", 44100, true},
         {}},
        {"MP3 VBR no Xing",
         {"mp3VbrNoXing", "-ar 44100 -c:a libmp3lame -q:a 6 -write_xing 0", ".mp3", 44100, true},
         {}},
        {"WMA 64k",
         {"wma64k", "-ar 44100 -c:a wmav2 -b:a 64k", ".wma", 44100, false},
         "noise bands from a generator a seek cannot rewind"},
    };
    const QMap<QString, QString> notes = {
        {"opusOgg", "decoder state rebuilt by the pre-roll only nearly"},
        {"opusWebm", "decoder state rebuilt by the pre-roll only nearly"},
        {"amrNb", "decoder state rebuilt by the pre-roll only nearly"},
        {"amrNbPauses", "decoder state rebuilt by the pre-roll only nearly"},
        {"aifcIma4", "the decoder keeps its predictor across blocks when close to the stated one"},
        {"chainedOpus", "decoder state rebuilt by the pre-roll only nearly"},
    };
    for (const auto& fixture : fixtures::familyFixtures())
        list.push_back({fixture.name + " (" + fixture.extension.mid(1) + ")", fixture,
                        notes.value(fixture.name)});
    // ffmpeg's default AAC settings: noise substituted from 4 kHz up, from the decoder's own
    // generator, which a seek cannot rewind. Below 2.5 kHz what remains is that noise as far as
    // the low-pass filter lets it through (its stop band lies some 74 dB down).
    list.push_back({"aacPns (m4a)",
                    {"aacPns", "-ar 44100 -c:a aac -b:a 64k", ".m4a", 44100, false},
                    "noise-substituted bands (from 4 kHz) come from a generator a seek cannot "
                    "rewind",
                    Damage::None,
                    2500});
    list.push_back({"AIFF cut at 37 %",
                    {"aiffCut", "-ar 22050 -c:a pcm_s16be", ".aiff", 22050, true},
                    {},
                    Damage::CutAt37Percent});
    list.push_back({"IMA ADPCM WAV cut at 37 %",
                    {"imaCut", "-ar 22050 -c:a adpcm_ima_wav", ".wav", 22050, true},
                    {},
                    Damage::CutAt37Percent});
    list.push_back(
        {"M4A index first, cut at 37 %",
         {"m4aCut", "-ar 44100 -c:a aac -aac_pns 0 -movflags +faststart", ".m4a", 44100, true},
         {},
         Damage::CutAt37Percent});
    list.push_back(
        {"MP4 fragmented, cut at 37 %",
         {"mp4FragCut", "-ar 44100 -c:a aac -aac_pns 0 -movflags +frag_keyframe+empty_moov", ".mp4",
          44100, true},
         {},
         Damage::CutAt37Percent});
    list.push_back({"WAV, zeros after it to 256 MB",
                    {"wavZeros", "-ar 16000 -c:a pcm_s16le", ".wav", 16000, true},
                    {},
                    Damage::ZerosTo256MB});
    return list;
}

QTextStream out(stdout);

// A voice-like hour, kept between runs.
QString makeFixture(const QString& dir, const Format& format, int minutes) {
    const QString path =
        dir + "/" + format.fixture.name + QString::number(minutes * 60) + format.fixture.extension;
    if (!QFile::exists(path))
        out << "making " << path << " ..." << Qt::endl;
    const QString made = fixtures::make(dir, format.fixture, minutes * 60);
    if (made.isEmpty() || format.damage == Damage::None)
        return made;
    const QString damaged = made + ".damaged" + format.fixture.extension;
    if (QFile::exists(damaged))
        return damaged;
    QFile::copy(made, damaged);
    QFile file(damaged);
    const bool done =
        file.open(QIODevice::ReadWrite) &&
        file.resize(format.damage == Damage::CutAt37Percent
                        ? file.size() * 37 / 100
                        : std::max(file.size() + (qint64(1) << 20), qint64(256) << 20));
    return done ? damaged : QString();
}

// One continuous decode, keeping only the windows asked for.
struct Reference {
    qint64 total = 0;
    std::map<qint64, std::vector<float>> windows; // start frame -> channel 0
};

Reference referenceWindows(const QString& path, const std::vector<qint64>& starts, qint64 size) {
    Reference ref;
    for (qint64 s : starts)
        ref.windows[s] = {};
    ref.total = fixtures::referenceDecode(path, [&](const float* samples, int count) {
        for (auto& [start, window] : ref.windows)
            for (int i = 0; i < count; ++i) {
                const qint64 at = ref.total + i;
                if (at >= start && at < start + size)
                    window.push_back(samples[i]);
            }
        ref.total += count;
    });
    return ref;
}

struct Rig {
    NullOutput* output;
    std::vector<float> tap;
    AudioPlayer player;
    explicit Rig(double speed)
        : player([&] {
              auto o = std::make_unique<NullOutput>(speed);
              output = o.get();
              return o;
          }()) {
        output->setTap(&tap);
    }
};

void waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QThread::usleep(100);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Differing samples, and the lag (within +-4096) at which the heard window best matches.
struct Match {
    qint64 differing = 0;
    qint64 lag = 0;
    double worstDb = -INFINITY;
    qint64 silenceRuns = 0; // runs of 32 or more zero samples where the reference has sound
};

Match compare(const std::vector<float>& heard, const std::vector<float>& ref) {
    Match m;
    const size_t n = std::min(heard.size(), ref.size());
    double worst = 0;
    qint64 run = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = std::fabs(heard[i] - ref[i]);
        worst = std::max(worst, d);
        m.differing += d != 0;
        run = heard[i] == 0.0f && ref[i] != 0.0f ? run + 1 : 0;
        m.silenceRuns += run == 32;
    }
    m.worstDb = worst > 0 ? 20 * std::log10(worst) : -INFINITY;
    if (m.differing > 0) {
        double best = INFINITY;
        const qint64 range = std::min<qint64>(4096, qint64(n) / 4); // short windows at 8 kHz
        for (qint64 lag = -range; lag <= range; ++lag) {
            double e = 0;
            for (size_t i = size_t(range); i < n - size_t(range) && e < best; i += 7) {
                const double d = heard[i] - ref[size_t(qint64(i) + lag)];
                e += d * d;
            }
            if (e < best) {
                best = e;
                m.lag = lag;
            }
        }
    }
    return m;
}

std::vector<float> left(const std::vector<float>& tap, size_t from) {
    std::vector<float> l;
    for (size_t i = from * 2; i < tap.size(); i += 2)
        l.push_back(tap[i]);
    return l;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKb() {
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Row {
    QString format;
    double openMs = 0, jumpMedianMs = 0, jumpMaxMs = 0;
    qint64 worstLag = 0, differing = 0;
    double worstDb = -INFINITY;
    qint64 pauseDiff = 0, pauseLost = 0, lengthError = 0, silenceRuns = 0;
    bool exact = true;
    QString note;
    double lowPassHz = 0, lowPassDb = -INFINITY; // the largest difference below lowPassHz
};

// The largest difference between the windows below `hz`, through a linear-phase low-pass.
double differenceBelowDb(const std::vector<float>& heard, const std::vector<float>& ref, double hz,
                         int rate) {
    const size_t n = std::min(heard.size(), ref.size());
    std::vector<float> difference(n);
    for (size_t i = 0; i < n; ++i)
        difference[i] = heard[i] - ref[i];
    const std::vector<float> low = fixtures::filtered(difference, fixtures::lowPassTaps(hz / rate));
    const std::vector<float> zeros(low.size(), 0.0f);
    return fixtures::largestDifferenceDb(low.data(), zeros.data(), low.size());
}

// Open to ready: Open() and until the first decoded frames wait in the queue; the median of five.
double openToReadyMs(const QString& path) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        Rig rig(1.0);
        rig.player.setFileName(path);
        QElapsedTimer t;
        t.start();
        rig.player.Open();
        waitUntil([&] { return rig.player.bufferedFrames() > 0; });
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

Row measure(const Format& format, const QString& path) {
    Row row;
    row.format = format.name;
    row.exact = format.fixture.exact;
    row.note = format.note;
    row.lowPassHz = format.lowPassHz;
    row.openMs = openToReadyMs(path);
    Rig rig(1.0);
    rig.player.setFileName(path);
    rig.player.Open();
    const qint64 length = rig.player.lengthFrames();
    const int rate = rig.player.sampleRate();
    // Position write to the first sample out, at real-time speed.
    {
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            const qint64 target = (1000 + qint64(i) * 170000) % (rig.player.Length() - 2000);
            rig.player.setPosition(target);
            QElapsedTimer t;
            t.start();
            rig.player.Play();
            waitUntil([&] { return rig.output->heardFrames() > 0; });
            times.push_back(t.nsecsElapsed() / 1e6);
            rig.player.Stop();
        }
        row.jumpMedianMs = median(times);
        row.jumpMaxMs = *std::max_element(times.begin(), times.end());
    }
    // Exactness after jumps and over pause/resume cycles, against one continuous decode.
    const qint64 window = rate; // one second after each jump
    std::vector<qint64> targets = {
        0, 1, rate * 61 + 17, length / 3, length / 2 + 1151, length - 2 * window};
    std::vector<qint64> starts = targets;
    starts.push_back(-1); // the pause/resume stretch starts at 0 below
    const qint64 pauseStart = std::min<qint64>(qint64(rate) * 600, length / 4);
    starts.back() = pauseStart;
    Reference ref = referenceWindows(path, starts, rate * 60);
    row.lengthError = length - ref.total;
    Rig fast(8.0);
    fast.player.setFileName(path);
    fast.player.Open();
    for (qint64 target : targets) {
        fast.tap.clear();
        fast.player.setPositionFrames(target);
        fast.player.Play();
        waitUntil([&] { return fast.output->heardFrames() >= window; });
        fast.player.Stop();
        auto heard = left(fast.tap, 0);
        heard.resize(size_t(std::min<qint64>(window, qint64(heard.size()))));
        auto w = ref.windows[target];
        w.resize(std::min(w.size(), heard.size()));
        const Match m = compare(heard, w);
        row.differing += m.differing;
        row.worstLag = std::max(row.worstLag, std::abs(m.lag));
        row.worstDb = std::max(row.worstDb, m.worstDb);
        row.silenceRuns += m.silenceRuns;
        if (row.lowPassHz > 0)
            row.lowPassDb =
                std::max(row.lowPassDb, differenceBelowDb(heard, w, row.lowPassHz, rate));
    }
    fast.tap.clear();
    fast.player.setPositionFrames(pauseStart);
    for (int i = 0; i < 100; ++i) {
        fast.player.Play();
        QThread::msleep(5 + i % 30);
        fast.player.Stop();
    }
    const auto heard = left(fast.tap, 0);
    row.pauseLost = (fast.player.positionFrames() - pauseStart) - qint64(heard.size());
    const Match m = compare(heard, ref.windows[pauseStart]);
    row.pauseDiff = row.exact ? m.differing : (m.worstDb > -40 ? m.differing : 0);
    row.silenceRuns += m.silenceRuns;
    return row;
}

// CPU share of one core while an MP3 plays through the real output (or the null one).
double cpuWhilePlaying(const QString& path, int seconds, int tempo = kNormalTempo,
                       ClaritySettings clarity = {}) {
    std::unique_ptr<AudioOutput> output = PulseOutput::connect();
    if (!output)
        output = std::make_unique<NullOutput>();
    AudioPlayer player(std::move(output));
    player.setClarity(clarity);
    player.setFileName(path);
    player.Open();
    player.setTempo(tempo);
    player.setPosition(60000);
    QThread::msleep(200);
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    player.Play();
    QThread::sleep(seconds);
    const double share = (cpuSeconds() - cpu0) / (t.nsecsElapsed() / 1e9);
    player.Stop();
    return share * 100;
}

// ---- Clarity: what the filters cost beside a plain player, and what priming adds to a jump ----

ClaritySettings allClarityOn() {
    ClaritySettings all;
    all.speechLevel = all.noise = all.lowCut = true;
    all.channel = ClarityChannel::Left;
    return all;
}

// mpv playing the same file for the same time, as a share of one core; -1 without mpv.
double mpvCpuWhilePlaying(const QString& path, int seconds) {
    QProcess mpv;
    mpv.start("mpv", {"--no-video", "--really-quiet", "--start=60", path});
    if (!mpv.waitForStarted(5000))
        return -1;
    auto ticks = [&mpv] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(mpv.processId()));
        stat.open(QIODevice::ReadOnly);
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        return fields.value(12).toLongLong() + fields.value(13).toLongLong(); // utime, stime
    };
    QThread::msleep(500);
    const long long before = ticks();
    QThread::sleep(seconds);
    const long long used = ticks() - before;
    mpv.kill();
    mpv.waitForFinished();
    return 100.0 * double(used) / double(sysconf(_SC_CLK_TCK)) / seconds;
}

// Median time from a jump with play to the first frame heard on the null output.
double jumpToSoundMs(const QString& path, ClaritySettings clarity) {
    AudioPlayer player(std::make_unique<NullOutput>());
    player.setClarity(clarity);
    player.setFileName(path);
    player.Open();
    QRandomGenerator random(27);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const qint64 target = random.bounded(player.lengthFrames() - player.sampleRate() * 10);
        QElapsedTimer t;
        t.start();
        player.setPositionFrames(target);
        player.Play();
        while (player.positionFrames() == target && t.elapsed() < 2000)
            QThread::usleep(100);
        times.push_back(t.nsecsElapsed() / 1e6);
        player.Stop();
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

int memoryChild(const QString& path) {
    if (qEnvironmentVariableIsSet("HORCH_BENCH_VERBOSE"))
        qInfo("before opening: %ld kB", peakKb());
    Rig rig(1.0);
    rig.output->setTap(nullptr);
    rig.player.setFileName(path);
    rig.player.Open();
    rig.player.setPosition(3600 * 1000);
    rig.player.Play();
    QThread::msleep(500);
    rig.player.Stop();
    out << peakKb() << Qt::endl;
    return 0;
}

// ---- Tempo: what stretching costs and how soon a change of tempo is heard ----

struct TempoFigures {
    double cpuAt50 = 0, cpuAt200 = 0;             // % of one core, the whole process
    double stretcherAt50 = 0, stretcherAt200 = 0; // % of one core, the tempo stage alone
    // From setTempo() to the first output frame at the new tempo being heard, through the null
    // output at real time; its device buffer is part of it.
    double heardMedianMs = 0, heardMaxMs = 0;
    double bufferMs = 0; // the null output's device buffer
};

// Decoded frames in memory, handed out like the sample queue does.
class MemorySupply : public FrameSupply {
public:
    explicit MemorySupply(std::vector<float> frames) : frames_(std::move(frames)) {}
    qint64 pull(float* dest, qint64 maxFrames) override {
        const qint64 n = std::min(maxFrames, qint64(frames_.size() / 2) - next_);
        std::copy_n(frames_.begin() + next_ * 2, n * 2, dest);
        next_ += n;
        return n;
    }
    bool exhausted() const override { return next_ * 2 >= qint64(frames_.size()); }

private:
    std::vector<float> frames_;
    qint64 next_ = 0;
};

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The tempo stage alone on a minute of the file, pulled in 5 ms pieces like the null output
// does: its share of one core while the stretched minute plays.
double stretcherShare(const QString& path, int tempo) {
    const std::unique_ptr<MediaSource> source = openMediaSource(path);
    const int rate = source->sampleRate();
    SampleBlock block;
    while (block.frames() < qint64(rate) * 60 && source->read(block)) {
    }
    MemorySupply supply(std::move(block.samples));
    TempoStage stage(supply);
    stage.setSampleRate(rate);
    stage.setTempo(tempo);
    stage.restart();
    std::vector<float> dest(size_t(rate / 200) * 2);
    qint64 made = 0;
    const double cpu0 = threadCpuSeconds();
    while (!stage.exhausted())
        made += stage.pull(dest.data(), rate / 200);
    return 100 * (threadCpuSeconds() - cpu0) / (double(made) / rate);
}

// The first output frame at or after `from` from which the map counts `tempo` media frames per
// output frame.
qint64 firstFrameAtTempo(const TempoStage& stage, qint64 from, int tempo) {
    constexpr qint64 kSpan = 64; // the map rounds down; over 64 frames the slope is exact to 2 %
    for (qint64 k = from;; ++k) {
        const double slope = double(stage.mediaFrames(k + kSpan) - stage.mediaFrames(k)) / kSpan;
        if (std::fabs(slope - tempo / 100.0) < 0.02)
            return k;
    }
}

TempoFigures measureTempoFigures(const QString& path) {
    TempoFigures figures;
    figures.cpuAt50 = cpuWhilePlaying(path, 10, 50);
    figures.cpuAt200 = cpuWhilePlaying(path, 10, 200);
    figures.stretcherAt50 = stretcherShare(path, 50);
    figures.stretcherAt200 = stretcherShare(path, 200);

    Rig rig(1.0);
    rig.output->setTap(nullptr);
    rig.player.setFileName(path);
    rig.player.Open();
    rig.player.setPosition(std::min<qint64>(60000, rig.player.Length() / 4));
    const int rate = rig.player.sampleRate();
    figures.bufferMs = rig.output->bufferFrames() * 1000.0 / rate;
    rig.player.Play();
    QThread::msleep(300);
    std::vector<double> heard;
    // Each change from a different tempo, from the unstretched sound too, at unrelated moments.
    for (int tempo : {70, 150, 50, 200, 100, 75, 125, 60, 180, 100, 85, 130, 55, 195, 100}) {
        QThread::msleep(120 + QRandomGenerator::global()->bounded(200));
        const qint64 at = rig.output->heardFrames();
        rig.player.setTempo(tempo);
        QThread::msleep(150);
        const qint64 first = firstFrameAtTempo(rig.player.tempoStage(), at, tempo);
        heard.push_back((first - at) * 1000.0 / rate);
    }
    rig.player.Stop();
    figures.heardMedianMs = median(heard);
    figures.heardMaxMs = *std::max_element(heard.begin(), heard.end());
    return figures;
}

QString num(double v, int digits = 1) {
    return QString::number(v, 'f', digits);
}

void printClarityFigures(const QString& path) {
    const double mpv = mpvCpuWhilePlaying(path, 10);
    const double plain = cpuWhilePlaying(path, 10);
    const double all = cpuWhilePlaying(path, 10, kNormalTempo, allClarityOn());
    out << "Clarity, " << QFileInfo(path).fileName() << ": CPU while playing plain "
        << num(plain, 2) << " %, with every filter on " << num(all, 2)
        << " %, mpv on the plain file "
        << (mpv < 0 ? QStringLiteral("(mpv not installed)") : num(mpv, 2) + " %")
        << " of one core; jump to first sound (null output, median) "
        << num(jumpToSoundMs(path, {}), 1) << " ms plain, "
        << num(jumpToSoundMs(path, allClarityOn()), 1) << " ms with every filter on\n";
    out << "Targets (clarity): CPU with every filter on below mpv's for the plain file, priming "
           "adds <= 20 ms to a jump\n";
}

void printTempoFigures(const QString& name, const TempoFigures& t, double cpuAt100) {
    out << "Tempo, " << name << ": CPU at 50 % " << num(t.cpuAt50, 2) << " %, at 200 % "
        << num(t.cpuAt200, 2) << " % of one core (at 100 % " << num(cpuAt100, 2)
        << " %), of which the stretcher alone " << num(t.stretcherAt50, 2) << " % and "
        << num(t.stretcherAt200, 2) << " %; a tempo change heard after median "
        << num(t.heardMedianMs) << " ms, max " << num(t.heardMaxMs)
        << " ms, of which the null output's device buffer " << num(t.bufferMs) << " ms\n";
    out << "Targets (tempo): CPU <= 3 % at 50 % and 200 %, a change at the stretcher <= 50 ms\n";
}

// The families' files re-muxed with a jump of three hours in their timestamps after the first
// minute: the jump is found at open, so Length and the usable end stop there from the start.
void printJumpTable(const QString& dir, int minutes) {
    struct Jump {
        const char* fixture;
        int ticksPerSecond; // of the container's timestamps
    };
    const Jump jumps[] = {
        {"opusOgg", 48000}, {"vorbisOgg", 44100}, {"aacM4a", 44100}, {"opusWebm", 1000}};
    out << "\n| " << minutes
        << " min, a jump of 3 h after 60 s | open to ready (ms) | Length (s) | usable end (s) |\n"
        << "|---|---|---|---|\n";
    for (const Jump& jump : jumps)
        for (const Format& format : benchFormats()) {
            if (format.fixture.name != QLatin1String(jump.fixture))
                continue;
            const QString made = makeFixture(dir, format, minutes);
            const QString path = made + ".jump" + format.fixture.extension;
            if (!QFile::exists(path) &&
                !fixtures::ffmpeg({"-i", made, "-c", "copy", "-bsf:a",
                                   QString("setts=ts='if(gte(PTS,%1*60),PTS+%1*10800,PTS)'")
                                       .arg(jump.ticksPerSecond),
                                   path},
                                  -1)) {
                out << "| " << format.name << " | could not be made | | |\n";
                continue;
            }
            const double openMs = openToReadyMs(path);
            Rig rig(1.0);
            rig.player.setFileName(path);
            rig.player.Open();
            out << "| " << format.name << " | " << num(openMs) << " | "
                << num(rig.player.Length() / 1000.0) << " | "
                << num(rig.player.usableEndMs() / 1000.0) << " |\n";
        }
}

void printFormatTable(const std::vector<Row>& rows, int minutes) {
    out << "\nFiles of " << minutes << " minutes each:";
    out << "\n| format | open to ready (ms) | jump to first sample, median / max (ms) | "
           "alignment error (samples) | differing samples after jumps | largest difference (dB) | "
           "lost or repeated in 100 pauses | differing after pauses | Length error (samples) | "
           "runs of silence the file does not have | why not bit for bit |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& r : rows)
        out << "| " << r.format << " | " << num(r.openMs) << " | " << num(r.jumpMedianMs) << " / "
            << num(r.jumpMaxMs) << " | " << r.worstLag << " | " << r.differing << " | "
            << (std::isinf(r.worstDb) ? QString("identical") : num(r.worstDb)) << " | "
            << r.pauseLost << " | " << r.pauseDiff << " | " << r.lengthError << " | "
            << r.silenceRuns << " | " << (r.note.isEmpty() ? QString("-") : r.note)
            << (r.lowPassHz > 0 ? QString("; below %1 kHz the difference after jumps is %2 dB")
                                      .arg(r.lowPassHz / 1000)
                                      .arg(num(r.lowPassDb))
                                : QString())
            << " |\n";
}

} // namespace

int main(int argc, char** argv) {
    // The memory figure is the player's alone: no window system is loaded for it.
    if (argc == 3 && QByteArray(argv[1]) == "--memory")
        return memoryChild(QString::fromLocal8Bit(argv[2]));
    // The in-process window needs no screen; the program started for the window figures does.
    std::vector<char*> arguments(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    arguments.insert(arguments.begin() + 1, {platform, offscreen});
    int count = int(arguments.size());
    QApplication app(count, arguments.data());
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--pedal") {
        const PedalFigures p = measurePedalFigures(args[2]);
        out << "pedal to sound median " << p.medianMs << " max " << p.maxMs
            << ", USB report to sound median " << p.usbMedianMs << " max " << p.usbMaxMs
            << " (tick " << p.tickMs << " ms)" << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args[1] == "--tempo") {
        printTempoFigures(args[2], measureTempoFigures(args[2]), cpuWhilePlaying(args[2], 10));
        return 0;
    }
    if (args.size() == 3 && args[1] == "--clarity") {
        printClarityFigures(args[2]);
        return 0;
    }
    // --worklist [COUNT]: a folder of COUNT dictations (2000) listed as the program lists it.
    if (args.size() >= 2 && args[1] == "--worklist") {
        const int count = args.size() > 2 ? args[2].toInt() : 2000;
        const QString folder =
            qEnvironmentVariable("HORCH_BENCH_DIR", QDir::homePath() + "/.cache/horch-bench") +
            "/worklist" + QString::number(count);
        const WorklistFigures w = measureWorklistFigures(folder, count, 10);
        out << w.dictations << " dictations listed in " << w.firstListingMs
            << " ms, all lengths read after " << w.allLengthsMs
            << " ms (window's thread waited at most " << w.longestUiStallMs << " ms); idle "
            << w.idleSeconds << " s cost " << w.idleCpuMs << " ms CPU" << Qt::endl;
        return 0;
    }
    // --lean [ROUNDS]: start-up, CPU, wake-ups, memory and changes heard while playing, beside a
    // bare window and mpv (7 rounds).
    if (args.size() >= 2 && args[1] == "--lean") {
        const QString dir =
            qEnvironmentVariable("HORCH_BENCH_DIR", QDir::homePath() + "/.cache/horch-bench");
        QDir().mkpath(dir);
        const fixtures::Fixture mp3{"mp3Mono16k", "-ar 16000 -c:a libmp3lame -b:a 32k", ".mp3",
                                    16000, true};
        const QString longFile = fixtures::make(dir, mp3, 2 * 3600, -1);
        const QString bin = QCoreApplication::applicationDirPath();
        // HORCH_BENCH_PROGRAM: another build of the program, e.g. an earlier one to compare with.
        printLeanFigures({qEnvironmentVariable("HORCH_BENCH_PROGRAM", bin + "/horch"),
                          bin + "/horch-bare-window", bin + "/libhorch-engine.so",
                          bin + "/../assets/beispiel-diktat.mp3", longFile},
                         args.size() > 2 ? args[2].toInt() : 7);
        return 0;
    }
    if (args.size() == 3 && args[1] == "--window") {
        const WindowFigures w =
            measureWindowFigures(QCoreApplication::applicationDirPath() + "/horch", args[2]);
        out << "start to window " << w.startToWindowMs << " ms, play to sound median "
            << w.playToSoundMedianMs << " max " << w.playToSoundMaxMs << ", F4 to sound median "
            << w.keyToSoundMedianMs << " max " << w.keyToSoundMaxMs << Qt::endl;
        return 0;
    }
    // --jumps [MINUTES]: only the table of timestamp jumps.
    if (args.size() <= 3 && args.size() >= 2 && args[1] == "--jumps") {
        const int jumpMinutes = args.size() == 3 ? args[2].toInt() : 60;
        const QString cache =
            qEnvironmentVariable("HORCH_BENCH_DIR", QDir::homePath() + "/.cache/horch-bench");
        QDir().mkpath(cache);
        printJumpTable(cache, std::max(jumpMinutes, 1));
        return 0;
    }
    // --formats [MINUTES]: only the table of the families, from files of that length.
    const bool formatsOnly = args.size() > 1 && args[1] == "--formats";
    bool minutesRead = args.size() <= 1 + formatsOnly;
    const int minutes = minutesRead ? 60 : args[1 + formatsOnly].toInt(&minutesRead);
    if (!minutesRead || minutes < 1 || args.size() > 2 + formatsOnly) {
        out << "usage: horch-bench [--formats] [MINUTES] | --jumps [MINUTES] | --worklist [COUNT] "
               "| --pedal FILE | --tempo FILE | --clarity FILE | --window FILE | --lean [ROUNDS]"
            << Qt::endl;
        return 2;
    }
    const QString dir =
        qEnvironmentVariable("HORCH_BENCH_DIR", QDir::homePath() + "/.cache/horch-bench");
    QDir().mkpath(dir);

    std::vector<Row> rows;
    QString mp3;
    for (const Format& format : benchFormats()) {
        const QString path = makeFixture(dir, format, minutes);
        if (path.isEmpty()) {
            out << "could not make " << format.name << Qt::endl;
            return 1;
        }
        if (format.name == "MP3 CBR 64k")
            mp3 = path;
        rows.push_back(measure(format, path));
    }
    if (formatsOnly) {
        printFormatTable(rows, minutes);
        printJumpTable(dir, minutes);
        return 0;
    }
    const double cpu = cpuWhilePlaying(mp3, 10);
    const TempoFigures tempo = measureTempoFigures(mp3);

    // Two hours: the hour twice over, without re-encoding.
    const QString twoHours = dir + "/MP3_CBR_64k_2h.mp3";
    if (!QFile::exists(twoHours)) {
        QFile list(dir + "/concat.txt");
        list.open(QIODevice::WriteOnly);
        list.write(("file '" + mp3 + "'\nfile '" + mp3 + "'\n").toUtf8());
        list.close();
        fixtures::ffmpeg(
            {"-f", "concat", "-safe", "0", "-i", list.fileName(), "-c", "copy", twoHours}, -1);
    }
    const WindowFigures window =
        measureWindowFigures(QCoreApplication::applicationDirPath() + "/horch", mp3);
    const PedalFigures pedal = measurePedalFigures(mp3);
    QProcess child;
    child.start(app.applicationFilePath(), {"--memory", twoHours});
    child.waitForFinished(-1);
    const double peakMb = child.readAllStandardOutput().trimmed().toLong() / 1024.0;

    printFormatTable(rows, minutes);
    printJumpTable(dir, minutes);
    out << "\nCPU while playing MP3 CBR 64k: " << num(cpu, 2) << " % of one core\n";
    printTempoFigures("MP3 CBR 64k", tempo, cpu);
    printClarityFigures(twoHours);
    out << "Peak memory with a 2-hour MP3 open and playing: " << num(peakMb) << " MB\n";
    out << "Through the program: start to main window shown with the MP3 open: "
        << num(window.startToWindowMs) << " ms; play button to first sound out: median "
        << num(window.playToSoundMedianMs) << " ms, max " << num(window.playToSoundMaxMs)
        << " ms; F4 to first sound out: median " << num(window.keyToSoundMedianMs) << " ms, max "
        << num(window.keyToSoundMaxMs) << " ms\n";
    out << "Play pedal line change to first sound out: median " << num(pedal.medianMs)
        << " ms, max " << num(pedal.maxMs) << " ms; USB play report to first sound out: median "
        << num(pedal.usbMedianMs) << " ms, max " << num(pedal.usbMaxMs) << " ms (tick "
        << pedal.tickMs << " ms)\n";
    out << "Targets: pedal to sound median <= 25 ms and max <= 40 ms (serial and USB), start to "
           "window <= 250 ms, play to sound "
           "<= 20 ms, open <= 30 ms, jump <= 20 "
           "ms, alignment 0, 0 differing (a family with a reason given: <= -40 dB), "
           "0 lost or repeated, Length exact, no run of silence the file does not have, "
           "CPU <= 1 %, memory <= 40 MB\n";
    return 0;
}
