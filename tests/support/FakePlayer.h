// A player with a settable clock that records every call, for the window logic's tests.
#pragma once

#include "engine/Player.h"

#include <QStringList>

class FakePlayer : public audio::Player {
public:
    // What the logic did to the player, in order: "Open", "Play", "Stop", "Close",
    // "Position=1234", "FileName=/x.mp3".
    QStringList calls;
    qint64 position = 0;
    qint64 length = 0;
    qint64 lengthOnOpen = 60000; // the length a successful Open reports
    bool failOpen = false;
    bool failProbe = false;         // probe() refuses every file
    mutable bool probeHeld = false; // a probe's file is held until Open() or forgetProbe()
    qint64 usableEnd = -1;          // what usableEndMs() reports once a file is open
    bool open = false;
    bool playing = false;
    audio::OutputVolume outputVolume;
    int tempoPercent = 100;         // set without an entry in `calls`
    audio::ClaritySettings filters; // set without an entry in `calls`
    bool filtersMissing = false;    // setClarity() fails as without the filters' library
    bool serverLost = false;        // Play() then leaves it paused
    std::function<void()> lostHandler;

    void setFileName(const QString& path) override {
        name_ = path;
        calls << QStringLiteral("FileName=") + path;
    }
    QString fileName() const override { return name_; }
    void Open() override {
        calls << QStringLiteral("Open");
        if (failOpen)
            throw audio::PlayerError("cannot play");
        probeHeld = false;
        open = true;
        length = lengthOnOpen;
        position = 0;
    }
    void probe(const QString&) const override {
        if (failProbe)
            throw audio::PlayerError("no sound");
        probeHeld = true;
    }
    void forgetProbe() const override { probeHeld = false; }
    void Close() override {
        calls << QStringLiteral("Close");
        open = false;
        playing = false;
        length = 0;
        position = 0;
    }
    void Play() override {
        calls << QStringLiteral("Play");
        playing = open && !serverLost;
    }
    void Stop() override {
        calls << QStringLiteral("Stop");
        playing = false;
    }
    qint64 Position() const override { return position; }
    void setPosition(qint64 ms) override {
        calls << QStringLiteral("Position=%1").arg(ms);
        position = std::clamp<qint64>(ms, 0, length);
    }
    qint64 Length() const override { return length; }
    qint64 usableEndMs() const override { return open ? usableEnd : -1; }
    bool isOpen() const override { return open; }
    audio::OutputVolume volume() const override { return outputVolume; }
    void setVolume(audio::OutputVolume v) override { outputVolume = v; }
    int tempo() const override { return tempoPercent; }
    void setTempo(int percent) override {
        tempoPercent = std::clamp(percent, audio::kMinTempo, audio::kMaxTempo);
    }

    audio::ClaritySettings clarity() const override { return filters; }
    bool setClarity(audio::ClaritySettings settings, QString* why = nullptr) override {
        if (filtersMissing && settings.anyOn()) {
            filters = {};
            if (why)
                *why = QStringLiteral("no filters");
            return false;
        }
        filters = settings;
        return true;
    }

    bool soundServerLost() const override { return serverLost; }
    void setSoundServerLostHandler(std::function<void()> lost) override {
        lostHandler = std::move(lost);
    }
    // The sound server goes away: the player pauses by itself and then tells.
    void loseServer() {
        playing = false;
        serverLost = true;
        if (lostHandler)
            lostHandler();
    }

    // The calls since the last take, and forget them.
    QStringList take() {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }

private:
    QString name_;
};
