// The state is looked at whenever the program says it may have changed, and what did change is
// signalled in one message; nothing wakes the program while nothing moves. The commands go
// through the own interface's queue, so both arrive in the order they were sent.
#include "remote/Mpris.h"

#include "engine/Player.h"
#include "files/PathRules.h"
#include "remote/BusNames.h"
#include "remote/CommandService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace remote {

namespace {

// MPRIS counts time in microseconds, the program in milliseconds.
constexpr qint64 kUsPerMs = 1000;
constexpr double kPercent = 100.0;

// The tempo percent as an MPRIS rate: 100 gives 1.0, 75 gives 0.75.
double rateOf(int tempo) {
    return tempo / kPercent;
}

} // namespace

// The tempo's percent nearest to a positive rate, on its steps and within its range.
int tempoForRate(double rate) {
    // Rounds to a whole number of tempo steps before clamping, so the result is always a step
    // inside the tempo's range: a step of 5 turns rate 0.87 into 87 / 5 = 17.4, rounded to 17
    // steps, 85 percent.
    const int steps = int(std::lround(rate * kPercent / audio::kTempoStep));
    return std::clamp(steps * audio::kTempoStep, audio::kMinTempo, audio::kMaxTempo);
}

MprisObject::MprisObject(const RemoteCommands& commands, CommandService& service)
    : commands_(commands), service_(service) {
    // Both adaptors are children of this object and are deleted with it.
    new MprisRoot(this);
    player_ = new MprisPlayer(this);
    // The first snapshot is the state at construction, so tellChanges signals only what differs
    // from it.
    seen_ = now();
    // A zero-interval single shot gathers every change notice that comes before the event loop
    // runs again into one tellChanges call.
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &MprisObject::tellChanges);
    // The program may tell of a change after this object went, as it closes.
    if (commands_.watchState)
        commands_.watchState([self = QPointer<MprisObject>(this)] {
            if (self)
                self->changeSoon();
        });
}

// Each time the open path differs from the last one seen here, the number goes up, so opening a,
// then b, then a again gives three different ids.
QDBusObjectPath MprisObject::trackId() const {
    const QString path = commands_.state().path;
    if (path.isEmpty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    if (path != trackPath_) {
        trackPath_ = path;
        ++trackNumber_;
    }
    return QDBusObjectPath(kObjectPath + QStringLiteral("/track/") + QString::number(trackNumber_));
}

QVariantMap MprisObject::metadata() const {
    const RemoteState state = commands_.state();
    // The track id is always present, also without a file, where it is NoTrack.
    QVariantMap map{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId())}};
    if (state.path.isEmpty())
        return map;
    // MPRIS wants a URI here: blanks, umlauts and the like percent-encoded.
    map.insert(QStringLiteral("xesam:url"),
               QString::fromLatin1(QUrl::fromLocalFile(state.path).toEncoded()));
    map.insert(QStringLiteral("xesam:title"), QFileInfo(state.path).completeBaseName());
    // Milliseconds to microseconds: 60000 ms becomes 60000000.
    map.insert(QStringLiteral("mpris:length"), qlonglong(state.lengthMs * kUsPerMs));
    return map;
}

QString MprisObject::playbackStatus() const {
    return statusOf(commands_.state());
}

// Without a ready file the status is Stopped, whatever the playing flag says.
QString MprisObject::statusOf(const RemoteState& state) {
    if (!state.fileReady)
        return QStringLiteral("Stopped");
    return state.playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

void MprisObject::jumped() {
    // Seeked carries the position in microseconds as the state reads when it is emitted.
    emit player_->Seeked(player_->position());
}

MprisObject::Seen MprisObject::now() const {
    const RemoteState state = commands_.state();
    return {statusOf(state), state.path,   state.lengthMs,
            state.fileReady, state.volume, rateOf(state.tempo)};
}

void MprisObject::changeSoon() {
    if (!soon_.isActive())
        soon_.start();
}

// Compares a fresh snapshot with the last one signalled; nothing is sent when they are equal, and
// otherwise only the properties that differ.
void MprisObject::tellChanges() {
    const Seen current = now();
    if (current == seen_)
        return;
    QVariantMap changed;
    if (current.status != seen_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), current.status);
    if (current.path != seen_.path || current.lengthMs != seen_.lengthMs)
        changed.insert(QStringLiteral("Metadata"), metadata());
    // All four capabilities follow fileReady, so they always change together.
    if (current.canControl != seen_.canControl)
        for (const char* name : {"CanPlay", "CanPause", "CanSeek", "CanControl"})
            changed.insert(QLatin1String(name), current.canControl);
    if (current.volume != seen_.volume)
        changed.insert(QStringLiteral("Volume"), current.volume);
    if (current.rate != seen_.rate)
        changed.insert(QStringLiteral("Rate"), current.rate);
    // The snapshot is stored before sending, so the next comparison starts from what this message
    // reports.
    seen_ = current;
    QDBusMessage signal =
        QDBusMessage::createSignal(kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The three arguments of PropertiesChanged: the interface, the changed values and an empty
    // list of invalidated names.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

MprisRoot::MprisRoot(MprisObject* object) : QDBusAbstractAdaptor(object), object_(*object) {}

QStringList MprisRoot::supportedMimeTypes() const {
    QStringList types;
    const QMimeDatabase mimes;
    // Each accepted extension is looked up through a file name made of "x" and the extension; a
    // type found for several extensions is listed once.
    for (const QString& extension : files::acceptedAudioExtensions())
        for (const QMimeType& type : mimes.mimeTypesForFileName(QLatin1Char('x') + extension))
            if (!types.contains(type.name()))
                types << type.name();
    return types;
}

void MprisRoot::Raise() {
    // Raising takes the own interface's queued path, with an empty activation token.
    object_.service().Activate(QString());
}

void MprisRoot::Quit() {
    // Quit is queued behind every command asked for before it.
    object_.service().later(object_.commands().quit);
}

MprisPlayer::MprisPlayer(MprisObject* object) : QDBusAbstractAdaptor(object), object_(*object) {}

double MprisPlayer::volume() const {
    return object_.commands().state().volume;
}

void MprisPlayer::setVolume(double volume) {
    // The volume is clamped when the command runs: 1.4 becomes 1.0, -0.2 becomes 0.0.
    object_.service().later(
        [this, volume] { object_.commands().setVolume(std::clamp(volume, 0.0, 1.0)); });
}

double MprisPlayer::rate() const {
    return rateOf(object_.commands().state().tempo);
}

void MprisPlayer::setRate(double rate) {
    // Below the minimum a client breaks the interface's rule; NaN and the like are no rate.
    if (rate == 0.0) {
        object_.service().Pause();
        return;
    }
    if (!(rate > 0.0) || !std::isfinite(rate))
        return;
    // The percent is worked out now; only the change itself is queued.
    const int percent = tempoForRate(rate);
    object_.service().later([this, percent] { object_.commands().setTempo(percent); });
}

double MprisPlayer::minimumRate() const {
    return rateOf(audio::kMinTempo);
}

double MprisPlayer::maximumRate() const {
    return rateOf(audio::kMaxTempo);
}

qlonglong MprisPlayer::position() const {
    // The state's milliseconds in microseconds, as MPRIS counts them.
    return object_.commands().state().positionMs * kUsPerMs;
}

bool MprisPlayer::canControl() const {
    return object_.commands().state().fileReady;
}

void MprisPlayer::Pause() {
    object_.service().Pause();
}

void MprisPlayer::PlayPause() {
    object_.service().Toggle();
}

// A stop keeps the position: the typist goes on where the dictation stopped.
void MprisPlayer::Stop() {
    object_.service().Pause();
}

void MprisPlayer::Play() {
    object_.service().Play();
}

void MprisPlayer::Seek(qlonglong offsetUs) {
    // A relative seek below the start clamps to 0: at 5000000 µs an offset of -8000000 gives 0.
    seekTo(std::max<qlonglong>(position() + offsetUs, 0));
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    // A request for another track, or a position outside this one, is ignored.
    if (trackId != object_.trackId() || positionUs < 0 ||
        positionUs > object_.commands().state().lengthMs * kUsPerMs)
        return;
    seekTo(positionUs);
}

void MprisPlayer::OpenUri(const QString& uri, const QDBusMessage& call) {
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        // The reply is marked delayed so that Qt sends no empty reply of its own after this error.
        call.setDelayedReply(true);
        QDBusConnection::sessionBus().send(call.createErrorReply(
            QDBusError::NotSupported, QStringLiteral("Only file:// URIs open: ") + uri));
        return;
    }
    object_.service().Open(url.toLocalFile(), QString());
}

void MprisPlayer::seekTo(qlonglong positionUs) {
    if (!canControl())
        return;
    // Integer division to milliseconds, then capped at the length: 90000000 µs on a 60000 ms
    // recording gives 60000.
    const qint64 ms = std::min<qint64>(positionUs / kUsPerMs, object_.commands().state().lengthMs);
    object_.service().later([this, ms] { object_.commands().seekTo(ms); });
}

} // namespace remote
