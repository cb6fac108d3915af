// The worklist window: the dictations of the incoming folders, their state, and the actions on
// them.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class Texte;

namespace worklist {
class Worklist;
}

// What the window's buttons and rows ask for; the program connects them to the actions.
struct WorklistWindowLinks {
    std::function<void()> next;
    std::function<void()> done;
    std::function<void()> handBack;
    std::function<void(const QString& path)> open; // a double-click, as the File menu opens
    std::function<void(const QStringList& folders)> foldersChosen;
    std::function<QString()> chooseFolder; // empty when cancelled
};

class WorklistWindow : public QWidget {
    Q_OBJECT

public:
    WorklistWindow(worklist::Worklist& worklist, const Texte& texte, WorklistWindowLinks links,
                   QWidget* parent = nullptr);

    // The window's captions in the current language.
    void Beschriftungen();
    void showList();

    QTreeWidget& rows() { return *rows_; }
    QComboBox& filter() { return *filter_; }

private:
    void fill();
    QString stateText(int state, const QString& holder, bool mine) const;

    worklist::Worklist& worklist_;
    const Texte& texte_;
    WorklistWindowLinks links_;
    QComboBox* filter_;
    QTreeWidget* rows_;
    QLabel* folderProblems_;
    QPushButton* next_;
    QPushButton* done_;
    QPushButton* handBack_;
    QPushButton* urgent_;
    QPushButton* addFolder_;
    QPushButton* removeFolder_;
};
