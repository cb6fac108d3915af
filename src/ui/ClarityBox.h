// The settings window's group for the clarity filters: all on, speech level, noise reduction,
// low cut and the channel heard, the same choice as the Edit menu's and shown alike.
#pragma once

#include <QGroupBox>
#include <array>

class ClarityMenu;
class Texte;
class QCheckBox;
class QComboBox;
class QLabel;

class ClarityBox : public QGroupBox {
    Q_OBJECT

public:
    // Every change goes through `menu`, and every change there, whichever way it came, shows here.
    ClarityBox(ClarityMenu& menu, const Texte& texte, QWidget* parent);

    void applyTexts();
    // Placed at `top` with `width`, the controls in rows as wide as it; gives its bottom edge.
    int placeBelow(int top, int width);

private:
    void fill();

    ClarityMenu& menu_;
    const Texte& texte_;
    std::array<QCheckBox*, 4> switches_; // all, speech level, noise reduction, low cut
    QLabel* channelCaption_;
    QComboBox* channel_;
};
