// The thread sleeps in TIOCMIWAIT, which only a signal ends early: stopping sends one (without
// SA_RESTART, so the wait returns EINTR) until the thread is seen to end, since a signal that
// comes just before the thread enters the wait would be lost. Closing the descriptor would not
// wake it: the waiting call holds its own reference to the open file.
#include "SerialLineWatcher.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <pthread.h>

namespace {

constexpr int kPollMs = 4;
constexpr auto kWakeRetry = std::chrono::milliseconds(2);

int wakeSignal() {
    return SIGRTMAX - 1;
}

void ignoreWake(int) {}

// The program keeps this signal for the watchers; a handler that does nothing, so it only
// interrupts the wait. Installed once through a static's initialisation: std::call_once would
// tie the program to the dynamic loader's thread-local storage.
void installWakeHandler() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = ignoreWake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        return ::sigaction(wakeSignal(), &action, nullptr) == 0;
    }();
    (void)installed;
}

bool meansCannotWait(int error) {
    return error == EINVAL || error == ENOTTY;
}

} // namespace

SerialLineWatcher::SerialLineWatcher(SerialLines& lines, SerialLines::Handle handle,
                                     std::function<void()> changed)
    : lines_(lines), handle_(handle),
      changed_(std::make_shared<std::function<void()>>(std::move(changed))),
      posted_(std::make_shared<std::atomic<bool>>(false)) {
    pollTimer_.setInterval(kPollMs);
    pollTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pollTimer_, &QTimer::timeout, [this] { poll(); });
    const SerialLines::Status status = lines_.readModemStatus(handle_);
    lastBits_ = status.ok() ? status.bits : 0;
    installWakeHandler();
    thread_ = std::thread([this] { waitForChanges(); });
}

SerialLineWatcher::~SerialLineWatcher() {
    stopThread();
}

void SerialLineWatcher::waitForChanges() {
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, wakeSignal());
    pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
    while (!stopping_) {
        const int error = lines_.waitForLineChange(handle_);
        if (stopping_ || error == EINTR)
            continue;
        if (error == 0) {
            post();
        } else if (meansCannotWait(error)) {
            // The timer belongs to the main thread; the call is dropped if the watcher goes first.
            QMetaObject::invokeMethod(
                &pollTimer_, [this] { startPolling(); }, Qt::QueuedConnection);
            break;
        } else {
            // The device is gone or failing: the read on the main thread finds out and closes it.
            way_ = Way::Off;
            post();
            break;
        }
    }
    std::lock_guard lock(endMutex_);
    ended_ = true;
    endSignal_.notify_all();
}

// The first poll compares with the lines as they were at the start, so a change while the
// thread found out that the driver cannot wait is not lost.
void SerialLineWatcher::startPolling() {
    way_ = Way::Polling;
    pollTimer_.start();
    poll();
}

// One read per poll; only a change is passed on.
void SerialLineWatcher::poll() {
    const SerialLines::Status status = lines_.readModemStatus(handle_);
    if (!status.ok()) {
        pollTimer_.stop();
        way_ = Way::Off;
        if (meansDeviceGone(status.error))
            post();
        return;
    }
    if (status.bits == lastBits_)
        return;
    lastBits_ = status.bits;
    post();
}

// Queued on the application rather than on anything the watcher owns: `changed` may close the
// port and so end the watcher while it runs.
void SerialLineWatcher::post() {
    if (posted_->exchange(true))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [changed = std::weak_ptr(changed_), posted = posted_] {
            posted->store(false);
            if (const auto call = changed.lock(); call && *call)
                (*call)();
        },
        Qt::QueuedConnection);
}

void SerialLineWatcher::stopThread() {
    stopping_ = true;
    if (!thread_.joinable())
        return;
    std::unique_lock lock(endMutex_);
    while (!ended_) {
        ::pthread_kill(thread_.native_handle(), wakeSignal());
        endSignal_.wait_for(lock, kWakeRetry);
    }
    lock.unlock();
    thread_.join();
}
