// Entry i stands for i half seconds; the menu owns its entries and their group.
#include "ui/PauseStepBackMenu.h"

#include "control/PauseStepBack.h"
#include "i18n/Texte.h"

#include <QActionGroup>
#include <QMenu>

// Five entries, 0 to 4 half seconds, and five texts in applyTexts; a different maximum stops the
// build here.
static_assert(PauseStepBack::kMaxHalfSeconds == 4, "one menu entry per half second up to 2 s");

PauseStepBackMenu::PauseStepBackMenu(QMenu& menu, const int& halfSeconds,
                                     std::function<void(int)> store)
    : menu_(menu), halfSeconds_(halfSeconds), store_(std::move(store)) {
    // Owned by the menu as its child, the group makes the checkable entries exclusive.
    auto* group = new QActionGroup(&menu_);
    for (int i = 0; i < kEntries; ++i) {
        QAction* entry = menu_.addAction(QString());
        entry->setCheckable(true);
        group->addAction(entry);
        entries_[size_t(i)] = entry;
        // The lambdas capture this while the entries live on in the menu, so each connection is
        // kept for the destructor to cut.
        connections_[size_t(i)] =
            QObject::connect(entry, &QAction::triggered, [this, i] { store_(i); });
    }
    restore();
}

PauseStepBackMenu::~PauseStepBackMenu() {
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

void PauseStepBackMenu::restore() {
    if (halfSeconds_ < 0 || halfSeconds_ >= kEntries)
        store_(0);
    // Reads halfSeconds_ again through the reference after store_(0), so the value store_ wrote is
    // the one checked: a stored 7 gives 0, the off entry.
    entries_[size_t(halfSeconds_)]->setChecked(true);
}

void PauseStepBackMenu::applyTexts(const Texte& texte) {
    menu_.setTitle(texte.txt_Menue_Ruecksprung_Pause);
    const std::array<const QString*, kEntries> texts = {
        &texte.txt_Ruecksprung_Pause_aus, &texte.txt_Ruecksprung_Pause_05,
        &texte.txt_Ruecksprung_Pause_10, &texte.txt_Ruecksprung_Pause_15,
        &texte.txt_Ruecksprung_Pause_20};
    for (int i = 0; i < kEntries; ++i)
        entries_[size_t(i)]->setText(*texts[size_t(i)]);
}
