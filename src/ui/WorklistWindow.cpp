// Rows are rebuilt from each listing as a whole; a listing comes at most every few seconds.
#include "ui/WorklistWindow.h"

#include "i18n/Texte.h"
#include "worklist/Worklist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using worklist::DictationState;

namespace {

// Splits a '|'-separated text and gives its entry at `index`; an index past the end gives an empty
// string, e.g. "A|B|C" gives "C" for 2 and "" for 5.
QString part(const QString& list, int index) {
    return list.split(QLatin1Char('|')).value(index);
}

// The pending length shows an ellipsis and any other negative value a question mark; otherwise
// minutes and two-digit seconds, with the remaining milliseconds dropped: 125400 ms gives 125 s,
// shown as "2:05".
QString lengthText(qint64 ms) {
    if (ms == worklist::kLengthPending)
        return QStringLiteral("…");
    if (ms < 0)
        return QStringLiteral("?");
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

WorklistWindow::WorklistWindow(worklist::Worklist& worklist, const Texte& texte,
                               WorklistWindowLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), worklist_(worklist), texte_(texte), links_(std::move(links)),
      filter_(new QComboBox(this)), rows_(new QTreeWidget(this)), folderProblems_(new QLabel(this)),
      next_(new QPushButton(this)), done_(new QPushButton(this)), handBack_(new QPushButton(this)),
      urgent_(new QPushButton(this)), addFolder_(new QPushButton(this)),
      removeFolder_(new QPushButton(this)) {
    setObjectName(QStringLiteral("WorklistWindow"));
    rows_->setObjectName(QStringLiteral("WorklistRows"));
    rows_->setRootIsDecorated(false);
    rows_->setColumnCount(8);
    rows_->setSortingEnabled(false); // the worklist's own order: priority, then arrival
    folderProblems_->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(filter_);
    top->addStretch();
    top->addWidget(addFolder_);
    top->addWidget(removeFolder_);
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {next_, done_, handBack_, urgent_})
        actions->addWidget(button);
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rows_);
    layout->addWidget(folderProblems_);
    layout->addLayout(actions);
    resize(760, 420);

    connect(next_, &QPushButton::clicked, this, [this] { links_.next(); });
    connect(done_, &QPushButton::clicked, this, [this] { links_.done(); });
    connect(handBack_, &QPushButton::clicked, this, [this] { links_.handBack(); });
    // Toggles the selected row's urgency: a priority above 0 goes to 0, anything else to 1,
    // including a path the worklist no longer finds.
    connect(urgent_, &QPushButton::clicked, this, [this] {
        if (const QTreeWidgetItem* item = rows_->currentItem()) {
            const QString path = item->data(0, Qt::UserRole).toString();
            const auto found = worklist_.find(path);
            worklist_.setPriority(path, found && found->priority > 0 ? 0 : 1);
        }
    });
    connect(rows_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { links_.open(item->data(0, Qt::UserRole).toString()); });
    // A cancelled choice (empty) or a folder already in the list changes nothing; otherwise the
    // whole list with the new folder at its end goes to foldersChosen.
    connect(addFolder_, &QPushButton::clicked, this, [this] {
        const QString folder = links_.chooseFolder();
        QStringList folders = worklist_.options().folders;
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders << folder;
            links_.foldersChosen(folders);
        }
    });
    // Removes the folder of the selected row's dictation, read from column 1, which fill stores;
    // every entry equal to it goes, and without a selection nothing happens.
    connect(removeFolder_, &QPushButton::clicked, this, [this] {
        const QTreeWidgetItem* item = rows_->currentItem();
        if (!item)
            return;
        QStringList folders = worklist_.options().folders;
        folders.removeAll(item->data(1, Qt::UserRole).toString());
        links_.foldersChosen(folders);
    });
    // The rows are refilled on each filter change and each change of the worklist.
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(&worklist, &worklist::Worklist::changed, this, [this] { fill(); });
    Beschriftungen();
}

void WorklistWindow::showList() {
    show();
    raise();
    activateWindow();
}

void WorklistWindow::Beschriftungen() {
    // The menu caption's '&' marks its access key and would show in the title.
    setWindowTitle(QString(texte_.txt_Menue_Arbeitsliste).remove(QLatin1Char('&')));
    rows_->setHeaderLabels(texte_.txt_Arbeitsliste_Spalten.split(QLatin1Char('|')));
    // Each heading shows whole, in every language and font.
    QHeaderView& header = *rows_->header();
    // Sections only widen: a width the user set larger stays, a narrower one grows to fit its
    // heading.
    for (int column = 0; column < rows_->columnCount(); ++column)
        header.resizeSection(column,
                             std::max(header.sectionSize(column), header.sectionSizeHint(column)));
    // The filter is empty before the first call, when currentIndex gives -1; that becomes 0, the
    // first entry.
    const int chosen = std::max(0, filter_->currentIndex());
    {
        // Without the blocker, clear and addItems would emit currentIndexChanged and fill would
        // run on passing indices; fill runs once at the end instead.
        const QSignalBlocker quiet(filter_);
        filter_->clear();
        filter_->addItems(texte_.txt_Arbeitsliste_Filter.split(QLatin1Char('|')));
        filter_->setCurrentIndex(chosen);
    }
    next_->setText(texte_.txt_Menue_Naechstes_Diktat);
    done_->setText(texte_.txt_Menue_Diktat_erledigt);
    handBack_->setText(texte_.txt_Menue_Diktat_zurueckgeben);
    addFolder_->setText(part(texte_.txt_Arbeitsliste_Knoepfe, 0));
    removeFolder_->setText(part(texte_.txt_Arbeitsliste_Knoepfe, 1));
    urgent_->setText(part(texte_.txt_Arbeitsliste_Knoepfe, 2));
    fill();
}

// A dictation of the user's own takes entry 4 whatever its state; otherwise the entry at the
// state's number is used, and a "%1" in it becomes the holder, or "?" when no holder is known.
QString WorklistWindow::stateText(int state, const QString& holder, bool mine) const {
    if (mine)
        return part(texte_.txt_Arbeitsliste_Zustaende, 4);
    QString text = part(texte_.txt_Arbeitsliste_Zustaende, state);
    return text.contains(QStringLiteral("%1"))
               ? text.arg(holder.isEmpty() ? QStringLiteral("?") : holder)
               : text;
}

void WorklistWindow::fill() {
    // The filter's entries: all, new, begun (abandoned ones too), done.
    const int shown = filter_->currentIndex();
    // Index 0, or -1 for an empty filter, lets every state pass.
    auto passes = [shown](DictationState state) {
        switch (shown) {
        case 1:
            return state == DictationState::New;
        case 2:
            return state == DictationState::Begun || state == DictationState::Abandoned;
        case 3:
            return state == DictationState::Done;
        default:
            return true;
        }
    };
    // The selection is kept by path across the rebuild; a dictation the filter now hides leaves no
    // row selected.
    const QString selected =
        rows_->currentItem() ? rows_->currentItem()->data(0, Qt::UserRole).toString() : QString();
    rows_->clear();
    for (const worklist::Dictation& d : worklist_.dictations()) {
        if (!passes(d.state))
            continue;
        auto* item = new QTreeWidgetItem(rows_);
        item->setText(0, d.name);
        item->setText(1, lengthText(d.lengthMs));
        item->setText(2, QLocale().toString(d.arrival.toLocalTime(), QLocale::ShortFormat));
        item->setText(3, d.author);
        item->setText(4, d.title);
        item->setText(5, d.priority > 0 ? QStringLiteral("!") : QString());
        item->setText(6, stateText(int(d.state), d.holder, d.mine));
        // Only a new dictation with marker 0 leaves the cell blank; a begun or done one with
        // marker 0 shows "0".
        item->setText(7, d.state == DictationState::New && d.marker == 0
                             ? QString()
                             : QString::number(d.marker));
        // Column 0 carries the path that the urgent button, double-click and selection use; column
        // 1 the folder that removal uses.
        item->setData(0, Qt::UserRole, d.path);
        item->setData(1, Qt::UserRole, d.folder);
        if (d.path == selected)
            rows_->setCurrentItem(item);
    }
    // Each unavailable folder gives one line, the denied or the missing text with its path; the
    // label hides when every folder is available.
    QStringList problems;
    for (const worklist::FolderStatus& folder : worklist_.folders())
        if (!folder.available)
            problems << (folder.denied ? texte_.txt_Arbeitsliste_Ordner_gesperrt
                                       : texte_.txt_Arbeitsliste_Ordner_fehlt)
                            .arg(folder.path);
    folderProblems_->setText(problems.join(QLatin1Char('\n')));
    folderProblems_->setVisible(!problems.isEmpty());
}
