// Downloads that the caller waits for, each under a time limit and, where asked, a size limit.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

class HttpFetcher {
public:
    // Bytes received and bytes expected (-1 while unknown).
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // A content longer than its limit is stopped as soon as it is seen to be.
    enum class Result { Arrived, Failed, TooLong };
    static constexpr qint64 kNoLimit = -1;

    // A transfer fails when nothing arrives for `stallLimit`.
    explicit HttpFetcher(std::chrono::milliseconds stallLimit);

    // Saves the address's content under `path`; the file appears only when all of it arrived,
    // whole, and holds no byte beyond `maxBytes`. The UI keeps being drawn while it waits.
    Result toFile(const QUrl& address, const QString& path, const Progress& progress = {},
                  qint64 maxBytes = kNoLimit);
    // The content, when it arrived whole and is no longer than `maxBytes`.
    std::optional<QByteArray> toMemory(const QUrl& address, qint64 maxBytes);

private:
    // Takes one piece of the content; false when it could not be kept.
    using Sink = std::function<bool(const QByteArray& piece)>;

    QNetworkReply* get(const QUrl& address);
    // Hands the content to `sink` piece by piece, none of it beyond `maxBytes`.
    static Result receive(QNetworkReply& reply, qint64 maxBytes, const Sink& sink);
    // Waits in a local event loop; false when the loop was left before the reply finished
    // (the application is quitting), in which case the reply is aborted.
    static bool waitFor(QNetworkReply& reply);

    // Made at the first download: most runs never ask for one, and the network stack's start
    // then costs neither start-up time nor memory.
    std::unique_ptr<QNetworkAccessManager> network_;
    std::chrono::milliseconds stallLimit_;
};
