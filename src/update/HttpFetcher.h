// Downloads that the caller waits for, each under a time limit and, where asked, a size limit,
// through the update's library, which the first download opens: most runs never ask for one,
// and the network stack then costs neither start-up time nor memory.
#pragma once

#include "update/Transfers.h"

#include <chrono>
#include <memory>

class HttpFetcher : public Transfers {
public:
    // A transfer fails when nothing arrives for `stallLimit`.
    explicit HttpFetcher(std::chrono::milliseconds stallLimit);
    ~HttpFetcher() override;

    // Each fails when the update's library cannot be opened.
    Result toFile(const QUrl& address, const QString& path, const Progress& progress = {},
                  qint64 maxBytes = kNoLimit) override;
    std::optional<QByteArray> toMemory(const QUrl& address, qint64 maxBytes) override;

private:
    Transfers* transfers();

    std::unique_ptr<Transfers> transfers_;
    std::chrono::milliseconds stallLimit_;
};
