// Which caption of the main window shows which text slot, in the order they are applied.
#include "MainWindowTexts.h"

#include "i18n/Texte.h"
#include "ui_TForm1.h"

// Each call overwrites every caption listed here, so calling it again after a language change
// leaves none of the old language on these controls; menus and the group box take setTitle,
// actions, labels and the button take setText.
void applyMainWindowTexts(const Texte& t, Ui::TForm1& f) {
    f.Datei1->setTitle(t.txt_Menue_Datei);
    f.Laden1->setText(t.txt_Menue_Oeffnen);
    f.lschen1->setText(t.txt_Menue_Loeschen);
    f.Bearbeiten1->setTitle(t.txt_Menue_Bearbeiten);
    f.Markierungsetzen1->setText(t.txt_Menue_Markierung_setzen);
    f.zurMarkierungspringen1->setText(t.txt_Menue_Markierung_nutzen);
    f.Markierunglschen1->setText(t.txt_Menue_Markierung_loeschen);
    f.Einstellungen1->setText(t.txt_Menue_Einstellungen);
    f.Info1->setText(t.txt_Menue_Info);
    f.GroupBox1->setTitle(t.txt_Gruppe_Datei);
    f.Label5->setText(t.txt_Name);
    f.Label29->setText(t.txt_Status);
    f.Label2->setText(t.txt_Markierung);
    f.Button1->setText(t.txt_verkleinern);
}
