// The settings window's group for the reference: its format, and the offset of the open file.
#pragma once

#include <QGroupBox>

class SettingsChoices;
class Markers;
class Texte;
class QComboBox;
class QLabel;
class QSpinBox;

class ReferenceStyleBox : public QGroupBox {
    Q_OBJECT

public:
    // `markers` may be null: the offset field then stays disabled.
    ReferenceStyleBox(SettingsChoices& choices, Markers* markers, const Texte& texte,
                      QWidget* parent);

    // Shows the run state and the open file's offset; the field is off while no file is open.
    void fill();
    void applyTexts();
    // Placed at `top` with `width`; gives its bottom edge.
    int placeBelow(int top, int width);

private:
    SettingsChoices& choices_;
    Markers* markers_;
    const Texte& texte_;
    QComboBox* format_;
    QLabel* offsetCaption_;
    QSpinBox* offset_;
};
