// The main window TForm1: its form, the volume button's lock and Qt events; it shows the run (told
// between the run's start and close steps), hands what the user does on as signals, and what the
// run shows arrives as values.
#pragma once

#include "run/Run.h"
#include "ui_TForm1.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

struct Zustand;
class Texte;
class MainDisplay;
class Tick;
class SettingsChoices;
class Dialogs;
class Shell;
class PedalDevice;
class Markers;
class UpdateDisplay;
class StatusPanels;
class MainDisplayBinding;
class TempoControl;
class ClarityMenu;
class PauseStepBackMenu;
class DiagnosticView;
class FontFit;
class TForm2;
class WidgetUpdateDisplay;
namespace audio {
class Player;
}

// What the window works with; all of it outlives the window.
struct MainWindowLinks {
    const Zustand& zustand;
    Texte& texte;
    MainDisplay& display;
    Tick& tick; // the run's
    audio::Player& player;
    Dialogs& dialogs;
    Shell& shell;
    SettingsChoices& choices; // every change the window makes to the run state
    PedalDevice& pedal;
    std::function<void()> Statusbar_aktualisieren;
    std::function<void()> Hotkey_initialisieren;
    std::function<QString()> usbPedalSearch;
    std::function<QString()> keyNote = {}; // see SettingsWindowLinks
    std::function<void()> addDesktopShortcuts = {};
    Markers* markers = nullptr; // see SettingsWindowLinks
};

class TForm1 : public QMainWindow, public RunFace {
    Q_OBJECT

public:
    explicit TForm1(MainWindowLinks links, QWidget* parent = nullptr);
    ~TForm1() override;

    // What the window does between the run's start and close steps.
    void showStartValues() override;
    void showSettings(const StoredPlacement& placement, bool languageChanged) override;
    void showStarted() override;
    void showClosing() override;
    // Puts the current language's texts on every control.
    void Beschriftungen();

    Ui::TForm1& form() { return ui_; }
    QTimer& volumeLockTimer() { return Timer2; }
    TForm2& settingsWindow() { return *Form2; }
    UpdateDisplay& updateDisplay();
    // The Edit menu's clarity filters, which the bus and the command line switch too.
    ClarityMenu& clarityMenu() { return *clarityMenu_; }

    // What a drop of these files on the window does.
    void filesDropped(const QList<QUrl>& urls);

    // The compact layout's size: the client area down to the "verkleinern" button, as designed and
    // as grown to the desktop's font.
    static constexpr QSize kCompactClientSize{402, 209};
    QSize compactClientSize() const;
    const FontFit& fontFit() const { return *fit_; }

signals:
    void closeRequested();
    void rewindClicked();
    void playClicked();
    void pauseClicked();
    void forwardClicked();
    void playerButtonClicked(bool playButton);
    void volumeClicked();
    void volumeLockElapsed();
    void openChosen();
    void fileMenuAboutToShow();
    void deleteChosen();
    void recentChosen(int entry); // 1 to 5
    void setMarkerChosen();
    void jumpToMarkerChosen();
    void clearMarkerChosen();
    void updateChosen();
    void languageChosen(const QString& wahl); // one of sprachwahlen(), but "auto"
    void dropped(const QStringList& paths);
    void moved(QPoint topLeft);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setCompactLayout();
    void fitToCaptions();
    void fixCompactSize();
    void setUpPictures();
    void connectControls();
    void placeFromSettings(const StoredPlacement& placement);
    void Button1Click();
    void Info1Click();
    void updateDropTarget();
    void createSettingsWindow();

    Ui::TForm1 ui_;
    MainWindowLinks links_;
    std::unique_ptr<FontFit> fit_;
    std::unique_ptr<StatusPanels> panels_;
    std::unique_ptr<MainDisplayBinding> binding_;
    std::unique_ptr<TempoControl> tempo_;
    std::unique_ptr<PauseStepBackMenu> pauseStepBackMenu_;
    std::unique_ptr<ClarityMenu> clarityMenu_;
    QTimer Timer2;                 // the volume button's lock
    std::unique_ptr<TForm2> Form2; // created after the settings are loaded and the pedal scanned
    std::unique_ptr<WidgetUpdateDisplay> updateDisplay_;
    std::unique_ptr<DiagnosticView> diagnostics_;
    bool destroyed_ = false;
};
