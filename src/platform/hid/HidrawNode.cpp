// hidraw hands out one whole report per read(2); O_NONBLOCK makes an empty queue an EAGAIN.
#include "HidrawNode.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The largest report of a full-speed HID device; a longer one is cut, which byte 0 survives.
constexpr int kReportBufferBytes = 64;
// The kernel queues at most 64 reports per reader; the bound keeps a chattering device from
// holding the UI thread, and what is left waits for the next read.
constexpr int kMaxReportsPerRead = 128;

} // namespace

std::unique_ptr<HidrawNode> HidrawNode::open(const QString& path, int& error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::unique_ptr<HidrawNode>(new HidrawNode(fd));
}

HidrawNode::~HidrawNode() {
    ::close(fd_);
}

bool HidrawNode::readPending(const std::function<void(QByteArrayView)>& report) {
    char buffer[kReportBufferBytes];
    for (int n = 0; n < kMaxReportsPerRead; ++n) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            report(QByteArrayView(buffer, got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End of the stream, or ENODEV/EIO from a unit that was pulled out.
        return false;
    }
    return true;
}
