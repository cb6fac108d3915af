// The settings window's worklist group: the incoming folders, what Done does, when a claim counts
// as abandoned, and the keys of Next, Done and Hand back.
#pragma once

#include "worklist/WorklistOptions.h"

#include <QGroupBox>
#include <array>
#include <functional>

class KeyAssignmentBoxes;
class Texte;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

// What the group works on; the program's worklist and its settings file stand behind it.
struct WorklistBoxLinks {
    std::function<worklist::WorklistOptions()> options;           // as the worklist runs now
    std::function<void(const worklist::WorklistOptions&)> choose; // stores a change and applies it
    std::function<QString()> chooseFolder;                        // empty when cancelled
};

class WorklistBox : public QGroupBox {
    Q_OBJECT

public:
    // The three key boxes join `keys`, so that no key serves two commands of either group.
    WorklistBox(WorklistBoxLinks links, KeyAssignmentBoxes& keys, const Texte& texte,
                QWidget* parent);

    // Shows the worklist's choices as they stand.
    void fill();
    void applyTexts();
    // Placed at `top` with `width`; gives its bottom edge.
    int placeBelow(int top, int width);

private:
    // Each change is stored and takes effect at once, as the reference format does.
    void change(const std::function<void(worklist::WorklistOptions&)>& edit);
    void addFolder();
    void removeFolder();

    WorklistBoxLinks links_;
    const Texte& texte_;
    QListWidget* folders_;
    QPushButton* add_;
    QPushButton* remove_;
    QCheckBox* moveDone_;
    QCheckBox* openNext_;
    QLabel* abandonCaption_;
    QSpinBox* abandon_;
    std::array<QLabel*, 3> keyCaptions_{};
    std::array<QComboBox*, 3> keyBoxes_{};
};
