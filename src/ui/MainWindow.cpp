// Creation and closing in their fixed order; each later feature adds its step as one line.
#include "MainWindow.h"

#include "i18n/MainWindowTexts.h"
#include "i18n/Systemsprache.h"
#include "pedal/HidPedalModels.h"
#include "pedal/UsbPedalSearchNote.h"
#include "platform/DesktopShell.h"
#include "platform/DesktopVolumeProgram.h"
#include "platform/SystemVersion.h"
#include "platform/serial/PosixSerialLines.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/XTestKeyInjector.h"
#include "settings/SettingsMessages.h"
#include "ui/Pictures.h"
#include "ui/QtDialogs.h"
#include "update/UpdateKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>

namespace {

constexpr int kTickMs = 140;
constexpr int kMenuBarHeight = 22;
constexpr int kStatusBarHeight = 20;

MainWindowServices withDefaults(MainWindowServices services, QWidget* parent) {
    if (!services.dialogs)
        services.dialogs = std::make_unique<QtDialogs>(parent);
    if (!services.shell)
        services.shell = std::make_unique<DesktopShell>();
    if (!services.serial)
        services.serial = std::make_unique<PosixSerialLines>();
    if (!services.hotkeys)
        services.hotkeys = std::make_unique<X11HotkeyService>();
    if (!services.keys)
        services.keys = std::make_unique<XTestKeyInjector>();
    if (!services.volumeProgram)
        services.volumeProgram = std::make_unique<DesktopVolumeProgram>();
    return services;
}

Ui::TForm1& setUp(Ui::TForm1& form, QMainWindow* window) {
    form.setupUi(window);
    return form;
}

} // namespace

TForm1::TForm1(MainWindowServices services, const QString& commandLineFile,
               SettingsStore::Locations settings, QWidget* parent)
    : QMainWindow(parent), services_(withDefaults(std::move(services), this)),
      panels_(*setUp(ui_, this).StatusBar1), display_(z_, ui_, *services_.player, panels_),
      transport_(z_, ui_, *services_.player, display_, texte_), recent_(z_, ui_),
      admission_(z_, ui_, *services_.player, *services_.dialogs, *services_.shell, texte_, recent_,
                 [this] { display_.anzeige_auf_0(); }),
      recentCommands_(
          z_, ui_, *services_.dialogs, *services_.shell, texte_, admission_,
          [this] { display_.anzeige_auf_0(); }, [this] { markers_.zurMarkierungspringen1Click(); }),
      store_(
          z_, *this, [this] { recent_.Files_ordnen(); }, std::move(settings)),
      markers_(z_, ui_, *services_.player, display_, [this] { inispeichern(); }),
      tempo_(*services_.player, z_.Tempo, *ui_.SpinEdit1, *ui_.Langsamer1, *ui_.Schneller1,
             *ui_.NormalesTempo1),
      pauseStepBack_(z_, *services_.player, display_, z_.RuecksprungPause),
      pauseStepBackMenu_(*ui_.RuecksprungPause1, z_.RuecksprungPause),
      pedal_(z_, *services_.serial, portNames_), usbPedals_(z_, services_.hidrawRoots),
      pedalInputs_(z_, pedal_, usbPedals_),
      reference_(
          *services_.keys, [this] { return ui_.StaticText1->text(); },
          [] { QApplication::beep(); }),
      hotkeys_(z_, *services_.hotkeys),
      volume_(z_, Timer2, *services_.volumeProgram, *services_.dialogs, texte_) {
    setUpPictures();
    connectControls();
    Timer1.setInterval(kTickMs);
    Timer1.start();
    FormCreate(commandLineFile);
    createSettingsWindow();
}

// The settings window takes over what the start-up loaded and scanned; the update and the
// diagnostic view work through its controls.
void TForm1::createSettingsWindow() {
    Form2 = std::make_unique<TForm2>(
        SettingsWindowLinks{z_, texte_, pedal_, Timer1, *services_.shell,
                            [this] { display_.Statusbar_aktualisieren(); },
                            [this] { hotkeys_.Hotkey_initialisieren(); },
                            [this] {
                                usbPedals_.rescan();
                                return usbPedalSearchNote(z_.sprache, usbPedals_.sightings());
                            },
                            nullptr},
        this);
    connect(ui_.Einstellungen1, &QAction::triggered, this,
            [this] { Form2->showBesideMainWindow(); });
    Ui::TForm2& settings = Form2->form();
    updateDisplay_ =
        std::make_unique<WidgetUpdateDisplay>(*Form2, *settings.Gauge1, *settings.Button2);
    UpdateOptions options;
    options.publicKey =
        UpdateKey::fromSettings(QSettings(store_.locations().settingsFile, QSettings::IniFormat));
    updater_ = std::make_unique<Updater>(z_, texte_, *services_.dialogs, *updateDisplay_, options);
    connect(settings.Button2, &QPushButton::clicked, this,
            [this] { updater_->DownLoadNewVersion1Click(); });
    connect(ui_.Button9, &QPushButton::clicked, this,
            [this] { updater_->DownLoadNewVersion1Click(); });
    diagnostics_ =
        std::make_unique<DiagnosticView>(z_, ui_, texte_, *services_.dialogs, Timer1, *this,
                                         [this] { Form2->showBesideMainWindow(); });
}

TForm1::~TForm1() {
    FormDestroy();
}

QSize TForm1::compactClientSize() {
    return {402, 209};
}

void TForm1::FormCreate(const QString& commandLineFile) {
    z_.winversion = Windowsversion_lesen().combined();
    setWindowTitle(QStringLiteral("     Horchwerk  "));
    z_.sprache = Systemsprache();
    Beschriftungen();
    z_.Ruecksprung = 6;
    setCompactLayout();
    updateDropTarget();
    z_.rewind = z_.play = z_.praerewind = z_.praeplay = z_.playtaste = false;
    display_.anzeige_auf_0();
    z_.lautstaerkesperre = 0;
    Timer2.stop();
    z_.takt = 0;
    ui_.Label3->setStyleSheet(QStringLiteral("background-color: lime;"));
    ui_.Label3->hide();
    ui_.Label4->setStyleSheet(QStringLiteral("background-color: lime;"));
    ui_.Label4->hide();
    z_.Tastenliste = {QStringLiteral("---"), QStringLiteral("F2"), QStringLiteral("F3"),
                      QStringLiteral("F4"),  QStringLiteral("F5"), QStringLiteral("F6"),
                      QStringLiteral("F7"),  QStringLiteral("F8"), QStringLiteral("F9"),
                      QStringLiteral("F10"), QStringLiteral("F11")};
    iniladen();
    if (!commandLineFile.isEmpty())
        admission_.Datei_pruefen(commandLineFile);
    else if (z_.wiederladen && !z_.aktuellesFile.isEmpty())
        recentCommands_.letzte_Datei_laden();
    hotkeys_.Hotkey_initialisieren();
    z_.portoffen = false;
    pedal_.pvt();
    if (!z_.pedalport.isEmpty() && z_.pedalgefunden)
        pedal_.portopen(z_.pedalport);
    usbPedals_.startWatching();
    display_.Statusbar_aktualisieren();
    sayOnceWithoutSystemWideKeys();
}

void TForm1::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    Timer1.stop();
    Timer2.stop();
    setAcceptDrops(false);
    pedal_.portclose();
    z_.aktuellesFile = ui_.Label9->text();
    if (z_.markespeichern)
        markers_.Markierungsetzen1Click();
    inispeichern();
    z_.Tastenliste.clear();
    services_.player->Close();
}

void TForm1::Beschriftungen() {
    texte_.setWinversion(z_.winversion);
    texte_.Texte_laden(z_.sprache);
    applyMainWindowTexts(texte_, ui_);
    tempo_.applyTexts(texte_);
    pauseStepBackMenu_.applyTexts(texte_);
}

void TForm1::setCompactLayout() {
    // Fixed bar heights keep every control at the same place on every desktop style.
    ui_.MainMenu1->setFixedHeight(kMenuBarHeight);
    ui_.StatusBar1->setFixedHeight(kStatusBarHeight);
    ui_.client->setFixedSize(compactClientSize());
    adjustSize();
    setFixedSize(sizeHint());
}

void TForm1::setUpPictures() {
    ui_.SpeedButton3->setIcon(Pictures::rewind());
    ui_.SpeedButton4->setIcon(Pictures::play());
    ui_.SpeedButton5->setIcon(Pictures::pause());
    ui_.SpeedButton1->setIcon(Pictures::forward());
    ui_.MediaPlayer1Play->setIcon(Pictures::play());
    ui_.MediaPlayer1Stop->setIcon(Pictures::stop());
    ui_.BitBtn1->setIcon(Pictures::fader());
    ui_.Image1->setPixmap(Pictures::logo(ui_.Image1->size()));
}

void TForm1::connectControls() {
    // A pause by the user (pedal released in the tick, stop button or key, the player's own
    // stop) may step back a little before the next play.
    connect(&Timer1, &QTimer::timeout, this,
            [this] { pauseStepBack_.watch([this] { transport_.Timer1Timer(); }); });
    connect(ui_.SpeedButton3, &QToolButton::clicked, this,
            [this] { transport_.SpeedButton3Click(); });
    connect(ui_.SpeedButton4, &QToolButton::clicked, this,
            [this] { transport_.SpeedButton4Click(); });
    connect(ui_.SpeedButton5, &QToolButton::clicked, this,
            [this] { pauseStepBack_.watch([this] { transport_.SpeedButton5Click(); }); });
    connect(ui_.SpeedButton1, &QToolButton::clicked, this,
            [this] { transport_.SpeedButton1Click(); });
    connect(ui_.MediaPlayer1Play, &QToolButton::clicked, this,
            [this] { transport_.MediaPlayer1Click(true); });
    connect(ui_.MediaPlayer1Stop, &QToolButton::clicked, this,
            [this] { pauseStepBack_.watch([this] { transport_.MediaPlayer1Click(false); }); });
    transport_.Datei_laden = [this] { admission_.Datei_laden(); };
    transport_.portabfrage = [this] { pedalInputs_.portabfrage(); };
    usbPedals_.vorwaerts = [this] { transport_.SpeedButton1Click(); };
    connect(ui_.BitBtn1, &QPushButton::clicked, this, [this] { volume_.BitBtn1Click(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { volume_.Timer2Timer(); });
    hotkeys_.Taste_Rueck = [this] { transport_.Taste_Rueck(); };
    hotkeys_.Taste_Play = [this] { transport_.Taste_Play(); };
    hotkeys_.Taste_Stop = [this] { pauseStepBack_.watch([this] { transport_.Taste_Stop(); }); };
    hotkeys_.Taste_Index = [this] { reference_.Taste_Index(); };
    hotkeys_.Belegung_gemeldet = [this] { display_.Statusbar_aktualisieren(); };
    connect(ui_.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_.Laden1, &QAction::triggered, this, [this] { admission_.Datei_laden(); });
    connect(ui_.Datei1, &QMenu::aboutToShow, this, [this] { admission_.Datei1Click(); });
    connect(ui_.lschen1, &QAction::triggered, this, [this] { recentCommands_.lschen1Click(); });
    const std::array<QAction*, 5> recentItems = {ui_.File011, ui_.File021, ui_.File031, ui_.File041,
                                                 ui_.File051};
    for (int i = 0; i < 5; ++i)
        connect(recentItems[size_t(i)], &QAction::triggered, this,
                [this, i] { recentCommands_.FileClick(i + 1); });
    connect(ui_.Info1, &QAction::triggered, this, &TForm1::Info1Click);
    connect(ui_.Markierungsetzen1, &QAction::triggered, this,
            [this] { markers_.Markierungsetzen1Click(); });
    connect(ui_.zurMarkierungspringen1, &QAction::triggered, this,
            [this] { markers_.zurMarkierungspringen1Click(); });
    connect(ui_.Markierunglschen1, &QAction::triggered, this,
            [this] { markers_.Markierunglschen1Click(); });
    const std::array<std::pair<QPushButton*, QString>, 4> languages = {{
        {ui_.Button2, QStringLiteral("Deutsch")},
        {ui_.Button5, QStringLiteral("Englisc")},
        {ui_.Button6, QStringLiteral("Französi")},
        {ui_.Button7, QStringLiteral("Italieni")},
    }};
    for (const auto& [button, sprache] : languages)
        connect(button, &QPushButton::clicked, this, [this, name = sprache] {
            z_.sprache = name;
            Beschriftungen();
        });
}

// The click is handled first; the window goes down when the posted request comes round.
void TForm1::Button1Click() {
    if (isVisible())
        QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
}

// Pedal and buttons work everywhere; where keys cannot be taken system-wide the typist is told
// once, after the window is up, in the window's language.
void TForm1::sayOnceWithoutSystemWideKeys() {
    if (services_.hotkeys->available())
        return;
    const QString text = QString::fromUtf8(z_.sprache == QLatin1String("Deutsch")
                                               ? HotkeyService::kNotAvailableGerman
                                               : HotkeyService::kNotAvailableEnglish);
    QTimer::singleShot(0, this, [this, text] { services_.dialogs->ShowMessage(text); });
}

// A value that could not be used is reported, and the file as it was is kept beside the new one.
void TForm1::iniladen() {
    const SettingsLoadReport report = store_.iniladen();
    tempo_.restore();
    pauseStepBackMenu_.restore();
    texte_.setServerHost(store_.serverHost());
    portNames_.setOverrides(store_.portOverrides());
    usbPedals_.setLinksRechtsTauschen(z_.linksRechtsTauschen);
    usbPedals_.setWeitereGeraete(parseUsbIds(z_.weitereGeraete.split(u' ', Qt::SkipEmptyParts)));
    if (!report.clean())
        QTimer::singleShot(0, this, [this, report] {
            services_.dialogs->ShowMessage(settingsLoadMessage(z_.sprache, report));
        });
}

void TForm1::inispeichern() {
    if (!store_.inispeichern())
        services_.dialogs->showError(settingsSaveMessage(z_.sprache));
}

void TForm1::Info1Click() {
    services_.dialogs->ShowMessage(texte_.txt_Infotext);
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        ui_.Button1->setFocus(Qt::ActiveWindowFocusReason);
    return QMainWindow::event(event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        updateDropTarget();
    QMainWindow::changeEvent(event);
}

// Files are taken by drop only while the window is not minimised.
void TForm1::updateDropTarget() {
    setAcceptDrops(!destroyed_ && !isMinimized());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    filesDropped(event->mimeData()->urls());
}

void TForm1::filesDropped(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls)
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    admission_.dateienAbgelegt(paths);
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormDestroy();
    event->accept();
}
