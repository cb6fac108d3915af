// sox makes the sounds; ffmpeg's ebur128 filter measures the loudness.
#include "ClarityFixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace fixtures {

namespace {

// Repeatable: the noise is the same in every run, so the figures measured on it are too.
bool sox(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("sox"), QStringList{QStringLiteral("-R")} + arguments);
    // A timeout after 60 s, a crash or a nonzero exit code all count as failure, so callers see
    // only whether the file was made.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

// Builds the named WAV in `dir` only when it is missing, making "voice" first whenever a mix needs
// it; an unknown name or any failed sox step gives an empty path.
QString makeClarityFixture(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name + ".wav");
    // The plain sounds are fixtures of their own and the parts of the mixes.
    if (QFile::exists(path))
        return path;
    const QString rate = QString::number(kClarityRate);
    const QString length = QString::number(kClaritySeconds);
    // A noise file that already exists is reused, so the pink.wav made for "pinkVoice" also serves
    // "stereo" without a second synthesis.
    auto noise = [&](const QString& file, const QStringList& kind, const QString& volume) {
        return QFile::exists(dir.filePath(file)) ||
               sox(QStringList{"-n", "-r", rate, "-c", "1", dir.filePath(file), "synth", length} +
                   kind + QStringList{"vol", volume});
    };
    // sox -m sums the voice and the other file sample by sample, each at unit volume, into this
    // fixture's path.
    auto mix = [&](const QString& other) {
        return makeClarityFixture(dir, "voice").size() > 0 &&
               sox({"-m", "-v", "1", dir.filePath("voice.wav"), "-v", "1", dir.filePath(other),
                    path});
    };
    // Stays false for a name no branch matches; "stereo" uses -M instead, which puts voice on the
    // left channel and pink noise on the right.
    bool made = false;
    // A 0.7 s sawtooth at 140 Hz, amplitude-modulated at 4 Hz, low-passed at 2500 Hz, faded in and
    // out, then padded with 0.5 s of silence; repeat 3 plays that 1.2 s unit four times, 4.8 s in
    // all.
    if (name == "voice")
        made = sox({"-n",       "-r",     rate,      "-c",     "1",    path,   "synth", "0.7",
                    "sawtooth", "140",    "synth",   "0.7",    "sine", "amod", "4",     "60",
                    "vol",      "0.0375", "lowpass", "2500",   "fade", "0.05", "0.7",   "0.05",
                    "pad",      "0",      "0.5",     "repeat", "3"});
    else if (name == "pinkVoice")
        made = noise("pink.wav", {"pinknoise"}, "0.006") && mix("pink.wav");
    else if (name == "brownVoice")
        made = noise("brown.wav", {"brownnoise"}, "0.004") && mix("brown.wav");
    else if (name == "hum")
        made = noise("hum.wav", {"sine", "50"}, "0.1");
    else if (name == "stereo")
        made = makeClarityFixture(dir, "voice").size() > 0 &&
               noise("pink.wav", {"pinknoise"}, "0.006") &&
               sox({"-M", dir.filePath("voice.wav"), dir.filePath("pink.wav"), path});
    return made ? path : QString();
}

double rmsDb(const std::vector<float>& stereo, int rate, double from, double seconds, int channel) {
    const qint64 first = qint64(from * rate), count = qint64(seconds * rate);
    double sum = 0;
    // Reads one channel of interleaved pairs and stops where frame k lacks both samples; the sum
    // is still divided by the full requested count, so a stretch past the end counts as silence.
    for (qint64 k = first; k < first + count && size_t(k) * 2 + 1 < stereo.size(); ++k)
        sum += double(stereo[size_t(k) * 2 + channel]) * stereo[size_t(k) * 2 + channel];
    // The 1e-30 keeps silence finite at -300 dB; a steady 0.5 gives 10·log10(0.25) ≈ -6.02 dB.
    return 10 * std::log10(sum / double(std::max<qint64>(count, 1)) + 1e-30);
}

// Returns 0 when the raw file cannot be written or ffmpeg prints no loudness line.
double loudness(const QTemporaryDir& dir, const std::vector<float>& stereo, int rate) {
    QFile raw(dir.filePath("measured.f32"));
    if (!raw.open(QIODevice::WriteOnly))
        return 0;
    raw.write(reinterpret_cast<const char*>(stereo.data()), qint64(stereo.size() * sizeof(float)));
    raw.close();
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {"-hide_banner", "-nostats", "-f", "f32le", "-ar", QString::number(rate), "-ac",
                   "2", "-i", raw.fileName(), "-af", "pan=mono|c0=c0,ebur128", "-f", "null", "-"});
    process.waitForFinished(60000);
    const QString out = QString::fromUtf8(process.readAllStandardError());
    auto matches = QRegularExpression(QStringLiteral("I:\\s+(-?[0-9.]+) LUFS")).globalMatch(out);
    double last = 0;
    // Every "I: … LUFS" line is matched and the last one is kept, so the final figure ffmpeg
    // prints wins.
    while (matches.hasNext())
        last = matches.next().captured(1).toDouble();
    return last;
}

} // namespace fixtures
