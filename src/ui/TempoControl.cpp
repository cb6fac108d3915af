// The player holds the tempo; the spin box, the menu items and the stored value only mirror it.
#include "ui/TempoControl.h"

#include "engine/Player.h"
#include "i18n/Texte.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Goes to the next multiple of kStep strictly below. With a step of 10, 100 gives 90 and 95 gives
// 90.
int stepDown(int percent) {
    return (percent - 1) / TempoControl::kStep * TempoControl::kStep;
}

// Goes to the next multiple strictly above. With a step of 10, 100 gives 110 and 95 gives 100.
int stepUp(int percent) {
    return (percent / TempoControl::kStep + 1) * TempoControl::kStep;
}

} // namespace

TempoControl::TempoControl(audio::Player& player, const int& stored, std::function<void(int)> store,
                           QSpinBox& box, QAction& slower, QAction& faster, QAction& normal)
    : player_(player), stored_(stored), store_(std::move(store)), box_(box), slower_(slower),
      faster_(faster), normal_(normal) {
    box_.setRange(audio::kMinTempo, audio::kMaxTempo);
    box_.setSingleStep(kStep);
    box_.setSuffix(QStringLiteral(" %"));
    // Typed digits count once they are complete, not "1" on the way to "120".
    box_.setKeyboardTracking(false);
    // The lambdas have no context object, so these connections would outlive this object. The
    // destructor therefore disconnects each one.
    connections_ = {
        QObject::connect(&box_, &QSpinBox::valueChanged, [this](int value) { setTempo(value); }),
        QObject::connect(&slower_, &QAction::triggered, [this] { this->slower(); }),
        QObject::connect(&faster_, &QAction::triggered, [this] { this->faster(); }),
        QObject::connect(&normal_, &QAction::triggered, [this] { this->normal(); }),
    };
    // The player takes the stored tempo at once, and the box and menu items follow it.
    restore();
}

TempoControl::~TempoControl() {
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

// The player may hold percent to its limits, so what it actually took is stored. The box then
// shows stored_, read back through the reference that store_ is expected to update.
void TempoControl::setTempo(int percent) {
    player_.setTempo(percent);
    store_(player_.tempo());
    // With signals blocked, setValue cannot re-enter setTempo through valueChanged.
    const QSignalBlocker quiet(box_);
    box_.setValue(stored_);
    showLimits();
}

void TempoControl::restore() {
    setTempo(stored_);
}

void TempoControl::slower() {
    setTempo(stepDown(player_.tempo()));
}

void TempoControl::faster() {
    setTempo(stepUp(player_.tempo()));
}

void TempoControl::normal() {
    setTempo(audio::kNormalTempo);
}

// At a limit, the item that would go past it is disabled, and normal is disabled at the normal
// tempo.
void TempoControl::showLimits() {
    const int tempo = player_.tempo();
    slower_.setEnabled(tempo > audio::kMinTempo);
    faster_.setEnabled(tempo < audio::kMaxTempo);
    normal_.setEnabled(tempo != audio::kNormalTempo);
}

void TempoControl::applyTexts(const Texte& texte) {
    slower_.setText(texte.txt_Menue_langsamer);
    faster_.setText(texte.txt_Menue_schneller);
    normal_.setText(texte.txt_Menue_Tempo_normal);
    box_.setToolTip(texte.txt_Tempo_Hinweis);
}
