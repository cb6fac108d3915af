// Labels in the status bar stand in for the panels; updates are bracketed to avoid flicker.
#include "StatusPanels.h"

#include "ui/FontFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A row of panels edge to edge, with no margin.
QHBoxLayout* edgeToEdge(QWidget& row) {
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel* addPanel(QWidget& row, const QString& name) {
    auto* panel = new QLabel(&row);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    row.layout()->addWidget(panel);
    return panel;
}

void showPanel(QLabel& label, const KeyPanel& panel) {
    label.setText(panel.text());
    label.setToolTip(panel.unavailable);
}

} // namespace

// The panels sit edge to edge in one row, so the four widths add up to the bar's width and the
// compact window stays as narrow as its controls.
StatusPanels::StatusPanels(QStatusBar& bar) : bar_(bar) {
    bar.setContentsMargins(0, 0, 0, 0);
    auto* rows = new QWidget(&bar);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QWidget(rows);
    QHBoxLayout* layout = edgeToEdge(*row);
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = addPanel(*row, QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(kWidths[i]);
    }
    layout->addStretch();
    column->addWidget(row);
    // The worklist's panels as wide as their captions: three fixed ones would not fit the bar.
    worklistRow_ = new QWidget(rows);
    QHBoxLayout* worklist = edgeToEdge(*worklistRow_);
    for (size_t i = 0; i < worklistPanels_.size(); ++i)
        worklistPanels_[i] = addPanel(*worklistRow_, QStringLiteral("WorklistPanel%1").arg(i));
    worklist->addStretch();
    column->addWidget(worklistRow_);
    worklistRow_->hide();
    bar.addWidget(rows, 1);
}

void StatusPanels::setPanels(const std::array<KeyPanel, 4>& panels) {
    bar_.setUpdatesEnabled(false);
    for (size_t i = 0; i < panels_.size(); ++i)
        showPanel(*panels_[i], panels[i]);
    bar_.setUpdatesEnabled(true);
}

void StatusPanels::setWorklistPanels(const QList<KeyPanel>& panels) {
    bar_.setUpdatesEnabled(false);
    for (size_t i = 0; i < worklistPanels_.size(); ++i) {
        const bool shown = qsizetype(i) < panels.size();
        if (shown)
            showPanel(*worklistPanels_[i], panels[qsizetype(i)]);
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
