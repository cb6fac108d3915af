// Labels in the status bar stand in for the panels; updates are bracketed to avoid flicker.
#include "StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

StatusPanels::StatusPanels(QStatusBar& bar) : bar_(bar) {
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(&bar);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(kWidths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar.addWidget(panels_[i]);
    }
}

void StatusPanels::setTexts(const std::array<QString, 4>& texts) {
    bar_.setUpdatesEnabled(false);
    for (size_t i = 0; i < panels_.size(); ++i)
        panels_[i]->setText(texts[i]);
    bar_.setUpdatesEnabled(true);
}

QString StatusPanels::text(int panel) const {
    return panels_[size_t(panel)]->text();
}
