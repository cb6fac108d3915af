// Key names go to the service as they are; which key a name means is the service's business.
#include "Hotkeys.h"

#include "state/Zustand.h"

namespace {

// A callback left unset is skipped, so the window may leave any of them empty.
void call(const std::function<void()>& command) {
    if (command)
        command();
}

} // namespace

// The connections are kept so the destructor can cut them; the lambdas capture this, and no signal
// may reach a destroyed object.
Hotkeys::Hotkeys(Zustand& zustand, HotkeyService& service) : zustand_(zustand), service_(service) {
    delivery_ = QObject::connect(&service, &HotkeyService::pressed,
                                 [this](int identifier) { Hotkey_Nachricht(identifier); });
    answers_ =
        QObject::connect(&service, &HotkeyService::bound,
                         [this](const HotkeyService::Triggers& triggers) { answered(triggers); });
}

Hotkeys::~Hotkeys() {
    QObject::disconnect(delivery_);
    QObject::disconnect(answers_);
}

// Only F2 to F12 count as key names; "F1", "F13", lower case and the empty name do not.
bool Hotkeys::isKeyName(const QString& name) {
    for (int n = 2; n <= 12; ++n)
        if (name == QLatin1Char('F') + QString::number(n))
            return true;
    return false;
}

void Hotkeys::Hotkey_initialisieren() {
    // Names a desktop remembers the user's choice by; they never change.
    static const std::map<int, QString> kNames{{kRueck, QStringLiteral("rewind")},
                                               {kPlay, QStringLiteral("play")},
                                               {kStop, QStringLiteral("pause")},
                                               {kIndex, QStringLiteral("reference")},
                                               {kNext, QStringLiteral("worklist-next")},
                                               {kDone, QStringLiteral("worklist-done")},
                                               {kHandBack, QStringLiteral("worklist-hand-back")}};
    std::vector<HotkeyRequest> requests;
    // Identifiers from kNext upward are left out unless they hold a key name. The others are
    // always sent, with an empty key when the name is not one, so the service still learns of the
    // action.
    for (const int identifier : kAll) {
        const QString& name = *storedName(identifier);
        requested_[identifier] = name;
        if (identifier >= kNext && !isKeyName(name))
            continue;
        requests.push_back({identifier, isKeyName(name) ? name : QString(), kNames.at(identifier),
                            Beschreibung ? Beschreibung(identifier) : QString()});
    }
    // Until the service answers this binding, awaitingAnswer holds and givenNoKey stays false.
    answeredSinceBinding_ = false;
    // Held keys are reported again only when the requested names changed: rebinding the same names
    // stays silent.
    announce_ = requested_ != announced_;
    announced_ = requested_;
    service_.bind(requests);
}

// Each answer replaces the triggers and the held set and notifies the window. Only the first
// answer after a changed binding may call Tasten_besetzt, and only when some key is held.
void Hotkeys::answered(const HotkeyService::Triggers& triggers) {
    triggers_ = triggers;
    answeredSinceBinding_ = true;
    heldElsewhere_ = service_.heldElsewhere();
    call(Belegung_gemeldet);
    if (!announce_)
        return;
    announce_ = false;
    std::vector<int> held;
    for (const int identifier : kAll)
        if (heldElsewhere(identifier))
            held.push_back(identifier);
    if (!held.empty() && Tasten_besetzt)
        Tasten_besetzt(held);
}

// Identifiers outside the known seven are ignored.
void Hotkeys::Hotkey_Nachricht(int identifier) {
    switch (identifier) {
    case kRueck:
        call(Taste_Rueck);
        break;
    case kPlay:
        call(Taste_Play);
        break;
    case kStop:
        call(Taste_Stop);
        break;
    case kIndex:
        call(Taste_Index);
        break;
    case kNext:
        call(Taste_Naechstes);
        break;
    case kDone:
        call(Taste_Erledigt);
        break;
    case kHandBack:
        call(Taste_Zurueckgeben);
        break;
    default:
        break;
    }
}

// The service's trigger counts only for the name that was requested. If the setting was changed
// from F5 to F7 without rebinding, the result is the stored "F7".
QString Hotkeys::keyInUse(int identifier) const {
    const QString* stored = storedName(identifier);
    if (!stored)
        return {};
    const auto reported = triggers_.find(identifier);
    if (storedIsRequested(identifier) && reported != triggers_.end())
        return reported->second;
    return *stored;
}

// True when the desktop reported a trigger for the current request that differs from the stored
// name.
bool Hotkeys::desktopChoseOtherKey(int identifier) const {
    const auto reported = triggers_.find(identifier);
    return storedIsRequested(identifier) && reported != triggers_.end() &&
           reported->second != *storedName(identifier);
}

bool Hotkeys::heldElsewhere(int identifier) const {
    return storedIsRequested(identifier) && heldElsewhere_.count(identifier) > 0;
}

bool Hotkeys::awaitingAnswer(int identifier) const {
    const QString* stored = storedName(identifier);
    return stored && isKeyName(*stored) && storedIsRequested(identifier) &&
           !answeredSinceBinding_ && service_.available();
}

// Without the service, the answer comes from setDesktopShortcuts. Until that is called, no key
// counts as not given.
bool Hotkeys::givenNoKey(int identifier) const {
    const QString* stored = storedName(identifier);
    if (!stored || !isKeyName(*stored) || !storedIsRequested(identifier) ||
        !answeredSinceBinding_ || heldElsewhere(identifier))
        return false;
    if (service_.available())
        return triggers_.count(identifier) == 0;
    return desktopShortcuts_ && desktopShortcuts_->count(identifier) == 0;
}

// Desktop shortcuts notify through the same callback as a service answer, so the window refreshes
// either way.
void Hotkeys::setDesktopShortcuts(const HotkeyService::Triggers& shortcuts) {
    desktopShortcuts_ = shortcuts;
    call(Belegung_gemeldet);
}

// Every query goes through this check: an answer counts only while the stored name equals the one
// sent in the last binding.
bool Hotkeys::storedIsRequested(int identifier) const {
    const QString* stored = storedName(identifier);
    const auto requested = requested_.find(identifier);
    return stored && requested != requested_.end() && requested->second == *stored;
}

// The pointers go into the live settings, so a changed name is seen at once; an unknown identifier
// gives nullptr.
const QString* Hotkeys::storedName(int identifier) const {
    switch (identifier) {
    case kRueck:
        return &zustand_.HotKeyRueck;
    case kPlay:
        return &zustand_.HotKeyPlay;
    case kStop:
        return &zustand_.HotKeyStop;
    case kIndex:
        return &zustand_.HotKeyIndex;
    case kNext:
        return &zustand_.HotKeyNaechstes;
    case kDone:
        return &zustand_.HotKeyErledigt;
    case kHandBack:
        return &zustand_.HotKeyZurueckgeben;
    default:
        return nullptr;
    }
}
