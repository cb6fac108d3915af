// The real xdg-desktop-portal on the test session bus, with a desktop of our own behind it
// (tests/portal/desktop_backend.py), so that portal clients can be tested without a desktop.
#pragma once

#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace fixtures {

class PortalRig {
public:
    ~PortalRig();
    // True where the portal, python3-dbusmock and a test session bus are there.
    static bool available();
    // Starts the desktop with `parameters` (see the backend's description), then the portal.
    bool start(const QVariantMap& parameters = {});
    void stop();

    // Calls a test method of the desktop: Press, Bound, Keysyms, Starts.
    QDBusMessage backend(const QString& method, const QVariantList& arguments = {});
    // What the environment of a portal client needs beside the test bus.
    QString portalDir() const { return dir_.path(); }

private:
    static bool waitForName(const QString& name, QProcess& owner);

    QTemporaryDir dir_;
    QProcess desktop_;
    QProcess portal_;
};

} // namespace fixtures
