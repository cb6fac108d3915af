// The own bus interface de.quellmark.Horchwerk: the hand-over, the actions, position and length.
#pragma once

#include "remote/RemoteCommands.h"
#include "remote/ShortcutPresses.h"

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <memory>

namespace remote {

// Every call is answered at once and carried out afterwards on the window's thread, in the
// order the calls came: an admission that shows a message box must not hold the caller, and a
// "--play FILE" plays the file it handed over.
class CommandService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "de.quellmark.Horchwerk")
    Q_PROPERTY(double Position READ position)
    Q_PROPERTY(double Length READ length)
    Q_PROPERTY(QString File READ file)
    // The clarity filters, each switched by writing it; Channel is "both", "left" or "right".
    Q_PROPERTY(bool SpeechLevel READ speechLevel WRITE setSpeechLevel)
    Q_PROPERTY(bool NoiseReduction READ noiseReduction WRITE setNoiseReduction)
    Q_PROPERTY(bool LowCut READ lowCut WRITE setLowCut)
    Q_PROPERTY(QString Channel READ channel WRITE setChannel)
    // One line per dictation, fields separated by tabs: path, state (new, begun, abandoned,
    // done), holder, marker second, priority, length in ms, 1 when begun by this program.
    Q_PROPERTY(QStringList Worklist READ worklist)
    // The status bar's key panels as they read, the four commands' first: "Play F4", or "Play —"
    // where the key does not reach the program.
    Q_PROPERTY(QStringList KeyPanels READ keyPanels)

public:
    explicit CommandService(const RemoteCommands& commands, QObject* parent = nullptr);

    double position() const;
    double length() const;
    QString file() const;
    bool speechLevel() const;
    bool noiseReduction() const;
    bool lowCut() const;
    QString channel() const;
    void setSpeechLevel(bool on);
    void setNoiseReduction(bool on);
    void setLowCut(bool on);
    void setChannel(const QString& channel);
    QStringList worklist() const;
    QStringList keyPanels() const;

    // Runs a command later, after the ones asked for before it.
    void later(std::function<void()> command);

public slots:
    // An absolute path; the window comes to the front with the starter's activation token.
    void Open(const QString& path, const QString& activationToken);
    void Activate(const QString& activationToken);
    void Play();
    void Pause();
    void Toggle();
    void Rewind();
    void Forward();
    void TypeReference();
    void SetMarker();
    void JumpToMarker();
    // The words of the command line's --clarity; an unknown word or value is an error reply.
    void SetClarity(const QString& filters);
    void Next();
    void Done();
    void HandBack();
    // One of the actions above (its method name), run by a desktop's own keyboard shortcut,
    // which runs it again for each auto-repeat while the key is held: a press acts once.
    void ShortcutPressed(const QString& action);
    // The same, for a command line that the desktop started at `startedMs`, on the clock of
    // ShortcutPresses::bootClockMs(): the start times tell repeats apart where arrivals cannot.
    void ShortcutPressedAt(const QString& action, qlonglong startedMs);

    // The reference of the position in the chosen format, as F5 would write it.
    QString ReferenceText();
    // Jumps to a second of the recording, paused or playing as it was; past the end: the end.
    void SeekTo(double seconds);
    // Jumps to the reference in `paragraph` at `cursor` (UTF-16 units) or the nearest before it,
    // the file's offset taken off; `second` is the second jumped to, `pastEnd` tells that the
    // reference lay beyond the end. False when there is none.
    bool JumpToReference(const QString& paragraph, int cursor, double& second, bool& pastEnd);

private:
    audio::ClaritySettings clarity() const;
    std::unique_ptr<ShortcutPresses> presses_; // made at the first shortcut's press
    // Carried out later like every command; `words` as for SetClarity.
    void switchClarity(const QString& words);
    // False, with an error reply, while no file is ready.
    bool fileReady();

    const RemoteCommands& commands_;
};

} // namespace remote
