// A marker is whole seconds: position div 1000 when set, marker × 1000 when applied.
#include "Markers.h"

#include "control/PositionDisplay.h"
#include "engine/Player.h"
#include "state/Zustand.h"
#include "ui_TForm1.h"

Markers::Markers(Zustand& zustand, Ui::TForm1& form, audio::Player& player,
                 PositionDisplay& display, std::function<void()> inispeichern)
    : z_(zustand), form_(form), player_(player), display_(display),
      inispeichern_(std::move(inispeichern)) {}

int Markers::currentEntry() const {
    const QString path = form_.Label9->text();
    if (path.isEmpty())
        return -1;
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
        if (z_.letzteDateien[size_t(i)] == path)
            return i;
    return -1;
}

void Markers::Markierungsetzen1Click() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    if (z_.kompatibel)
        z_.letzteMarken[size_t(entry)] = int(player_.Position() / 1000);
    form_.Label10->setText(form_.StaticText1->text());
    inispeichern_();
}

void Markers::zurMarkierungspringen1Click() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    const QString marker = QString::number(z_.letzteMarken[size_t(entry)]);
    form_.StaticText1->setText(marker);
    form_.Label10->setText(marker);
    if (z_.kompatibel)
        player_.setPosition(qint64(form_.Label10->text().toInt()) * 1000);
    display_.TrackBar_aktualisieren();
}

void Markers::Markierunglschen1Click() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    z_.letzteMarken[size_t(entry)] = 0;
    form_.Label10->setText(QStringLiteral("0"));
    inispeichern_();
}
