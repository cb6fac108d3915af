// Puts the current language's texts on the settings window.
#pragma once

class Texte;
class QWidget;
namespace Ui {
class TForm2;
}

// `window` is the settings window itself, whose caption the texts set too.
void applySettingsWindowTexts(const Texte& texte, QWidget& window, Ui::TForm2& form);
