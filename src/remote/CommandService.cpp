// Calls are queued as events of this object, which Qt delivers in the order they were posted.
#include "remote/CommandService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>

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

QStringList CommandService::worklist() const {
    return commands_.worklist ? commands_.worklist() : QStringList();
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

void CommandService::Next() {
    later(commands_.next);
}

void CommandService::Done() {
    later(commands_.done);
}

void CommandService::HandBack() {
    later(commands_.handBack);
}

} // namespace remote
