// Next dictation, Done and Hand back, and the claim taken when a listed dictation is opened.
#pragma once

#include <QString>
#include <functional>

class Dialogs;
class FileAdmission;
class Texte;
struct Zustand;

namespace worklist {

class Worklist;

class WorklistActions {
public:
    // `closeFile` empties the displays and closes the player; `showList` brings the worklist up.
    WorklistActions(Zustand& zustand, Worklist& worklist, FileAdmission& admission,
                    Dialogs& dialogs, const Texte& texte, std::function<void()> closeFile,
                    std::function<void()> showList);

    void naechstesDiktat();
    void diktatErledigt();
    void diktatZurueckgeben();

    // The admission's question before it opens a file: claims a listed dictation, asks before
    // taking over an abandoned one, and warns when a colleague holds it.
    bool mayOpen(const QString& path);

    // The claimed dictation's marker second, which its claim carries.
    int marker() const;

private:
    // Puts the claim's marker into the recent list, where the admission applies it.
    void seedMarker(const QString& path, int marker);
    void followMovedFile(const QString& from, const QString& to);

    Zustand& z_;
    Worklist& worklist_;
    FileAdmission& admission_;
    Dialogs& dialogs_;
    const Texte& texte_;
    std::function<void()> closeFile_;
    std::function<void()> showList_;
    QString taking_; // claimed already by Next: the admission need not ask again
};

} // namespace worklist
