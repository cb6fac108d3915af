// The recent list's tidy rule and entering rule, kept in the run state.
#include "files/RecentFiles.h"

#include "files/PathRules.h"
#include "state/Zustand.h"
#include "ui_TForm1.h"

namespace {

constexpr int kCount = Zustand::kLetzteAnzahl;
constexpr int kCloseUpPasses = 6;

} // namespace

std::array<QAction*, 5> RecentFiles::menuItems(Ui::TForm1& form) {
    return {form.File011, form.File021, form.File031, form.File041, form.File051};
}

RecentFiles::RecentFiles(Zustand& zustand, Ui::TForm1& form) : zustand_(zustand), form_(form) {}

void RecentFiles::Files_ordnen() {
    auto& dateien = zustand_.letzteDateien;
    auto& marken = zustand_.letzteMarken;

    for (int i = kCount - 1; i >= 0; --i) {
        if (!files::fileExists(dateien[i]))
            dateien[i].clear();
    }
    for (int first = 0; first < kCount; ++first) {
        for (int second = first + 1; second < kCount; ++second) {
            if (dateien[first] == dateien[second])
                dateien[second].clear();
        }
    }
    for (int i = 0; i < kCount; ++i) {
        if (dateien[i].isEmpty())
            marken[i] = 0;
    }
    closeUp();
    showInMenu();
}

void RecentFiles::closeUp() {
    auto& dateien = zustand_.letzteDateien;
    auto& marken = zustand_.letzteMarken;
    for (int pass = 0; pass < kCloseUpPasses; ++pass) {
        for (int i = kCount - 2; i >= 0; --i) {
            if (dateien[i].isEmpty() && !dateien[i + 1].isEmpty()) {
                dateien[i] = dateien[i + 1];
                marken[i] = marken[i + 1];
                dateien[i + 1].clear();
                marken[i + 1] = 0;
            }
        }
    }
}

void RecentFiles::showInMenu() {
    const auto items = menuItems(form_);
    for (int i = 0; i < kCount; ++i) {
        const QString& path = zustand_.letzteDateien[i];
        if (path.isEmpty()) {
            items[i]->setVisible(false);
            continue;
        }
        // A menu caption reads "&" as the mark of a mnemonic; doubled, it shows as itself.
        items[i]->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        items[i]->setVisible(true);
    }
}

void RecentFiles::eintragen(const QString& path) {
    auto& dateien = zustand_.letzteDateien;
    auto& marken = zustand_.letzteMarken;
    if (path.isEmpty() || markeVon(path))
        return;
    for (int i = 0; i < kCount; ++i) {
        if (dateien[i].isEmpty()) {
            dateien[i] = path;
            marken[i] = 0;
            return;
        }
    }
    for (int i = 0; i < kCount - 1; ++i) {
        dateien[i] = dateien[i + 1];
        marken[i] = marken[i + 1];
    }
    dateien[kCount - 1] = path;
    marken[kCount - 1] = 0;
}

std::optional<int> RecentFiles::markeVon(const QString& path) const {
    if (path.isEmpty())
        return std::nullopt;
    for (int i = 0; i < kCount; ++i) {
        if (zustand_.letzteDateien[i] == path)
            return zustand_.letzteMarken[i];
    }
    return std::nullopt;
}
