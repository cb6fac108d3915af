// The names are claimed before the window is made, so a second start soon finds the owner; a
// call that comes before the objects are published gets UnknownObject and is tried again.
#include "remote/RemoteServer.h"

#include "remote/CommandService.h"
#include "remote/Mpris.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace remote {

RemoteServer::RemoteServer() = default;

RemoteServer::~RemoteServer() {
    if (!service_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    bus.unregisterObject(kMprisPath);
}

RemoteServer::Claim RemoteServer::claim(const BusNames& names) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        problem_ = QStringLiteral("no session bus (") + bus.lastError().message() +
                   QStringLiteral("); the commands and media keys do not reach this Horchwerk");
        return Claim::NoBus;
    }
    for (const QString& name : {names.service, names.mpris}) {
        // Without queueing: a name held by another program stays theirs, and we are told.
        const auto reply =
            bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
            const auto owner = bus.interface()->servicePid(name);
            problem_ =
                QStringLiteral("the bus name %1 is held by another program%2")
                    .arg(name, owner.isValid() ? QStringLiteral(" (process %1)").arg(owner.value())
                                               : QString());
            return Claim::TakenByOther;
        }
    }
    names_ = names;
    return Claim::Claimed;
}

void RemoteServer::publish(const RemoteCommands& commands) {
    if (names_.service.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    service_ = std::make_unique<CommandService>(commands);
    mpris_ = std::make_unique<MprisObject>(commands, *service_);
    bus.registerObject(kObjectPath, service_.get(),
                       QDBusConnection::ExportScriptableContents |
                           QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots);
    bus.registerObject(kMprisPath, mpris_.get(), QDBusConnection::ExportAdaptors);
}

void RemoteServer::jumped() {
    if (mpris_)
        mpris_->jumped();
}

} // namespace remote
