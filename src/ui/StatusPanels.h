// The four fixed-width panels of the main window's status bar, and below them a row for the
// worklist's keys while any is set.
#pragma once

#include "state/MainDisplay.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

class FontFit;
class QLabel;
class QStatusBar;

class StatusPanels {
public:
    static constexpr std::array<int, 4> kWidths = {90, 130, 90, 90};

    // Adds the panels to `bar`, left to right.
    explicit StatusPanels(QStatusBar& bar);

    // Sets all four panels at once, with no repaint in between.
    void setPanels(const std::array<KeyPanel, 4>& panels);
    // Up to three; none hides their row, and the bar is one row high again.
    void setWorklistPanels(const QList<KeyPanel>& panels);
    bool worklistRowShown() const;
    // The height of one row; the bar is as high as its rows.
    void setRowHeight(int height);
    // Told when the bar's height changed, so that the window can follow.
    std::function<void()> heightChanged;
    QString text(int panel) const;
    QString toolTip(int panel) const;
    // Widens the panels across as the window's places were widened.
    void setScale(const FontFit& fit);

private:
    QStatusBar& bar_;
    void setHeight();

    std::array<QLabel*, 4> panels_{};
    QWidget* worklistRow_ = nullptr;
    std::array<QLabel*, 3> worklistPanels_{};
    int rowHeight_ = 20;
};
