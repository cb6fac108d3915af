// Calls are queued as events of this object, which Qt delivers in the order they were posted.
#include "remote/CommandService.h"

#include "remote/Actions.h"
#include "settings/ClarityText.h"
#include "settings/ReferenceFormat.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace remote {

// The service keeps only a reference to `commands`, so the RemoteCommands object must outlive it;
// every property and slot reads or calls through that reference.
CommandService::CommandService(const RemoteCommands& commands, QObject* parent)
    : QObject(parent), commands_(commands) {}

// The state's milliseconds divided by 1000: 83500 ms reads as 83.5 seconds.
double CommandService::position() const {
    return commands_.state().positionMs / 1000.0;
}

double CommandService::length() const {
    return commands_.state().lengthMs / 1000.0;
}

QString CommandService::file() const {
    return commands_.state().path;
}

// An unset worklist callback reads as an empty list instead of a call through an empty
// std::function.
QStringList CommandService::worklist() const {
    return commands_.worklist ? commands_.worklist() : QStringList();
}

QStringList CommandService::keyPanels() const {
    return commands_.keyPanels ? commands_.keyPanels() : QStringList();
}

// A queued invocation posts the command as an event of this object, so it runs only after the
// current bus call has returned, and after every command posted before it.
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
    // Raising and opening go in one queued command, raise first, so the window comes forward with
    // the caller's token and is then given the file.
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
    // The playing flag is read when the queued command runs, not when Toggle arrives, so commands
    // queued before it have already been carried out.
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

void CommandService::ShortcutPressed(const QString& action) {
    // Without a start time from the caller, the press is stamped with the boot clock's reading on
    // arrival here.
    ShortcutPressedAt(action, remote::ShortcutPresses::bootClockMs());
}

void CommandService::ShortcutPressedAt(const QString& action, qlonglong startedMs) {
    // Only method names listed in kActions pass, so the call by name below can reach no other slot
    // of this object, such as Open or SeekTo.
    const bool known = std::any_of(remote::kActions.begin(), remote::kActions.end(),
                                   [&action](const Action& a) { return action == a.method; });
    if (!known) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such action: ") + action);
        return;
    }
    // The press filter is made at the first press, with the keyboard repeat read then; its delays
    // run as single shots owned by this object, so they are dropped if the service goes.
    if (!presses_)
        presses_ = std::make_unique<ShortcutPresses>(
            GnomeShortcuts::keyboardRepeat(), [this](int ms, std::function<void()> act) {
                QTimer::singleShot(ms, this, std::move(act));
            });
    // When the filter lets a press through, the slot of the same name is called directly: "Play"
    // calls Play(), which itself queues the command through later().
    presses_->arrived(action, startedMs, [this, action] {
        QMetaObject::invokeMethod(this, action.toLatin1().constData(), Qt::DirectConnection);
    });
}

// Without a clarity callback every filter reads as the ClaritySettings defaults.
audio::ClaritySettings CommandService::clarity() const {
    return commands_.clarity ? commands_.clarity() : audio::ClaritySettings{};
}

bool CommandService::speechLevel() const {
    return clarity().speechLevel;
}

bool CommandService::noiseReduction() const {
    return clarity().noise;
}

bool CommandService::lowCut() const {
    return clarity().lowCut;
}

QString CommandService::channel() const {
    return clarity::channelWord(clarity().channel);
}

// Property writes become --clarity words, here "speech-level=on" or "speech-level=off", and take
// the same path as SetClarity.
void CommandService::setSpeechLevel(bool on) {
    switchClarity(QStringLiteral("speech-level=") + (on ? "on" : "off"));
}

void CommandService::setNoiseReduction(bool on) {
    switchClarity(QStringLiteral("noise=") + (on ? "on" : "off"));
}

void CommandService::setLowCut(bool on) {
    switchClarity(QStringLiteral("low-cut=") + (on ? "on" : "off"));
}

void CommandService::setChannel(const QString& channel) {
    switchClarity(QStringLiteral("channel=") + channel);
}

void CommandService::SetClarity(const QString& filters) {
    switchClarity(filters);
}

// The words are applied to the filters as they stand when the change is carried out, so that
// two writes in a row both count.
void CommandService::switchClarity(const QString& words) {
    QString error;
    // This first parse, over empty defaults, only checks the words, so a bad word is answered with
    // an error at once instead of failing unseen in the queue.
    if (!clarity::parse(words, {}, &error)) {
        // An error reply belongs only to a bus call; a direct call from inside the program just
        // returns.
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, error);
        return;
    }
    // The second parse builds on clarity() as it is when the command runs, keeping filters the
    // words do not name; if that parse fails or setClarity is unset, nothing changes.
    later([this, words] {
        if (const auto settings = clarity::parse(words, clarity());
            settings && commands_.setClarity)
            commands_.setClarity(*settings);
    });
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

bool CommandService::fileReady() {
    if (commands_.state().fileReady)
        return true;
    // A custom error name lets a caller tell a missing file apart from bad arguments.
    sendErrorReply(QStringLiteral("de.quellmark.Horchwerk.Error.NoFile"),
                   QStringLiteral("No file is open in Horchwerk."));
    return false;
}

// Unlike the actions, the text is computed within the call, because the caller needs it as the
// reply.
QString CommandService::ReferenceText() {
    if (!fileReady())
        return {};
    return commands_.referenceText();
}

void CommandService::SeekTo(double seconds) {
    // `!isfinite` also rejects NaN, which a plain `< 0` test would let through.
    if (!std::isfinite(seconds) || seconds < 0) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("The second must be a number from 0 on."));
        return;
    }
    if (!fileReady())
        return;
    // Capping at 1e12 seconds keeps the product within qint64; the result is then capped at the
    // length: 90.25 s on a 60000 ms recording gives 90250, then 60000 ms.
    const qint64 ms = std::min(qint64(std::min(seconds, 1e12) * 1000), commands_.state().lengthMs);
    later([this, ms] { commands_.seekTo(ms); });
}

bool CommandService::JumpToReference(const QString& paragraph, int cursor, double& second,
                                     bool& pastEnd) {
    // The out-parameters are set first, so every false return carries 0 and false.
    second = 0;
    pastEnd = false;
    if (!fileReady())
        return false;
    // The target is computed now so the reply can tell where the jump goes; only the seek itself
    // is queued, with the milliseconds captured.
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
