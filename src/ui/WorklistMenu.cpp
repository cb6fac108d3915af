/*
 * Builds one menu in the bar whose four actions forward to the links, with a separator after the
 * third. Beschriftungen reaches the actions by position, so the order of the addAction calls here
 * must match its indices 0, 1, 2 and 4.
 */
#include "ui/WorklistMenu.h"

#include "i18n/Texte.h"

#include <QMenu>
#include <QMenuBar>

WorklistMenu::WorklistMenu(QMenuBar& bar, const Texte& texte, WorklistMenuLinks links)
    : QObject(&bar), texte_(texte), links_(std::move(links)), menu_(bar.addMenu(QString())) {
    menu_->setObjectName(QStringLiteral("Arbeitsliste1"));
    menu_->addAction(QString(), this, [this] { links_.next(); });
    menu_->addAction(QString(), this, [this] { links_.done(); });
    menu_->addAction(QString(), this, [this] { links_.handBack(); });
    menu_->addSeparator();
    menu_->addAction(QString(), this, [this] { links_.showList(); });
    Beschriftungen();
}

// Index 3 is the separator and gets no caption.
void WorklistMenu::Beschriftungen() {
    menu_->setTitle(texte_.txt_Menue_Arbeitsliste);
    const QList<QAction*> items = menu_->actions();
    items[0]->setText(texte_.txt_Menue_Naechstes_Diktat);
    items[1]->setText(texte_.txt_Menue_Diktat_erledigt);
    items[2]->setText(texte_.txt_Menue_Diktat_zurueckgeben);
    items[4]->setText(texte_.txt_Menue_Arbeitsliste_zeigen);
}
