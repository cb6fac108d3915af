// Plasma 5.27 takes the shortcuts only from CreateSession's options and later desktops only
// from BindShortcuts, so both carry them. Plasma 5.27 binds at CreateSession and answers with
// the keys; its BindShortcuts binds nothing and only shows its shortcut settings, so such an
// answer is the binding. Plasma (5.27 and 6) names the keys it asked kglobalaccel for, also one
// that another program holds and that the shortcut therefore did not get, so where kglobalaccel
// holds the keys, the keys are taken from it.
#include "PortalHotkeyService.h"

#include "platform/portal/KdeShortcutRebind.h"
#include "platform/portal/PortalConnection.h"
#include "platform/portal/ShortcutHistory.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <algorithm>
#include <utility>

namespace {

// Plasma 5.27 names the keys' component after the session's token, so it is the program's name.
const QString kSessionToken = QStringLiteral("Horchwerk");

QString idOf(const HotkeyRequest& request) {
    return request.name.isEmpty() ? QString::number(request.identifier) : request.name;
}

// Whether the portal's answer names each of `wanted`.
bool listsAll(const QVariantMap& results, const PortalShortcuts& wanted) {
    const auto listed = qdbus_cast<PortalShortcuts>(results.value(QStringLiteral("shortcuts")));
    return std::all_of(wanted.begin(), wanted.end(), [&listed](const PortalShortcut& shortcut) {
        return std::any_of(listed.begin(), listed.end(), [&shortcut](const PortalShortcut& one) {
            return one.id == shortcut.id;
        });
    });
}

} // namespace

const QString PortalHotkeyService::kInterface =
    QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

PortalHotkeyService::PortalHotkeyService(PortalConnection& portal, QObject* parent)
    : HotkeyService(parent), portal_(portal) {
    registerPortalShortcuts();
}

void PortalHotkeyService::probe() {
    if (std::exchange(probed_, true))
        return;
    available_ = portal_.version(kInterface) >= 1;
    if (!available_)
        return;
    portal_.bus().connect(PortalConnection::kService, PortalConnection::kPath, kInterface,
                          QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
    portal_.bus().connect(PortalConnection::kService, PortalConnection::kPath, kInterface,
                          QStringLiteral("Deactivated"), this, SLOT(onDeactivated(QDBusMessage)));
    portal_.bus().connect(PortalConnection::kService, PortalConnection::kPath, kInterface,
                          QStringLiteral("ShortcutsChanged"), this,
                          SLOT(onShortcutsChanged(QDBusMessage)));
}

PortalHotkeyService::~PortalHotkeyService() {
    portal_.closeSession(session_);
}

PortalShortcuts PortalHotkeyService::shortcutsFor(const std::vector<HotkeyRequest>& requests) {
    PortalShortcuts shortcuts;
    for (const HotkeyRequest& request : requests) {
        QVariantMap properties{{QStringLiteral("description"), request.description}};
        // The key names are already in the shortcut format ("F4").
        if (!request.preferredKey.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), request.preferredKey);
        shortcuts.append({idOf(request), properties});
    }
    return shortcuts;
}

void PortalHotkeyService::bind(const std::vector<HotkeyRequest>& requests) {
    const int generation = ++generation_;
    portal_.closeSession(session_);
    session_.clear();
    held_.clear();
    identifiers_.clear();
    preferred_.clear();
    triggers_.clear();
    failed_ = false;
    probe();
    if (!available_) {
        emit bound({});
        return;
    }
    for (const HotkeyRequest& request : requests) {
        identifiers_[idOf(request)] = request.identifier;
        if (!request.preferredKey.isEmpty())
            preferred_.insert(idOf(request));
    }
    rebindLost(requests);
    createSession(generation, shortcutsFor(requests));
}

// Plasma 6 names the component after the program's desktop file where the portal knows it
// (installed programs), else after the token with "token_" before it; Plasma 5.27 after the
// token alone.
QStringList PortalHotkeyService::kdeComponents() const {
    return {portal_.appId(), QStringLiteral("token_") + kSessionToken, kSessionToken};
}

// A key lost to another program at its first binding is asked for again at each start, until
// the desktop gives it.
void PortalHotkeyService::rebindLost(const std::vector<HotkeyRequest>& requests) {
    const ShortcutHistory history(hooks_.history ? hooks_.history() : QStringList());
    for (const HotkeyRequest& request : requests) {
        if (request.preferredKey.isEmpty() || !history.lost(idOf(request)))
            continue;
        const QString component =
            kdeComponentHolding(portal_.bus(), kdeComponents(), idOf(request));
        if (!component.isEmpty())
            rebindOnKde(portal_.bus(), component, kSessionToken, idOf(request), request.description,
                        request.preferredKey);
    }
}

// The session before was closed, which frees the token for the new one. A second session for
// the same binding is never asked for: the portal of Debian 12 ends itself (an assertion) when a
// session is made again under the token of one it is still closing.
void PortalHotkeyService::createSession(int generation, const PortalShortcuts& shortcuts) {
    const QString session = portal_.sessionPath(kSessionToken);
    const QVariantMap options{{QStringLiteral("session_handle_token"), kSessionToken},
                              {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}};
    portal_.request(
        kInterface, QStringLiteral("CreateSession"), {}, options,
        [this, generation, session, shortcuts](uint response, const QVariantMap& results) {
            if (generation != generation_)
                return;
            if (response != 0) {
                fail();
                return;
            }
            session_ = session;
            if (listsAll(results, shortcuts))
                report(results);
            else if (keptByKde(shortcuts))
                listBeforeBinding(generation, shortcuts);
            else
                bindShortcuts(generation, shortcuts);
        });
}

void PortalHotkeyService::bindShortcuts(int generation, const PortalShortcuts& shortcuts) {
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_)),
                                 QVariant::fromValue(shortcuts), QString()};
    portal_.request(kInterface, QStringLiteral("BindShortcuts"), arguments, {},
                    [this, generation](uint response, const QVariantMap& results) {
                        if (generation != generation_)
                            return;
                        // GNOME 48 ends the binding as if the user had closed its dialog even
                        // where the user added the keys, and names them in the answer: the
                        // named shortcuts are what counts.
                        if (results.contains(QStringLiteral("shortcuts")))
                            report(results);
                        else if (response != 0)
                            fail();
                        else
                            listShortcuts(generation);
                    });
}

bool PortalHotkeyService::keptByKde(const PortalShortcuts& shortcuts) {
    return !shortcuts.isEmpty() &&
           !kdeComponentHolding(portal_.bus(), kdeComponents(), shortcuts.first().id).isEmpty();
}

// Plasma 6 gives a new session the keys its component kept from earlier runs, and shows its
// shortcut settings at each binding: where it lists every shortcut, they are taken as they are.
void PortalHotkeyService::listBeforeBinding(int generation, const PortalShortcuts& shortcuts) {
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_))};
    portal_.request(kInterface, QStringLiteral("ListShortcuts"), arguments, {},
                    [this, generation, shortcuts](uint response, const QVariantMap& results) {
                        if (generation != generation_)
                            return;
                        if (response == 0 && listsAll(results, shortcuts))
                            report(results);
                        else
                            bindShortcuts(generation, shortcuts);
                    });
}

// A desktop whose binding answer names no shortcuts is asked for the list.
void PortalHotkeyService::listShortcuts(int generation) {
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_))};
    portal_.request(kInterface, QStringLiteral("ListShortcuts"), arguments, {},
                    [this, generation](uint response, const QVariantMap& results) {
                        if (generation != generation_)
                            return;
                        if (response != 0) {
                            fail();
                            return;
                        }
                        report(results);
                    });
}

void PortalHotkeyService::fail() {
    failed_ = true;
    emit bound({});
}

void PortalHotkeyService::report(const QVariantMap& results) {
    update(qdbus_cast<PortalShortcuts>(results.value(QStringLiteral("shortcuts"))));
    takeKeysFromKde();
    remember();
    emit bound(triggers_);
}

void PortalHotkeyService::remember() {
    if (!hooks_.keepHistory)
        return;
    ShortcutHistory history(hooks_.history ? hooks_.history() : QStringList());
    for (const QString& id : preferred_)
        history.answered(id, triggers_.count(identifiers_.at(id)) > 0);
    hooks_.keepHistory(history.entries());
}

// A shortcut the desktop left without a trigger reaches no key, so it is not reported.
void PortalHotkeyService::update(const PortalShortcuts& shortcuts) {
    for (const PortalShortcut& shortcut : shortcuts) {
        const auto identifier = identifiers_.find(shortcut.id);
        if (identifier == identifiers_.end())
            continue;
        const QString trigger = keyInTrigger(
            shortcut.properties.value(QStringLiteral("trigger_description")).toString());
        if (trigger.isEmpty())
            triggers_.erase(identifier->second);
        else
            triggers_[identifier->second] = trigger;
    }
}

// The keys kglobalaccel really gave, where it holds the program's shortcuts.
void PortalHotkeyService::takeKeysFromKde() {
    if (identifiers_.empty())
        return;
    const QString component =
        kdeComponentHolding(portal_.bus(), kdeComponents(), identifiers_.begin()->first);
    if (component.isEmpty())
        return;
    for (const auto& [id, identifier] : identifiers_) {
        const std::optional<QString> key = kdeShortcutKey(portal_.bus(), component, id);
        if (!key)
            continue;
        if (key->isEmpty())
            triggers_.erase(identifier);
        else
            triggers_[identifier] = *key;
    }
}

int PortalHotkeyService::identifierOf(const QDBusMessage& message) const {
    const QVariantList arguments = message.arguments();
    if (session_.isEmpty() || arguments.size() < 2 ||
        arguments.at(0).value<QDBusObjectPath>().path() != session_)
        return -1;
    const auto found = identifiers_.find(arguments.at(1).toString());
    return found == identifiers_.end() ? -1 : found->second;
}

void PortalHotkeyService::onActivated(const QDBusMessage& message) {
    const int identifier = identifierOf(message);
    if (identifier >= 0 && held_.insert(identifier).second)
        emit pressed(identifier);
}

void PortalHotkeyService::onDeactivated(const QDBusMessage& message) {
    held_.erase(identifierOf(message));
}

// The user gave a shortcut another key in the desktop's settings: the signal may name only the
// shortcuts that changed.
void PortalHotkeyService::onShortcutsChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (session_.isEmpty() || arguments.size() < 2 ||
        arguments.at(0).value<QDBusObjectPath>().path() != session_)
        return;
    update(qdbus_cast<PortalShortcuts>(arguments.at(1)));
    takeKeysFromKde();
    emit bound(triggers_);
}
