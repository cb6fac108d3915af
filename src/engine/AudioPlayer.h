// The real player: a media source decoded on its own thread, sounded by an audio output.
#pragma once

#include "AudioOutput.h"
#include "ClarityStage.h"
#include "DecoderThread.h"
#include "Player.h"
#include "ProbedSource.h"
#include "SampleQueue.h"
#include "TempoStage.h"
#include "VolumeStage.h"

#include <QObject>
#include <memory>

namespace audio {

class AudioPlayer : public Player {
public:
    explicit AudioPlayer(std::unique_ptr<AudioOutput> output);
    // A choice that can reconnect takes a fresh output at a play press after its server went
    // away, or after none answered at the start (the silent stand-in is left then).
    explicit AudioPlayer(OutputChoice choice);
    ~AudioPlayer() override;

    void setFileName(const QString& path) override { fileName_ = path; }
    QString fileName() const override { return fileName_; }
    void Open() override;
    void probe(const QString& path) const override;
    void forgetProbe() const override { probed_ = {}; }
    void Close() override;
    void Play() override;
    void Stop() override;
    qint64 Position() const override;
    void setPosition(qint64 ms) override;
    qint64 Length() const override;
    qint64 usableEndMs() const override;
    bool isOpen() const override { return decoder_ != nullptr; }
    OutputVolume volume() const override { return volume_.volume(); }
    void setVolume(OutputVolume volume) override;
    int tempo() const override { return tempo_.tempo(); }
    void setTempo(int percent) override;
    ClaritySettings clarity() const override { return clarity_.settings(); }
    bool setClarity(ClaritySettings settings, QString* why = nullptr) override;
    bool soundServerLost() const override { return lost_; }
    void setSoundServerLostHandler(std::function<void()> lost) override {
        lostHandler_ = std::move(lost);
    }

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
    // The decoder refills so that the frames after the clarity stage go on from `frame`.
    void refillFrom(qint64 frame);
    // Makes `change` while playing and has it heard within kChangeHeardMs: an output that holds
    // more is emptied and refilled from the heard position, as a pause and a play would.
    void changeWhilePlaying(const std::function<void()>& change);
    // Hands the output's loss to this thread, where outputWentAway() takes it.
    void listenForLoss();
    void outputWentAway(quint64 generation);
    // Marks the server as gone and tells the handler once, from the event loop.
    void markLost();
    // Replaces the output by a fresh one to the sound server; false while none answers.
    bool takeFreshOutput();

    QObject mailbox_; // lives on the thread that made the player; losses are posted to it
    std::unique_ptr<AudioOutput> output_;
    std::function<std::unique_ptr<AudioOutput>()> reconnect_;
    std::function<void()> lostHandler_;
    quint64 outputGeneration_ = 0; // a loss of an output already replaced is old news
    bool standIn_ = false;         // the silent output taken while no server answered
    bool lost_ = false;
    SampleQueue queue_;
    ClarityStage clarity_{queue_};
    TempoStage tempo_{clarity_};
    VolumeStage volume_{tempo_};
    std::unique_ptr<DecoderThread> decoder_;
    QString fileName_;
    mutable ProbedSource probed_;
    int rate_ = 0;
    qint64 lengthFrames_ = 0;
    qint64 base_ = 0;        // the media frame where the current stretch began
    qint64 heardBefore_ = 0; // output frames of this stretch heard before the current start
    bool playing_ = false;
};

} // namespace audio
