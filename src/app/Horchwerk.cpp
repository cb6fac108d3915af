// Components are made in the order they need each other; the window comes last, and every user
// event reaches its component through one connection made here.
#include "app/Horchwerk.h"

#include "engine/DeferredPlayer.h"
#include "extras/PlayerVolume.h"
#include "extras/VolumeControl.h"
#include "i18n/Systemsprache.h"
#include "pedal/UsbPedalSearchNote.h"
#include "platform/GnomeShortcuts.h"
#include "platform/x11/X11KeysUp.h"
#include "platform/x11/X11WindowActivation.h"
#include "remote/WriterHandOver.h"
#include "ui/ClarityMenu.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"
#include "ui/SettingsWindow.h"
#include "ui/WorklistBox.h"
#include "ui/WorklistMenu.h"
#include "update/UpdateKey.h"
#include "update/Updater.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The status panel's caption of a command, as a desktop lists it ("Play").
QString commandCaption(const Texte& texte, int identifier) {
    const auto caption = [&]() -> const QString& {
        switch (identifier) {
        case Hotkeys::kRueck:
            return texte.txt_Panel_Rewind;
        case Hotkeys::kPlay:
            return texte.txt_Panel_Play;
        case Hotkeys::kStop:
            return texte.txt_Panel_Stop;
        case Hotkeys::kNext:
            return texte.txt_Panel_Naechstes;
        case Hotkeys::kDone:
            return texte.txt_Panel_Erledigt;
        case Hotkeys::kHandBack:
            return texte.txt_Panel_Zurueckgeben;
        default:
            return texte.txt_Panel_Verweis;
        }
    };
    return QString(caption()).remove(QLatin1Char('(')).trimmed();
}

Services completed(Services services) {
    services.completeWithDefaults(nullptr);
    return services;
}

} // namespace

Horchwerk::Horchwerk(Services services, const QString& commandLineFile,
                     SettingsStore::Locations settings, Start start)
    : services_(completed(std::move(services))), display_(z_, shown_, *services_.player, texte_),
      transport_(z_, shown_, *services_.player, display_, texte_),
      soundLoss_(*services_.player, transport_, *services_.dialogs, texte_), recent_(z_, shown_),
      admission_(z_, shown_, *services_.player, *services_.dialogs, *services_.shell, texte_,
                 recent_, [this] { display_.anzeige_auf_0(); }),
      recentCommands_(
          z_, shown_, *services_.dialogs, *services_.shell, texte_, admission_,
          [this] { display_.anzeige_auf_0(); }, [this] { markers_.zurMarkierungspringen1Click(); }),
      store_(
          z_, [this] { recent_.Files_ordnen(); }, std::move(settings)),
      markers_(z_, shown_, *services_.player, transport_, [this] { run_.save(); }),
      pauseStepBack_(z_, *services_.player, display_, z_.RuecksprungPause),
      pedal_(z_, *services_.serial, portNames_), usbPedals_(z_, services_.hidrawRoots),
      pedalInputs_(z_, pedal_, usbPedals_),
      reference_(
          *services_.keys, [this] { return shown_.second(); }, [this] { services_.bell->ring(); }),
      hotkeys_(z_, *services_.hotkeys),
      run_({z_, texte_, *services_.dialogs, *services_.hotkeys, *services_.player, shown_, display_,
            transport_, pauseStepBack_, admission_, recentCommands_, store_, markers_, portNames_,
            pedal_, usbPedals_, pedalInputs_, hotkeys_}),
      choices_(z_) {
    window_ = std::make_unique<TForm1>(MainWindowLinks{
        z_, texte_, shown_, run_.tick(), *services_.player, *services_.dialogs, *services_.shell,
        choices_, pedal_, [this] { display_.Statusbar_aktualisieren(); },
        [this] { hotkeys_.Hotkey_initialisieren(); },
        [this] {
            usbPedals_.rescan();
            return usbPedalSearchNote(texte_, usbPedals_.sightings());
        },
        [this] { return keyNote(); }, desktopShortcutsOffer(), &markers_});
    if (auto* dialogs = dynamic_cast<QtDialogs*>(services_.dialogs.get()))
        dialogs->setParent(window_.get());
    volume_ = std::make_unique<VolumeControl>(z_, window_->volumeLockTimer(),
                                              *services_.volumeProgram, *services_.dialogs, texte_);
    connectPortalTyping();
    connectCommands();
    connectWindow();
    connectRemote();
    createWorklist();
    holdRemoteCommands();
    firstFile_ = commandLineFile;
    run_.begin(window_.get());
    worklistMenu_->Beschriftungen(); // the texts of the stored language are loaded now
    if (start == Start::Whole) {
        finishStart();
        return;
    }
    // The name at once; the length once the file is open.
    shown_.setPath(run_.firstFile(firstFile_));
}

void Horchwerk::startAfterShown() {
    if (services_.deferredPlayer) {
        QObject::connect(&lengthAhead_, &audio::LengthAhead::known, window_.get(),
                         [this](const QString& path, qint64 ms) { showLengthAhead(path, ms); });
        lengthAhead_.start(shown_.path());
    }
    run_.takeUpKeys(); // a key pressed from now on acts once the first file is open
    if (services_.portalKeys)
        services_.portalKeys->probe(); // not at the first reference
    if (services_.deferredPlayer) {
        services_.deferredPlayer->startLoading();
        services_.deferredPlayer->whenReady([this] { finishStart(); });
    } else {
        QTimer::singleShot(0, window_.get(), [this] { finishStart(); });
    }
}

void Horchwerk::finishStart() {
    // The bell's sound libraries and the typing's load once the engine's have: not beside them.
    services_.bell->prepare();
    services_.keys->prepare();
    const QString named = shown_.path();
    run_.finish(firstFile_);
    firstFile_.clear();
    if (!run_.held().isOpen())
        return; // closed before
    // The settings window exists once the start is finished.
    window_->settingsWindow().addWorklistBox(
        {[this] { return worklist_->options(); },
         [this](const worklist::WorklistOptions& options) { chooseWorklist(options); },
         [this] { return QFileDialog::getExistingDirectory(&window_->settingsWindow()); }});
    createUpdater();
    // A file that could not be opened leaves no name behind, nor the length read ahead.
    if (!z_.dateibereit && shown_.path() == named)
        shown_.setPath(QString());
    if (std::exchange(lengthAheadMs_, 0) > 0) {
        if (!z_.dateibereit)
            shown_.setLength(QStringLiteral("0")); // as for no file
        remoteStateChanged();
    }
    if (started)
        started();
}

void Horchwerk::showLengthAhead(const QString& path, qint64 ms) {
    if (z_.dateibereit || shown_.path() != path)
        return; // the engine was quicker
    lengthAheadMs_ = ms;
    shown_.setLength(QString::number(ms / 1000));
    remoteStateChanged();
}

// The run closes (once, also when the window did not) while everything it saves still exists.
Horchwerk::~Horchwerk() {
    admission_.mayOpen = nullptr;
    worklistWindow_.reset();
    updater_.reset();
    volume_.reset();
    run_.close();
    window_.reset();
}

// On Wayland: that the desktop gives no keys, or where it chose other keys than the stored ones.
QString Horchwerk::keyNote() const {
    if (!services_.hotkeys->available())
        return Services::waylandSession() ? texte_.txt_Tasten_ohne_Portal : QString();
    QStringList lines;
    for (const int identifier : Hotkeys::kAll)
        if (hotkeys_.desktopChoseOtherKey(identifier))
            lines << commandCaption(texte_, identifier) + QStringLiteral(": ") +
                         texte_.txt_Tasten_Desktop_gewaehlt.arg(hotkeys_.keyInUse(identifier));
    return lines.join(QStringLiteral("  "));
}

namespace {

// The command line's option for each command, in the order of Hotkeys::kAll.
constexpr const char* kShortcutOptions[] = {"--rewind", "--play", "--pause",    "--type-reference",
                                            "--next",   "--done", "--hand-back"};
static_assert(std::size(kShortcutOptions) == std::size(Hotkeys::kAll));

} // namespace

// Where the desktop gives no keys but has GNOME's shortcut schema: the four keys as GNOME's own
// shortcuts that run the program's command-line actions.
std::function<void()> Horchwerk::desktopShortcutsOffer() {
    // Also where the desktop's portal offers keys: it may fail to bind them.
    if (!Services::waylandSession() || !GnomeShortcuts::available())
        return {};
    gnomeShortcuts_ = true;
    return [this] {
        const QString program = GnomeShortcuts::shellWord(QCoreApplication::applicationFilePath());
        std::vector<GnomeShortcuts::Entry> entries;
        for (std::size_t i = 0; i < std::size(kShortcutOptions); ++i) {
            const int identifier = Hotkeys::kAll[i];
            const QString& key = *hotkeys_.storedName(identifier);
            if (Hotkeys::isKeyName(key))
                entries.push_back(
                    {QStringLiteral("Horchwerk: ") + commandCaption(texte_, identifier),
                     program + QLatin1Char(' ') + QLatin1String(kShortcutOptions[i]) +
                         QStringLiteral(" --from-shortcut"),
                     key});
        }
        services_.dialogs->ShowMessage(GnomeShortcuts::add(entries)
                                           ? texte_.txt_Tasten_GNOME_eingetragen
                                           : texte_.txt_Tasten_GNOME_Fehler);
        readDesktopShortcuts();
    };
}

// A shortcut reaches a command when its command line holds the command's option.
void Horchwerk::readDesktopShortcuts() {
    HotkeyService::Triggers keys;
    for (const GnomeShortcuts::Entry& entry : GnomeShortcuts::ours())
        for (std::size_t i = 0; i < std::size(kShortcutOptions); ++i)
            if (entry.command.split(QLatin1Char(' ')).contains(QLatin1String(kShortcutOptions[i])))
                keys[Hotkeys::kAll[i]] = entry.binding;
    hotkeys_.setDesktopShortcuts(keys);
}

// The desktop's consent to typing and what it answered for each key are kept in the settings at
// once, as a marker is: a program that ends without closing must not ask the typist again. A
// refusal is said once.
void Horchwerk::connectPortalTyping() {
    if (services_.portalShortcuts)
        services_.portalShortcuts->setHooks({[this] { return store_.waylandShortcuts(); },
                                             [this](const QStringList& history) {
                                                 if (history == store_.waylandShortcuts())
                                                     return;
                                                 store_.setWaylandShortcuts(history);
                                                 run_.save();
                                             }});
    if (!services_.portalKeys)
        return;
    services_.portalKeys->setHooks(
        {[this] { return store_.waylandRestoreToken(); },
         [this](const QString& token) {
             if (token == store_.waylandRestoreToken())
                 return;
             store_.setWaylandRestoreToken(token);
             run_.save();
         },
         [this] { services_.dialogs->ShowMessage(texte_.txt_Meldung_Verweis_nicht_tippbar); }});
}

// The commands of keys and pedals, each through the same path as its button.
void Horchwerk::connectCommands() {
    transport_.Datei_laden = [this] { admission_.Datei_laden(); };
    hotkeys_.Taste_Rueck = [this] { transport_.rewind(); };
    hotkeys_.Taste_Play = [this] { transport_.play(); };
    hotkeys_.Taste_Stop = [this] { pauseStepBack_.watch([this] { transport_.pause(); }); };
    hotkeys_.Taste_Index = [this] { reference_.typeReference(); };
    reference_.setStyle([this] {
        return PositionReference::Style{reference::formatFromNumber(z_.Verweisformat),
                                        markers_.versatz()};
    });
    reference_.setHandOver(&remote::handToWriter);
    hotkeys_.Beschreibung = [this](int identifier) { return commandCaption(texte_, identifier); };
    hotkeys_.Belegung_gemeldet = [this] {
        // Once, where the desktop gives no keys: GNOME's own shortcuts may reach the commands.
        if (gnomeShortcuts_ && !desktopShortcutsRead_ && !services_.hotkeys->available()) {
            desktopShortcutsRead_ = true;
            readDesktopShortcuts(); // told about again from there
            return;
        }
        display_.Statusbar_aktualisieren();
    };
    display_.keyInUse = [this](int identifier) { return hotkeys_.keyInUse(identifier); };
    display_.keyUnavailable = [this](int identifier) {
        if (hotkeys_.heldElsewhere(identifier))
            return texte_.txt_Taste_besetzt_Tipp;
        if (hotkeys_.awaitingAnswer(identifier))
            return texte_.txt_Taste_unbestaetigt_Tipp;
        return hotkeys_.givenNoKey(identifier) ? texte_.txt_Taste_nicht_vergeben_Tipp : QString();
    };
    // Said after the window is up, like every message of the start.
    hotkeys_.Tasten_besetzt = [this](const std::vector<int>& identifiers) {
        QStringList keys;
        for (const int identifier : identifiers)
            keys << commandCaption(texte_, identifier) + QLatin1Char(' ') +
                        hotkeys_.keyInUse(identifier);
        const QString text = texte_.txt_Meldung_Tasten_besetzt.arg(keys.join(QStringLiteral(", ")));
        QTimer::singleShot(0, window_.get(),
                           [this, text] { services_.dialogs->ShowMessage(text); });
    };
}

// A pause by the user (pedal released in the tick, stop button or key, the player's own stop)
// may step back a little before the next play.
QString Horchwerk::outputNotice() const {
    return services_.soundOutputProblem() == audio::OutputProblem::NoSoundServer
               ? texte_.txt_Meldung_kein_Soundserver
               : QString();
}

void Horchwerk::connectWindow() {
    TForm1* w = window_.get();
    // What acts on the open file waits while the start opens the first one: a play pressed
    // meanwhile plays it instead of asking for a file.
    const auto held = [this](std::function<void()> command) {
        return run_.held().held(std::move(command));
    };
    // The channel heard is remembered with the open file's marker and comes back with the file.
    w->clarityMenu().setChannelHandler(
        [this](audio::ClarityChannel channel) { markers_.setKanal(channel); });
    admission_.opened = [this] { window_->clarityMenu().useFileChannel(markers_.kanal()); };
    QObject::connect(w, &TForm1::closeRequested, w, [this] { run_.close(); });
    QObject::connect(w, &TForm1::rewindClicked, w, held([this] { transport_.rewind(); }));
    QObject::connect(w, &TForm1::playClicked, w, held([this] { transport_.playOrOpen(); }));
    QObject::connect(w, &TForm1::pauseClicked, w,
                     held([this] { pauseStepBack_.watch([this] { transport_.pause(); }); }));
    QObject::connect(w, &TForm1::forwardClicked, w, held([this] { transport_.forward(); }));
    QObject::connect(w, &TForm1::playerButtonClicked, w,
                     run_.held().held(std::function<void(bool)>([this](bool playButton) {
                         if (playButton)
                             transport_.MediaPlayer1Click(true);
                         else
                             pauseStepBack_.watch([this] { transport_.MediaPlayer1Click(false); });
                     })));
    QObject::connect(w, &TForm1::volumeClicked, w, [this] { volume_->BitBtn1Click(); });
    QObject::connect(w, &TForm1::volumeLockElapsed, w, [this] { volume_->Timer2Timer(); });
    QObject::connect(w, &TForm1::openChosen, w, held([this] { admission_.Datei_laden(); }));
    QObject::connect(w, &TForm1::fileMenuAboutToShow, w, [this] { admission_.Datei1Click(); });
    QObject::connect(w, &TForm1::deleteChosen, w, held([this] { recentCommands_.lschen1Click(); }));
    QObject::connect(w, &TForm1::recentChosen, w,
                     run_.held().held(std::function<void(int)>(
                         [this](int entry) { recentCommands_.FileClick(entry); })));
    QObject::connect(w, &TForm1::setMarkerChosen, w,
                     held([this] { markers_.Markierungsetzen1Click(); }));
    QObject::connect(w, &TForm1::jumpToMarkerChosen, w,
                     held([this] { markers_.zurMarkierungspringen1Click(); }));
    QObject::connect(w, &TForm1::clearMarkerChosen, w,
                     held([this] { markers_.Markierunglschen1Click(); }));
    QObject::connect(w, &TForm1::updateChosen, w, [this] {
        if (updater_)
            updater_->DownLoadNewVersion1Click();
    });
    // The diagnostic view's buttons try a language for this run; the settings keep theirs.
    QObject::connect(w, &TForm1::languageChosen, w, [this](const QString& wahl) {
        choices_.setSprache(spracheFuerWahl(wahl));
        window_->Beschriftungen();
        worklistMenu_->Beschriftungen();
        if (worklistWindow_)
            worklistWindow_->Beschriftungen();
    });
    QObject::connect(w, &TForm1::dropped, w,
                     run_.held().held(std::function<void(QStringList)>(
                         [this](const QStringList& paths) { admission_.dateienAbgelegt(paths); })));
    QObject::connect(w, &TForm1::moved, w,
                     [this](QPoint topLeft) { store_.setWindowPosition(topLeft); });
}

void Horchwerk::connectRemote() {
    display_.jumped = [this] {
        if (jumped)
            jumped();
    };
    remote_.open = [this](const QString& path) { admission_.Datei_pruefen(path); };
    remote_.raise = [this](const QString& token) { raise(token); };
    remote_.quit = [this] { window_->close(); };
    remote_.play = hotkeys_.Taste_Play;
    remote_.pause = hotkeys_.Taste_Stop;
    remote_.rewind = hotkeys_.Taste_Rueck;
    remote_.forward = [this] { transport_.forward(); };
    // A desktop shortcut that runs the command may still hold the keyboard with its key.
    if (!Services::waylandSession())
        keysUp_ = std::make_unique<X11KeysUp>();
    remote_.typeReference = [this] {
        if (keysUp_)
            keysUp_->then(hotkeys_.Taste_Index);
        else
            hotkeys_.Taste_Index();
    };
    remote_.setMarker = [this] { markers_.Markierungsetzen1Click(); };
    remote_.jumpToMarker = [this] { markers_.zurMarkierungspringen1Click(); };
    remote_.seekTo = [this](qint64 ms) { transport_.seekTo(ms); };
    remote_.setVolume = [this](double volume) {
        const auto level = quint16(qRound(volume * std::numeric_limits<quint16>::max()));
        Lautstaerke_setzen(*services_.player, level, level);
        remoteStateChanged();
    };
    remote_.clarity = [this] { return window_->clarityMenu().clarity(); };
    remote_.setClarity = [this](audio::ClaritySettings settings) {
        window_->clarityMenu().setClarity(settings);
    };
    remote_.setTempo = [this](int percent) { window_->form().SpinEdit1->setValue(percent); };
    remote_.referenceText = [this] { return reference_.current().value_or(QString()); };
    remote_.referenceOffset = [this] { return qint64(markers_.versatz()); };
    remote_.keyPanels = [this] {
        QStringList panels;
        for (const KeyPanel& panel : shown_.panels())
            panels << panel.text();
        for (const KeyPanel& panel : shown_.worklistPanels())
            panels << panel.text();
        return panels;
    };
    // Whoever shows the state is told when it may have changed: by the display, which mirrors
    // a file, play and pause; by each tick (the end of the media); by the tempo box and the
    // volume. Nothing looks while nothing moves.
    remote_.watchState = [this](std::function<void()> changed) {
        remoteStateChanged_ = std::move(changed);
    };
    QObject::connect(&shown_, &MainDisplay::changed, window_.get(),
                     [this] { remoteStateChanged(); });
    QObject::connect(&run_.tick(), &Tick::ticked, window_.get(), [this] { remoteStateChanged(); });
    QObject::connect(window_->form().SpinEdit1, &QSpinBox::valueChanged, window_.get(),
                     [this] { remoteStateChanged(); });
    remote_.state = [this] {
        quint16 left = 0;
        quint16 right = 0;
        Lautstaerke_lesen(*services_.player, left, right);
        const bool ready = z_.dateibereit;
        // While the engine loads, the first file's name and the length read ahead.
        const bool named = ready || lengthAheadMs_ > 0;
        return remote::RemoteState{ready,
                                   ready && z_.spielt,
                                   ready ? services_.player->Position() : 0,
                                   ready ? services_.player->Length() : lengthAheadMs_,
                                   named ? shown_.path() : QString(),
                                   std::max(left, right) /
                                       double(std::numeric_limits<quint16>::max()),
                                   services_.player->tempo()};
    };
}

void Horchwerk::remoteStateChanged() {
    if (remoteStateChanged_)
        remoteStateChanged_();
}

void Horchwerk::holdRemoteCommands() {
    HeldCommands& held = run_.held();
    // The keys' commands, which the bus's copied before; the reference asked for over the bus
    // goes through the key's, so it is held there once.
    for (std::function<void()>* command :
         {&hotkeys_.Taste_Rueck, &hotkeys_.Taste_Play, &hotkeys_.Taste_Stop, &hotkeys_.Taste_Index,
          &hotkeys_.Taste_Naechstes, &hotkeys_.Taste_Erledigt, &hotkeys_.Taste_Zurueckgeben})
        *command = held.held(std::move(*command));
    for (std::function<void()>* command :
         {&remote_.quit, &remote_.play, &remote_.pause, &remote_.rewind, &remote_.forward,
          &remote_.setMarker, &remote_.jumpToMarker, &remote_.next, &remote_.done,
          &remote_.handBack})
        *command = held.held(std::move(*command));
    remote_.open = held.held(std::move(remote_.open));
    remote_.seekTo = held.held(std::move(remote_.seekTo));
    remote_.setVolume = held.held(std::move(remote_.setVolume));
    remote_.setTempo = held.held(std::move(remote_.setTempo));
    remote_.setClarity = held.held(std::move(remote_.setClarity));
}

// The desktop lets a window come forward when it brings the token of the start that asked for
// it: Wayland's compositor reads it when the window asks for activation; an X11 window manager
// takes the request as the user's own when it comes as a task bar's, at the startup id's time.
void Horchwerk::raise(const QString& activationToken) {
    const bool wayland = QGuiApplication::platformName() == QStringLiteral("wayland");
    if (wayland && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        x11::requestActivation(window_->winId(), activationToken);
}

// The update works through the settings window's controls, which exist once the window started.
void Horchwerk::createUpdater() {
    UpdateOptions options;
    options.publicKey =
        UpdateKey::fromSettings(QSettings(store_.locations().settingsFile, QSettings::IniFormat));
    updater_ = std::make_unique<Updater>(z_, texte_, *services_.dialogs, window_->updateDisplay(),
                                         options);
}

// The worklist's folders come from the settings file; its claims carry the open dictation's
// marker, and every file the admission opens passes its claim check.
void Horchwerk::createWorklist() {
    const QString settingsFile = store_.locations().settingsFile;
    worklist::WorklistOptions options = worklist::readWorklistOptions(settingsFile);
    options.identity = worklist::worklistIdentity(settingsFile);
    worklist_ = std::make_unique<worklist::Worklist>(options);
    worklistActions_ = std::make_unique<worklist::WorklistActions>(
        z_, *worklist_, admission_, *services_.dialogs, texte_,
        [this] { display_.anzeige_auf_0(); }, [this] { worklistWindow().showList(); });
    worklist_->setMarkerSource([this] { return worklistActions_->marker(); });
    admission_.mayOpen = [this](const QString& path) { return worklistActions_->mayOpen(path); };

    WorklistWindowLinks& links = worklistLinks_;
    links.next = [this] { worklistActions_->naechstesDiktat(); };
    links.done = [this] { worklistActions_->diktatErledigt(); };
    links.handBack = [this] { worklistActions_->diktatZurueckgeben(); };
    links.open = [this](const QString& path) { admission_.Datei_pruefen(path); };
    links.foldersChosen = [this](const QStringList& folders) {
        worklist::WorklistOptions options = worklist_->options();
        options.folders = folders;
        chooseWorklist(options);
    };
    links.chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(worklistWindow_.get());
    };
    worklistMenu_ = new WorklistMenu(
        *window_->form().MainMenu1, texte_,
        {links.next, links.done, links.handBack, [this] { worklistWindow().showList(); }});

    hotkeys_.Taste_Naechstes = links.next;
    hotkeys_.Taste_Erledigt = links.done;
    hotkeys_.Taste_Zurueckgeben = links.handBack;
    remote_.next = links.next;
    remote_.done = links.done;
    remote_.handBack = links.handBack;
    remote_.worklist = [this] { return worklistLines(); };
}

WorklistWindow& Horchwerk::worklistWindow() {
    if (!worklistWindow_)
        worklistWindow_ = std::make_unique<WorklistWindow>(*worklist_, texte_, worklistLinks_);
    return *worklistWindow_;
}

// Stored at once, so that a crash keeps it; a choice that cannot be stored still holds for this
// run.
void Horchwerk::chooseWorklist(const worklist::WorklistOptions& options) {
    if (!worklist::saveWorklistChoices(store_.locations().settingsFile, options))
        services_.dialogs->ShowMessage(texte_.txt_Meldung_Einstellungen_nicht_gespeichert);
    worklist_->setChoices(options);
}

QStringList Horchwerk::worklistLines() const {
    QStringList lines;
    for (const worklist::Dictation& d : worklist_->dictations())
        lines << QStringList{d.path,
                             worklist::stateName(d.state),
                             d.holder,
                             QString::number(d.marker),
                             QString::number(d.priority),
                             QString::number(d.lengthMs),
                             d.mine ? QStringLiteral("1") : QStringLiteral("0")}
                     .join(QLatin1Char('\t'));
    return lines;
}
