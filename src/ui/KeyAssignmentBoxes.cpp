// A key picked in one box is taken away from the command that held it: no key serves two.
#include "ui/KeyAssignmentBoxes.h"

#include "state/Zustand.h"

#include <QComboBox>

using Command = SettingsChoices::Command;

KeyAssignmentBoxes::KeyAssignmentBoxes(SettingsChoices& choices,
                                       const std::array<QComboBox*, 4>& boxes,
                                       std::function<void()> Statusbar_aktualisieren)
    : choices_(choices), boxes_{{boxes[0], Command::Rewind},
                                {boxes[1], Command::Play},
                                {boxes[2], Command::Stop},
                                {boxes[3], Command::Reference}},
      statusbar_(std::move(Statusbar_aktualisieren)) {}

int KeyAssignmentBoxes::add(QComboBox* box, Command command) {
    boxes_.emplace_back(box, command);
    // The four boxes from the constructor hold indices 0 to 3, so the first added box gets 4.
    return int(boxes_.size()) - 1;
}

void KeyAssignmentBoxes::fill() {
    for (const auto& [box, command] : boxes_) {
        box->clear();
        box->addItems(choices_.zustand().Tastenliste);
    }
    ComboBoxAnzeigen();
}

void KeyAssignmentBoxes::ComboBoxAnzeigen() {
    for (const auto& [box, command] : boxes_)
        box->setCurrentIndex(box->findText(choices_.key(command), Qt::MatchFixedString));
    if (statusbar_)
        statusbar_();
}

void KeyAssignmentBoxes::changed(int index) {
    // The index must name an existing box, because it is used unchecked.
    const auto& [picked, command] = boxes_[size_t(index)];
    const QString key = picked->currentText();
    choices_.setKey(command, key);
    for (size_t other = 0; other < boxes_.size(); ++other) {
        // Any other command already holding the picked key falls back to the list's first item.
        // For example, giving stop play's key leaves play with item 0. This check is
        // case-sensitive, unlike the selection in ComboBoxAnzeigen.
        if (int(other) != index && choices_.key(boxes_[other].second) == key)
            choices_.setKey(boxes_[other].second, boxes_[other].first->itemText(0));
    }
    // The boxes are redrawn only after every reassignment is made, so each one shows its final
    // key.
    ComboBoxAnzeigen();
    tastengeaendert_ = true;
}
