// Tells as soon as the modem lines of an open serial device change, instead of at the next read.
#pragma once

#include "SerialLines.h"

#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class SerialLineWatcher {
public:
    enum class Way {
        Waiting, // a thread of its own sleeps in the driver until a line changes
        Polling, // the driver cannot wait: the lines are read every few milliseconds
        Off,     // the lines cannot be read, or the device is gone
    };

    // Starts watching at once. `changed` runs on the main thread, queued, after a line changed;
    // several changes before it runs call it once. The handle must stay open while this lives.
    SerialLineWatcher(SerialLines& lines, SerialLines::Handle handle,
                      std::function<void()> changed);
    // Returns once the waiting thread has ended; `changed` is not called any more.
    ~SerialLineWatcher();
    SerialLineWatcher(const SerialLineWatcher&) = delete;
    SerialLineWatcher& operator=(const SerialLineWatcher&) = delete;

    Way way() const { return way_; }

private:
    void waitForChanges();
    void startPolling();
    void poll();
    void post();
    void stopThread();

    SerialLines& lines_;
    const SerialLines::Handle handle_;
    // Shared with the posted calls, which find it gone once the watcher is.
    std::shared_ptr<std::function<void()>> changed_;
    std::shared_ptr<std::atomic<bool>> posted_;
    std::atomic<Way> way_{Way::Waiting};
    std::atomic<bool> stopping_{false};
    std::mutex endMutex_;
    std::condition_variable endSignal_;
    bool ended_ = false;   // guarded by endMutex_
    quint32 lastBits_ = 0; // the lines at the last poll, or at the start
    QTimer pollTimer_;
    std::thread thread_;
};
