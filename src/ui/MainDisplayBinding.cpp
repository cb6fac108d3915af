// The bar is written with its signals blocked, so only the user's moves come back as changes.
#include "ui/MainDisplayBinding.h"

#include "state/MainDisplay.h"
#include "ui/MinimizeName.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QSignalBlocker>
#include <algorithm>

namespace {

using Field = MainDisplay::Field;

} // namespace

std::array<QAction*, 5> recentMenuItems(Ui::TForm1& form) {
    return {form.File011, form.File021, form.File031, form.File041, form.File051};
}

MainDisplayBinding::MainDisplayBinding(MainDisplay& display, Ui::TForm1& form, StatusPanels& panels)
    : display_(display), form_(form), panels_(panels) {
    connect(&display_, &MainDisplay::changed, this, [this](Field field) { show(int(field)); });
    connect(&display_.bar, &PositionBar::valueChanged, this, [this] { showBar(); });
    connect(&display_.bar, &PositionBar::maximumChanged, this, [this] { showBar(); });
    connect(form_.TrackBar1, &QSlider::valueChanged, this,
            [this](int value) { barMovedByUser(value); });
    for (const Field field :
         {Field::Second, Field::Length, Field::Status, Field::Path, Field::Marker, Field::Lamps,
          Field::Diagnostics, Field::Panels, Field::FileMenu})
        show(int(field));
    showBar();
}

void MainDisplayBinding::show(int field) {
    switch (Field(field)) {
    case Field::Second:
        form_.StaticText1->setText(display_.second());
        break;
    case Field::Length:
        form_.Label8->setText(display_.length());
        break;
    case Field::Status:
        form_.Label28->setText(display_.status());
        break;
    case Field::Path:
        form_.Label9->setText(display_.path());
        form_.Label9k->setText(
            MinimizeName(display_.path(), form_.Label9k->fontMetrics(), form_.Label9k->width()));
        break;
    case Field::Marker: {
        const auto marker = display_.marker();
        form_.Label10->setText(marker ? QString::number(*marker) : QString());
        break;
    }
    case Field::Lamps:
        form_.Label3->setVisible(display_.rewindLamp());
        form_.Label4->setVisible(display_.playLamp());
        break;
    case Field::Diagnostics:
        form_.Label34->setText(display_.barDiagnostic());
        form_.Label35->setText(display_.playerDiagnostic());
        form_.Edit1->setText(display_.fileEntry());
        form_.Edit2->setText(display_.markerEntry());
        break;
    case Field::Panels:
        panels_.setPanels(display_.panels());
        panels_.setWorklistPanels(display_.worklistPanels());
        break;
    case Field::FileMenu: {
        form_.lschen1->setEnabled(display_.canDelete());
        const auto items = recentMenuItems(form_);
        for (size_t i = 0; i < items.size(); ++i) {
            const MainDisplay::RecentItem& item = display_.recentItems()[i];
            // A menu caption reads "&" as the mark of a mnemonic; doubled, it shows as itself.
            if (!item.path.isEmpty())
                items[i]->setText(
                    QString(item.path).replace(QLatin1Char('&'), QStringLiteral("&&")));
            items[i]->setVisible(item.visible);
            items[i]->setEnabled(item.enabled);
        }
        break;
    }
    }
}

// A tick interval of 0 would let the style fall back to a tick per step, thousands along a
// recording, so an empty range gets a positive interval too.
void MainDisplayBinding::showBar() {
    QSlider& bar = *form_.TrackBar1;
    const QSignalBlocker blocker(bar);
    bar.setMaximum(display_.bar.maximum());
    bar.setValue(display_.bar.value());
    bar.setTickInterval(std::max(1, bar.maximum() - bar.minimum()));
}

// The bar gives the focus back to the window, so the keys stay with the buttons.
void MainDisplayBinding::barMovedByUser(int value) {
    display_.bar.moveByUser(value);
    if (form_.TrackBar1->hasFocus())
        form_.Button1->setFocus();
}
