// The running program on the session bus: claims its names at start-up, then serves both
// interfaces once the window exists.
#pragma once

#include "remote/BusNames.h"
#include "remote/RemoteCommands.h"

#include <QString>
#include <memory>

namespace remote {

class CommandService;
class MprisObject;

class RemoteServer {
public:
    enum class Claim { Claimed, TakenByOther, NoBus };

    RemoteServer();
    ~RemoteServer();

    // Claims both names. TakenByOther: another program holds one (`problem()` says which);
    // NoBus: there is no session bus, and the program runs without it.
    Claim claim(const BusNames& names);
    QString problem() const { return problem_; }

    // Puts the interfaces on the bus; `commands` must outlive the server.
    void publish(const RemoteCommands& commands);
    // After every jump of the position.
    void jumped();

private:
    BusNames names_;
    QString problem_;
    std::unique_ptr<CommandService> service_;
    std::unique_ptr<MprisObject> mpris_;
};

} // namespace remote
