// The engine's player, made once the engine's library is loaded and the sound server answered,
// both on a thread of their own from the moment this is made. Until then it answers what needs no
// engine (nothing is open; volume, tempo and clarity are kept for it); the first call that needs
// the engine waits for it.
#pragma once

#include "AudioOutput.h"
#include "Engine.h"
#include "Player.h"

#include <QObject>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace audio {

class DeferredPlayer : public Player {
public:
    // AtOnce starts loading now; WhenAsked waits for startLoading() or the first call that needs
    // the engine, so that a start can put its window up before the engine's libraries load.
    enum class Loading { AtOnce, WhenAsked };

    explicit DeferredPlayer(OutputWish wish, Loading loading = Loading::AtOnce);
    ~DeferredPlayer() override;

    // Starts loading the engine on a thread of its own, unless that started already.
    void startLoading();

    // Runs `ready` on this player's thread, from its event loop, once the engine is ready (or
    // could not be had); with WhenAsked, not before the loading started.
    void whenReady(std::function<void()> ready);
    // What the output's choice has to tell the user; waits for the choice.
    OutputProblem outputProblem();

    void setFileName(const QString& path) override;
    QString fileName() const override;
    void Open() override;
    void probe(const QString& path) const override;
    void forgetProbe() const override;
    void Close() override;
    void Play() override;
    void Stop() override;
    qint64 Position() const override;
    void setPosition(qint64 ms) override;
    qint64 Length() const override;
    qint64 usableEndMs() const override;
    bool isOpen() const override;
    OutputVolume volume() const override;
    void setVolume(OutputVolume volume) override;
    int tempo() const override;
    void setTempo(int percent) override;
    ClaritySettings clarity() const override;
    bool setClarity(ClaritySettings settings, QString* why = nullptr) override;
    bool soundServerLost() const override;
    void setSoundServerLostHandler(std::function<void()> lost) override;

private:
    struct Prepared {
        const EngineFunctions* functions = nullptr;
        OutputChoice output;
        QString why; // the engine could not be had
    };
    // The engine's player, made now if it was not yet; throws PlayerError without an engine.
    Player& real() const;
    void load() const;

    mutable QObject mailbox_; // lives on the thread that made the player
    OutputWish wish_;
    mutable bool loading_ = false; // the preparation started
    mutable std::mutex readyMutex_;
    mutable std::function<void()> ready_; // waits for the preparation
    mutable bool prepared_ = false;
    mutable std::future<Prepared> preparing_;
    mutable std::unique_ptr<Player> real_;
    mutable QString why_;
    mutable std::optional<OutputProblem> problem_;
    QString fileName_;
    OutputVolume volume_;
    int tempo_ = kNormalTempo;
    ClaritySettings clarity_;
    std::function<void()> lostHandler_;
};

} // namespace audio
