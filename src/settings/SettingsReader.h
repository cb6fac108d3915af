// Typed reading of stored settings values that records every value it had to pass over.
#pragma once

#include <QStringList>
#include <optional>

class QSettings;

// Absent values give nothing silently; a present value that does not fit its type gives nothing
// and is named in unusable(), so the load goes on with the default and can say what it skipped.
class SettingsReader {
public:
    explicit SettingsReader(const QSettings& settings);

    // A whole decimal number that fits 32 bits.
    std::optional<int> integer(const QString& name);
    // As integer(), and a number below the minimum is unusable too.
    std::optional<int> integerAtLeast(const QString& name, int minimum);
    // As integer(), and a number outside minimum..maximum is unusable too.
    std::optional<int> integerIn(const QString& name, int minimum, int maximum);
    // Stored as a number; true when not 0.
    std::optional<bool> flag(const QString& name);
    // A single text; a list (unquoted commas) or a typed value is unusable.
    std::optional<QString> text(const QString& name);
    // A text that is one of `words`: its index; any other text is unusable.
    std::optional<int> oneOf(const QString& name, const QStringList& words);

    // The names of the present values that were passed over, in reading order.
    const QStringList& unusable() const { return unusable_; }

private:
    const QSettings& settings_;
    QStringList unusable_;
};
