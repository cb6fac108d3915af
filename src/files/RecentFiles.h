// The list of the five recent files with their markers, and the File menu items that show it.
#pragma once

#include <QString>
#include <array>
#include <optional>

class QAction;
struct Zustand;
namespace Ui {
class TForm1;
}

class RecentFiles {
public:
    RecentFiles(Zustand& zustand, Ui::TForm1& form);

    // The File menu items of entries 1 to 5, in that order.
    static std::array<QAction*, 5> menuItems(Ui::TForm1& form);

    // Drops vanished files and repeats, zeroes free markers, closes the gaps keeping the order,
    // and shows one menu item per entry.
    void Files_ordnen();

    // Enters an opened file: a listed path stays where it is; a new one takes the first free
    // entry with marker 0, or when all are taken the oldest leaves and the others move up.
    void eintragen(const QString& path);

    // The marker of the entry that holds this path; none for an empty path, which is no file.
    std::optional<int> markeVon(const QString& path) const;

private:
    void closeUp();
    void showInMenu();

    Zustand& zustand_;
    Ui::TForm1& form_;
};
