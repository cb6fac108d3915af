// The real player: a media source decoded on its own thread, sounded by an audio output.
#pragma once

#include "AudioOutput.h"
#include "DecoderThread.h"
#include "Player.h"
#include "SampleQueue.h"
#include "TempoStage.h"
#include "VolumeStage.h"

#include <memory>

namespace audio {

class AudioPlayer : public Player {
public:
    explicit AudioPlayer(std::unique_ptr<AudioOutput> output);
    ~AudioPlayer() override;

    void setFileName(const QString& path) override { fileName_ = path; }
    QString fileName() const override { return fileName_; }
    void Open() override;
    void Close() override;
    void Play() override;
    void Stop() override;
    qint64 Position() const override;
    void setPosition(qint64 ms) override;
    qint64 Length() const override;
    qint64 usableEndMs() const override;
    bool isOpen() const override { return decoder_ != nullptr; }
    OutputVolume volume() const override { return volume_.volume(); }
    void setVolume(OutputVolume volume) override { volume_.setVolume(volume); }
    int tempo() const override { return tempo_.tempo(); }
    void setTempo(int percent) override;

    // The same positions in frames (samples per channel), for exact measurements.
    qint64 positionFrames() const;
    void setPositionFrames(qint64 frame);
    qint64 lengthFrames() const { return lengthFrames_; }
    // The frame where the usable file ends before lengthFrames() (a jump in its timestamps that
    // cannot be believed, a stream that changes its rate); -1 while none was found. The heard
    // position stops there.
    qint64 cutFrame() const { return decoder_ ? decoder_->cutFrame() : -1; }
    int sampleRate() const { return rate_; }
    // Decoded frames waiting for the output: above 0 once a file is ready to sound.
    qint64 bufferedFrames() const { return queue_.buffered(); }
    // The tempo stage with its map of output frames to media frames, for measurements.
    const TempoStage& tempoStage() const { return tempo_; }

private:
    qint64 toMs(qint64 frames) const;
    qint64 endFrames() const;
    // A new stretch of the media from `frame`: the decoder refills from there, nothing stretched
    // before it is kept.
    void restartAt(qint64 frame);

    std::unique_ptr<AudioOutput> output_;
    SampleQueue queue_;
    TempoStage tempo_{queue_};
    VolumeStage volume_{tempo_};
    std::unique_ptr<DecoderThread> decoder_;
    QString fileName_;
    int rate_ = 0;
    qint64 lengthFrames_ = 0;
    qint64 base_ = 0;        // the media frame where the current stretch began
    qint64 heardBefore_ = 0; // output frames of this stretch heard before the current start
    bool playing_ = false;
};

} // namespace audio
