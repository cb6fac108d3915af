// The volume control of the Linux desktop: the first installed of a short list, found on the
// search path, started detached and closed with SIGTERM.
#pragma once

#include "platform/VolumeProgram.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DesktopVolumeProgram : public VolumeProgram {
public:
    struct Candidate {
        QString program;
        QStringList arguments;
        // A program that is only a volume control may be closed whoever started it; a whole
        // settings program only when the button started it.
        bool closeWhoeverStarted;
    };

    // pavucontrol, pavucontrol-qt, the GNOME and the KDE sound settings, in this order.
    static const QList<Candidate>& candidates();

    // `searchPaths` empty: the PATH of the environment.
    explicit DesktopVolumeProgram(QStringList searchPaths = {});

    bool isOpen() override;
    void close() override;
    bool start() override;

private:
    struct Installed {
        Candidate candidate;
        QString path;
    };
    std::optional<Installed> installed() const;
    // The processes that close() would end.
    QList<qint64> openProcesses() const;

    QStringList searchPaths_;
    qint64 startedPid_ = 0;
    QString startedName_;
};
