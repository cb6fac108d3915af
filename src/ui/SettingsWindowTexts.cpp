// Which control of the settings window shows which text slot, in the order they are applied.
#include "SettingsWindowTexts.h"

#include "i18n/Texte.h"
#include "ui_TForm2.h"

// Only sets texts and tooltips. It neither hides nor sizes anything, so the caller fits the window
// afterwards, and TForm2::applyTexts hides km again.
void applySettingsWindowTexts(const Texte& t, QWidget& window, Ui::TForm2& f) {
    window.setWindowTitle(t.txt_Einstellungen_Titel);
    f.GroupBox1->setTitle(t.txt_Gruppe_Schnittstelle);
    f.GroupBox2->setTitle(t.txt_Gruppe_Ruecksprung);
    f.Label1->setText(t.txt_Ruecksprung_Zeile1);
    f.Label2->setText(t.txt_Ruecksprung_Zeile2);
    f.Label3->setText(t.txt_Ruecksprung_Min);
    f.Label4->setText(t.txt_Ruecksprung_Max);
    f.GroupBox3->setTitle(t.txt_Gruppe_Tasten);
    f.Label18->setText(t.txt_Kopf_Rueck);
    f.Label19->setText(t.txt_Kopf_Play);
    f.Label20->setText(t.txt_Kopf_Stop);
    f.GroupBox4->setTitle(t.txt_Gruppe_Dateioptionen);
    f.CheckBox2->setText(t.txt_Wiederladen_Zeile1);
    f.Label6->setText(t.txt_Wiederladen_Zeile2);
    f.CheckBox3->setText(t.txt_Markeladen_Zeile1);
    f.Label7->setText(t.txt_Markeladen_Zeile2);
    f.CheckBox4->setText(t.txt_Markespeichern_Zeile1);
    f.Label8->setText(t.txt_Markespeichern_Zeile2);
    f.GroupBox6->setTitle(t.txt_Gruppe_Update);
    f.CheckBox5->setText(t.txt_Update_automatisch);
    f.Button2->setText(t.txt_Update_jetzt);
    f.GroupBox7->setTitle(t.txt_Gruppe_Hilfe);
    // Label16 shows the home address as its caption, while a click on it opens the FAQ address
    // (see TForm2::Label16Click).
    f.Label16->setText(t.txt_Adresse_Home);
    f.GroupBox8->setTitle(t.txt_Gruppe_Pedal);
    f.Label15->setText(t.txt_Pedal_Zeile1);
    f.Label17->setText(t.txt_Pedal_Zeile2);
    // Each pedal mode button gets its caption and also a tooltip from its own Hinweis slot.
    f.RadioButton3->setText(t.txt_Pedal_Taster);
    f.RadioButton3->setToolTip(t.txt_Pedal_Taster_Hinweis);
    f.RadioButton4->setText(t.txt_Pedal_Schalter);
    f.RadioButton4->setToolTip(t.txt_Pedal_Schalter_Hinweis);
    // km's caption and tooltip are set even though the window keeps it hidden.
    f.km->setText(t.txt_Kompatibel);
    f.km->setToolTip(t.txt_Kompatibel_Hinweis);
}
