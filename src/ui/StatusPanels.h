// The four fixed-width panels of the main window's status bar.
#pragma once

#include "control/MainDisplay.h"

#include <QString>
#include <array>

class FontFit;
class QLabel;
class QStatusBar;

class StatusPanels {
public:
    static constexpr std::array<int, 4> kWidths = {90, 130, 90, 90};

    // Adds the panels to `bar`, left to right.
    explicit StatusPanels(QStatusBar& bar);
    // What a panel shows for a key that does not work.
    static const QString kNoKey;

    // Sets all four panels at once, with no repaint in between.
    void setPanels(const std::array<KeyPanel, 4>& panels);
    QString text(int panel) const;
    QString toolTip(int panel) const;
    // Widens the panels across as the window's places were widened.
    void setScale(const FontFit& fit);

private:
    QStatusBar& bar_;
    std::array<QLabel*, 4> panels_{};
};
