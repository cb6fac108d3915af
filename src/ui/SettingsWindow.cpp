// Controls are set from the run state once, at creation; later showings keep what the user left.
#include "SettingsWindow.h"

#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "platform/Shell.h"
#include "state/Zustand.h"
#include "ui/PedalPicture.h"
#include "ui/QtDialogs.h"
#include "ui/SettingsWindowTexts.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// A small title bar with only the close button, above every other window while shown.
constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint |
                                         Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint;
constexpr int kGap = 8; // between the main window and this one
// The client area ends this far right of and below the "ok" button; the rest of the form is cut.
constexpr int kMarginRight = 8;
constexpr int kMarginBottom = 10;
constexpr int kFontPixels = 11;
constexpr int kStepMin = 1;
constexpr int kStepMax = 20;
constexpr std::array<QString Zustand::*, 4> kKeyNames = {
    &Zustand::HotKeyRueck, &Zustand::HotKeyPlay, &Zustand::HotKeyStop, &Zustand::HotKeyIndex};

// The tick stays stopped while a port search holds the serial ports, message box included, and
// runs again afterwards exactly as it did before.
class TickPause {
public:
    explicit TickPause(QTimer& tick)
        : tick_(tick), interval_(tick.interval()), running_(tick.isActive()) {
        tick_.stop();
    }
    ~TickPause() {
        tick_.setInterval(interval_);
        if (running_)
            tick_.start();
    }
    TickPause(const TickPause&) = delete;
    TickPause& operator=(const TickPause&) = delete;

private:
    QTimer& tick_;
    int interval_;
    bool running_;
};

QString asciiCapitals(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

// The places were laid out for a narrow 11-pixel sans serif; the desktop's usual font is wider and
// would cut the longer captions, so a font of that narrow cut comes first where one is installed.
QFont narrowFont(QFont font) {
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica"), font.family()});
    font.setPixelSize(kFontPixels);
    return font;
}

Ui::TForm2& setUp(Ui::TForm2& form, QWidget* window) {
    form.setupUi(window);
    return form;
}

std::unique_ptr<Dialogs> withDefault(std::unique_ptr<Dialogs> dialogs, QWidget* window) {
    if (!dialogs)
        dialogs = std::make_unique<QtDialogs>(window);
    return dialogs;
}

} // namespace

QString rewindStepLabel(int halfSeconds) {
    QString label = QString::number(halfSeconds / 2);
    if (halfSeconds % 2 != 0)
        label += QStringLiteral(",5");
    return label;
}

QString portNameOrEmpty(const QString& text) {
    const QString upper = asciiCapitals(text);
    for (int n = 1; n <= 8; ++n)
        if (upper == QStringLiteral("COM%1").arg(n))
            return upper;
    return {};
}

QPoint besideMainWindow(const QRect& mainFrame, const QSize& own, const QRect& screen) {
    int x = mainFrame.right() + 1 + kGap;
    if (x + own.width() - 1 > screen.right())
        x = mainFrame.left() - kGap - own.width();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - own.width()));
    const int y = std::clamp(mainFrame.top(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - own.height()));
    return {x, y};
}

KeyAssignmentBoxes::KeyAssignmentBoxes(Zustand& zustand, const std::array<QComboBox*, 4>& boxes,
                                       std::function<void()> Statusbar_aktualisieren)
    : zustand_(zustand), boxes_(boxes), statusbar_(std::move(Statusbar_aktualisieren)) {}

void KeyAssignmentBoxes::fill() {
    for (QComboBox* box : boxes_) {
        box->clear();
        box->addItems(zustand_.Tastenliste);
    }
    ComboBoxAnzeigen();
}

void KeyAssignmentBoxes::ComboBoxAnzeigen() {
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setCurrentIndex(
            boxes_[i]->findText(zustand_.*kKeyNames[i], Qt::MatchFixedString));
    if (statusbar_)
        statusbar_();
}

void KeyAssignmentBoxes::changed(int index) {
    const QString picked = boxes_[size_t(index)]->currentText();
    zustand_.*kKeyNames[size_t(index)] = picked;
    for (size_t other = 0; other < kKeyNames.size(); ++other) {
        QString& name = zustand_.*kKeyNames[other];
        if (int(other) != index && name == picked)
            name = boxes_[other]->itemText(0);
    }
    ComboBoxAnzeigen();
    tastengeaendert_ = true;
}

PedalPortChoice::PedalPortChoice(Zustand& zustand, PedalDevice& pedal, QTimer& tick,
                                 Dialogs& dialogs, const Texte& texte, QComboBox& box,
                                 std::function<QString()> usbSearch)
    : zustand_(zustand), pedal_(pedal), tick_(tick), dialogs_(dialogs), texte_(texte), box_(box),
      usbSearch_(std::move(usbSearch)) {}

void PedalPortChoice::ComboBox1Change() {
    if (zustand_.portoffen)
        pedal_.portclose();
    zustand_.pedalport = portNameOrEmpty(box_.currentText());
    box_.setEditText(zustand_.pedalport);
    if (!zustand_.pedalport.isEmpty())
        openChosenPort();
}

void PedalPortChoice::SpeedButton1Click() {
    const TickPause pause(tick_);
    pedal_.portclose();
    zustand_.pedalport.clear();
    pedal_.pvt();
    const QString usbNote = usbSearch_ ? usbSearch_() : QString();
    if (zustand_.pedalport.isEmpty()) {
        dialogs_.ShowMessage(usbNote.isEmpty() ? texte_.txt_Meldung_keine_Schnittstelle : usbNote);
        return;
    }
    box_.setEditText(zustand_.pedalport);
    openChosenPort();
    if (!usbNote.isEmpty())
        dialogs_.ShowMessage(usbNote);
}

// A port the user named is taken for the unit's, so the tick reads it from now on; one that
// cannot be opened stays chosen, and the user learns why the pedal is silent.
void PedalPortChoice::openChosenPort() {
    if (pedal_.portopen(zustand_.pedalport))
        zustand_.pedalgefunden = true;
    else
        dialogs_.showError(portNotOpenedMessage(zustand_.sprache, zustand_.pedalport));
}

TForm2::TForm2(SettingsWindowLinks links, QWidget* mainWindow)
    : QWidget(mainWindow, kWindowFlags), zustand_(links.zustand), texte_(links.texte),
      shell_(links.shell), hotkeyInitialisieren_(std::move(links.Hotkey_initialisieren)),
      dialogs_(withDefault(std::move(links.dialogs), this)),
      keys_(links.zustand,
            {setUp(ui_, this).ComboBox2, ui_.ComboBox3, ui_.ComboBox4, ui_.ComboBox5},
            std::move(links.Statusbar_aktualisieren)),
      port_(links.zustand, links.pedal, links.tick, *dialogs_, links.texte, *ui_.ComboBox1,
            links.usbPedalSearch) {
    setFont(narrowFont(font()));
    // Typing goes through the port rule character by character; a completer would fight it.
    ui_.ComboBox1->setCompleter(nullptr);
    ui_.SpeedButton1->setIcon(Pictures::pedalWithPlug());
    connectControls();
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
    const QRect ok = ui_.Button1->geometry();
    setFixedSize(ok.x() + ok.width() + kMarginRight, ok.y() + ok.height() + kMarginBottom);
    ui_.ComboBox1->setEditText(zustand_.pedalport);
    {
        // The change handler below runs once either way, also when the position stays the same.
        const QSignalBlocker quiet(ui_.ScrollBar1);
        ui_.ScrollBar1->setValue(std::clamp(zustand_.Ruecksprung, kStepMin, kStepMax));
    }
    ScrollBar1Change();
    ui_.RadioButton4->setChecked(zustand_.pedalschalter);
    ui_.RadioButton3->setChecked(!zustand_.pedalschalter);
    ui_.CheckBox2->setChecked(zustand_.wiederladen);
    ui_.CheckBox3->setChecked(zustand_.markeladen);
    ui_.CheckBox4->setChecked(zustand_.markespeichern);
}

void TForm2::connectControls() {
    connect(ui_.ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    connect(ui_.ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { port_.ComboBox1Change(); });
    connect(ui_.ComboBox1, &QComboBox::activated, this, [this] { port_.ComboBox1Change(); });
    connect(ui_.SpeedButton1, &QToolButton::clicked, this, [this] { port_.SpeedButton1Click(); });
    connect(ui_.Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    ui_.Label16->installEventFilter(this);
    const std::array<QComboBox*, 4> keyBoxes = {ui_.ComboBox2, ui_.ComboBox3, ui_.ComboBox4,
                                                ui_.ComboBox5};
    for (int i = 0; i < 4; ++i)
        connect(keyBoxes[size_t(i)], &QComboBox::activated, this, [this, i] { keys_.changed(i); });
}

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

bool TForm2::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.Label16 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label16Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::FormActivate() {
    Beschriftungen();
    keys_.fill();
}

void TForm2::Beschriftungen() {
    applySettingsWindowTexts(texte_, *this, ui_);
    ui_.km->hide();
    zustand_.kompatibel = true;
}

void TForm2::ScrollBar1Change() {
    zustand_.Ruecksprung = ui_.ScrollBar1->value();
    ui_.Label5->setText(rewindStepLabel(zustand_.Ruecksprung));
    keys_.ComboBoxAnzeigen();
}

void TForm2::Button1Click() {
    hide();
    zustand_.pedalport = ui_.ComboBox1->currentText();
    zustand_.Ruecksprung = ui_.ScrollBar1->value();
    zustand_.pedalschalter = ui_.RadioButton4->isChecked();
    zustand_.wiederladen = ui_.CheckBox2->isChecked();
    zustand_.markeladen = ui_.CheckBox3->isChecked();
    zustand_.markespeichern = ui_.CheckBox4->isChecked();
    if (keys_.tastengeaendert() && hotkeyInitialisieren_)
        hotkeyInitialisieren_();
}

void TForm2::Label16Click() {
    shell_.openUrl(texte_.txt_Adresse_FAQ);
}
