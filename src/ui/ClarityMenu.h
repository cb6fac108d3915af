// The Edit menu's clarity submenu: all on, speech level, noise reduction, low cut, and the
// channel heard (both, left only, right only). The settings window's group works through it.
#pragma once

#include "engine/ClaritySettings.h"

#include <QObject>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class Texte;
namespace audio {
class Player;
}

class ClarityMenu : public QObject {
    Q_OBJECT

public:
    enum Entry { All, SpeechLevel, Noise, LowCut, Both, Left, Right, kEntries };

    // `stored` is what the settings keep as "Klang": the player takes it at restore(), and
    // `store` hands it every change. The entries are added to `menu`.
    ClarityMenu(audio::Player& player, const audio::ClaritySettings& stored,
                std::function<void(audio::ClaritySettings)> store, QMenu& menu);
    ClarityMenu(const ClarityMenu&) = delete;
    ClarityMenu& operator=(const ClarityMenu&) = delete;

    // The filters in use.
    audio::ClaritySettings clarity() const;
    // The filters in use as `entry` checked or unchecked leaves them.
    audio::ClaritySettings chosenBy(Entry entry, bool checked) const;

    // The typist's choice: player, stored value and entries all take `settings`, and a new channel
    // is also told to the channel handler. When the filters cannot be had they all stay off and
    // `problem` runs with the reason.
    void setClarity(audio::ClaritySettings settings);
    // After the settings were loaded: the stored filters become the player's.
    void restore();
    // A file was opened: the channel remembered for it, else the stored one, is heard; the stored
    // choice stays as it is.
    void useFileChannel(std::optional<audio::ClarityChannel> remembered);
    void applyTexts(const Texte& texte);
    // Runs with the reason when the filters' library cannot be loaded.
    void setProblemHandler(std::function<void(const QString&)> problem) {
        problem_ = std::move(problem);
    }
    // Runs when the typist chose another channel, so that the open file remembers it.
    void setChannelHandler(std::function<void(audio::ClarityChannel)> chosen) {
        channelChosen_ = std::move(chosen);
    }

signals:
    // The filters in use changed, whichever way.
    void changed();

private:
    // The player takes `settings`; false when the filters cannot be had.
    bool apply(audio::ClaritySettings settings);
    void showChecks();

    audio::Player& player_;
    const audio::ClaritySettings& stored_;
    std::function<void(audio::ClaritySettings)> store_;
    std::function<void(const QString&)> problem_;
    std::function<void(audio::ClarityChannel)> channelChosen_;
    QMenu& menu_;
    std::array<QAction*, kEntries> entries_{};
};
