// Calls are queued as events of this object, which Qt delivers in the order they were posted.
#include "remote/CommandService.h"

#include "control/ReferenceFormat.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <algorithm>
#include <cmath>

namespace remote {

CommandService::CommandService(const RemoteCommands& commands, QObject* parent)
    : QObject(parent), commands_(commands) {}

double CommandService::position() const {
    return commands_.state().positionMs / 1000.0;
}

double CommandService::length() const {
    return commands_.state().lengthMs / 1000.0;
}

QString CommandService::file() const {
    return commands_.state().path;
}

void CommandService::later(std::function<void()> command) {
    QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

void CommandService::Open(const QString& path, const QString& activationToken) {
    // The caller's working folder is not ours: a relative path would name another file.
    if (!QDir::isAbsolutePath(path)) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("The path must be absolute: ") + path);
        return;
    }
    later([this, path, activationToken] {
        commands_.raise(activationToken);
        commands_.open(path);
    });
}

void CommandService::Activate(const QString& activationToken) {
    later([this, activationToken] { commands_.raise(activationToken); });
}

void CommandService::Play() {
    later(commands_.play);
}

void CommandService::Pause() {
    later(commands_.pause);
}

void CommandService::Toggle() {
    later([this] {
        if (commands_.state().playing)
            commands_.pause();
        else
            commands_.play();
    });
}

void CommandService::Rewind() {
    later(commands_.rewind);
}

void CommandService::Forward() {
    later(commands_.forward);
}

void CommandService::TypeReference() {
    later(commands_.typeReference);
}

void CommandService::SetMarker() {
    later(commands_.setMarker);
}

void CommandService::JumpToMarker() {
    later(commands_.jumpToMarker);
}

bool CommandService::fileReady() {
    if (commands_.state().fileReady)
        return true;
    sendErrorReply(QStringLiteral("de.quellmark.Horchwerk.Error.NoFile"),
                   QStringLiteral("No file is open in Horchwerk."));
    return false;
}

QString CommandService::ReferenceText() {
    if (!fileReady())
        return {};
    return commands_.referenceText();
}

void CommandService::SeekTo(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("The second must be a number from 0 on."));
        return;
    }
    if (!fileReady())
        return;
    const qint64 ms = std::min(qint64(std::min(seconds, 1e12) * 1000), commands_.state().lengthMs);
    later([this, ms] { commands_.seekTo(ms); });
}

bool CommandService::JumpToReference(const QString& paragraph, int cursor, double& second,
                                     bool& pastEnd) {
    second = 0;
    pastEnd = false;
    if (!fileReady())
        return false;
    const auto target = reference::jumpTarget(paragraph, cursor, commands_.referenceOffset(),
                                              commands_.state().lengthMs);
    if (!target)
        return false;
    second = target->ms / 1000.0;
    pastEnd = target->pastEnd;
    later([this, ms = target->ms] { commands_.seekTo(ms); });
    return true;
}

} // namespace remote
