// Downloads that the caller waits for, each under a time limit and, where asked, a size limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class Transfers {
public:
    // Bytes received and bytes expected (-1 while unknown).
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // A content longer than its limit is stopped as soon as it is seen to be.
    enum class Result { Arrived, Failed, TooLong };
    static constexpr qint64 kNoLimit = -1;

    virtual ~Transfers() = default;

    // Saves the address's content under `path`; the file appears only when all of it arrived,
    // whole, and holds no byte beyond `maxBytes`. The UI keeps being drawn while it waits.
    virtual Result toFile(const QUrl& address, const QString& path, const Progress& progress = {},
                          qint64 maxBytes = kNoLimit) = 0;
    // The content, when it arrived whole and is no longer than `maxBytes`.
    virtual std::optional<QByteArray> toMemory(const QUrl& address, qint64 maxBytes) = 0;
};
