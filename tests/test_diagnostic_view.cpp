// The diagnostic view: its entry letters, the message test, the tick interval, the recent list.
#include "i18n/Texte.h"
#include "run/Tick.h"
#include "support/FakeDialogs.h"
#include "support/FormRig.h"
#include "ui/DiagnosticView.h"
#include "ui/FontFit.h"

#include <QTest>

namespace {

// Members are built in declaration order, so `fit` must follow the rig's form and `view` must
// follow every member it takes. Moving `view` above `texte`, `dialogs`, `tick` or `fit` would hand
// it objects not yet constructed.
struct Rig : FormRig {
    Texte texte;
    FakeDialogs dialogs;
    Tick tick;
    int settingsShown = 0;
    FontFit fit{*form.client};
    // The last argument is the callback the view calls to show its settings part. It only counts
    // calls, so the tests can tell from `settingsShown` whether it ran.
    DiagnosticView view{
        zustand, form, fit, shown, texte, dialogs, tick, w.window, [this] { ++settingsShown; }};

    // Rows that must leave the view closed expect exactly 402×209, the surface size set here.
    // German texts are loaded so the expected messages match, and the tick starts at 140 so the
    // settings part can be checked against it.
    Rig() {
        texte.Texte_laden(QStringLiteral("Deutsch"));
        tick.setInterval(140);
        fit.setSurfaceSize({402, 209});
    }
};

} // namespace

class DiagnosticViewTest : public QObject {
    Q_OBJECT

private slots:
    // Only upper-case letters act. "D" grows the client to 799×472 and opens the settings once,
    // "B" widens it to 799 but keeps its height at 209, and every other letter, lower-case ones
    // included, leaves it at 402×209.
    void entryLettersUncoverTheView_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("settingsShown");
        QTest::newRow("full view") << "D" << QSize(799, 472) << 1;
        QTest::newRow("full view letter in lower case") << "d" << QSize(402, 209) << 0;
        QTest::newRow("width") << "B" << QSize(799, 209) << 0;
        QTest::newRow("width letter in lower case") << "b" << QSize(402, 209) << 0;
        QTest::newRow("another letter") << "X" << QSize(402, 209) << 0;
    }
    void entryLettersUncoverTheView() {
        QFETCH(QString, typed);
        QFETCH(QSize, client);
        QFETCH(int, settingsShown);
        Rig rig;
        // The window is shown and the button focused first, so the typed letters reach the form's
        // key handling through BitBtn1.
        rig.w.window.show();
        rig.form.BitBtn1->setFocus();
        QTest::keyClicks(rig.form.BitBtn1, typed);
        QCOMPARE(rig.form.client->size(), client);
        QCOMPARE(rig.settingsShown, settingsShown);
        // Opening the settings fills them from the current state: the bar and Label6 show the
        // tick's 140, and Label12 shows the update address text.
        if (settingsShown) {
            QCOMPARE(rig.form.TrackBar3->value(), 140);
            QCOMPARE(rig.form.Label6->text(), QStringLiteral("140"));
            QCOMPARE(rig.form.Label12->text(), rig.texte.txt_Update_Adresse);
        }
    }

    void tickIntervalFollowsTheTrackBar() {
        Rig rig;
        // The bar's minimum gives an interval of 30, so moving the bar both sets the tick and
        // writes the value into Label6.
        rig.form.TrackBar3->setValue(rig.form.TrackBar3->minimum());
        QCOMPARE(rig.tick.interval(), 30);
        QCOMPARE(rig.form.Label6->text(), QStringLiteral("30"));
    }

    void messageTestShowsTheTwelveTextsInOrder() {
        Rig rig;
        // Button8Click shows twelve texts through the dialogs in a fixed order. Entry 10 has
        // nothing before the leading blank of the moved-or-deleted text.
        rig.view.Button8Click();
        QCOMPARE(rig.dialogs.shown.size(), 12);
        QCOMPARE(rig.dialogs.shown.first(),
                 QStringLiteral("message: Die Lautstärke-Steuerung wurde leider nicht gefunden."));
        QCOMPARE(rig.dialogs.shown.at(4), QStringLiteral("message: ") + rig.texte.txt_Update_Suche);
        QCOMPARE(rig.dialogs.shown.at(10),
                 QStringLiteral("message:  wurde verschoben oder gelöscht."));
        QCOMPARE(rig.dialogs.shown.last(),
                 QStringLiteral("message: ") + rig.texte.txt_Meldung_Codec);
    }

    void anzeigenListsTheRecentFiles() {
        Rig rig;
        // With an empty state all five recent entries are empty and their markers are 0.
        rig.view.Button3Click();
        QCOMPARE(rig.form.ListBox1->count(), 5);
        QCOMPARE(rig.form.ListBox1->item(0)->text(), QString());
        QCOMPARE(rig.form.ListBox2->item(4)->text(), QStringLiteral("0"));
        QCOMPARE(rig.form.Edit1->text(), QString());
        QCOMPARE(rig.form.Edit2->text(), QStringLiteral("0")); // the empty file equals free entries

        // With the current file in slot 1, Edit1 shows it and Edit2 shows that slot's marker, 17.
        rig.zustand.letzteDateien = {"/d/a.mp3", "/d/b.mp3", "", "", ""};
        rig.zustand.letzteMarken = {4, 17, 0, 0, 0};
        rig.zustand.aktuellesFile = "/d/b.mp3";
        rig.view.Button3Click();
        QCOMPARE(rig.form.ListBox1->item(1)->text(), QStringLiteral("/d/b.mp3"));
        QCOMPARE(rig.form.Edit1->text(), QStringLiteral("/d/b.mp3"));
        QCOMPARE(rig.form.Edit2->text(), QStringLiteral("17"));
    }
};

QTEST_MAIN(DiagnosticViewTest)
#include "test_diagnostic_view.moc"
