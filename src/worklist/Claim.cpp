// Lines "name=value", so that a typist can read a claim on the share with any editor.
#include "worklist/Claim.h"

#include <QList>
#include <QMap>

namespace worklist {

namespace {

// Lines without '=' or starting with it are skipped; for a repeated name insert keeps the last
// value, and trimming also drops a trailing '\r'.
QMap<QByteArray, QByteArray> fields(const QByteArray& text) {
    QMap<QByteArray, QByteArray> result;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            result.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return result;
}

// Empty or non-numeric text gives none, so a missing field is told apart from a written 0.
std::optional<int> number(const QByteArray& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QByteArray line(const char* name, const QString& value) {
    // A line break inside a value would forge a field.
    QString flat = value;
    // For example "a\r\nb" becomes "a  b", one line.
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QByteArray(name) + '=' + flat.toUtf8() + '\n';
}

} // namespace

QByteArray claimText(const Claim& claim) {
    // The time goes out in UTC with milliseconds, so the exact time comparison in takeOver sees
    // what was written.
    return line("user", claim.user) + line("host", claim.host) + line("session", claim.session) +
           line("time", claim.time.toUTC().toString(Qt::ISODateWithMs)) +
           line("marker", QString::number(claim.marker));
}

std::optional<Claim> parseClaim(const QByteArray& text) {
    const auto f = fields(text);
    Claim claim;
    claim.user = QString::fromUtf8(f.value("user"));
    claim.host = QString::fromUtf8(f.value("host"));
    claim.session = QString::fromUtf8(f.value("session"));
    claim.time = QDateTime::fromString(QString::fromLatin1(f.value("time")), Qt::ISODateWithMs);
    const auto marker = number(f.value("marker"));
    // `session` may be empty; user, host, a valid time and a marker of 0 or more are required.
    if (claim.user.isEmpty() || claim.host.isEmpty() || !claim.time.isValid() || !marker ||
        *marker < 0)
        return std::nullopt;
    claim.marker = *marker;
    return claim;
}

QByteArray keptText(const KeptState& state) {
    return line("marker", QString::number(state.marker)) +
           line("done", state.done ? QStringLiteral("1") : QStringLiteral("0")) +
           line("priority", QString::number(state.priority));
}

KeptState parseKept(const QByteArray& text) {
    const auto f = fields(text);
    KeptState state;
    // A missing, unreadable or negative marker becomes 0.
    state.marker = std::max(0, number(f.value("marker")).value_or(0));
    // Only exactly "1" counts as done; anything else, a missing line included, is not done.
    state.done = f.value("done") == "1";
    state.priority = number(f.value("priority")).value_or(0);
    return state;
}

} // namespace worklist
