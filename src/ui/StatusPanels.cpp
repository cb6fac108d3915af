// Labels in the status bar stand in for the panels; updates are bracketed to avoid flicker.
#include "StatusPanels.h"

#include "ui/FontFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

// The panels sit edge to edge in one row, so the four widths add up to the bar's width and the
// compact window stays as narrow as its controls.
StatusPanels::StatusPanels(QStatusBar& bar) : bar_(bar) {
    bar.setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(&bar);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(row);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(kWidths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        layout->addWidget(panels_[i]);
    }
    layout->addStretch();
    bar.addWidget(row, 1);
}

const QString StatusPanels::kNoKey = QStringLiteral("\u2014");

void StatusPanels::setPanels(const std::array<KeyPanel, 4>& panels) {
    bar_.setUpdatesEnabled(false);
    for (size_t i = 0; i < panels_.size(); ++i) {
        const KeyPanel& panel = panels[i];
        const bool works = panel.unavailable.isEmpty();
        panels_[i]->setText(panel.caption + (works ? panel.key : kNoKey));
        panels_[i]->setToolTip(panel.unavailable);
    }
    bar_.setUpdatesEnabled(true);
}

QString StatusPanels::text(int panel) const {
    return panels_[size_t(panel)]->text();
}

QString StatusPanels::toolTip(int panel) const {
    return panels_[size_t(panel)]->toolTip();
}

void StatusPanels::setScale(const FontFit& fit) {
    int left = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i]->setFixedWidth(fit.x(left + kWidths[i]) - fit.x(left));
        left += kWidths[i];
    }
}
