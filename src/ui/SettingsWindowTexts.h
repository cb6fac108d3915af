// Puts the current language's texts on the settings window, and words its own port message.
#pragma once

#include <QString>

class Texte;
class QWidget;
namespace Ui {
class TForm2;
}

// `window` is the settings window itself, whose caption the texts set too.
void applySettingsWindowTexts(const Texte& texte, QWidget& window, Ui::TForm2& form);

// Said when a port chosen in the port box cannot be opened; German for "Deutsch", else English,
// as the text table chooses its messages.
QString portNotOpenedMessage(const QString& sprache, const QString& port);
