// MPRIS 2 at /org/mpris/MediaPlayer2: the desktop's media keys, media controls and playerctl.
#pragma once

#include "remote/RemoteCommands.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace remote {

// The tempo in percent for an MPRIS rate above 0, on the tempo's steps and within its range.
int tempoForRate(double rate);

class CommandService;
class MprisPlayer;

// The object that carries both interfaces, tells the bus what changed and numbers the tracks.
class MprisObject : public QObject {
    Q_OBJECT

public:
    // Commands run through `service`, in one order with those of the own interface.
    MprisObject(const RemoteCommands& commands, CommandService& service);

    const RemoteCommands& commands() const { return commands_; }
    CommandService& service() { return service_; }
    // The current track's id; a new one with every file.
    QDBusObjectPath trackId() const;
    QVariantMap metadata() const;
    QString playbackStatus() const;

    // After every jump: tells the clients the new position.
    void jumped();

private:
    // What was last told; the metadata follow from the path and the length.
    struct Seen {
        QString status;
        QString path;
        qint64 lengthMs = 0;
        bool canControl = false;
        double volume = 1.0;
        double rate = 1.0;
        bool operator==(const Seen&) const = default;
    };
    static QString statusOf(const RemoteState& state);
    Seen now() const;
    // What changed is told once the event loop comes round, in one message.
    void changeSoon();
    void tellChanges();

    const RemoteCommands& commands_;
    CommandService& service_;
    MprisPlayer* player_;
    QTimer soon_;
    Seen seen_;
    mutable QString trackPath_;
    mutable int trackNumber_ = 0;
};

class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRoot(MprisObject* object);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Horchwerk"); }
    QString desktopEntry() const { return QStringLiteral("de.quellmark.Horchwerk"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    MprisObject& object_;
};

class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ no)
    Q_PROPERTY(bool CanGoPrevious READ no)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canControl)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayer(MprisObject* object);

    QString playbackStatus() const { return object_.playbackStatus(); }
    // The rate is the tempo: 1.0 is 100 %, held to the tempo's range and steps; 0.0 pauses.
    double rate() const;
    void setRate(double rate);
    double minimumRate() const;
    double maximumRate() const;
    QVariantMap metadata() const { return object_.metadata(); }
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    bool no() const { return false; }
    bool canControl() const;

public slots:
    void Next() {}
    void Previous() {}
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    // The call itself comes along: an adaptor has no call context to refuse it through.
    void OpenUri(const QString& uri, const QDBusMessage& call);

signals:
    void Seeked(qlonglong Position);

private:
    void seekTo(qlonglong positionUs);

    MprisObject& object_;
};

} // namespace remote
