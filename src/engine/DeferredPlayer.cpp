/*
 * Stands in for the engine's player until the engine library is loaded and an output chosen, which
 * happens on a worker thread started by load(). The worker's Prepared result is collected by
 * real() through the future, which builds the player once and hands it the file name, volume,
 * tempo, clarity and lost-handler kept so far. Calls that only report or control playback forward
 * when a player exists and never start loading; Open, probe, outputProblem and setClarity with a
 * filter on wait for the engine.
 */
#include "DeferredPlayer.h"

#include <QMetaObject>
#include <algorithm>

namespace audio {

DeferredPlayer::DeferredPlayer(OutputWish wish, Loading loading) : wish_(std::move(wish)) {
    if (loading == Loading::AtOnce)
        startLoading();
}

void DeferredPlayer::startLoading() {
    load();
}

void DeferredPlayer::load() const {
    if (loading_)
        return;
    loading_ = true;
    // The worker sets prepared_ under readyMutex_, the same lock whenReady takes, so a callback is
    // either posted here or, if whenReady comes later, posted there; it is never lost. The queued
    // post runs it on mailbox_'s thread.
    preparing_ = std::async(std::launch::async, [this] {
        Prepared prepared;
        prepared.functions = engineFunctions(&prepared.why);
        if (prepared.functions)
            prepared.output = prepared.functions->chooseOutput(wish_);
        std::lock_guard lock(readyMutex_);
        prepared_ = true;
        if (ready_)
            QMetaObject::invokeMethod(&mailbox_, std::move(ready_), Qt::QueuedConnection);
        return prepared;
    });
}

DeferredPlayer::~DeferredPlayer() {
    // The engine's player goes before anything of its library could; the preparation, which
    // may still post to the mailbox, is waited for.
    real_.reset();
    if (preparing_.valid())
        preparing_.wait();
}

void DeferredPlayer::whenReady(std::function<void()> ready) {
    std::lock_guard lock(readyMutex_);
    if (prepared_)
        QMetaObject::invokeMethod(&mailbox_, std::move(ready), Qt::QueuedConnection);
    else
        ready_ = std::move(ready);
}

Player& DeferredPlayer::real() const {
    load();
    if (!real_ && preparing_.valid()) {
        // get() leaves the future invalid, so this block runs at most once; without functions
        // real_ stays null and every later call throws the kept reason.
        Prepared prepared = preparing_.get();
        why_ = prepared.why;
        problem_ = prepared.output.problem;
        if (prepared.functions) {
            // The settings kept so far are handed over, so calls made before the engine existed
            // still take effect.
            real_ = prepared.functions->makePlayer(std::move(prepared.output));
            real_->setFileName(fileName_);
            real_->setVolume(volume_);
            real_->setTempo(tempo_);
            real_->setClarity(clarity_);
            if (lostHandler_)
                real_->setSoundServerLostHandler(lostHandler_);
        }
    }
    if (!real_)
        throw PlayerError(why_.toStdString());
    return *real_;
}

OutputProblem DeferredPlayer::outputProblem() {
    try {
        real();
    } catch (const PlayerError&) {
        return OutputProblem::None; // no engine: every open says why
    }
    return problem_.value_or(OutputProblem::None);
}

void DeferredPlayer::setFileName(const QString& path) {
    // Kept so that a player made later in real() gets the same name.
    fileName_ = path;
    if (real_)
        real_->setFileName(path);
}

QString DeferredPlayer::fileName() const {
    return fileName_;
}

void DeferredPlayer::Open() {
    real().Open();
}

void DeferredPlayer::probe(const QString& path) const {
    real().probe(path);
}

void DeferredPlayer::forgetProbe() const {
    if (real_)
        real_->forgetProbe();
}

void DeferredPlayer::Close() {
    if (real_)
        real_->Close();
}

void DeferredPlayer::Play() {
    if (real_)
        real_->Play();
}

void DeferredPlayer::Stop() {
    if (real_)
        real_->Stop();
}

qint64 DeferredPlayer::Position() const {
    return real_ ? real_->Position() : 0;
}

void DeferredPlayer::setPosition(qint64 ms) {
    if (real_)
        real_->setPosition(ms);
}

qint64 DeferredPlayer::Length() const {
    return real_ ? real_->Length() : 0;
}

qint64 DeferredPlayer::usableEndMs() const {
    return real_ ? real_->usableEndMs() : -1;
}

bool DeferredPlayer::isOpen() const {
    return real_ && real_->isOpen();
}

OutputVolume DeferredPlayer::volume() const {
    return real_ ? real_->volume() : volume_;
}

void DeferredPlayer::setVolume(OutputVolume volume) {
    volume_ = volume;
    if (real_)
        real_->setVolume(volume);
}

int DeferredPlayer::tempo() const {
    return real_ ? real_->tempo() : tempo_;
}

void DeferredPlayer::setTempo(int percent) {
    // The kept value is clamped to the tempo range, so tempo() reports a value inside it while no
    // player exists.
    tempo_ = std::clamp(percent, kMinTempo, kMaxTempo);
    if (real_)
        real_->setTempo(percent);
}

ClaritySettings DeferredPlayer::clarity() const {
    return real_ ? real_->clarity() : clarity_;
}

bool DeferredPlayer::setClarity(ClaritySettings settings, QString* why) {
    // Switching a filter on needs the engine's filter library; switching all off needs nothing.
    if (!real_ && !settings.anyOn()) {
        clarity_ = settings;
        return true;
    }
    try {
        const bool usable = real().setClarity(settings, why);
        // Takes the player's own report, so the kept settings match what it accepted.
        clarity_ = real_->clarity();
        return usable;
    } catch (const PlayerError& error) {
        if (why)
            *why = QString::fromStdString(error.what());
        // A failed engine load leaves every filter off.
        clarity_ = {};
        return false;
    }
}

bool DeferredPlayer::soundServerLost() const {
    return real_ && real_->soundServerLost();
}

void DeferredPlayer::setSoundServerLostHandler(std::function<void()> lost) {
    // Kept as a copy because the original is moved into a player that already exists.
    lostHandler_ = lost;
    if (real_)
        real_->setSoundServerLostHandler(std::move(lost));
}

} // namespace audio
