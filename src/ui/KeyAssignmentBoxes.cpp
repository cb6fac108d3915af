// A key picked in one box is taken away from the command that held it: no key serves two.
#include "ui/KeyAssignmentBoxes.h"

#include "settings/SettingsChoices.h"
#include "state/Zustand.h"

#include <QComboBox>

namespace {

using Command = SettingsChoices::Command;
constexpr std::array<Command, 4> kCommands = {Command::Rewind, Command::Play, Command::Stop,
                                              Command::Reference};

} // namespace

KeyAssignmentBoxes::KeyAssignmentBoxes(SettingsChoices& choices,
                                       const std::array<QComboBox*, 4>& boxes,
                                       std::function<void()> Statusbar_aktualisieren)
    : choices_(choices), boxes_(boxes), statusbar_(std::move(Statusbar_aktualisieren)) {}

void KeyAssignmentBoxes::fill() {
    for (QComboBox* box : boxes_) {
        box->clear();
        box->addItems(choices_.zustand().Tastenliste);
    }
    ComboBoxAnzeigen();
}

void KeyAssignmentBoxes::ComboBoxAnzeigen() {
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setCurrentIndex(
            boxes_[i]->findText(choices_.key(kCommands[i]), Qt::MatchFixedString));
    if (statusbar_)
        statusbar_();
}

void KeyAssignmentBoxes::changed(int index) {
    const QString picked = boxes_[size_t(index)]->currentText();
    choices_.setKey(kCommands[size_t(index)], picked);
    for (size_t other = 0; other < kCommands.size(); ++other) {
        if (int(other) != index && choices_.key(kCommands[other]) == picked)
            choices_.setKey(kCommands[other], boxes_[other]->itemText(0));
    }
    ComboBoxAnzeigen();
    tastengeaendert_ = true;
}
