/*
 * Forwards each download to a Transfers object that the update's library makes on first use and
 * that later calls reuse. While the library cannot be opened or gives no object, each call fails,
 * with Failed or no content, and the next call tries again.
 */
#include "update/HttpFetcher.h"

#include "update/UpdateLibrary.h"

HttpFetcher::HttpFetcher(std::chrono::milliseconds stallLimit) : stallLimit_(stallLimit) {}

HttpFetcher::~HttpFetcher() = default;

Transfers* HttpFetcher::transfers() {
    if (!transfers_)
        if (const UpdateFunctions* library = updateFunctions())
            transfers_ = library->makeTransfers(stallLimit_);
    return transfers_.get();
}

Transfers::Result HttpFetcher::toFile(const QUrl& address, const QString& path,
                                      const Progress& progress, qint64 maxBytes) {
    Transfers* through = transfers();
    return through ? through->toFile(address, path, progress, maxBytes) : Result::Failed;
}

std::optional<QByteArray> HttpFetcher::toMemory(const QUrl& address, qint64 maxBytes) {
    Transfers* through = transfers();
    return through ? through->toMemory(address, maxBytes) : std::nullopt;
}
