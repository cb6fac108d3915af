// Fixture files and the reference decode.
#include "AudioFixtures.h"

#include "engine/FrameDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <limits>

namespace fixtures {

const std::vector<Fixture>& standardFixtures() {
    static const std::vector<Fixture> list = {
        {"wav16k", "-ar 16000 -c:a pcm_s16le", ".wav", 16000, true},
        {"wav44k", "-ar 44100 -c:a pcm_s16le", ".wav", 44100, true},
        {"mp3cbr", "-ar 22050 -c:a libmp3lame -b:a 64k", ".mp3", 22050, true},
        {"mp3vbr", "-ar 44100 -c:a libmp3lame -q:a 5", ".mp3", 44100, true},
        {"mp3vbrNoXing", "-ar 44100 -c:a libmp3lame -q:a 5 -write_xing 0", ".mp3", 44100, true},
        {"mp3lowrate", "-ar 16000 -c:a libmp3lame -b:a 24k", ".mp3", 16000, true},
        {"wma44k", "-ar 44100 -c:a wmav2 -b:a 64k", ".wma", 44100, false},
        {"wma16k", "-ar 16000 -c:a wmav2 -b:a 32k", ".wma", 16000, false},
    };
    return list;
}

const std::vector<Fixture>& familyFixtures() {
    static const std::vector<Fixture> list = {
        {"imaAdpcm", "sox: -e ima-adpcm", ".wav", 44100, true},
        {"msAdpcm", "sox: -e ms-adpcm", ".wav", 22050, true},
        // ffmpeg states the raw byte rate in the header, not that of the ADPCM blocks.
        {"imaAdpcmByFfmpeg", "-ar 22050 -c:a adpcm_ima_wav", ".wav", 22050, true},
        {"msAdpcmByFfmpeg", "-ar 22050 -c:a adpcm_ms", ".wav", 22050, true},
        {"vorbisOgg", "oggenc: -q 3", ".ogg", 44100, true},
        {"vorbisOggByFfmpeg", "-ar 44100 -c:a libvorbis -q:a 3", ".ogg", 44100, true},
        {"vorbisWebm", "-ar 44100 -c:a libvorbis -q:a 3", ".webm", 44100, true},
        // Opus and AMR decoders carry state that a pre-roll rebuilds only nearly.
        {"opusOgg", "opusenc:", ".opus", 48000, false},
        {"opusWebm", "-ar 48000 -c:a libopus -b:a 32k", ".webm", 48000, false},
        // Without noise substitution: its noise comes from a generator a seek cannot rewind.
        {"aacM4a", "-ar 44100 -c:a aac -aac_pns 0 -b:a 64k", ".m4a", 44100, true},
        {"aacAdts", "-ar 16000 -c:a aac -aac_pns 0 -b:a 32k", ".aac", 16000, true},
        {"amrNb", "sox: -t amr-nb", ".amr", 8000, false},
        // Pauses of silence 60 to 80 ms long after a few seconds, which the encoder sends as
        // comfort noise and empty frames: each keeps its time.
        {"amrNbPauses",
         "sox: -t amr-nb",
         ".amr",
         8000,
         false,
         {},
         "asetnsamples=n=160,volume=eval=frame:volume='gt(sin(2*PI*0.9*t),-0.8)'"},
        // An MP3 under a name that does not say so goes the general way.
        {"mp3General", "lame: -b 64", ".dat", 44100, true},
        {"mp2", "-ar 44100 -c:a mp2 -b:a 128k", ".mp2", 44100, true},
        {"flac", "-ar 44100 -c:a flac", ".flac", 44100, true},
        {"flacOgg", "flac: --ogg", ".oga", 44100, true},
        {"aiff", "-ar 22050 -c:a pcm_s16be", ".aiff", 22050, true},
        // The IMA4 decoder keeps its own predictor over a block's stated one when they are close.
        {"aifcIma4", "-ar 22050 -c:a adpcm_ima_qt", ".aifc", 22050, false},
        // Encoded files joined end to end (cat): each part keeps its own headers, delay and end.
        {"joinedMp3", "lame: -V 5", ".mp3", 44100, true, "lame: -V 5"},
        {"chainedOpus", "opusenc:", ".opus", 48000, false, "opusenc:"},
        {"chainedVorbis", "oggenc: -q 3", ".ogg", 44100, true, "oggenc: -q 3"},
    };
    return list;
}

namespace {

bool run(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

bool ffmpeg(const QStringList& arguments, int timeoutMs) {
    return run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments,
               timeoutMs);
}

QStringList speechLikeInput(int rate, double seconds) {
    return {"-f", "lavfi", "-i",
            QStringLiteral("aevalsrc=exprs='(0.3*sin(2*PI*(180+60*sin(2*PI*0.7*t))*t)"
                           "+0.15*sin(2*PI*(540+90*sin(2*PI*1.3*t))*t))*gt(sin(2*PI*0.9*t),-0.6)"
                           "+0.05*(random(0)-0.5)':s=%1:d=%2")
                .arg(rate)
                .arg(seconds)};
}

QString make(const QTemporaryDir& dir, const Fixture& fixture, double seconds) {
    return make(dir.path(), fixture, seconds, 120000);
}

namespace {

// Encodes `seconds` of the speech-like source (through `filter`, when set) into `part` as `encode`
// says.
bool encode(const QString& part, const QString& encode, const QString& filter, int rate,
            double seconds, int timeoutMs) {
    QStringList args = speechLikeInput(rate, seconds);
    if (!filter.isEmpty())
        args += QStringList{"-af", filter};
    if (encode.startsWith('-')) // ffmpeg's own options
        return ffmpeg(args + encode.split(' ') + QStringList{part}, timeoutMs);
    // another encoder, from a plain WAV made first
    const int colon = encode.indexOf(':');
    const QString tool = encode.left(colon);
    const QStringList options = encode.mid(colon + 1).split(' ', Qt::SkipEmptyParts);
    const QString wav = part + ".source.wav";
    QStringList toolArgs;
    if (tool == "sox")
        toolArgs = QStringList{wav} + options + QStringList{part};
    else if (tool == "oggenc") // its stream serial is drawn from the clock's second otherwise:
        // two parts made within one second would share it, and their chain would read as one
        toolArgs = QStringList{"-Q", "-s", QString::number(qHash(part) & 0x7fffffff)} + options +
                   QStringList{"-o", part, wav};
    else if (tool == "flac")
        toolArgs = QStringList{"--silent", "--force"} + options + QStringList{"-o", part, wav};
    else // opusenc, lame
        toolArgs = QStringList{"--quiet"} + options + QStringList{wav, part};
    const bool made = ffmpeg(args + QStringList{"-c:a", "pcm_s16le", wav}, timeoutMs) &&
                      run(tool, toolArgs, timeoutMs);
    QFile::remove(wav);
    return made;
}

qint64 decodeWhole(const QString& path,
                   const std::function<void(const float* samples, int count)>& sink);

QString partPath(const QString& path, int part) {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QString(".part%1.").arg(part) +
                               info.suffix());
}

} // namespace

QString make(const QString& folder, const Fixture& fixture, double seconds, int timeoutMs) {
    const QDir dir(folder);
    const QString path = dir.filePath(fixture.name + QString::number(seconds) + fixture.extension);
    if (QFile::exists(path))
        return path;
    const QString part = dir.filePath("part-" + fixture.name + fixture.extension);
    QFile::remove(part);
    if (!encode(part, fixture.encode, fixture.filter, fixture.rate, seconds, timeoutMs))
        return QString();
    if (!fixture.join.isEmpty()) {
        // The second part is shorter by an odd stretch, so the join falls at no round count.
        const QString first = partPath(path, 1), second = partPath(path, 2);
        QFile::remove(first);
        QFile::remove(second);
        if (!QFile::copy(part, first) ||
            !encode(second, fixture.join, fixture.filter, fixture.rate, seconds * 0.613, timeoutMs))
            return QString();
        QFile out(part), in(second);
        if (!out.open(QIODevice::Append) || !in.open(QIODevice::ReadOnly) ||
            out.write(in.readAll()) != in.size())
            return QString();
    }
    return QFile::rename(part, path) ? path : QString();
}

std::vector<qint64> joinFrames(const QString& path) {
    std::vector<qint64> joins;
    qint64 end = 0;
    for (int part = 1; QFile::exists(partPath(path, part + 1)); ++part)
        joins.push_back(end += decodeWhole(partPath(path, part), [](const float*, int) {}));
    return joins;
}

std::vector<float> referenceDecode(const QString& path) {
    std::vector<float> out;
    referenceDecode(path, [&](const float* samples, int count) {
        out.insert(out.end(), samples, samples + count);
    });
    return out;
}

qint64 referenceDecode(const QString& path,
                       const std::function<void(const float* samples, int count)>& sink) {
    if (!QFile::exists(partPath(path, 1)))
        return decodeWhole(path, sink);
    qint64 total = 0;
    for (int part = 1; QFile::exists(partPath(path, part)); ++part)
        total += decodeWhole(partPath(path, part), sink);
    return total;
}

namespace {

qint64 decodeWhole(const QString& path,
                   const std::function<void(const float* samples, int count)>& sink) {
    qint64 total = 0;
    std::vector<float> left;
    AVFormatContext* format = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0)
        return 0;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return 0;
    }
    // The same decoder as the player's: the continuous decode it must match.
    const AVCodec* codec = audio::decoderFor(format->streams[index]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    context->pkt_timebase = format->streams[index]->time_base;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwrContext* swr = nullptr;
    int swrFormat = -1;
    int swrChannels = 0;
    // AMR's pause frames (comfort noise, no data), which this decoder refuses, keep their 20 ms
    // as silence wherever sound follows them, as on the recorder's clock (ffmpeg's own output
    // does so with -af aresample=async=1); a pause at the very end is no part of the decode.
    const AVCodecID codecId = format->streams[index]->codecpar->codec_id;
    const bool pausesKeepTime = codecId == AV_CODEC_ID_AMR_NB || codecId == AV_CODEC_ID_AMR_WB;
    qint64 pause = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            if (pause > 0) {
                const std::vector<float> silence(size_t(pause), 0.0f);
                sink(silence.data(), int(pause));
                total += pause;
                pause = 0;
            }
            const int channels = frame->ch_layout.nb_channels;
            // A stream may change its channel count or sample format midway.
            if (!swr || swrFormat != frame->format || swrChannels != channels) {
                swr_free(&swr);
                swr_alloc_set_opts2(&swr, &frame->ch_layout, AV_SAMPLE_FMT_FLT, frame->sample_rate,
                                    &frame->ch_layout, AVSampleFormat(frame->format),
                                    frame->sample_rate, 0, nullptr);
                if (!swr || swr_init(swr) < 0) {
                    swr_free(&swr);
                    av_frame_unref(frame);
                    continue;
                }
                swrFormat = frame->format;
                swrChannels = channels;
            }
            std::vector<float> all(size_t(frame->nb_samples) * channels);
            auto* dest = reinterpret_cast<uint8_t*>(all.data());
            const int n =
                swr_convert(swr, &dest, frame->nb_samples,
                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            left.resize(size_t(std::max(n, 0)));
            for (int i = 0; i < n; ++i)
                left[size_t(i)] = all[size_t(i) * channels];
            sink(left.data(), n);
            total += n;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            const qint64 duration = packet->duration;
            if (avcodec_send_packet(context, packet) >= 0)
                drain();
            else if (pausesKeepTime)
                pause += duration;
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return total;
}

} // namespace

std::vector<float> lowPassTaps(double cutoff) {
    constexpr int kTaps = 255;
    std::vector<float> taps(kTaps);
    double sum = 0;
    for (int i = 0; i < kTaps; ++i) {
        const double x = i - (kTaps - 1) / 2.0;
        const double sinc = x == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * x) / (M_PI * x);
        const double phase = 2 * M_PI * i / (kTaps - 1);
        const double blackman = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
        taps[size_t(i)] = float(sinc * blackman);
        sum += taps[size_t(i)];
    }
    for (float& tap : taps)
        tap = float(tap / sum);
    return taps;
}

std::vector<float> filtered(const std::vector<float>& signal, const std::vector<float>& taps) {
    std::vector<float> out;
    for (size_t i = 0; i + taps.size() <= signal.size(); ++i) {
        double acc = 0;
        for (size_t k = 0; k < taps.size(); ++k)
            acc += double(signal[i + k]) * taps[k];
        out.push_back(float(acc));
    }
    return out;
}

double largestDifferenceDb(const float* a, const float* b, size_t count) {
    double worst = 0;
    for (size_t i = 0; i < count; ++i)
        worst = std::max(worst, double(std::fabs(a[i] - b[i])));
    return worst > 0 ? 20 * std::log10(worst) : -std::numeric_limits<double>::infinity();
}

} // namespace fixtures
