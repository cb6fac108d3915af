// Downloads that the caller waits for, each under a time limit.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkReply;

class HttpFetcher {
public:
    // Bytes received and bytes expected (-1 while unknown).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // A transfer fails when nothing arrives for `stallLimit`.
    explicit HttpFetcher(std::chrono::milliseconds stallLimit);

    // Saves the address's content under `path`; true only when all of it arrived. The file
    // appears only then, whole. The UI keeps being drawn while it waits.
    bool toFile(const QUrl& address, const QString& path, const Progress& progress = {});
    // The content, when it arrived whole and is no longer than `maxBytes`.
    std::optional<QByteArray> toMemory(const QUrl& address, qint64 maxBytes);

private:
    QNetworkReply* get(const QUrl& address);
    // Waits in a local event loop; false when the loop was left before the reply finished
    // (the application is quitting), in which case the reply is aborted.
    static bool waitFor(QNetworkReply& reply);

    QNetworkAccessManager network_;
    std::chrono::milliseconds stallLimit_;
};
