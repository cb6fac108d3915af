// The list of the five recent files with their markers, and the File menu items that show it.
#pragma once

#include <QString>
#include <array>
#include <optional>

struct Zustand;
class MainDisplay;

class RecentFiles {
public:
    RecentFiles(Zustand& zustand, MainDisplay& shown);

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
    MainDisplay& shown_;
};
