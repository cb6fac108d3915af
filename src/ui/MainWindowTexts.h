// Puts the current language's texts on the main window's menu and captions.
#pragma once

class Texte;
namespace Ui {
class TForm1;
}

void applyMainWindowTexts(const Texte& texte, Ui::TForm1& form);
