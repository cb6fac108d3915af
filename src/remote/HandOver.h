// A second start hands its file and actions to the running program over the session bus.
#pragma once

#include "remote/BusNames.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace remote {

struct HandOverRequest {
    QString file;                 // absolute; empty for none
    QStringList methods;          // the own interface's action methods, in order
    QString activationToken;      // the starter's, for bringing the window forward
    QString clarity;              // the words of --clarity; empty for none
    bool fromShortcut = false;    // the actions come from a desktop's keyboard shortcut
    qint64 shortcutStartedMs = 0; // when the desktop started this command line; 0: unknown
};

class HandOver {
public:
    enum class Outcome { Taken, NotOurs, Failed };

    // `lockHolder` gives the process that holds the instance lock (0 while unknown); the name's
    // owner is taken for the running Horchwerk only when it is that process.
    HandOver(BusNames names, std::function<qint64()> lockHolder, int waitMs = 5000);

    // Waits for the name while the running program starts, then hands over the file (which
    // brings the window forward; without a file and actions it is brought forward alone),
    // then the actions.
    Outcome handOver(const HandOverRequest& request);
    // A one-line message for stderr when the outcome is not Taken.
    QString problem() const { return problem_; }

private:
    // Taken when the name's owner is the lock holder; otherwise what went wrong.
    Outcome checkOwner();
    bool call(const QString& method, const QVariantList& arguments, const QDeadlineTimer& deadline);

    BusNames names_;
    std::function<qint64()> lockHolder_;
    int waitMs_;
    QString problem_;
};

} // namespace remote
