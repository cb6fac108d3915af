// Every write notifies, as a label's does; the window decides what a repeat costs.
#include "state/MainDisplay.h"

const QString KeyPanel::kNoKey = QStringLiteral("\u2014");

void MainDisplay::setLamps(bool rewind, bool play) {
    rewindLamp_ = rewind;
    playLamp_ = play;
    emit changed(Field::Lamps);
}

void MainDisplay::setPositions(const QString& bar, const QString& player) {
    barDiagnostic_ = bar;
    playerDiagnostic_ = player;
    emit changed(Field::Diagnostics);
}

void MainDisplay::setRecentItem(int index, const RecentItem& item) {
    if (index < 0 || index >= int(recent_.size()))
        return;
    recent_[size_t(index)] = item;
    emit changed(Field::FileMenu);
}
