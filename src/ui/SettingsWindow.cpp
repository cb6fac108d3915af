// Controls are set from the run state once, at creation; later showings keep what the user left.
#include "SettingsWindow.h"

#include "i18n/Systemsprache.h"
#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "platform/Shell.h"
#include "settings/RewindStep.h"
#include "settings/SettingsChoices.h"
#include "state/Zustand.h"
#include "ui/ClarityBox.h"
#include "ui/PedalPicture.h"
#include "ui/QtDialogs.h"
#include "ui/ReferenceStyleBox.h"
#include "ui/SettingsWindowTexts.h"
#include "ui/WorklistBox.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// A small title bar with only the close button, above every other window while shown.
constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint |
                                         Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint;
// The same gap also separates "ok" from the reference group below it, and half of it separates the
// reference group from the clarity group. Each group is also made this much narrower than "ok"'s
// right edge.
constexpr int kGap = 8; // between the main window and this one
// The client area ends this far right of and below the "ok" button; the rest of the form is cut.
constexpr int kMarginRight = 8;
// This is also the space left below whatever ends the window: the last group, the key note, or the
// desktop shortcut button.
constexpr int kMarginBottom = 10;
// Runs setupUi and hands the form back, so that it can be called inside keys_'s brace list. A
// brace list is evaluated left to right, so ComboBox3 to ComboBox5 are read only after setupUi has
// created them.
Ui::TForm2& setUp(Ui::TForm2& form, QWidget* window) {
    form.setupUi(window);
    return form;
}

// Keeps the dialogs that were passed in, or makes message boxes over this window when none were
// given. dialogs_ is declared before port_, so port_ receives a built object.
std::unique_ptr<Dialogs> withDefault(std::unique_ptr<Dialogs> dialogs, QWidget* window) {
    if (!dialogs)
        dialogs = std::make_unique<QtDialogs>(window);
    return dialogs;
}

} // namespace

// Example with the main frame spanning x 100..599, own width 300 and screen x 0..1919: x = 608,
// and its right edge 907 fits, so x stays 608. With the frame at 1500..1799, x = 1808 would end at
// 2107, so x becomes 1500 - 8 - 300 = 1192.
QPoint besideMainWindow(const QRect& mainFrame, const QSize& own, const QRect& screen) {
    int x = mainFrame.right() + 1 + kGap;
    if (x + own.width() - 1 > screen.right())
        x = mainFrame.left() - kGap - own.width();
    // The max keeps the clamp's upper bound at or above its lower bound. A window wider than the
    // screen is therefore pinned to the screen's left edge instead of making the range invalid.
    // The same holds for y below.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - own.width()));
    const int y = std::clamp(mainFrame.top(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - own.height()));
    return {x, y};
}

// Members are built in their declaration order in the header, not in the order of this list.
// textEdited and activated fire only on user action, so connecting before FormCreate lets no
// programmatic value reach the handlers.
TForm2::TForm2(SettingsWindowLinks links, QWidget* mainWindow)
    : QWidget(mainWindow, kWindowFlags), choices_(links.choices), zustand_(links.choices.zustand()),
      texte_(links.texte), shell_(links.shell),
      hotkeyInitialisieren_(std::move(links.Hotkey_initialisieren)),
      dialogs_(withDefault(std::move(links.dialogs), this)), keyNote_(std::move(links.keyNote)),
      addDesktopShortcuts_(std::move(links.addDesktopShortcuts)),
      languageChosen_(std::move(links.languageChosen)),
      keys_(links.choices,
            {setUp(ui_, this).ComboBox2, ui_.ComboBox3, ui_.ComboBox4, ui_.ComboBox5},
            std::move(links.Statusbar_aktualisieren)),
      port_(links.choices, links.pedal, links.tick, *dialogs_, links.texte, *ui_.ComboBox1,
            links.usbPedalSearch) {
    // Typing goes through the port rule character by character; a completer would fight it.
    ui_.ComboBox1->setCompleter(nullptr);
    // The pedal search button gets its picture here.
    ui_.SpeedButton1->setIcon(Pictures::pedalWithPlug());
    // The note label and the shortcut button are not part of the designed form. They start hidden,
    // and showKeyNote places them by hand on each activation.
    keyNoteLine_ = new QLabel(this);
    keyNoteLine_->setObjectName(QStringLiteral("keyNote"));
    keyNoteLine_->setWordWrap(true);
    keyNoteLine_->hide();
    desktopShortcuts_ = new QPushButton(this);
    desktopShortcuts_->setObjectName(QStringLiteral("desktopShortcuts"));
    desktopShortcuts_->hide();
    // The reference group is always made; the clarity group only when a clarity menu was passed
    // in.
    referenceStyle_ = new ReferenceStyleBox(links.choices, links.markers, links.texte, this);
    if (links.clarity)
        clarity_ = new ClarityBox(*links.clarity, links.texte, this);
    // The button is only shown when addDesktopShortcuts_ is set, so this call never meets an empty
    // function.
    connect(desktopShortcuts_, &QPushButton::clicked, this, [this] { addDesktopShortcuts_(); });
    connectControls();
    FormCreate();
}

TForm2::~TForm2() = default;

// Runs once, from the constructor. Later showings do not reset the controls, so values left
// unconfirmed stay until "ok" or the next start.
void TForm2::FormCreate() {
    fillLanguageChoice();
    fitToCaptions();
    ui_.ComboBox1->setEditText(zustand_.pedalport);
    {
        // The change handler below runs once either way, also when the position stays the same.
        const QSignalBlocker quiet(ui_.ScrollBar1);
        // An out-of-range stored step is held to the rewind range here. ScrollBar1Change then
        // writes the clamped value back to the run state.
        ui_.ScrollBar1->setValue(
            std::clamp(zustand_.Ruecksprung, rewind_step::kMin, rewind_step::kMax));
    }
    ScrollBar1Change();
    // Both radio buttons are set explicitly, so exactly one is checked whatever the form's design
    // default.
    ui_.RadioButton4->setChecked(zustand_.pedalschalter);
    ui_.RadioButton3->setChecked(!zustand_.pedalschalter);
    ui_.CheckBox2->setChecked(zustand_.wiederladen);
    ui_.CheckBox3->setChecked(zustand_.markeladen);
    ui_.CheckBox4->setChecked(zustand_.markespeichern);
}

void TForm2::connectControls() {
    connect(ui_.ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    // Typing in the port field and picking an entry from its list both go through the same port
    // rule.
    connect(ui_.ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { port_.ComboBox1Change(); });
    connect(ui_.ComboBox1, &QComboBox::activated, this, [this] { port_.ComboBox1Change(); });
    connect(ui_.SpeedButton1, &QToolButton::clicked, this, [this] { port_.SpeedButton1Click(); });
    connect(ui_.Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui_.ComboBox6, &QComboBox::activated, this, &TForm2::languageChoiceChanged);
    // Label16 has no click signal of its own; eventFilter turns a left click on it into
    // Label16Click.
    ui_.Label16->installEventFilter(this);
    const std::array<QComboBox*, 4> keyBoxes = {ui_.ComboBox2, ui_.ComboBox3, ui_.ComboBox4,
                                                ui_.ComboBox5};
    // i is captured by value and follows the same box order as keys_ was given at construction, so
    // index i names the same box there.
    for (int i = 0; i < 4; ++i)
        connect(keyBoxes[size_t(i)], &QComboBox::activated, this, [this, i] { keys_.changed(i); });
}

// The window is only placed while hidden; when already shown it is raised where it is. Its own
// frame is not known before showing, so the main window's frame-minus-client size stands in for
// it. For example, 20x40 is added to a 300x250 client to give 320x290.
void TForm2::showBesideMainWindow() {
    if (!isVisible() && parentWidget()) {
        const QWidget* main = parentWidget()->window();
        const QScreen* screen = main->screen();
        const QSize decoration = main->frameGeometry().size() - main->size();
        move(besideMainWindow(main->frameGeometry(), size() + decoration,
                              screen->availableGeometry()));
    }
    show();
    raise();
    activateWindow();
}

// Every activation refreshes texts, keys, the reference and worklist groups and the note. Values
// changed elsewhere therefore show up when the user returns to the window.
bool TForm2::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

// Only a left-button release on Label16 is consumed; every other event goes on to the base filter.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.Label16 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label16Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// showKeyNote must come last. It sets the final fixed size, which replaces the size fitToCaptions
// set inside Beschriftungen.
void TForm2::FormActivate() {
    Beschriftungen();
    keys_.fill();
    referenceStyle_->fill();
    if (worklistBox_)
        worklistBox_->fill();
    showKeyNote();
}

// Below the groups, where the window grows by what it shows.
void TForm2::showKeyNote() {
    // The width ends kMarginRight past "ok"'s right edge, as in fitToCaptions, but is taken from
    // the current geometry.
    const QRect ok = ui_.Button1->geometry();
    const int width = ok.x() + ok.width() + kMarginRight;
    int bottom = placeReferenceStyle();
    // An empty keyNote_ function gives an empty note, which hides the label and, by the comparison
    // below, the offer too.
    const QString note = keyNote_ ? keyNote_() : QString();
    keyNoteLine_->setText(note);
    keyNoteLine_->setVisible(!note.isEmpty());
    if (!note.isEmpty()) {
        // The note sits 8 below the groups, indented 8 on each side, at a fixed height of 30.
        keyNoteLine_->setGeometry(8, bottom + 8, width - 16, 30);
        bottom = keyNoteLine_->geometry().bottom();
    }
    // Offered wherever the desktop gives no keys, also where its portal failed to bind them.
    const bool offer = note == texte_.txt_Tasten_ohne_Portal && addDesktopShortcuts_;
    desktopShortcuts_->setText(texte_.txt_Tasten_GNOME_anbieten);
    desktopShortcuts_->setVisible(offer);
    if (offer) {
        // The button takes the width its caption needs, since it is placed without a layout.
        desktopShortcuts_->adjustSize();
        desktopShortcuts_->move(8, bottom + 4);
        bottom = desktopShortcuts_->geometry().bottom();
    }
    // The height is whatever the last placed element needs, plus the bottom margin.
    setFixedSize(width, bottom + kMarginBottom);
}

// Runs on each activation. Besides the texts, it sets the compatibility choice to true every time;
// km itself stays hidden.
void TForm2::Beschriftungen() {
    applyTexts();
    choices_.setKompatibel(true);
}

void TForm2::applyTexts() {
    applySettingsWindowTexts(texte_, *this, ui_);
    // The language list is rebuilt so that its automatic entry reads in the new language.
    fillLanguageChoice();
    referenceStyle_->applyTexts();
    if (clarity_)
        clarity_->applyTexts();
    if (worklistBox_)
        worklistBox_->applyTexts();
    // km receives its text from applySettingsWindowTexts but is hidden again each time.
    ui_.km->hide();
    // Captions may have changed width, so the window is fitted again last.
    fitToCaptions();
}

// Each language by its own name, whatever the current one; the stored value rides on the entry.
void TForm2::fillLanguageChoice() {
    // Index 0 of names is never read, because the first entry takes the automatic text instead.
    // names.value(i) gives an empty caption past the end of the list.
    static const QStringList names = {QString(), QStringLiteral("Deutsch"),
                                      QStringLiteral("English"), QStringLiteral("Français"),
                                      QStringLiteral("Italiano")};
    // The blocker keeps clear and setCurrentIndex from emitting index changes while the list is
    // rebuilt.
    const QSignalBlocker quiet(ui_.ComboBox6);
    ui_.ComboBox6->clear();
    const QStringList& choices = sprachwahlen();
    for (qsizetype i = 0; i < choices.size(); ++i)
        ui_.ComboBox6->addItem(i == 0 ? texte_.txt_Sprache_automatisch : names.value(i),
                               choices[i]);
    // When the stored choice is not in the list, indexOf gives -1 and no entry is selected.
    ui_.ComboBox6->setCurrentIndex(int(choices.indexOf(zustand_.sprachwahl)));
    ui_.ComboBox6->setToolTip(texte_.txt_Sprache);
}

// The stored value is the entry's data, not its caption. Without languageChosen_, only this window
// takes the new texts.
void TForm2::languageChoiceChanged(int index) {
    choices_.setSprachwahl(ui_.ComboBox6->itemData(index).toString());
    if (languageChosen_)
        languageChosen_();
    else
        applyTexts();
}

// The form grows to what its captions need in the desktop's font; the client area stays cut below
// and right of "ok".
void TForm2::fitToCaptions() {
    // The window size comes from "ok"'s designed rectangle passed through fit_'s x and y, the same
    // way StatusPanels::setScale turns designed edges into widths.
    fit_.fit();
    const QRect ok = fit_.designed(ui_.Button1);
    setFixedSize(fit_.x(ok.x() + ok.width() + kMarginRight),
                 fit_.y(ok.y() + ok.height() + kMarginBottom));
    // The height is then replaced by the groups' bottom plus the margin; the width stays.
    if (referenceStyle_)
        setFixedHeight(placeReferenceStyle() + kMarginBottom);
}

// Example: with "ok"'s right edge at 391, each group gets 384 wide. The worklist box starts at x 8
// and so ends at 391, under "ok"'s edge. The clarity group sits 4 below the reference group, the
// worklist 8 below the one above.
int TForm2::placeReferenceStyle() {
    const QRect ok = ui_.Button1->geometry();
    int bottom = referenceStyle_->placeBelow(ok.bottom() + kGap, ok.right() + 1 - kGap);
    if (clarity_)
        bottom = clarity_->placeBelow(bottom + kGap / 2, ok.right() + 1 - kGap);
    if (worklistBox_)
        bottom = worklistBox_->placeBelow(bottom + kGap, ok.right() + 1 - kGap);
    return bottom;
}

// keys_.fill runs again because the new box added its three key boxes to keys_. fitToCaptions then
// grows the window to hold the group.
void TForm2::addWorklistBox(WorklistBoxLinks links) {
    worklistBox_ = new WorklistBox(std::move(links), keys_, texte_, this);
    worklistBox_->applyTexts();
    worklistBox_->fill();
    keys_.fill();
    fitToCaptions();
}

// The step is stored at once, not only on "ok". The label is read back from the run state, so it
// shows the value actually stored.
void TForm2::ScrollBar1Change() {
    choices_.setRuecksprung(ui_.ScrollBar1->value());
    ui_.Label5->setText(rewind_step::label(zustand_.Ruecksprung));
    keys_.ComboBoxAnzeigen();
}

// Hiding comes first; then every control's value is written, including the step already stored on
// each change. Hotkeys are only set up again when a key changed and the callback is set.
void TForm2::Button1Click() {
    hide();
    choices_.setPedalport(ui_.ComboBox1->currentText());
    choices_.setRuecksprung(ui_.ScrollBar1->value());
    choices_.setPedalschalter(ui_.RadioButton4->isChecked());
    choices_.setWiederladen(ui_.CheckBox2->isChecked());
    choices_.setMarkeladen(ui_.CheckBox3->isChecked());
    choices_.setMarkespeichern(ui_.CheckBox4->isChecked());
    if (keys_.tastengeaendert() && hotkeyInitialisieren_)
        hotkeyInitialisieren_();
}

// The label shows the home address, but a click opens the FAQ address of the current language.
void TForm2::Label16Click() {
    shell_.openUrl(texte_.txt_Adresse_FAQ);
}
