// Laid out by its own grid, so that it grows with its captions in every language and font.
#include "ui/WorklistBox.h"

#include "i18n/Texte.h"
#include "ui/KeyAssignmentBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace {

// The left edge in placeBelow, and the grid's side and bottom margins.
constexpr int kMargin = 8;
// As the settings file allows: a day at most.
constexpr int kLongestAbandonMinutes = 24 * 60;

// Takes one entry of a "|"-separated text, or an empty string when the index is missing. For
// "A|B", index 1 gives "B".
QString part(const QString& list, int index) {
    return list.split(QLatin1Char('|')).value(index);
}

} // namespace

// Every child widget is made with this box as parent, so Qt deletes them along with it.
WorklistBox::WorklistBox(WorklistBoxLinks links, KeyAssignmentBoxes& keys, const Texte& texte,
                         QWidget* parent)
    : QGroupBox(parent), links_(std::move(links)), texte_(texte), folders_(new QListWidget(this)),
      add_(new QPushButton(this)), remove_(new QPushButton(this)), moveDone_(new QCheckBox(this)),
      openNext_(new QCheckBox(this)), abandonCaption_(new QLabel(this)),
      abandon_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("worklistSettings"));
    folders_->setObjectName(QStringLiteral("worklistFolders"));
    add_->setObjectName(QStringLiteral("worklistAddFolder"));
    remove_->setObjectName(QStringLiteral("worklistRemoveFolder"));
    moveDone_->setObjectName(QStringLiteral("worklistMoveDone"));
    openNext_->setObjectName(QStringLiteral("worklistOpenNext"));
    abandon_->setObjectName(QStringLiteral("worklistAbandon"));
    // The list is as high as the two buttons beside it; it scrolls beyond.
    folders_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The spin box accepts 1 to 1440 minutes.
    abandon_->setRange(1, kLongestAbandonMinutes);
    abandon_->setSuffix(QStringLiteral(" min"));

    auto* grid = new QGridLayout(this);
    // The group box keeps the room of its title outside the layout.
    grid->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin);
    // The list spans rows 0 and 1 of column 0 with the buttons beside it. The check boxes and the
    // abandon row follow in rows 2 to 4, and the key grid fills rows 2 to 4 of column 1.
    grid->addWidget(folders_, 0, 0, 2, 1);
    grid->addWidget(add_, 0, 1);
    grid->addWidget(remove_, 1, 1);
    grid->addWidget(moveDone_, 2, 0);
    grid->addWidget(openNext_, 3, 0);
    auto* abandonRow = new QHBoxLayout;
    abandonRow->addWidget(abandonCaption_);
    abandonRow->addWidget(abandon_);
    abandonRow->addStretch();
    grid->addLayout(abandonRow, 4, 0);
    auto* keyGrid = new QGridLayout;
    const std::array<SettingsChoices::Command, 3> commands = {SettingsChoices::Command::Next,
                                                              SettingsChoices::Command::Done,
                                                              SettingsChoices::Command::HandBack};
    const std::array<const char*, 3> names = {"worklistKeyNext", "worklistKeyDone",
                                              "worklistKeyHandBack"};
    for (size_t i = 0; i < commands.size(); ++i) {
        keyCaptions_[i] = new QLabel(this);
        keyBoxes_[i] = new QComboBox(this);
        keyBoxes_[i]->setObjectName(QLatin1String(names[i]));
        keyBoxes_[i]->setMaxVisibleItems(5);
        keyGrid->addWidget(keyCaptions_[i], int(i), 0);
        keyGrid->addWidget(keyBoxes_[i], int(i), 1);
        // keys hands back the index under which it keeps this box, and the activated handler
        // reports that same index.
        const int index = keys.add(keyBoxes_[i], commands[i]);
        connect(keyBoxes_[i], &QComboBox::activated, this, [&keys, index] { keys.changed(index); });
    }
    grid->addLayout(keyGrid, 2, 1, 3, 1);
    // Column 0 takes the spare width, so the key grid keeps only what it needs.
    grid->setColumnStretch(0, 1);

    connect(add_, &QPushButton::clicked, this, &WorklistBox::addFolder);
    connect(remove_, &QPushButton::clicked, this, &WorklistBox::removeFolder);
    // Remove works on the current row, so it is enabled only while one is selected.
    connect(folders_, &QListWidget::currentRowChanged, this,
            [this](int row) { remove_->setEnabled(row >= 0); });
    // Each control change reads the whole options, edits one field and hands them all back through
    // change.
    connect(moveDone_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](auto& o) { o.moveDone = on; }); });
    connect(openNext_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](auto& o) { o.openNextAfterDone = on; }); });
    connect(abandon_, &QSpinBox::valueChanged, this,
            [this](int minutes) { change([minutes](auto& o) { o.abandonMinutes = minutes; }); });
}

// The blockers keep the toggled and valueChanged handlers from writing back the values being
// shown.
void WorklistBox::fill() {
    const worklist::WorklistOptions options = links_.options();
    const QSignalBlocker quietMove(moveDone_);
    const QSignalBlocker quietNext(openNext_);
    const QSignalBlocker quietAbandon(abandon_);
    // The selection is kept by folder text across the rebuild. When that folder is gone, nothing
    // is selected and remove is disabled.
    const QString selected = folders_->currentItem() ? folders_->currentItem()->text() : QString();
    folders_->clear();
    folders_->addItems(options.folders);
    const QList<QListWidgetItem*> found = folders_->findItems(selected, Qt::MatchExactly);
    folders_->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    remove_->setEnabled(folders_->currentRow() >= 0);
    moveDone_->setChecked(options.moveDone);
    openNext_->setChecked(options.openNextAfterDone);
    abandon_->setValue(options.abandonMinutes);
}

void WorklistBox::applyTexts() {
    setTitle(texte_.txt_Gruppe_Arbeitsliste);
    add_->setText(part(texte_.txt_Arbeitsliste_Ordner_Knoepfe, 0));
    remove_->setText(part(texte_.txt_Arbeitsliste_Ordner_Knoepfe, 1));
    moveDone_->setText(texte_.txt_Arbeitsliste_Erledigt_verschieben);
    openNext_->setText(texte_.txt_Arbeitsliste_danach_naechstes);
    abandonCaption_->setText(texte_.txt_Arbeitsliste_verlassen_nach);
    const std::array<const QString*, 3> captions = {
        &texte_.txt_Panel_Naechstes, &texte_.txt_Panel_Erledigt, &texte_.txt_Panel_Zurueckgeben};
    for (size_t i = 0; i < captions.size(); ++i)
        keyCaptions_[i]->setText(captions[i]->trimmed());
}

// Activating the layout first makes its minimum size current for the captions just set. The height
// is the larger of that minimum and the size hint.
int WorklistBox::placeBelow(int top, int width) {
    layout()->activate();
    setGeometry(kMargin, top, width,
                std::max(layout()->minimumSize().height(), sizeHint().height()));
    return geometry().bottom();
}

// A read-modify-write of the whole options, so each edit starts from what links_ currently holds.
void WorklistBox::change(const std::function<void(worklist::WorklistOptions&)>& edit) {
    worklist::WorklistOptions options = links_.options();
    edit(options);
    links_.choose(options);
}

// Only absolute folders are kept by the settings file; the chooser gives no other.
void WorklistBox::addFolder() {
    // An empty result, which a cancelled chooser gives, and relative paths are ignored.
    const QString chosen = links_.chooseFolder();
    if (chosen.isEmpty() || !QDir::isAbsolutePath(chosen))
        return;
    // Cleaning the path makes "/a/b/" and "/a/./b" both "/a/b", so the duplicate check compares
    // like with like.
    const QString folder = QDir::cleanPath(chosen);
    if (links_.options().folders.contains(folder))
        return;
    change([&folder](auto& o) { o.folders << folder; });
    fill();
    // The new folder was appended, and fill lists the folders in stored order, so it is the last
    // row.
    folders_->setCurrentRow(folders_->count() - 1);
}

void WorklistBox::removeFolder() {
    // Without a selection, nothing is removed.
    const QListWidgetItem* item = folders_->currentItem();
    if (!item)
        return;
    const QString folder = item->text();
    // removeAll drops every entry equal to the text. After fill, that text is no longer found, so
    // nothing stays selected.
    change([&folder](auto& o) { o.folders.removeAll(folder); });
    fill();
}
