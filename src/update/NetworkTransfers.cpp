// A local event loop per transfer: the caller reads like the blocking download it replaces,
// while the window still repaints and the progress bar moves.
#include "update/NetworkTransfers.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <memory>

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// What a transfer with a size limit holds in memory at most, beyond what it has handed on.
constexpr qint64 kReadBufferBytes = 64 * 1024;

} // namespace

NetworkTransfers::NetworkTransfers(std::chrono::milliseconds stallLimit)
    : stallLimit_(stallLimit) {}

QNetworkReply* NetworkTransfers::get(const QUrl& address) {
    QNetworkRequest request(address);
    request.setTransferTimeout(int(stallLimit_.count()));
    return network_.get(request);
}

bool NetworkTransfers::waitFor(QNetworkReply& reply) {
    if (!reply.isFinished()) {
        QEventLoop loop;
        QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!reply.isFinished()) {
        reply.abort();
        return false;
    }
    return reply.error() == QNetworkReply::NoError;
}

Transfers::Result NetworkTransfers::receive(QNetworkReply& reply, qint64 maxBytes,
                                            const Sink& sink) {
    const bool limited = maxBytes != kNoLimit;
    qint64 received = 0;
    std::optional<Result> stopped;
    const auto stop = [&](Result why) {
        stopped = why;
        reply.abort();
    };
    const auto take = [&] {
        if (stopped)
            return;
        const QByteArray piece = reply.readAll();
        if (limited && received + piece.size() > maxBytes)
            return stop(Result::TooLong);
        received += piece.size();
        if (!piece.isEmpty() && !sink(piece))
            stop(Result::Failed);
    };
    if (limited) {
        // Qt stops reading from the network while this much waits, so a server that sends
        // without end fills neither the memory nor the disk before the limit is seen.
        reply.setReadBufferSize(kReadBufferBytes);
        // A declared length over the limit ends the transfer before its content comes.
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply, [&] {
            const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
            if (!stopped && length.isValid() && length.toLongLong() > maxBytes)
                stop(Result::TooLong);
        });
    }
    QObject::connect(&reply, &QNetworkReply::readyRead, &reply, take);
    const bool arrived = waitFor(reply);
    if (arrived)
        take();
    if (stopped)
        return *stopped;
    return arrived ? Result::Arrived : Result::Failed;
}

Transfers::Result NetworkTransfers::toFile(const QUrl& address, const QString& path,
                                           const Progress& progress, qint64 maxBytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::Failed;
    ReplyPtr reply(get(address));
    if (progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), progress);
    const Result result = receive(*reply, maxBytes, [&file](const QByteArray& piece) {
        return file.write(piece) == piece.size();
    });
    if (result == Result::Arrived && file.commit())
        return result;
    file.cancelWriting();
    return result == Result::Arrived ? Result::Failed : result;
}

std::optional<QByteArray> NetworkTransfers::toMemory(const QUrl& address, qint64 maxBytes) {
    ReplyPtr reply(get(address));
    QByteArray content;
    const Result result = receive(*reply, maxBytes, [&content](const QByteArray& piece) {
        content += piece;
        return true;
    });
    if (result != Result::Arrived)
        return std::nullopt;
    return content;
}
