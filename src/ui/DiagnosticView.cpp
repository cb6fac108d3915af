// Uncovering the designed surface, the message test, the tick interval and the recent-list view.
#include "DiagnosticView.h"

#include "i18n/Texte.h"
#include "platform/Dialogs.h"
#include "platform/x11/X11HotkeyService.h"
#include "run/Tick.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"
#include "ui/FontFit.h"
#include "ui_TForm1.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// The whole designed client area; the wide view shows its full width at the compact height.
constexpr int kDesignedWidth = 799;
constexpr int kDesignedHeight = 472;

} // namespace

DiagnosticView::DiagnosticView(const Zustand& zustand, Ui::TForm1& form, FontFit& fit,
                               MainDisplay& display, const Texte& texte, Dialogs& dialogs,
                               Tick& tick, QMainWindow& window, std::function<void()> showSettings)
    : z_(zustand), form_(form), fit_(fit), display_(display), texte_(texte), dialogs_(dialogs),
      tick_(tick), window_(window), showSettings_(std::move(showSettings)) {
    // The volume button's key presses pass through eventFilter first; since that returns the base
    // class's answer, the button still gets every key as before.
    form_.BitBtn1->installEventFilter(this);
    connect(form_.Button8, &QPushButton::clicked, this, &DiagnosticView::Button8Click);
    connect(form_.Button3, &QPushButton::clicked, this, &DiagnosticView::Button3Click);
    connect(form_.TrackBar3, &QSlider::valueChanged, this, &DiagnosticView::TrackBar3Change);
}

bool DiagnosticView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.BitBtn1 && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only a press that yields exactly one character is passed on, so keys without text, such
        // as arrows or a lone Shift, do nothing here.
        if (text.size() == 1)
            BitBtn1KeyPress(text.front());
    }
    return QObject::eventFilter(watched, event);
}

void DiagnosticView::setClientSize(const QSize& designed) {
    // The surface is sized first so that the client size read next is already scaled: 799 designed
    // at a scale of 1.2 gives ceil(958.8) = 959 pixels wide. The window is then fixed to that
    // client plus the menu and status bars.
    fit_.setSurfaceSize(designed);
    const QSize client = form_.client->size();
    window_.setFixedSize(client.width(), window_.menuBar()->height() + client.height() +
                                             window_.statusBar()->height());
}

void DiagnosticView::BitBtn1KeyPress(QChar key) {
    // The letter must be a capital D, since a lowercase 'd' does not match. It runs the
    // showSettings callback, uncovers the whole 799 by 472 area and fills the diagnostic labels.
    if (key == QLatin1Char(kFullViewLetter)) {
        showSettings_();
        setClientSize({kDesignedWidth, kDesignedHeight});
        form_.Label6->setText(QString::number(tick_.interval()));
        // The slider clamps a value outside its range, and if that changes the slider,
        // TrackBar3Change gives the tick the clamped value.
        form_.TrackBar3->setValue(tick_.interval());
        form_.Label11->setText(texte_.txt_Adresse_Produkt);
        form_.Label12->setText(texte_.txt_Update_Adresse);
        form_.Label13->setText(texte_.txt_Update_Beschreibung);
        form_.Label14->setText(texte_.txt_Update_Paket);
        form_.Label15->setText(texte_.txt_Update_Programm);
        // The rule by which the program chose its keys and typing at start.
        form_.LabelTastenWeg->setText(X11HotkeyService::isWaylandSession()
                                          ? texte_.txt_Tasten_Weg_Portale
                                          : texte_.txt_Tasten_Weg_X11);
    }
    // A capital B keeps the present designed height, such as the compact one, and widens only. It
    // is not an else, but one key never matches both letters.
    if (key == QLatin1Char(kWidthLetter))
        setClientSize({kDesignedWidth, fit_.surfaceSize().height()});
}

void DiagnosticView::Button8Click() {
    // Twelve message texts are shown one after another in this order, each through its own
    // ShowMessage call.
    for (const QString* text :
         {&texte_.txt_Meldung_keine_Lautstaerke, &texte_.txt_Meldung_keine_Schnittstelle,
          &texte_.txt_Meldung_Update_Hinweis, &texte_.txt_Update_Verbindung,
          &texte_.txt_Update_Suche, &texte_.txt_Update_keine_Verbindung,
          &texte_.txt_Update_keine_neue_Version, &texte_.txt_Update_gefunden,
          &texte_.txt_Update_nicht_alle, &texte_.txt_Meldung_keine_Sounddatei,
          &texte_.txt_Meldung_verschoben, &texte_.txt_Meldung_Codec})
        dialogs_.ShowMessage(*text);
}

void DiagnosticView::TrackBar3Change() {
    tick_.setInterval(form_.TrackBar3->value());
    // The label reads the interval back from the tick rather than from the slider.
    form_.Label6->setText(QString::number(tick_.interval()));
}

void DiagnosticView::Button3Click() {
    // Both lists are rebuilt from scratch, so row i of each list always belongs to the same recent
    // entry.
    form_.ListBox1->clear();
    form_.ListBox2->clear();
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
        form_.ListBox1->addItem(z_.letzteDateien[size_t(i)]);
        form_.ListBox2->addItem(QString::number(z_.letzteMarken[size_t(i)]));
    }
    display_.setFileEntry(z_.aktuellesFile);
    // The comparison is exact and case-sensitive. With duplicate matches the last one sets the
    // marker entry, and with no match the marker entry keeps its earlier text.
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
        if (z_.aktuellesFile == z_.letzteDateien[size_t(i)])
            display_.setMarkerEntry(QString::number(z_.letzteMarken[size_t(i)]));
}
