// The player holds the filters; the entries and the stored value only mirror it.
#include "ui/ClarityMenu.h"

#include "engine/Player.h"
#include "i18n/Texte.h"
#include "settings/ClarityText.h"

#include <QActionGroup>
#include <QMenu>

ClarityMenu::ClarityMenu(audio::Player& player, const audio::ClaritySettings& stored,
                         std::function<void(audio::ClaritySettings)> store, QMenu& menu)
    : player_(player), stored_(stored), store_(std::move(store)), menu_(menu) {
    auto* channels = new QActionGroup(&menu_);
    // The entries are added in Entry order: All, SpeechLevel, Noise, LowCut, Both, Left, Right.
    // Separators go before SpeechLevel and Both, and the channel entries share an exclusive group.
    for (int i = 0; i < kEntries; ++i) {
        if (i == SpeechLevel || i == Both)
            menu_.addSeparator();
        QAction* entry = menu_.addAction(QString());
        entry->setCheckable(true);
        if (i >= Both)
            channels->addAction(entry);
        entries_[size_t(i)] = entry;
        connect(entry, &QAction::triggered, this,
                [this, i](bool on) { setClarity(chosenBy(Entry(i), on)); });
    }
    // At start the stored filters are put on the player and the checks are set.
    restore();
}

audio::ClaritySettings ClarityMenu::clarity() const {
    return player_.clarity();
}

audio::ClaritySettings ClarityMenu::chosenBy(Entry entry, bool checked) const {
    audio::ClaritySettings settings = player_.clarity();
    switch (entry) {
    case All:
        // Unchecking "all" gives a default-constructed ClaritySettings, so the channel also goes
        // back to its default.
        return checked ? clarity::allOn(settings) : audio::ClaritySettings{};
    case SpeechLevel:
        settings.speechLevel = checked;
        break;
    case Noise:
        settings.noise = checked;
        break;
    case LowCut:
        settings.lowCut = checked;
        break;
    case Both:
        settings.channel = audio::ClarityChannel::Both;
        break;
    case Left:
        settings.channel = audio::ClarityChannel::Left;
        break;
    case Right:
    // kEntries is handled like Right, so the switch covers every enumerator.
    case kEntries:
        settings.channel = audio::ClarityChannel::Right;
        break;
    }
    return settings;
}

bool ClarityMenu::apply(audio::ClaritySettings settings) {
    QString why;
    // The player may refuse the settings; why then holds its reason, which goes to problem_ or
    // else to the log.
    if (player_.setClarity(settings, &why))
        return true;
    if (problem_)
        problem_(why);
    else
        qWarning("The clarity filters cannot be had: %s", qPrintable(why));
    return false;
}

void ClarityMenu::setClarity(audio::ClaritySettings settings) {
    // The channel heard before the change shows whether this call chose a new one.
    const audio::ClarityChannel heard = player_.clarity().channel;
    const bool applied = apply(settings);
    audio::ClaritySettings kept = player_.clarity();
    const bool channelChosen = applied && kept.channel != heard;
    // A channel the open file brought along stays the file's; the stored one changes only when
    // the typist picks a channel.
    if (applied && !channelChosen)
        kept.channel = stored_.channel;
    store_(kept);
    if (channelChosen && channelChosen_)
        channelChosen_(player_.clarity().channel);
    showChecks();
    emit changed();
}

void ClarityMenu::restore() {
    apply(stored_);
    // This stores what the player holds afterwards, also when it refused the stored settings.
    store_(player_.clarity());
    showChecks();
    emit changed();
}

void ClarityMenu::useFileChannel(std::optional<audio::ClarityChannel> remembered) {
    audio::ClaritySettings settings = player_.clarity();
    // Without a remembered channel the stored one is used; the player is only called when
    // something differs.
    settings.channel = remembered.value_or(stored_.channel);
    if (settings != player_.clarity())
        apply(settings);
    showChecks();
    emit changed();
}

void ClarityMenu::showChecks() {
    const audio::ClaritySettings settings = player_.clarity();
    entries_[All]->setChecked(clarity::allOn(settings) == settings);
    entries_[SpeechLevel]->setChecked(settings.speechLevel);
    entries_[Noise]->setChecked(settings.noise);
    entries_[LowCut]->setChecked(settings.lowCut);
    // Checking one channel entry unchecks the others through the action group.
    entries_[Both + int(settings.channel)]->setChecked(true);
}

void ClarityMenu::applyTexts(const Texte& texte) {
    menu_.setTitle(texte.txt_Menue_Klang);
    const std::array<const QString*, kEntries> texts = {&texte.txt_Klang_alle,
                                                        &texte.txt_Klang_Sprachpegel,
                                                        &texte.txt_Klang_Rauschminderung,
                                                        &texte.txt_Klang_Tiefensperre,
                                                        &texte.txt_Klang_beide,
                                                        &texte.txt_Klang_links,
                                                        &texte.txt_Klang_rechts};
    // The menu keeps the accelerator marks that ClarityBox strips.
    for (int i = 0; i < kEntries; ++i)
        entries_[size_t(i)]->setText(*texts[size_t(i)]);
}
