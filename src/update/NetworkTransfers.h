// Transfers through Qt's network stack; part of the update's library only.
#pragma once

#include "update/Transfers.h"

#include <QNetworkAccessManager>
#include <chrono>

class QNetworkReply;

class NetworkTransfers : public Transfers {
public:
    // A transfer fails when nothing arrives for `stallLimit`.
    explicit NetworkTransfers(std::chrono::milliseconds stallLimit);

    Result toFile(const QUrl& address, const QString& path, const Progress& progress = {},
                  qint64 maxBytes = kNoLimit) override;
    std::optional<QByteArray> toMemory(const QUrl& address, qint64 maxBytes) override;

private:
    // Takes one piece of the content; false when it could not be kept.
    using Sink = std::function<bool(const QByteArray& piece)>;

    QNetworkReply* get(const QUrl& address);
    // Hands the content to `sink` piece by piece, none of it beyond `maxBytes`.
    static Result receive(QNetworkReply& reply, qint64 maxBytes, const Sink& sink);
    // Waits in a local event loop; false when the loop was left before the reply finished
    // (the application is quitting), in which case the reply is aborted.
    static bool waitFor(QNetworkReply& reply);

    QNetworkAccessManager network_;
    std::chrono::milliseconds stallLimit_;
};
