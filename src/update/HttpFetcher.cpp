// A local event loop per transfer: the caller reads like the blocking download it replaces,
// while the window still repaints and the progress bar moves.
#include "update/HttpFetcher.h"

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

} // namespace

HttpFetcher::HttpFetcher(std::chrono::milliseconds stallLimit) : stallLimit_(stallLimit) {}

QNetworkReply* HttpFetcher::get(const QUrl& address) {
    QNetworkRequest request(address);
    request.setTransferTimeout(int(stallLimit_.count()));
    return network_.get(request);
}

bool HttpFetcher::waitFor(QNetworkReply& reply) {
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

bool HttpFetcher::toFile(const QUrl& address, const QString& path, const Progress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    ReplyPtr reply(get(address));
    bool written = true;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (file.write(reply->readAll()) < 0) {
            written = false;
            reply->abort();
        }
    });
    if (progress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), progress);
    const bool arrived = waitFor(*reply);
    if (arrived && written && file.write(reply->readAll()) >= 0 && file.commit())
        return true;
    file.cancelWriting();
    return false;
}

std::optional<QByteArray> HttpFetcher::toMemory(const QUrl& address, qint64 maxBytes) {
    ReplyPtr reply(get(address));
    QByteArray content;
    bool tooLong = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        content += reply->readAll();
        if (content.size() > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    if (!waitFor(*reply) || tooLong)
        return std::nullopt;
    content += reply->readAll();
    if (content.size() > maxBytes)
        return std::nullopt;
    return content;
}
