// What a claim and a dictation's kept state hold, and how both read and write as small text files.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace worklist {

// Who is typing a dictation. `session` tells two programs of one user on one host apart.
struct Claim {
    QString user;
    QString host;
    QString session;
    QDateTime time; // last refreshed, UTC
    int marker = 0; // the second a colleague continues from

    bool sameHolder(const Claim& other) const {
        return user == other.user && host == other.host && session == other.session;
    }
    QString holder() const { return user + QLatin1Char('@') + host; }
};

// What stays of a dictation between claims: the marker handed back, done, a priority set by a
// typist.
struct KeptState {
    int marker = 0;
    bool done = false;
    int priority = 0;
};

QByteArray claimText(const Claim& claim);
// None for text that is not a whole claim (empty, cut off, garbage).
std::optional<Claim> parseClaim(const QByteArray& text);

QByteArray keptText(const KeptState& state);
// Unreadable lines leave their defaults: a damaged state file loses no dictation.
KeptState parseKept(const QByteArray& text);

} // namespace worklist
