// Messages that arise while the window is being built wait until the event loop shows it.
#include "run/Run.h"

#include "control/PauseStepBack.h"
#include "control/PositionDisplay.h"
#include "control/Transport.h"
#include "engine/Player.h"
#include "files/FileAdmission.h"
#include "files/Markers.h"
#include "files/RecentFileCommands.h"
#include "hotkeys/Hotkeys.h"
#include "i18n/Systemsprache.h"
#include "i18n/Texte.h"
#include "pedal/HidPedalModels.h"
#include "pedal/PedalDevice.h"
#include "pedal/PedalInputs.h"
#include "pedal/UsbPedals.h"
#include "platform/Dialogs.h"
#include "platform/HotkeyService.h"
#include "platform/SystemVersion.h"
#include "platform/serial/PortNames.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

#include <QTimer>

Run::Run(Parts parts) : p_(parts) {
    connect(&tick_, &Tick::ticked, this, [this] { onTick(); });
    p_.transport.commanded = [this] { tick_.wake(); };
    connect(&p_.shown, &MainDisplay::changed, &tick_, &Tick::wake);
    connect(&p_.shown.bar, &PositionBar::valueChanged, &tick_, &Tick::wake);
    p_.pedalInputs.changed = [this](HeldPedals held) { pedalsChanged(held); };
    p_.usbPedals.vorwaerts = [this] { p_.transport.forward(); };
}

// The pedals are read only while a file is ready and a unit was found: a read may drop a unit
// that failed, and the forward pedal acts from it.
void Run::onTick() {
    const bool readPedals = p_.zustand.dateibereit && p_.zustand.pedalgefunden;
    const std::optional<HeldPedals> held =
        readPedals ? p_.pedalInputs.read() : std::optional<HeldPedals>();
    p_.pauseStepBack.watch([this, &held] { p_.transport.Timer1Timer(held); });
    p_.admission.nutzbaresEndePruefen();
    if (!moving())
        tick_.sleep();
}

// The chip of a serial socket tells the rewind pedal only as it is let go, so the press is seen
// by the tick's read alone; an adapter that is polled tells it itself.
bool Run::moving() const {
    const Zustand& z = p_.zustand;
    return z.spielt || z.playtaste || z.rewind || z.play || z.schalterstand ||
           p_.pedal.watching() == SerialLineWatcher::Way::Waiting;
}

// Stands in for the tick's pedal step, so nothing acts while the tick is held (the pedal search,
// the close steps).
void Run::pedalsChanged(const HeldPedals& held) {
    if (!tick_.running())
        return;
    tick_.wake();
    p_.pauseStepBack.watch([this, &held] { p_.transport.pedalsChanged(held); });
}

// The tick runs from the first step; the event loop that moves it comes once the start is done.
void Run::start(const QString& commandLineFile, RunFace* face) {
    begin(face);
    finish(commandLineFile);
}

void Run::begin(RunFace* face) {
    face_ = face;
    tick_.resume();
    prepare(Windowsversion_lesen().combined(), Systemsprache());
    if (face_)
        face_->showStartValues();
    const QString systemLanguage = p_.zustand.sprache;
    loadSettings();
    if (face_)
        face_->showSettings(p_.store.placement(), p_.zustand.sprache != systemLanguage);
}

void Run::finish(const QString& commandLineFile) {
    if (closed_)
        return;
    openFirstFile(commandLineFile);
    takeUpInputs();
    if (face_)
        face_->showStarted();
    held_.open();
}

QString Run::firstFile(const QString& commandLineFile) const {
    const Zustand& z = p_.zustand;
    if (!commandLineFile.isEmpty())
        return commandLineFile;
    return z.wiederladen ? z.aktuellesFile : QString();
}

void Run::prepare(int winversion, const QString& sprache) {
    Zustand& z = p_.zustand;
    z.winversion = winversion;
    z.sprache = sprache;
    z.Ruecksprung = 6;
    z.rewind = z.play = z.playtaste = false;
    p_.display.anzeige_auf_0();
    z.lautstaerkesperre = 0;
    z.takt = 0;
    z.Tastenliste = {QStringLiteral("---"), QStringLiteral("F2"), QStringLiteral("F3"),
                     QStringLiteral("F4"),  QStringLiteral("F5"), QStringLiteral("F6"),
                     QStringLiteral("F7"),  QStringLiteral("F8"), QStringLiteral("F9"),
                     QStringLiteral("F10"), QStringLiteral("F11")};
}

void Run::loadSettings() {
    Zustand& z = p_.zustand;
    const SettingsLoadReport report = p_.store.iniladen();
    p_.texte.setServerHost(p_.store.serverHost());
    p_.portNames.setOverrides(p_.store.portOverrides());
    p_.usbPedals.setLinksRechtsTauschen(z.linksRechtsTauschen);
    p_.usbPedals.setWeitereGeraete(parseUsbIds(z.weitereGeraete.split(u' ', Qt::SkipEmptyParts)));
    if (!report.clean())
        QTimer::singleShot(0, this, [this, report] {
            p_.dialogs.ShowMessage(settingsLoadMessage(p_.texte, report));
        });
}

void Run::openFirstFile(const QString& commandLineFile) {
    const Zustand& z = p_.zustand;
    if (!commandLineFile.isEmpty())
        p_.admission.Datei_pruefen(commandLineFile);
    else if (z.wiederladen && !z.aktuellesFile.isEmpty())
        p_.recentCommands.letzte_Datei_laden();
}

void Run::takeUpInputs() {
    Zustand& z = p_.zustand;
    takeUpKeys();
    z.portoffen = false;
    p_.pedal.pvt();
    if (!z.pedalport.isEmpty() && z.pedalgefunden)
        p_.pedal.portopen(z.pedalport);
    p_.usbPedals.startWatching();
    p_.display.Statusbar_aktualisieren();
    sayOnceWithoutSystemWideKeys();
}

void Run::takeUpKeys() {
    if (keysTaken_ || closed_)
        return;
    keysTaken_ = true;
    p_.hotkeys.Hotkey_initialisieren();
}

// Pedal and buttons work everywhere; where keys cannot be taken system-wide the typist is told
// once, after the window is up, in the window's language.
void Run::sayOnceWithoutSystemWideKeys() {
    if (p_.hotkeyService.available())
        return;
    const QString text = p_.texte.txt_Meldung_keine_systemweiten_Tasten;
    QTimer::singleShot(0, this, [this, text] { p_.dialogs.ShowMessage(text); });
}

void Run::save() {
    if (!p_.store.inispeichern())
        p_.dialogs.showError(p_.texte.txt_Meldung_Einstellungen_nicht_gespeichert);
}

void Run::close() {
    if (closed_)
        return;
    closed_ = true;
    tick_.hold();
    if (face_)
        face_->showClosing();
    Zustand& z = p_.zustand;
    p_.pedal.portclose();
    z.aktuellesFile = p_.shown.path();
    if (z.markespeichern)
        p_.markers.Markierungsetzen1Click();
    save();
    z.Tastenliste.clear();
    p_.player.Close();
}
