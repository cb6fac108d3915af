// The bar notifies every change of its value; balkensperre tells our own updates from the user's.
#include "control/PositionDisplay.h"

#include "engine/Player.h"
#include "state/Zustand.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <algorithm>
#include <limits>

namespace {

// The bar holds an int; a position beyond it cannot occur in a real recording, but must not wrap.
int toBarValue(qint64 ms) {
    return int(
        std::clamp<qint64>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString rewindPanel(int ruecksprung, const QString& key) {
    QString text = QStringLiteral("  Rewind (") + QString::number(ruecksprung / 2);
    if (ruecksprung % 2 > 0)
        text += QStringLiteral(",5");
    return text + QStringLiteral(" sek.)  ") + key;
}

} // namespace

PositionDisplay::PositionDisplay(Zustand& zustand, Ui::TForm1& form, audio::Player& player,
                                 StatusPanels& panels)
    : zustand_(zustand), form_(form), player_(player), panels_(panels) {
    valueConnection_ = QObject::connect(form_.TrackBar1, &QSlider::valueChanged,
                                        [this](int) { TrackBar1Change(); });
    rangeConnection_ = QObject::connect(form_.TrackBar1, &QSlider::rangeChanged,
                                        [this](int, int) { keepTicksAtEnds(); });
    keepTicksAtEnds();
}

PositionDisplay::~PositionDisplay() {
    QObject::disconnect(valueConnection_);
    QObject::disconnect(rangeConnection_);
}

void PositionDisplay::anzeigeaktualisieren() {
    if (!zustand_.dateibereit)
        return;
    TrackBar_aktualisieren();
}

void PositionDisplay::TrackBar_aktualisieren() {
    zustand_.balkensperre = true;
    // Out of compatible mode nothing tells the position, so the displays keep what they show.
    if (!zustand_.kompatibel)
        return;
    const qint64 position = player_.Position();
    form_.TrackBar1->setValue(toBarValue(position));
    showSecond(position);
}

void PositionDisplay::TrackBar1Change() {
    if (zustand_.dateibereit) {
        showDiagnosticPositions();
        if (!zustand_.balkensperre) {
            if (zustand_.kompatibel)
                seekToBar();
            else
                form_.StaticText1->setText(QStringLiteral("0"));
        }
        zustand_.balkensperre = false;
    }
    if (form_.TrackBar1->hasFocus())
        form_.Button1->setFocus();
}

void PositionDisplay::anzeige_auf_0() {
    form_.StaticText1->setText(QStringLiteral("000"));
    // With the bar above 0 this notifies a change while the file is still ready, which seeks to 0
    // and writes "0" over the "000" unless balkensperre is set.
    form_.TrackBar1->setMaximum(0);
    form_.Label9->clear();
    form_.Label9k->clear();
    form_.Label28->clear();
    form_.Label8->setText(QStringLiteral("0"));
    form_.Label10->clear();
    zustand_.dateibereit = false;
    player_.setFileName(QString());
    player_.Close();
}

void PositionDisplay::Statusbar_aktualisieren() {
    panels_.setTexts({QStringLiteral("  Verweis   ") + zustand_.HotKeyIndex,
                      rewindPanel(zustand_.Ruecksprung, zustand_.HotKeyRueck),
                      QStringLiteral("  Stop   ") + zustand_.HotKeyStop,
                      QStringLiteral("  Play   ") + zustand_.HotKeyPlay});
}

void PositionDisplay::showPlayerSecond() {
    showSecond(player_.Position());
}

void PositionDisplay::showDiagnosticPositions() {
    form_.Label34->setText(QString::number(form_.TrackBar1->value()));
    form_.Label35->setText(QString::number(player_.Position()));
}

void PositionDisplay::showSecond(qint64 ms) {
    form_.StaticText1->setText(QString::number(ms / 1000));
}

void PositionDisplay::seekToBar() {
    const bool spielt = zustand_.spielt;
    if (spielt)
        player_.Stop();
    player_.setPosition(form_.TrackBar1->value());
    if (spielt)
        player_.Play();
    showPlayerSecond();
}

// A tick interval of 0 would let the style fall back to a tick per step, thousands along a
// recording, so an empty range gets a positive interval too.
void PositionDisplay::keepTicksAtEnds() {
    const QSlider& bar = *form_.TrackBar1;
    form_.TrackBar1->setTickInterval(std::max(1, bar.maximum() - bar.minimum()));
}
