// The worklist's menu in the main window's menu bar: the actions on the open dictation and the
// list's window, which is made only when first asked for.
#pragma once

#include <QObject>
#include <functional>

class QMenu;
class QMenuBar;
class Texte;

struct WorklistMenuLinks {
    std::function<void()> next;
    std::function<void()> done;
    std::function<void()> handBack;
    std::function<void()> showList;
};

class WorklistMenu : public QObject {
    Q_OBJECT

public:
    WorklistMenu(QMenuBar& bar, const Texte& texte, WorklistMenuLinks links);

    // The captions in the current language.
    void Beschriftungen();

private:
    const Texte& texte_;
    WorklistMenuLinks links_;
    QMenu* menu_;
};
