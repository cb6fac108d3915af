// The run's tick: every 140 ms the transport and the open file are looked at. Whoever needs the
// serial ports or the player to itself for a while (a port search, the close steps) holds it.
// While nothing moves it sleeps, and it wakes as soon as something does.
#pragma once

#include <QObject>
#include <QTimer>

class Tick : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 140;

    explicit Tick(QObject* parent = nullptr);

    // Not held: a sleeping tick runs too, it waits only for something to move.
    bool running() const { return !held_; }
    bool asleep() const { return asleep_; }
    int interval() const { return timer_.interval(); }
    // A running tick goes on at the new interval from now.
    void setInterval(int ms) { timer_.setInterval(ms); }
    void hold();
    void resume();
    // No tick until wake(); a held tick stays held.
    void sleep();
    // A sleeping tick runs again from now; else nothing changes.
    void wake();

signals:
    void ticked();

private:
    QTimer timer_;
    bool held_ = true; // until the run starts it
    bool asleep_ = false;
};

// Holds the tick for its own lifetime; a tick that was running runs on afterwards.
class TickHold {
public:
    explicit TickHold(Tick& tick) : tick_(tick), wasRunning_(tick.running()) { tick_.hold(); }
    ~TickHold() {
        if (wasRunning_)
            tick_.resume();
    }
    TickHold(const TickHold&) = delete;
    TickHold& operator=(const TickHold&) = delete;

private:
    Tick& tick_;
    bool wasRunning_;
};
