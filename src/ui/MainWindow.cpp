// The window's part of the run's start and close; each later feature adds its step as one line.
#include "ui/MainWindow.h"

#include "files/PathRules.h"
#include "i18n/Texte.h"
#include "run/Tick.h"
#include "settings/SettingsChoices.h"
#include "settings/WindowPlacement.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"
#include "ui/ClarityMenu.h"
#include "ui/DiagnosticView.h"
#include "ui/FontFit.h"
#include "ui/MainDisplayBinding.h"
#include "ui/MainWindowTexts.h"
#include "ui/PauseStepBackMenu.h"
#include "ui/Pictures.h"
#include "ui/QtDialogs.h"
#include "ui/SettingsWindow.h"
#include "ui/StatusPanels.h"
#include "ui/TempoControl.h"
#include "ui/WidgetUpdateDisplay.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>

namespace {

constexpr int kMenuBarHeight = 22;
constexpr int kStatusBarHeight = 20;

} // namespace

TForm1::TForm1(MainWindowLinks links, QWidget* parent)
    : QMainWindow(parent), links_(std::move(links)) {
    ui_.setupUi(this);
    fit_ = std::make_unique<FontFit>(*ui_.client);
    panels_ = std::make_unique<StatusPanels>(*ui_.StatusBar1);
    panels_->heightChanged = [this] { fixCompactSize(); };
    binding_ = std::make_unique<MainDisplayBinding>(links_.display, ui_, *panels_);
    SettingsChoices& choices = links_.choices;
    tempo_ = std::make_unique<TempoControl>(
        links_.player, links_.zustand.Tempo, [&choices](int percent) { choices.setTempo(percent); },
        *ui_.SpinEdit1, *ui_.Langsamer1, *ui_.Schneller1, *ui_.NormalesTempo1);
    pauseStepBackMenu_ = std::make_unique<PauseStepBackMenu>(
        *ui_.RuecksprungPause1, links_.zustand.RuecksprungPause,
        [&choices](int halfSeconds) { choices.setRuecksprungPause(halfSeconds); });
    clarityMenu_ = std::make_unique<ClarityMenu>(
        links_.player, links_.zustand.Klang,
        [&choices](audio::ClaritySettings settings) { choices.setKlang(settings); },
        *ui_.Bearbeiten1->addMenu(QString()));
    setUpPictures();
    connectControls();
}

TForm1::~TForm1() = default;

QSize TForm1::compactClientSize() const {
    return fit_->size(kCompactClientSize);
}

UpdateDisplay& TForm1::updateDisplay() {
    return *updateDisplay_;
}

void TForm1::showStartValues() {
    setWindowTitle(QStringLiteral("     Horchwerk  "));
    Beschriftungen();
    setCompactLayout();
    updateDropTarget();
    Timer2.stop();
}

void TForm1::showSettings(const StoredPlacement& placement, bool languageChanged) {
    // A language chosen in the settings replaces the system's.
    if (languageChanged)
        Beschriftungen();
    placeFromSettings(placement);
    tempo_->restore();
    pauseStepBackMenu_->restore();
    clarityMenu_->restore();
}

void TForm1::showStarted() {
    createSettingsWindow();
}

// The position goes on for the save that follows.
void TForm1::showClosing() {
    if (destroyed_)
        return;
    destroyed_ = true;
    Timer2.stop();
    setAcceptDrops(false);
    emit moved(pos());
}

// The settings window takes over what the start-up loaded and scanned; the update and the
// diagnostic view work through its controls.
void TForm1::createSettingsWindow() {
    Form2 = std::make_unique<TForm2>(
        SettingsWindowLinks{links_.choices, links_.texte, links_.pedal, links_.tick, links_.shell,
                            links_.Statusbar_aktualisieren, links_.Hotkey_initialisieren,
                            links_.usbPedalSearch, nullptr, links_.keyNote,
                            links_.addDesktopShortcuts, [this] { Beschriftungen(); },
                            links_.markers, clarityMenu_.get()},
        this);
    connect(ui_.Einstellungen1, &QAction::triggered, this,
            [this] { Form2->showBesideMainWindow(); });
    Ui::TForm2& settings = Form2->form();
    updateDisplay_ =
        std::make_unique<WidgetUpdateDisplay>(*Form2, *settings.Gauge1, *settings.Button2);
    connect(settings.Button2, &QPushButton::clicked, this, &TForm1::updateChosen);
    diagnostics_ = std::make_unique<DiagnosticView>(
        links_.zustand, ui_, *fit_, links_.display, links_.texte, links_.dialogs, links_.tick,
        *this, [this] { Form2->showBesideMainWindow(); });
}

void TForm1::Beschriftungen() {
    links_.texte.setWinversion(links_.zustand.winversion);
    links_.texte.Texte_laden(links_.zustand.sprache);
    applyMainWindowTexts(links_.texte, ui_);
    tempo_->applyTexts(links_.texte);
    pauseStepBackMenu_->applyTexts(links_.texte);
    clarityMenu_->applyTexts(links_.texte);
    fitToCaptions();
    if (Form2)
        Form2->applyTexts();
}

// The client area, the bars and the logo grow to what the captions need in the desktop's font;
// a window already laid out keeps its view at the new scale.
void TForm1::fitToCaptions() {
    fit_->fit();
    // Fixed bar heights keep every control at the same place on every desktop style.
    ui_.MainMenu1->setFixedHeight(fit_->y(kMenuBarHeight));
    panels_->setScale(*fit_);
    panels_->setRowHeight(fit_->y(kStatusBarHeight));
    // In the position's bold font, which the window has loaded already.
    ui_.Image1->setPixmap(Pictures::logo(ui_.Image1->size(), ui_.Label7->font()));
    fixCompactSize();
}

// A window of fixed client size grows and shrinks with the status bar's rows.
void TForm1::fixCompactSize() {
    if (ui_.client->minimumSize() == ui_.client->maximumSize())
        setFixedSize(ui_.client->width(), ui_.MainMenu1->height() + ui_.client->height() +
                                              ui_.StatusBar1->maximumHeight());
}

// Stored edges replace the window's own, and the result stays reachable on its screen.
void TForm1::placeFromSettings(const StoredPlacement& placement) {
    const QScreen* shownOn = screen();
    const std::optional<QRect> area =
        shownOn ? std::optional<QRect>(shownOn->geometry()) : std::nullopt;
    move(placedPosition(pos(), placement, frameGeometry().size(), area));
    emit moved(pos());
}

void TForm1::setCompactLayout() {
    fit_->setSurfaceSize(kCompactClientSize);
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
}

void TForm1::connectControls() {
    connect(&links_.tick, &Tick::ticked, this, [this] {
        // The bar gives the focus back at every tick, so the keys stay with the buttons.
        if (ui_.TrackBar1->hasFocus())
            ui_.Button1->setFocus();
    });
    connect(ui_.SpeedButton3, &QToolButton::clicked, this, &TForm1::rewindClicked);
    connect(ui_.SpeedButton4, &QToolButton::clicked, this, &TForm1::playClicked);
    connect(ui_.SpeedButton5, &QToolButton::clicked, this, &TForm1::pauseClicked);
    connect(ui_.SpeedButton1, &QToolButton::clicked, this, &TForm1::forwardClicked);
    connect(ui_.MediaPlayer1Play, &QToolButton::clicked, this,
            [this] { emit playerButtonClicked(true); });
    connect(ui_.MediaPlayer1Stop, &QToolButton::clicked, this,
            [this] { emit playerButtonClicked(false); });
    connect(ui_.BitBtn1, &QPushButton::clicked, this, &TForm1::volumeClicked);
    connect(&Timer2, &QTimer::timeout, this, &TForm1::volumeLockElapsed);
    connect(ui_.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_.Button9, &QPushButton::clicked, this, &TForm1::updateChosen);
    connect(ui_.Laden1, &QAction::triggered, this, &TForm1::openChosen);
    connect(ui_.Datei1, &QMenu::aboutToShow, this, &TForm1::fileMenuAboutToShow);
    connect(ui_.lschen1, &QAction::triggered, this, &TForm1::deleteChosen);
    const std::array<QAction*, 5> recentItems = recentMenuItems(ui_);
    for (int i = 0; i < 5; ++i)
        connect(recentItems[size_t(i)], &QAction::triggered, this,
                [this, i] { emit recentChosen(i + 1); });
    connect(ui_.Info1, &QAction::triggered, this, &TForm1::Info1Click);
    connect(ui_.Markierungsetzen1, &QAction::triggered, this, &TForm1::setMarkerChosen);
    connect(ui_.zurMarkierungspringen1, &QAction::triggered, this, &TForm1::jumpToMarkerChosen);
    connect(ui_.Markierunglschen1, &QAction::triggered, this, &TForm1::clearMarkerChosen);
    const std::array<std::pair<QPushButton*, QString>, 4> languages = {{
        {ui_.Button2, QStringLiteral("de")},
        {ui_.Button5, QStringLiteral("en")},
        {ui_.Button6, QStringLiteral("fr")},
        {ui_.Button7, QStringLiteral("it")},
    }};
    for (const auto& [button, sprache] : languages)
        connect(button, &QPushButton::clicked, this,
                [this, name = sprache] { emit languageChosen(name); });
}

// The click is handled first; the window goes down when the posted request comes round.
void TForm1::Button1Click() {
    if (isVisible())
        QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
}

void TForm1::Info1Click() {
    links_.dialogs.ShowMessage(links_.texte.txt_Infotext);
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

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    emit moved(pos());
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
        paths << (url.isLocalFile() ? files::absoluteCleanPath(url.toLocalFile()) : url.toString());
    emit dropped(paths);
}

// The run closes while the window is still there to hand on its position.
void TForm1::closeEvent(QCloseEvent* event) {
    emit closeRequested();
    event->accept();
}
