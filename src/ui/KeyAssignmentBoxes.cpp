// A key picked in one box is taken away from the command that held it: no key serves two.
#include "ui/KeyAssignmentBoxes.h"

#include "state/Zustand.h"

#include <QComboBox>

namespace {

constexpr std::array<QString Zustand::*, 4> kKeyNames = {
    &Zustand::HotKeyRueck, &Zustand::HotKeyPlay, &Zustand::HotKeyStop, &Zustand::HotKeyIndex};

} // namespace

KeyAssignmentBoxes::KeyAssignmentBoxes(Zustand& zustand, const std::array<QComboBox*, 4>& boxes,
                                       std::function<void()> Statusbar_aktualisieren)
    : zustand_(zustand), boxes_(boxes), statusbar_(std::move(Statusbar_aktualisieren)) {}

void KeyAssignmentBoxes::fill() {
    for (QComboBox* box : boxes_) {
        box->clear();
        box->addItems(zustand_.Tastenliste);
    }
    ComboBoxAnzeigen();
}

void KeyAssignmentBoxes::ComboBoxAnzeigen() {
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setCurrentIndex(
            boxes_[i]->findText(zustand_.*kKeyNames[i], Qt::MatchFixedString));
    if (statusbar_)
        statusbar_();
}

void KeyAssignmentBoxes::changed(int index) {
    const QString picked = boxes_[size_t(index)]->currentText();
    zustand_.*kKeyNames[size_t(index)] = picked;
    for (size_t other = 0; other < kKeyNames.size(); ++other) {
        QString& name = zustand_.*kKeyNames[other];
        if (int(other) != index && name == picked)
            name = boxes_[other]->itemText(0);
    }
    ComboBoxAnzeigen();
    tastengeaendert_ = true;
}
