// The recent list's tidy rule and entering rule, kept in the run state.
#include "files/RecentFiles.h"

#include "files/PathRules.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

namespace {

constexpr int kCount = Zustand::kLetzteAnzahl;
// One descending pass can carry an entry across several free slots, but it leaves a gap behind an
// entry that was already filled (for example _ A _ B becomes A _ B _), so the pass is repeated a
// fixed number of times.
constexpr int kCloseUpPasses = 6;

} // namespace

RecentFiles::RecentFiles(Zustand& zustand, MainDisplay& shown) : zustand_(zustand), shown_(shown) {}

void RecentFiles::Files_ordnen() {
    auto& dateien = zustand_.letzteDateien;
    auto& marken = zustand_.letzteMarken;

    // fileExists is false for an empty path and for a folder, so those entries are cleared too.
    for (int i = kCount - 1; i >= 0; --i) {
        if (!files::fileExists(dateien[i]))
            dateien[i].clear();
    }
    // Of two equal paths, the later one is cleared, so the earlier entry and its marker survive.
    for (int first = 0; first < kCount; ++first) {
        for (int second = first + 1; second < kCount; ++second) {
            if (dateien[first] == dateien[second])
                dateien[second].clear();
        }
    }
    // Zeroing the markers of free entries keeps a marker from outliving its path when the gaps
    // close below.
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
            // A path and its marker move together one slot toward the front, and the slot they
            // left becomes free with marker 0.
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
    for (int i = 0; i < kCount; ++i) {
        MainDisplay::RecentItem item = shown_.recentItems()[size_t(i)];
        const QString& path = zustand_.letzteDateien[i];
        // An empty entry keeps the path it showed last, hidden.
        item.visible = !path.isEmpty();
        if (item.visible)
            item.path = path;
        shown_.setRecentItem(i, item);
    }
}

void RecentFiles::eintragen(const QString& path) {
    auto& dateien = zustand_.letzteDateien;
    auto& marken = zustand_.letzteMarken;
    // Refusing a listed path keeps its place and its marker.
    if (path.isEmpty() || markeVon(path))
        return;
    for (int i = 0; i < kCount; ++i) {
        if (dateien[i].isEmpty()) {
            dateien[i] = path;
            marken[i] = 0;
            return;
        }
    }
    // A full list drops entry 0: with A B C D E listed, entering F gives B C D E F.
    for (int i = 0; i < kCount - 1; ++i) {
        dateien[i] = dateien[i + 1];
        marken[i] = marken[i + 1];
    }
    dateien[kCount - 1] = path;
    marken[kCount - 1] = 0;
}

// A listed path may have marker 0, which differs from no value, meaning the path is not listed.
std::optional<int> RecentFiles::markeVon(const QString& path) const {
    if (path.isEmpty())
        return std::nullopt;
    for (int i = 0; i < kCount; ++i) {
        if (zustand_.letzteDateien[i] == path)
            return zustand_.letzteMarken[i];
    }
    return std::nullopt;
}
