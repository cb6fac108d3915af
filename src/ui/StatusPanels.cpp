// Labels in the status bar stand in for the panels; updates are bracketed to avoid flicker.
#include "StatusPanels.h"

#include "ui/FontFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

// The panels sit edge to edge in one row, so the four widths add up to the bar's width and the
// compact window stays as narrow as its controls.
StatusPanels::StatusPanels(QStatusBar& bar) : bar_(bar) {
    bar.setContentsMargins(0, 0, 0, 0);
    auto* rows = new QWidget(&bar);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QWidget(rows);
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
    column->addWidget(row);
    // The worklist's panels as wide as their captions: three fixed ones would not fit the bar.
    worklistRow_ = new QWidget(rows);
    auto* worklist = new QHBoxLayout(worklistRow_);
    worklist->setContentsMargins(0, 0, 0, 0);
    worklist->setSpacing(0);
    for (size_t i = 0; i < worklistPanels_.size(); ++i) {
        worklistPanels_[i] = new QLabel(worklistRow_);
        worklistPanels_[i]->setObjectName(QStringLiteral("WorklistPanel%1").arg(i));
        worklistPanels_[i]->setFrameShape(QFrame::Panel);
        worklistPanels_[i]->setFrameShadow(QFrame::Sunken);
        worklist->addWidget(worklistPanels_[i]);
    }
    worklist->addStretch();
    column->addWidget(worklistRow_);
    worklistRow_->hide();
    bar.addWidget(rows, 1);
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

void StatusPanels::setWorklistPanels(const QList<KeyPanel>& panels) {
    bar_.setUpdatesEnabled(false);
    for (size_t i = 0; i < worklistPanels_.size(); ++i) {
        const bool shown = qsizetype(i) < panels.size();
        if (shown) {
            const KeyPanel& panel = panels[qsizetype(i)];
            const bool works = panel.unavailable.isEmpty();
            worklistPanels_[i]->setText(panel.caption + (works ? panel.key : kNoKey));
            worklistPanels_[i]->setToolTip(panel.unavailable);
        }
        worklistPanels_[i]->setVisible(shown);
    }
    const bool wasShown = worklistRow_->isVisibleTo(&bar_);
    worklistRow_->setVisible(!panels.isEmpty());
    bar_.setUpdatesEnabled(true);
    if (wasShown != !panels.isEmpty())
        setHeight();
}

bool StatusPanels::worklistRowShown() const {
    return worklistRow_->isVisibleTo(&bar_);
}

void StatusPanels::setRowHeight(int height) {
    rowHeight_ = height;
    setHeight();
}

void StatusPanels::setHeight() {
    bar_.setFixedHeight(rowHeight_ * (worklistRowShown() ? 2 : 1));
    if (heightChanged)
        heightChanged();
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
