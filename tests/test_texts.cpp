// The text table: language choice, exact texts, spelling, kept slots, addresses and the system
// language.
#include "i18n/Systemsprache.h"
#include "i18n/Texte.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using Slot = QString Texte::*;
// Registering the pointer-to-member type lets exactTexts_data store a slot in a QTest column and
// exactTexts read it back with QFETCH.
Q_DECLARE_METATYPE(Slot)

namespace {

// Only the German set assigns this; every other slot is assigned by every set.
const QList<Slot> kGermanOnlySlots = {&Texte::txt_Meldung_Win98};

// The same in every language, and no words to spell.
const QList<Slot> kConfigurationSlots = {
    &Texte::txt_Versionstext,        &Texte::txt_Infotext,     &Texte::txt_Update_Adresse,
    &Texte::txt_Update_Beschreibung, &Texte::txt_Update_Paket, &Texte::txt_Update_Programm,
    &Texte::txt_Adresse_Produkt,     &Texte::txt_Adresse_FAQ,  &Texte::txt_Adresse_Codec,
    &Texte::txt_Adresse_Home};

// Every text the user reads.
const QList<Slot> kLanguageSlots = {&Texte::txt_Menue_Datei,
                                    &Texte::txt_Menue_Oeffnen,
                                    &Texte::txt_Menue_Loeschen,
                                    &Texte::txt_Menue_Bearbeiten,
                                    &Texte::txt_Menue_Markierung_setzen,
                                    &Texte::txt_Menue_Markierung_nutzen,
                                    &Texte::txt_Menue_Markierung_loeschen,
                                    &Texte::txt_Menue_Einstellungen,
                                    &Texte::txt_Menue_Info,
                                    &Texte::txt_Gruppe_Datei,
                                    &Texte::txt_Name,
                                    &Texte::txt_Status,
                                    &Texte::txt_Markierung,
                                    &Texte::txt_verkleinern,
                                    &Texte::txt_Status_Wiedergabe,
                                    &Texte::txt_Status_Pause,
                                    &Texte::txt_Status_Bereit,
                                    &Texte::txt_Panel_Verweis,
                                    &Texte::txt_Panel_Rewind,
                                    &Texte::txt_Panel_Sekunden,
                                    &Texte::txt_Panel_Stop,
                                    &Texte::txt_Panel_Play,
                                    &Texte::txt_Dateifilter_Audio,
                                    &Texte::txt_Dateifilter_alle,
                                    &Texte::txt_Meldung_nicht_im_Papierkorb,
                                    &Texte::txt_Einstellungen_Titel,
                                    &Texte::txt_Gruppe_Schnittstelle,
                                    &Texte::txt_Gruppe_Ruecksprung,
                                    &Texte::txt_Ruecksprung_Zeile1,
                                    &Texte::txt_Ruecksprung_Zeile2,
                                    &Texte::txt_Ruecksprung_Min,
                                    &Texte::txt_Ruecksprung_Max,
                                    &Texte::txt_Gruppe_Tasten,
                                    &Texte::txt_Kopf_Rueck,
                                    &Texte::txt_Kopf_Play,
                                    &Texte::txt_Kopf_Stop,
                                    &Texte::txt_Gruppe_Dateioptionen,
                                    &Texte::txt_Wiederladen_Zeile1,
                                    &Texte::txt_Wiederladen_Zeile2,
                                    &Texte::txt_Markeladen_Zeile1,
                                    &Texte::txt_Markeladen_Zeile2,
                                    &Texte::txt_Markespeichern_Zeile1,
                                    &Texte::txt_Markespeichern_Zeile2,
                                    &Texte::txt_Gruppe_Update,
                                    &Texte::txt_Update_automatisch,
                                    &Texte::txt_Update_jetzt,
                                    &Texte::txt_Gruppe_Hilfe,
                                    &Texte::txt_Gruppe_Pedal,
                                    &Texte::txt_Pedal_Zeile1,
                                    &Texte::txt_Pedal_Zeile2,
                                    &Texte::txt_Pedal_Taster,
                                    &Texte::txt_Pedal_Taster_Hinweis,
                                    &Texte::txt_Pedal_Schalter,
                                    &Texte::txt_Pedal_Schalter_Hinweis,
                                    &Texte::txt_Kompatibel,
                                    &Texte::txt_Kompatibel_Hinweis,
                                    &Texte::txt_Meldung_keine_Lautstaerke,
                                    &Texte::txt_Meldung_keine_Schnittstelle,
                                    &Texte::txt_Meldung_kein_Soundserver,
                                    &Texte::txt_Meldung_keine_systemweiten_Tasten,
                                    &Texte::txt_Meldung_Update_Hinweis,
                                    &Texte::txt_Update_Verbindung,
                                    &Texte::txt_Update_Suche,
                                    &Texte::txt_Update_keine_Verbindung,
                                    &Texte::txt_Update_keine_neue_Version,
                                    &Texte::txt_Update_gefunden,
                                    &Texte::txt_Update_nicht_alle,
                                    &Texte::txt_Update_neue_Version_vorhanden,
                                    &Texte::txt_Meldung_Dateiart_nicht_abspielbar,
                                    &Texte::txt_Meldung_nur_bis_Sekunde,
                                    &Texte::txt_Meldung_Verweis_nicht_tippbar,
                                    &Texte::txt_Tasten_Weg_X11,
                                    &Texte::txt_Tasten_Weg_Portale,
                                    &Texte::txt_Tasten_Desktop_gewaehlt,
                                    &Texte::txt_Tasten_ohne_Portal,
                                    &Texte::txt_Tasten_GNOME_anbieten,
                                    &Texte::txt_Tasten_GNOME_eingetragen,
                                    &Texte::txt_Tasten_GNOME_Fehler,
                                    &Texte::txt_Meldung_Schnittstelle_nicht_offen,
                                    &Texte::txt_Meldung_Einstellungen_unlesbar,
                                    &Texte::txt_Meldung_Einstellungen_Kopie,
                                    &Texte::txt_Meldung_Einstellungen_nicht_gespeichert,
                                    &Texte::txt_Pedal_USB_gefunden,
                                    &Texte::txt_Pedal_USB_keine_Berechtigung,
                                    &Texte::txt_Pedal_USB_nicht_zu_oeffnen,
                                    &Texte::txt_Update_nicht_echt,
                                    &Texte::txt_Meldung_Soundserver_verloren,
                                    &Texte::txt_Status_kein_Soundserver,
                                    &Texte::txt_Meldung_verschoben,
                                    &Texte::txt_Meldung_keine_Sounddatei,
                                    &Texte::txt_Meldung_Codec,
                                    &Texte::txt_Meldung_Papierkorb,
                                    &Texte::txt_Frage_Papierkorb,
                                    &Texte::txt_Meldung_Datei_leer,
                                    &Texte::txt_Meldung_Datei_unlesbar,
                                    &Texte::txt_Sprache,
                                    &Texte::txt_Sprache_automatisch};

// These slots must be non-empty after any single language is loaded. germanFillsEverySlot adds
// kGermanOnlySlots to them, and the switch test checks that a later language overwrites each of
// them.
const QList<Slot> kSlotsOfEverySet = kConfigurationSlots + kLanguageSlots;

// Each name is passed to Texte_laden in list order on one fresh object, so a later language
// replaces whatever it assigns and leaves the rest from earlier ones. loaded({"Deutsch",
// "Französi"}) is how the switch test builds a German-then-French object. An empty list loads
// nothing.
Texte loaded(std::initializer_list<QString> languages) {
    Texte texte;
    for (const QString& sprache : languages)
        texte.Texte_laden(sprache);
    return texte;
}

// Expected texts spell out their padding with this, for example spaces(8) for the indent of the
// first info line.
QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

// Names, and the key labels the status panels show in every language, that no dictionary knows;
// a README heading is quoted as it stands, and goes first.
const QStringList kAllowed = {"USB foot pedals", "Horchwerk", "PulseAudio", "PipeWire", "GNOME",
                              "Wayland",         "X11",       "USB",        "README",   "udev",
                              "dialout",         "codec",     "Play",       "Stop",     "Rewind",
                              "Verweis",         "sek"};

// The words of a set that the language's dictionary does not know, the allowed ones left out.
QStringList unknownWords(const QString& sprache, const QString& dictionary) {
    // Only one set is loaded, so every word checked comes from that language alone.
    const Texte texte = loaded({sprache});
    QStringList lines;
    // German also checks the German-only slots, because no other set assigns them and their text
    // would be empty there.
    for (Slot slot : kLanguageSlots + (sprache == "Deutsch" ? kGermanOnlySlots : QList<Slot>{})) {
        // The text is copied, so the replacements below leave the loaded set untouched.
        QString text = texte.*slot;
        // Allowed names are blanked only as whole words (\b on both sides), and each is escaped so
        // its characters match literally. Order counts: "USB foot pedals" comes first because
        // blanking "USB" earlier would leave "foot pedals", which a German, French or Italian
        // dictionary would report.
        for (const QString& allowed : kAllowed)
            text.replace(QRegularExpression("\\b" + QRegularExpression::escape(allowed) + "\\b"),
                         " ");
        // Accelerator marks, placeholders, ellipses and the dashes of compounds and messages.
        text.remove('&').remove(QRegularExpression("%\\d"));
        // The ellipsis is replaced before the dashes, and dashes split compounds into separate
        // words. For example, "&Info..." becomes "Info" once the ampersand and the dots are gone.
        text.replace("...", " ").replace('-', ' ');
        // simplified() trims the text and collapses the runs of blanks left by the replacements,
        // giving one input line per slot.
        lines << text.simplified();
    }
    // The process is created on the stack, so the whole check runs synchronously inside this call.
    QProcess hunspell;
    // -i utf-8 sets the input encoding, -l makes hunspell print only the words it does not know,
    // one per line, and -d chooses the dictionary, such as de_DE.
    hunspell.start("hunspell", {"-i", "utf-8", "-l", "-d", dictionary});
    // A start failure returns a one-entry list, so the spelling test fails with this reason
    // instead of passing on an empty result.
    if (!hunspell.waitForStarted())
        return {"hunspell did not start (scripts/deps test installs it)"};
    // The final newline ends the last slot's line as well.
    hunspell.write(lines.join('\n').toUtf8() + '\n');
    // Closing the write side tells hunspell that the input is complete. Without it, hunspell keeps
    // waiting for input and waitForFinished only returns at its timeout.
    hunspell.closeWriteChannel();
    hunspell.waitForFinished();
    // SkipEmptyParts drops the empty piece after the trailing newline of the output.
    QStringList unknown =
        QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // A word used in several slots is reported once.
    unknown.removeDuplicates();
    // A non-zero exit adds hunspell's error text, so a failing run fails the test and shows why,
    // even when it printed no words.
    if (hunspell.exitCode() != 0)
        unknown << QString::fromUtf8(hunspell.readAllStandardError());
    return unknown;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name.
class TextsTest : public QObject {
    Q_OBJECT

private slots:
    // The Open item tells the four sets apart.
    void languageChoice_data() {
        // The set is identified by the translated Open menu item, which differs in all four
        // languages.
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("menu");
        QTest::newRow("German") << "Deutsch"
                                << "Ö&ffnen";
        QTest::newRow("French") << "Französi"
                                << "&Ouvrir";
        QTest::newRow("Italian") << "Italieni"
                                 << "&Apri";
        // "Englisc" and every unmatched name in the rows below yield the English text, so English
        // is what any name outside the three other sets gets.
        QTest::newRow("English test button") << "Englisc"
                                             << "&Open";
        QTest::newRow("empty") << ""
                               << "&Open";
        // The remaining rows show that a name matches only exactly. Case, length and a trailing
        // blank all count, and a miss falls back to English instead of failing.
        QTest::newRow("lower case") << "deutsch"
                                    << "&Open";
        QTest::newRow("upper case") << "FRANZÖSI"
                                    << "&Open";
        QTest::newRow("too long") << "Französisch"
                                  << "&Open";
        // "Italien" has seven characters while the accepted name "Italieni" has eight, so this
        // shorter form matches nothing.
        QTest::newRow("cut to seven") << "Italien"
                                      << "&Open";
        QTest::newRow("trailing space") << "Deutsch "
                                        << "&Open";
    }
    void languageChoice() {
        QFETCH(QString, sprache);
        QFETCH(QString, menu);
        // The accelerator ampersand is part of the compared text, for example "Ö&ffnen".
        QCOMPARE(loaded({sprache}).txt_Menue_Oeffnen, menu);
    }

    // Spacing and characters as the windows and messages show them.
    void exactTexts_data() {
        QTest::addColumn<QString>("sprache");
        // The column type is the member pointer registered by Q_DECLARE_METATYPE above.
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("text");
        // Leading blanks, dashes and quotes belong to the texts and are compared exactly, not
        // trimmed.
        QTest::newRow("de moved") << "Deutsch" << &Texte::txt_Meldung_verschoben
                                  << " wurde verschoben oder gelöscht.";
        QTest::newRow("de no sound file")
            << "Deutsch" << &Texte::txt_Meldung_keine_Sounddatei
            << "- ist keine unterstützte Sounddatei oder die Datei ist defekt.";
        // The expected text has three lines, each padded with blanks before or after its words.
        // Every blank counts, so rewording or rewrapping this message means rebuilding the padding
        // here.
        QTest::newRow("de codec")
            << "Deutsch" << &Texte::txt_Meldung_Codec
            << "- diese Datei wird erst unterstützt, wenn Sie den erforderlichen Codec laden." +
                   spaces(2) + "\n" + spaces(11) +
                   "Wenn eine Internetverbindung möglich ist, klicken Sie auf Ja," + spaces(10) +
                   "\n" + spaces(35) + "um den Codec zu laden." + spaces(19);
        QTest::newRow("de recycle bin") << "Deutsch" << &Texte::txt_Meldung_Papierkorb
                                        << "\" in den Papierkorb gelöscht werden?";
        // The title starts with exactly five blanks.
        QTest::newRow("de title") << "Deutsch" << &Texte::txt_Einstellungen_Titel
                                  << "     Einstellungen";
        QTest::newRow("de open") << "Deutsch" << &Texte::txt_Menue_Oeffnen << "Ö&ffnen";
        // The text is compared by value, and the French text of txt_Kopf_Stop is "Pause".
        QTest::newRow("fr stop") << "Französi" << &Texte::txt_Kopf_Stop << "Pause";
        QTest::newRow("it info") << "Italieni" << &Texte::txt_Menue_Info << "&Info...";
    }
    void exactTexts() {
        QFETCH(QString, sprache);
        QFETCH(Slot, slot);
        QFETCH(QString, text);
        // The member pointer is applied to the temporary that loaded() returns, and the comparison
        // copies the string out before that temporary ends.
        QCOMPARE(loaded({sprache}).*slot, text);
    }

    // Each set as a native speaker writes it: every word known to the language's dictionary.
    void spelling_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("dictionary");
        QTest::newRow("German") << "Deutsch"
                                << "de_DE";
        QTest::newRow("French") << "Französi"
                                << "fr_FR";
        QTest::newRow("Italian") << "Italieni"
                                 << "it_IT";
        // "English" is not one of the matched names. Like any unmatched name, it reaches the
        // English set through the fallback that languageChoice shows.
        QTest::newRow("English") << "English"
                                 << "en_US";
    }
    void spelling() {
        QFETCH(QString, sprache);
        QFETCH(QString, dictionary);
        const QStringList unknown = unknownWords(sprache, dictionary);
        // The failure message lists the unknown words separated by commas. hunspell's start or
        // error text appears in the same way.
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(", ")));
    }

    // German alone must fill every slot, the German-only ones included.
    void germanFillsEverySlot() {
        const Texte texte = loaded({"Deutsch"});
        for (Slot slot : kSlotsOfEverySet + kGermanOnlySlots)
            QVERIFY(!(texte.*slot).isEmpty());
    }

    // A later language overwrites what it assigns and leaves the German-only messages alone.
    void switchFromGermanKeepsUnassignedSlots_data() {
        QTest::addColumn<QString>("sprache");
        // "Englisc" is used here, and the spelling test uses "English"; both load the English
        // texts.
        QTest::newRow("English") << "Englisc";
        QTest::newRow("French") << "Französi";
        QTest::newRow("Italian") << "Italieni";
    }
    void switchFromGermanKeepsUnassignedSlots() {
        QFETCH(QString, sprache);
        // Three independent objects are compared: German alone, the other language alone, and
        // German followed by that language.
        const Texte german = loaded({"Deutsch"});
        const Texte alone = loaded({sprache});
        const Texte switched = loaded({"Deutsch", sprache});
        for (Slot slot : kGermanOnlySlots) {
            // A German-only slot is empty when the other language is loaded alone, and after a
            // switch it still holds the German text.
            QVERIFY((alone.*slot).isEmpty());
            QCOMPARE(switched.*slot, german.*slot);
        }
        for (Slot slot : kSlotsOfEverySet) {
            // Each shared slot is filled by the other language and, after the switch, equals that
            // language's text, so no German text remains in these slots.
            QVERIFY(!(alone.*slot).isEmpty());
            QCOMPARE(switched.*slot, alone.*slot);
        }
    }

    void versionAndAboutText() {
        Texte texte;
        // The value is set before loading because the texts built by Texte_laden include it. 51
        // appears at the end of the version line below.
        texte.setWinversion(51);
        texte.Texte_laden("Deutsch");
        // Buildnummer 9 is the part after the slash in "2.1.2/9".
        QCOMPARE(texte.Buildnummer, 9);
        QCOMPARE(texte.txt_Versionstext, "2.1.2/9");
        const QStringList lines = texte.txt_Infotext.split('\n');
        QCOMPARE(lines.size(), 4);
        // The first line is indented by exactly eight blanks, and a non-blank character follows
        // them.
        QVERIFY(lines[0].startsWith(spaces(8)) && lines[0].size() > 8 && lines[0][8] != ' ');
        QCOMPARE(lines[1], "");
        QCOMPARE(lines[2], spaces(18) + "Version 2.1.2/9 - 51");
        // The last line is two blanks followed by 34 underscores.
        QCOMPARE(lines[3], "  " + QString(34, '_'));
    }

    void updateFileNames() {
        const Texte texte = loaded({"Italieni"});
        // These file names are configuration slots, so the Italian set gives the same values as
        // every other set.
        QCOMPARE(texte.txt_Update_Beschreibung, "horchupd.ini");
        QCOMPARE(texte.txt_Update_Paket, "horchupd.exe");
        QCOMPARE(texte.txt_Update_Programm, "updater.exe");
    }

    // An empty host means the default; trailing slashes would double the separator.
    void addressesFollowTheHost_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expectedHost");
        QTest::newRow("plain") << "https://dictation.example"
                               << "https://dictation.example";
        QTest::newRow("trailing slashes") << "https://a.example//"
                                          << "https://a.example";
        // Surrounding blanks are trimmed and the port is kept.
        QTest::newRow("surrounding blanks") << " http://b.example:8080 "
                                            << "http://b.example:8080";
        // An empty host falls back to kDefaultServerHost.
        QTest::newRow("empty") << "" << kDefaultServerHost;
    }
    void addressesFollowTheHost() {
        QFETCH(QString, host);
        QFETCH(QString, expectedHost);
        Texte texte;
        // The host is set before loading, so the addresses here come from Texte_laden.
        texte.setServerHost(host);
        texte.Texte_laden("Deutsch");
        // serverHost() returns the normalised host, not the raw input.
        QCOMPARE(texte.serverHost(), expectedHost);
        QCOMPARE(texte.txt_Update_Adresse, expectedHost + "/update/");
        QCOMPARE(texte.txt_Adresse_Produkt, expectedHost + "/Horchwerk.htm");
        QCOMPARE(texte.txt_Adresse_FAQ, expectedHost + "/faqhorch.htm");
        QCOMPARE(texte.txt_Adresse_Codec, expectedHost + "/codec.htm");
        // The home address is the host itself, with no path.
        QCOMPARE(texte.txt_Adresse_Home, expectedHost);
    }

    void defaultHostIsHttps() {
        const Texte texte = loaded({"Deutsch"});
        // Besides the scheme, this checks that loading without setServerHost already builds the
        // addresses from the default host.
        QVERIFY(QString(kDefaultServerHost).startsWith("https://"));
        QCOMPARE(texte.txt_Update_Adresse, QString(kDefaultServerHost) + "/update/");
    }

    // The settings are read after the texts at start-up.
    void hostSetAfterLoadingUpdatesAddresses() {
        Texte texte = loaded({"Französi"});
        // Setting the host after loading must rebuild the addresses by itself, because no second
        // Texte_laden follows.
        texte.setServerHost("https://later.example");
        QCOMPARE(texte.txt_Update_Adresse, "https://later.example/update/");
        QCOMPARE(texte.txt_Adresse_Codec, "https://later.example/codec.htm");
        QCOMPARE(texte.txt_Adresse_Home, "https://later.example");
    }

    void localeToLanguageName_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("menu");
        QTest::newRow("de_DE") << "de_DE"
                               << "Deutsch"
                               << "Ö&ffnen";
        // Only the language part of the locale decides the name, so Austrian German gives the same
        // set as German German.
        QTest::newRow("de_AT") << "de_AT"
                               << "Deutsch"
                               << "Ö&ffnen";
        QTest::newRow("fr_FR") << "fr_FR"
                               << "Französi"
                               << "&Ouvrir";
        QTest::newRow("fr_CA") << "fr_CA"
                               << "Französi"
                               << "&Ouvrir";
        QTest::newRow("it_IT") << "it_IT"
                               << "Italieni"
                               << "&Apri";
        QTest::newRow("en_US") << "en_US"
                               << "English"
                               << "&Open";
        // A language with no set gives its own name, which matches nothing and therefore loads the
        // English texts.
        QTest::newRow("pl_PL") << "pl_PL"
                               << "Polish"
                               << "&Open";
        // The name comes back cut to seven characters ("Portugu") and, like Polish, loads English.
        QTest::newRow("pt_BR cut") << "pt_BR"
                                   << "Portugu"
                                   << "&Open";
        // The C locale yields "C", which also falls back to English.
        QTest::newRow("C") << "C"
                           << "C"
                           << "&Open";
    }
    void localeToLanguageName() {
        QFETCH(QString, locale);
        QFETCH(QString, sprache);
        QFETCH(QString, menu);
        // The QLocale is built from the name string, such as "fr_CA".
        const QString name = spracheFuerLocale(QLocale(locale));
        QCOMPARE(name, sprache);
        // The returned name is passed straight to Texte_laden, so every name must select the
        // intended set, or English when there is none.
        QCOMPARE(loaded({name}).txt_Menue_Oeffnen, menu);
    }
};

// This main creates a core application without widgets, which is enough here: the tests use only
// Texte, its helpers and a QProcess.
QTEST_GUILESS_MAIN(TextsTest)
#include "test_texts.moc"
