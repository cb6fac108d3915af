// The settings window: rewind step, port box and pedal search, key boxes, "ok" against closing,
// the worklist's group, the texts on activation and where the window opens.
#include "control/Transport.h"
#include "files/Markers.h"
#include "i18n/Systemsprache.h"
#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "platform/serial/PortNames.h"
#include "run/Tick.h"
#include "settings/SettingsChoices.h"
#include "state/Zustand.h"
#include "support/DesignFont.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialLines.h"
#include "support/FormRig.h"
#include "ui/ClarityMenu.h"
#include "ui/SettingsWindow.h"
#include "ui/WorklistBox.h"
#include "worklist/WorklistOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

constexpr int kTickMs = 140;

// Serial devices and message boxes that also note whether the tick was running when they were
// used: the pedal search must hold it still throughout.
struct TickWatch {
    // Set by Rig's constructor before any device or dialog can call note(). note() dereferences it
    // without a check.
    const Tick* tick = nullptr;
    // One entry per watched call, in call order, true when the tick was running at that moment.
    // pedalSearch clears it after create() so that only the search's own calls count.
    QList<bool> running;
    void note() { running << tick->running(); }
};

class WatchedSerialLines : public FakeSerialLines {
public:
    explicit WatchedSerialLines(TickWatch& watch) : watch_(watch) {}
    // Records the tick's state before delegating, so the entry reflects the moment of the open
    // attempt, whether or not the open succeeds.
    Opened openExclusive(const QString& path) override {
        watch_.note();
        return FakeSerialLines::openExclusive(path);
    }

private:
    TickWatch& watch_;
};

class WatchedDialogs : public FakeDialogs {
public:
    explicit WatchedDialogs(TickWatch& watch) : watch_(watch) {}
    // The tick's state is recorded as the message is shown. The text then goes to the base class's
    // list, which tests read through Rig::dialogs.
    void ShowMessage(const QString& text) override {
        watch_.note();
        FakeDialogs::ShowMessage(text);
    }

private:
    TickWatch& watch_;
};

// The main window's controls and status bar, a pedal on fake ports, a running tick, and the
// settings window created over them by create() once the run state is as a test wants it.
struct Rig {
    FormRig main;
    // Declared right after main because members are built in declaration order. This reference,
    // and every member below that takes z, relies on main already existing.
    Zustand& z = main.zustand;
    SettingsChoices choices{z};
    TickWatch watch;
    // lines must follow watch, and pedal must follow lines and names, because each is constructed
    // from the members above it.
    WatchedSerialLines lines{watch};
    PortNames names;
    PedalDevice pedal{z, lines, names};
    Texte texte;
    Tick tick;
    FakeShell shell;
    // Non-owning pointer to the dialogs whose ownership create() moves into the window. It is
    // valid only while that window lives, and each create() replaces it.
    WatchedDialogs* dialogs = nullptr;
    // Counts calls of the key-registration link. okRegistersOnlyAfterAChange expects it to rise
    // only on "ok" once a key box was changed.
    int registrations = 0;
    // Rebuilt by every create(). Destroying the previous window also destroys the dialogs it
    // owned.
    std::unique_ptr<TForm2> window;

    // Every test starts from German captions: the texts are loaded and the same language is named
    // in the run state. The key list has eleven entries, which is why each key box holds 11 items
    // and F12 is in none of them.
    Rig() {
        watch.tick = &tick;
        texte.Texte_laden(QStringLiteral("Deutsch"));
        z.sprache = QStringLiteral("Deutsch");
        z.Tastenliste = QStringLiteral("--- F2 F3 F4 F5 F6 F7 F8 F9 F10 F11").split(u' ');
        tick.setInterval(kTickMs);
        // The tick is running when each test begins. pedalSearch holds it before create() for its
        // stopped case.
        tick.resume();
    }

    QString usbNote; // what the USB side of the pedal search has to say
    QString keyNote; // what the key group adds on Wayland
    // Read only inside create(). When false, the window gets an empty function, and
    // keyNoteAndDesktopShortcutsOffer expects no offer in that case.
    bool offersDesktopShortcuts = false;
    // Optional parts are passed to the window as they stand when create() runs. They stay null
    // unless a test sets them first.
    Markers* markers = nullptr;
    ClarityMenu* clarity = nullptr;
    int desktopShortcutsAdded = 0;
    int languagesChosen = 0;
    // The links follow the field order of SettingsWindowLinks. The status-bar link refreshes the
    // main display, so key and rewind changes show there at once. The note links read usbNote and
    // keyNote at the moment the window asks.
    TForm2& create() {
        // The dialogs are created here and handed to the window. The raw pointer lets tests read
        // the messages afterwards.
        auto d = std::make_unique<WatchedDialogs>(watch);
        dialogs = d.get();
        window = std::make_unique<TForm2>(
            SettingsWindowLinks{
                choices, texte, pedal, tick, shell,
                [this] { main.display.Statusbar_aktualisieren(); }, [this] { ++registrations; },
                [this] { return usbNote; }, std::move(d), [this] { return keyNote; },
                offersDesktopShortcuts ? std::function<void()>([this] { ++desktopShortcutsAdded; })
                                       : std::function<void()>(),
                [this] {
                    // As the main window does: the texts of the chosen language on every window.
                    ++languagesChosen;
                    // Reloads from z.sprache, which the window has just set from the picked value,
                    // then re-applies the texts to this window. languageChoice counts these calls
                    // through languagesChosen.
                    texte.Texte_laden(z.sprache);
                    window->applyTexts();
                },
                markers, clarity},
            &main.w.window);
        return *window;
    }
    // Valid only after create(), since it reads through window.
    Ui::TForm2& ui() { return window->form(); }

    void activate() {
        // Shows the window through its own placement. placedBesideTheMainWindow checks the
        // arithmetic of that placement.
        window->showBesideMainWindow();
        QApplication::setActiveWindow(window.get());
        // On failure, QVERIFY returns only from this helper. The caller keeps running, but the
        // test is already recorded as failed.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // A window that is already active gets no new activation from activate(). Making another
    // widget active first forces a fresh one, and that is when the window re-reads the texts and
    // the open file.
    void activateAgain() {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        activate();
    }

    // Uses the same PortNames as the pedal, so the tests and the pedal agree on the device paths
    // that key the fake lines.
    QString devicePath(const QString& port) const { return names.devicePath(port); }
    bool isOpen(const QString& port) const {
        // A port counts as open when any current handle points at its device path, so it can be
        // checked without knowing the handle.
        return lines.openHandles.values().contains(devicePath(port));
    }
    void addUnitAtRest(const QString& port) {
        // A device with only CTS raised is what these tests call a unit at rest.
        // portOpenedInTheBoxIsReadByTheTick raises further lines on such a device to get a held
        // pedal.
        lines.devices[devicePath(port)].bits = SerialLines::MS_CTS_ON;
    }
    // A device that exists with all lines at their defaults. In pedalSearch such devices can be
    // present, yet the search reports no unit.
    void addOtherDevice(const QString& port) { lines.devices[devicePath(port)] = {}; }

    // What the user's pick from a drop-down list does: the entry becomes current, then the box
    // tells of the activation.
    static void pick(QComboBox* box, const QString& entry) {
        const int index = box->findText(entry);
        // A missing entry fails the test and prints the entry's text.
        QVERIFY2(index >= 0, qPrintable(entry));
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, Qt's signal for a user's choice. The
        // window's reactions are driven by that signal, so it is emitted here by hand.
        emit box->activated(index);
    }

    // Order is rewind, play, stop, reference, the same as keys() and the "stored" column of
    // keyBoxes_data. Box number n in that data is therefore keyBoxes()[n - 2], since ComboBox2
    // comes first.
    std::array<QComboBox*, 4> keyBoxes() {
        return {ui().ComboBox2, ui().ComboBox3, ui().ComboBox4, ui().ComboBox5};
    }
    QString keys() const {
        // The run state's four keys in the same order, joined by spaces, e.g. "F2 F4 F3 F5".
        return QStringList{z.HotKeyRueck, z.HotKeyPlay, z.HotKeyStop, z.HotKeyIndex}.join(u' ');
    }
    // What the four boxes show, "-" for a box without a selection.
    QString shownKeys() {
        QStringList shown;
        for (QComboBox* box : keyBoxes())
            shown << (box->currentIndex() < 0 ? QStringLiteral("-") : box->currentText());
        return shown.join(u' ');
    }
    void setKeys(const QString& four) {
        // Expects exactly four space-separated names. A shorter string would index past the list.
        const QStringList names = four.split(u' ');
        z.HotKeyRueck = names[0];
        z.HotKeyPlay = names[1];
        z.HotKeyStop = names[2];
        z.HotKeyIndex = names[3];
    }
};

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. If useDesignFont() returns false, the whole run stops here with
    // this message.
    void initTestCase() { QVERIFY2(useDesignFont(), "Liberation Sans is not installed"); }

    void createdFromTheRunStateAsASmallToolWindow() {
        Rig rig;
        rig.z.pedalport = QStringLiteral("COM3");
        rig.z.pedalschalter = true;
        rig.z.wiederladen = false;
        rig.z.markeladen = true;
        rig.z.markespeichern = false;
        TForm2& w = rig.create();

        QVERIFY(w.isWindow());
        QVERIFY(w.windowFlags().testFlag(Qt::Tool));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(w.size(), QSize(559, 298)); // the reference group below "ok"
        // Equal minimum and maximum sizes make the window's size fixed.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        // km is cut off below the groups, or lies under the reference group drawn over it.
        const QRect km = rig.ui().km->geometry();
        const auto* referenceGroup = w.findChild<QWidget*>(QStringLiteral("referenceStyle"));
        QVERIFY(!w.rect().intersects(km) || referenceGroup->geometry().contains(km));
        // Each control mirrors the run state set above. The port shows as COM3, and the pedal
        // switch on checks RadioButton4 rather than RadioButton3. CheckBox2, 3 and 4 follow
        // wiederladen, markeladen and markespeichern, the same pairing okAppliesTheControls checks
        // in reverse.
        QCOMPARE(rig.ui().ComboBox1->currentText(), QStringLiteral("COM3"));
        QVERIFY(rig.ui().RadioButton4->isChecked());
        QVERIFY(!rig.ui().RadioButton3->isChecked());
        QVERIFY(!rig.ui().CheckBox2->isChecked());
        QVERIFY(rig.ui().CheckBox3->isChecked());
        QVERIFY(!rig.ui().CheckBox4->isChecked());
        QVERIFY(!rig.ui().CheckBox5->isEnabled());
        // No key box has been changed yet, so a first "ok" would register nothing.
        QVERIFY(!w.tastengeaendert());
        QVERIFY(!rig.ui().SpeedButton1->icon().isNull());
    }

    // Each choice of the worklist's group is stored and applied at once, with the others kept; a
    // folder is added once, absolute, and a cancelled choice adds none.
    void worklistChoices() {
        Rig rig;
        // Default-constructed options. The checks below expect moving done files and opening the
        // next both on, and 10 minutes to abandon.
        worklist::WorklistOptions options;
        options.folders = {QStringLiteral("/srv/diktate")};
        QList<worklist::WorklistOptions> chosen;
        // What the folder link returns on the next add. The trailing slash shows that the stored
        // folder loses it.
        QString offered = QStringLiteral("/mnt/pool/");
        TForm2& w = rig.create();
        const int before = w.height();
        // The three links read the current options, store a changed set (also recorded in chosen),
        // and return the picked folder, which is empty for a cancelled choice.
        w.addWorklistBox({[&] { return options; },
                          [&](const worklist::WorklistOptions& o) {
                              options = o;
                              chosen << o;
                          },
                          [&] { return offered; }});
        rig.activate();
        auto* group = w.findChild<QGroupBox*>(QStringLiteral("worklistSettings"));
        auto* folders = w.findChild<QListWidget*>(QStringLiteral("worklistFolders"));
        auto* add = w.findChild<QPushButton*>(QStringLiteral("worklistAddFolder"));
        auto* remove = w.findChild<QPushButton*>(QStringLiteral("worklistRemoveFolder"));
        auto* moveDone = w.findChild<QCheckBox*>(QStringLiteral("worklistMoveDone"));
        auto* openNext = w.findChild<QCheckBox*>(QStringLiteral("worklistOpenNext"));
        auto* abandon = w.findChild<QSpinBox*>(QStringLiteral("worklistAbandon"));
        QVERIFY(group && folders && add && remove && moveDone && openNext && abandon);
        // Adding the group makes the window taller, and the group lies wholly inside it.
        QVERIFY(w.height() > before);
        QVERIFY(w.rect().contains(group->geometry()));
        QCOMPARE(folders->count(), 1);
        QVERIFY(moveDone->isChecked());
        QVERIFY(openNext->isChecked());
        QCOMPARE(abandon->value(), 10);
        // Remove stays disabled until a row is selected.
        QVERIFY(!remove->isEnabled());

        add->click();
        // "/mnt/pool/" is stored as "/mnt/pool" and appended after the existing folder.
        QCOMPARE(options.folders, (QStringList{"/srv/diktate", "/mnt/pool"}));
        // A duplicate of the folder just added, a relative name and an empty result each leave the
        // options untouched and call no store.
        for (const QString& refused :
             {QStringLiteral("/mnt/pool"), QStringLiteral("relativ"), QString()}) {
            offered = refused;
            add->click();
        }
        // Only the first add reached the store link.
        QCOMPARE(chosen.size(), 1);
        folders->setCurrentRow(0);
        QVERIFY(remove->isEnabled());
        remove->click();
        moveDone->click();
        openNext->click();
        abandon->setValue(25);

        // One add, one removal, two check boxes and the spin box make five stores. Each store
        // carries the whole set, so earlier changes are kept.
        QCOMPARE(chosen.size(), 5);
        // Row 0, "/srv/diktate", was the one removed.
        QCOMPARE(options.folders, QStringList{"/mnt/pool"});
        QVERIFY(!options.moveDone);
        QVERIFY(!options.openNextAfterDone);
        QCOMPARE(options.abandonMinutes, 25);
        QCOMPARE(folders->count(), 1);
    }

    // The worklist's keys are none at first; a key picked for one is taken from whichever command
    // held it, shows in a row of the status bar of its own, and "ok" binds it.
    void worklistKeys() {
        Rig rig;
        worklist::WorklistOptions options;
        TForm2& w = rig.create();
        w.addWorklistBox({[&] { return options; }, [](const worklist::WorklistOptions&) {},
                          [] { return QString(); }});
        rig.activate();
        auto* next = w.findChild<QComboBox*>(QStringLiteral("worklistKeyNext"));
        auto* done = w.findChild<QComboBox*>(QStringLiteral("worklistKeyDone"));
        QVERIFY(next && done);
        // The next key's panel is a label in the main window's status bar, found by its object
        // name.
        const auto* nextPanel =
            rig.main.w.window.findChild<QLabel*>(QStringLiteral("WorklistPanel0"));
        QVERIFY(nextPanel);
        // Both worklist keys start as "---", and the panel stays hidden while its key is none.
        QCOMPARE(next->currentText(), QStringLiteral("---"));
        QVERIFY(!nextPanel->isVisibleTo(&rig.main.w.window));

        // F5 moves to next and is taken from the reference key, which becomes "---". The other
        // three commands keep their keys.
        Rig::pick(next, QStringLiteral("F5"));
        QCOMPARE(rig.z.HotKeyNaechstes, QStringLiteral("F5"));
        QCOMPARE(rig.keys(), QStringLiteral("F2 F4 F3 ---"));
        QVERIFY(nextPanel->isVisibleTo(&rig.main.w.window));
        // Once its key is set, the panel shows the German caption followed by the key.
        QCOMPARE(nextPanel->text(), QStringLiteral("  Nächstes   F5"));

        // ComboBox3 is the play box. Taking F5 back for play leaves next with "---" in both the
        // run state and its box, and hides the panel again.
        Rig::pick(rig.ui().ComboBox3, QStringLiteral("F5"));
        QCOMPARE(rig.z.HotKeyNaechstes, QStringLiteral("---"));
        QCOMPARE(next->currentText(), QStringLiteral("---"));
        QVERIFY(!nextPanel->isVisibleTo(&rig.main.w.window));

        // A worklist key pick counts as a key change. The single "ok" therefore registers once and
        // stores F9.
        Rig::pick(done, QStringLiteral("F9"));
        rig.ui().Button1->click();
        QCOMPARE(rig.z.HotKeyErledigt, QStringLiteral("F9"));
        QCOMPARE(rig.registrations, 1);
    }

    // The format takes effect at once; the offset belongs to the open file and is saved at once.
    void referenceFormatAndTheOpenFilesOffset() {
        Rig rig;
        int saves = 0;
        // Markers needs a Transport built on the same run state, player and display. Its last
        // argument is the save link counted in saves.
        Transport transport(rig.z, rig.main.shown, rig.main.player, rig.main.display, rig.texte);
        Markers markers(rig.z, rig.main.shown, rig.main.player, transport, [&] { ++saves; });
        rig.markers = &markers;
        rig.z.Verweisformat = 2;
        rig.z.letzteDateien[0] = QStringLiteral("/diktat.mp3");
        rig.z.versaetze.insert(QStringLiteral("/diktat.mp3"), 32400);
        // The main window shows "/diktat.mp3" as the open file, so the offset box refers to its
        // entry in versaetze.
        rig.main.shown.setPath(QStringLiteral("/diktat.mp3"));
        TForm2& w = rig.create();
        rig.activate();
        auto* format = w.findChild<QComboBox*>(QStringLiteral("referenceFormat"));
        auto* offset = w.findChild<QSpinBox*>(QStringLiteral("referenceOffset"));
        QVERIFY(format && offset);
        QCOMPARE(format->currentText(), QStringLiteral("[01:15:12]"));
        QCOMPARE(offset->value(), 32400);
        QVERIFY(offset->isEnabled());
        QVERIFY(w.rect().contains(format->parentWidget()->geometry()));

        // These signals are emitted by calling them directly. activated(1) picks entry 1 of the
        // format box. editingFinished ends the offset edit, which is when the offset is stored.
        format->activated(1);
        offset->setValue(60);
        offset->editingFinished();

        QCOMPARE(rig.z.Verweisformat, 1);
        QCOMPARE(rig.z.versaetze.value(QStringLiteral("/diktat.mp3")), 60);
        // Only the offset edit calls the save link; the format change does not.
        QCOMPARE(saves, 1);

        // Without an open file there is no offset to set.
        rig.main.shown.setPath(QString());
        // The offset box refreshes on activation, not on the path change alone.
        rig.activateAgain();
        QVERIFY(!offset->isEnabled());
        QCOMPARE(offset->value(), 0);
    }

    // The clarity group and the Edit menu are one choice: a click in either shows in both and
    // reaches the player and the stored settings; a file's own channel is shown but not stored.
    void clarityGroupAndMenuShowOneChoice() {
        Rig rig;
        QMenu menu;
        // One ClarityMenu built on the player, the stored Klang, a store link through
        // choices.setKlang, and the Edit menu. The window's group is built from it, so both show
        // the same choice.
        ClarityMenu clarity(
            rig.main.player, rig.z.Klang,
            [&rig](audio::ClaritySettings settings) { rig.choices.setKlang(settings); }, menu);
        clarity.applyTexts(rig.texte);
        QList<audio::ClarityChannel> chosenChannels;
        // Called for the typist's own channel picks only. The count below stays at one even after
        // a file's channel is applied.
        clarity.setChannelHandler(
            [&](audio::ClarityChannel channel) { chosenChannels << channel; });
        QStringList problems;
        clarity.setProblemHandler([&](const QString& why) { problems << why; });
        // Set before create(), because create() hands it to the window.
        rig.clarity = &clarity;
        TForm2& w = rig.create();
        rig.activate();
        auto* group = w.findChild<QGroupBox*>(QStringLiteral("clarity"));
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral(" Klang: "));
        QVERIFY(w.rect().contains(group->geometry()));
        QVERIFY(!group->geometry().intersects(
            w.findChild<QWidget*>(QStringLiteral("referenceStyle"))->geometry()));
        auto box = [&](const char* name) { return w.findChild<QCheckBox*>(QLatin1String(name)); };
        auto* channel = w.findChild<QComboBox*>(QStringLiteral("clarityChannel"));
        QVERIFY(box("clarityAll") && box("claritySpeechLevel") && box("clarityNoise") &&
                box("clarityLowCut") && channel);
        QCOMPARE(box("clarityNoise")->text(), QStringLiteral("Rauschminderung"));
        // Matches an action's text exactly, accelerator ampersand included. Returns null when no
        // entry matches.
        auto entry = [&](const QString& text) {
            for (QAction* action : menu.actions())
                if (action->text() == text)
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        // What the four boxes and the channel show, and what the menu's entries show.
        auto shown = [&] {
            return QStringList{box("clarityAll")->isChecked() ? "all" : "-",
                               box("claritySpeechLevel")->isChecked() ? "speech" : "-",
                               box("clarityNoise")->isChecked() ? "noise" : "-",
                               box("clarityLowCut")->isChecked() ? "lowcut" : "-",
                               channel->currentText()}
                .join(u' ');
        };
        auto inMenu = [&] {
            return QStringList{entry("&Alles an")->isChecked() ? "all" : "-",
                               entry("&Sprachpegel")->isChecked() ? "speech" : "-",
                               entry("&Rauschminderung")->isChecked() ? "noise" : "-",
                               entry("&Tiefensperre")->isChecked() ? "lowcut" : "-",
                               QString(entry("&Beide Kanäle")->isChecked() ? "Beide Kanäle"
                                       : entry("Nur &links")->isChecked()  ? "Nur links"
                                                                           : "Nur rechts")}
                .join(u' ');
        };
        // Everything starts off, with both channels.
        QCOMPARE(shown(), QStringLiteral("- - - - Beide Kanäle"));

        box("clarityNoise")->click();
        QCOMPARE(shown(), QStringLiteral("- - noise - Beide Kanäle"));
        QCOMPARE(inMenu(), shown());
        // A single click reaches both the player's filters and the stored settings.
        QVERIFY(rig.main.player.filters.noise && rig.z.Klang.noise);

        Rig::pick(channel, QStringLiteral("Nur links"));
        // The channel pick shows in the menu, is stored as Left, and is reported once.
        QCOMPARE(inMenu(), QStringLiteral("- - noise - Nur links"));
        QCOMPARE(rig.z.Klang.channel, audio::ClarityChannel::Left);
        QCOMPARE(chosenChannels, QList{audio::ClarityChannel::Left});

        // "Alles an" turns on all four filters. Switching low cut off afterwards also unchecks
        // "all", since that box is only checked while all four are on.
        entry("&Alles an")->trigger();
        QCOMPARE(shown(), QStringLiteral("all speech noise lowcut Nur links"));
        entry("&Tiefensperre")->trigger();
        QCOMPARE(shown(), QStringLiteral("- speech noise - Nur links"));
        // Stored settings and player filters stay equal after menu changes.
        QCOMPARE(rig.z.Klang, rig.main.player.filters);

        // A file with a channel of its own: heard and shown, while the typist's stays stored.
        clarity.useFileChannel(audio::ClarityChannel::Right);
        // The file's Right channel replaces the shown and heard channel. A later click still
        // stores lowCut, yet keeps Left stored and reports no channel choice.
        QCOMPARE(shown(), QStringLiteral("- speech noise - Nur rechts"));
        QCOMPARE(inMenu(), shown());
        box("clarityLowCut")->click();
        QCOMPARE(rig.main.player.filters.channel, audio::ClarityChannel::Right);
        QCOMPARE(rig.z.Klang.channel, audio::ClarityChannel::Left);
        QVERIFY(rig.z.Klang.lowCut);
        QCOMPARE(chosenChannels.size(), 1);
        // Clearing the file's channel shows the stored Left again. With low cut back on, all four
        // are on and "all" is checked.
        clarity.useFileChannel(std::nullopt);
        QCOMPARE(shown(), QStringLiteral("all speech noise lowcut Nur links"));

        // Clicking "all" while all four are on turns them all off and returns the channel to both.
        // The result equals default-constructed settings.
        box("clarityAll")->click();
        QCOMPARE(shown(), QStringLiteral("- - - - Beide Kanäle"));
        QCOMPARE(inMenu(), shown());
        QCOMPARE(rig.z.Klang, audio::ClaritySettings{});

        // Without the filters' library everything stays off, and the reason is told.
        rig.main.player.filtersMissing = true;
        // The click is undone, one problem is reported, and nothing is stored.
        box("claritySpeechLevel")->click();
        QCOMPARE(shown(), QStringLiteral("- - - - Beide Kanäle"));
        QCOMPARE(problems.size(), 1);
        QVERIFY(!rig.z.Klang.speechLevel);
    }

    void rewindStep_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("movedTo"); // 0: the scroll bar is left alone
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("step");
        // The label is half the step with a decimal comma: 1 gives "0,5", 7 gives "3,5", 20 gives
        // "10".
        QTest::newRow("stored 1") << 1 << 0 << "0,5" << 1;
        QTest::newRow("stored 6") << 6 << 0 << "3" << 6;
        // Stored values outside 1 to 20 are clamped: 25 becomes 20, and 0 becomes 1.
        QTest::newRow("stored 25 brought into range") << 25 << 0 << "10" << 20;
        QTest::newRow("stored 0 brought into range") << 0 << 0 << "0,5" << 1;
        QTest::newRow("moved to 1") << 6 << 1 << "0,5" << 1;
        QTest::newRow("moved to 7") << 6 << 7 << "3,5" << 7;
        QTest::newRow("moved to 20") << 6 << 20 << "10" << 20;
    }
    // The step takes effect, and shows in the main window's status bar, before "ok".
    void rewindStep() {
        QFETCH(int, stored);
        QFETCH(int, movedTo);
        QFETCH(QString, label);
        QFETCH(int, step);
        Rig rig;
        rig.z.Ruecksprung = stored;
        rig.create();
        // setValue emits valueChanged, which is enough for the window to take the step.
        if (movedTo > 0)
            rig.ui().ScrollBar1->setValue(movedTo);

        QCOMPARE(rig.ui().Label5->text(), label);
        QCOMPARE(rig.ui().ScrollBar1->value(), step);
        // The run state holds the step at once, without "ok".
        QCOMPARE(rig.z.Ruecksprung, step);
        // Status-bar panel 1 carries the label as "(label sek.)", e.g. "(3 sek.)" for step 6.
        QVERIFY2(rig.main.panels.text(1).contains(QStringLiteral("(%1 sek.)").arg(label)),
                 qPrintable(rig.main.panels.text(1)));
    }

    void portBox_data() {
        QTest::addColumn<QString>("how"); // "paste", "type" or "pick"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("device"); // the port with a device behind it
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("message");
        // Lower-case "com7" is shown and stored as "COM7", and that port is opened.
        QTest::newRow("pasted com7") << "paste"
                                     << "com7"
                                     << "COM7"
                                     << "COM7" << true << false;
        // Here and in the next row, the named port has a device, yet the box ends empty and
        // nothing opens. The second row's text differs only by a trailing space.
        QTest::newRow("pasted COM9") << "paste"
                                     << "COM9"
                                     << "COM9"
                                     << "" << false << false;
        QTest::newRow("pasted with a space") << "paste"
                                             << "COM5 "
                                             << "COM5"
                                             << "" << false << false;
        // A single typed "C" also ends with an empty box and no open port.
        QTest::newRow("typed C") << "type"
                                 << "C"
                                 << "COM1"
                                 << "" << false << false;
        QTest::newRow("picked COM3") << "pick"
                                     << "COM3"
                                     << "COM3"
                                     << "COM3" << true << false;
        // COM4 is picked while the only unit is on COM3. The name is kept, nothing opens, and an
        // error message appears.
        QTest::newRow("picked COM4, nothing there") << "pick"
                                                    << "COM4"
                                                    << "COM3"
                                                    << "COM4" << false << true;
    }
    // The port open before is closed in every case; the one named is opened at once.
    void portBox() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, device);
        QFETCH(QString, shown);
        QFETCH(bool, opened);
        QFETCH(bool, message);
        Rig rig;
        rig.addUnitAtRest(QStringLiteral("COM1"));
        rig.addUnitAtRest(device);
        rig.z.pedalport = QStringLiteral("COM1");
        // COM1 is opened before the window exists, so every row can check that it is closed
        // afterwards.
        QVERIFY(rig.pedal.portopen(rig.z.pedalport));
        rig.create();
        rig.activate();
        // The port box is editable; typing and pasting go to its line edit.
        QLineEdit* edit = rig.ui().ComboBox1->lineEdit();

        if (how == QLatin1String("pick")) {
            Rig::pick(rig.ui().ComboBox1, text);
        } else if (how == QLatin1String("paste")) {
            // Selecting everything first makes the pasted text replace the whole entry. The paste
            // comes from the clipboard through the platform's paste shortcut.
            edit->selectAll();
            QApplication::clipboard()->setText(text);
            QTest::keySequence(edit, QKeySequence::Paste);
        } else {
            edit->selectAll();
            // keyClicks sends one key press per character into the line edit.
            QTest::keyClicks(edit, text);
        }

        QCOMPARE(rig.ui().ComboBox1->currentText(), shown);
        QCOMPARE(rig.z.pedalport, shown);
        // COM1 is closed in every row, including those that end with an empty box.
        QVERIFY(!rig.isOpen(QStringLiteral("COM1")));
        QCOMPARE(rig.z.portoffen, opened);
        if (opened)
            QVERIFY(rig.isOpen(shown));
        // The dialogs prefix each text with its kind, "error: " or "message: ". Only the failed
        // open of a named port shows an error, and that error names the port.
        QCOMPARE(rig.dialogs->shown.size(), message ? 1 : 0);
        if (message)
            QVERIFY(rig.dialogs->shown.first().startsWith(QStringLiteral("error: ")) &&
                    rig.dialogs->shown.first().contains(shown));
        QCOMPARE(rig.ui().ComboBox1->count(), 4); // nothing typed joins the list
    }

    // A French window says in French why the port it names stays closed.
    void portMessageInTheWindowLanguage() {
        Rig rig;
        // Both the loaded texts and the run state's language are French before the window is
        // created.
        rig.texte.Texte_laden(QStringLiteral("Französi"));
        rig.z.sprache = QStringLiteral("Französi");
        rig.create();
        // COM4 has no device behind it, so its open fails and the error comes in French.
        Rig::pick(rig.ui().ComboBox1, QStringLiteral("COM4"));
        QCOMPARE(rig.dialogs->shown,
                 QStringList{QStringLiteral(
                     "error: Le port COM4 n'a pas pu être ouvert. L'appareil est absent, un autre "
                     "programme l'utilise, ou vous n'avez pas l'autorisation d'y accéder (groupe "
                     "« dialout »).")});
    }

    // Until a unit is found on a port, the tick does not read it; naming the port is enough.
    void portOpenedInTheBoxIsReadByTheTick() {
        Rig rig;
        rig.addUnitAtRest(QStringLiteral("COM2"));
        rig.create();
        // No unit has been found yet before the port is named.
        QVERIFY(!rig.z.pedalgefunden);
        Rig::pick(rig.ui().ComboBox1, QStringLiteral("COM2"));
        // Naming a port with a unit is enough to mark the pedal as found, without a search.
        QVERIFY(rig.z.pedalgefunden);
        // With DSR and RLSD raised on top of the unit's CTS, the pedal's query reports play held.
        rig.lines.devices[rig.devicePath(QStringLiteral("COM2"))].bits |=
            SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;
        const std::optional<HeldPedals> held = rig.pedal.portabfrage();
        QVERIFY(held && held->play);
    }

    void pedalSearch_data() {
        QTest::addColumn<QString>("unit"); // the port of the unit at rest, or empty
        QTest::addColumn<QString>("openBefore");
        QTest::addColumn<bool>("tickRunning");
        QTest::addColumn<QString>("shown");
        // With no unit, a message appears. The box keeps "COM2" while the stored port becomes
        // empty.
        QTest::newRow("no unit: message, box keeps its text") << ""
                                                              << "COM2" << true << "COM2";
        // A tick stopped before the search stays stopped after it.
        QTest::newRow("no unit, tick stopped before") << ""
                                                      << "" << false << "COM2";
        QTest::newRow("unit on COM6") << "COM6"
                                      << "" << true << "COM6";
        // The unit is on the port already open. Afterwards exactly one handle remains, on that
        // port.
        QTest::newRow("unit on the port that was open") << "COM2"
                                                        << "COM2" << true << "COM2";
    }
    void pedalSearch() {
        QFETCH(QString, unit);
        QFETCH(QString, openBefore);
        QFETCH(bool, tickRunning);
        QFETCH(QString, shown);
        Rig rig;
        // COM2 and COM4 have devices, COM4 with DSR raised. In the rows without a unit, the search
        // takes neither of them.
        rig.addOtherDevice(QStringLiteral("COM2"));
        rig.addOtherDevice(QStringLiteral("COM4"));
        rig.lines.devices[rig.devicePath(QStringLiteral("COM4"))].bits = SerialLines::MS_DSR_ON;
        if (!unit.isEmpty())
            rig.addUnitAtRest(unit);
        rig.z.pedalport = QStringLiteral("COM2");
        if (!openBefore.isEmpty())
            QVERIFY(rig.pedal.portopen(openBefore));
        // hold() stops the tick for the rows that start with it stopped.
        if (!tickRunning)
            rig.tick.hold();
        rig.create();
        // Drops any entries from before the click, so only the search's calls are counted.
        rig.watch.running.clear();

        rig.ui().SpeedButton1->click();

        QCOMPARE(rig.ui().ComboBox1->currentText(), shown);
        // The stored port becomes the unit's port, or empty when none is found, even though the
        // box may still show COM2.
        QCOMPARE(rig.z.pedalport, unit);
        QCOMPARE(rig.z.portoffen, !unit.isEmpty());
        // At most one handle stays open after the search: the unit's.
        QCOMPARE(rig.lines.openHandles.size(), unit.isEmpty() ? 0 : 1);
        if (!unit.isEmpty())
            QVERIFY(rig.isOpen(unit));
        // No unit found means exactly one message, with the no-port text. A found unit means no
        // message.
        QCOMPARE(rig.dialogs->shown, unit.isEmpty()
                                         ? QStringList{QStringLiteral("message: ") +
                                                       rig.texte.txt_Meldung_keine_Schnittstelle}
                                         : QStringList{});
        // At least eight watched port opens or messages happen, and none while the tick runs. The
        // tick is held for the whole search, including its message.
        QVERIFY(rig.watch.running.size() >= 8);
        QVERIFY(!rig.watch.running.contains(true));
        // The tick returns to its state from before the search, with its interval unchanged.
        QCOMPARE(rig.tick.running(), tickRunning);
        QCOMPARE(rig.tick.interval(), kTickMs);
    }

    // The search also tells what it found on USB; with only a USB unit that is the whole answer.
    void searchNamesTheUsbUnitsItSees_data() {
        QTest::addColumn<QString>("serialUnit");
        QTest::newRow("USB unit only") << "";
        QTest::newRow("serial and USB units") << "COM3";
    }
    void searchNamesTheUsbUnitsItSees() {
        QFETCH(QString, serialUnit);
        Rig rig;
        if (!serialUnit.isEmpty())
            rig.addUnitAtRest(serialUnit);
        // Read by the window when the search asks for it, so it must be set before the click.
        rig.usbNote = QStringLiteral("USB-Pedal gefunden");
        rig.create();
        rig.ui().SpeedButton1->click();
        // In both rows, the USB note is the only message. It replaces the no-port message when no
        // serial unit exists, and it still appears when one is found.
        QCOMPARE(rig.dialogs->shown, QStringList{QStringLiteral("message: USB-Pedal gefunden")});
        QCOMPARE(rig.z.portoffen, !serialUnit.isEmpty());
    }

    void keyBoxes_data() {
        QTest::addColumn<QString>("stored"); // rewind play stop reference
        QTest::addColumn<int>("box");        // 2 to 5, 0: nothing picked
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("defaults shown") << "F2 F4 F3 F5" << 0 << ""
                                        << "F2 F4 F3 F5"
                                        << "F2 F4 F3 F5";
        // Box 3 is play. F5, held by the reference key, moves to play, and the reference key
        // becomes "---".
        QTest::newRow("taken from the reference") << "F2 F4 F3 F5" << 3 << "F5"
                                                  << "F2 F5 F3 ---"
                                                  << "F2 F5 F3 ---";
        // F2 picked for stop is taken from rewind.
        QTest::newRow("taken from rewind by stop") << "F2 F4 F3 F5" << 4 << "F2"
                                                   << "--- F4 F2 F5"
                                                   << "--- F4 F2 F5";
        QTest::newRow("a free key") << "F2 F4 F3 F5" << 2 << "F9"
                                    << "F9 F4 F3 F5"
                                    << "F9 F4 F3 F5";
        // Picking "---" for the reference key leaves play's "---" in place; several commands can
        // hold none.
        QTest::newRow("--- leaves the others") << "F2 --- F3 F5" << 5 << "---"
                                               << "F2 --- F3 ---"
                                               << "F2 --- F3 ---";
        // The stored lower-case "f5" is kept as is, while its box selects "F5": matching ignores
        // case.
        QTest::newRow("f5 shown selected, kept as stored") << "F2 F4 F3 f5" << 0 << ""
                                                           << "F2 F4 F3 f5"
                                                           << "F2 F4 F3 F5";
        // F12 is not among the eleven entries, so its box shows no selection while the run state
        // keeps it.
        QTest::newRow("F12 kept, shown unselected") << "F2 F4 F12 F5" << 0 << ""
                                                    << "F2 F4 F12 F5"
                                                    << "F2 F4 - F5";
        QTest::newRow("F12 replaced") << "F2 F4 F12 F5" << 4 << "F6"
                                      << "F2 F4 F6 F5"
                                      << "F2 F4 F6 F5";
        // F4 picked for rewind is taken from play. Stop keeps F12, still shown unselected.
        QTest::newRow("F12 untouched by a pick elsewhere") << "F2 F4 F12 F5" << 2 << "F4"
                                                           << "F4 --- F12 F5"
                                                           << "F4 --- - F5";
    }
    void keyBoxes() {
        QFETCH(QString, stored);
        QFETCH(int, box);
        QFETCH(QString, picked);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Rig rig;
        rig.setKeys(stored);
        rig.create();
        rig.activate();
        if (box > 0)
            Rig::pick(rig.keyBoxes()[size_t(box - 2)], picked);

        QCOMPARE(rig.keys(), keys);
        QCOMPARE(rig.shownKeys(), shown);
        // The change flag is set exactly when a box was picked.
        QCOMPARE(rig.window->tastengeaendert(), box > 0);
        for (QComboBox* keyBox : rig.keyBoxes()) {
            // Picks never change the entries: each box keeps 11, and F12 is never added even when
            // stored.
            QCOMPARE(keyBox->count(), 11);
            QCOMPARE(keyBox->findText(QStringLiteral("F12")), -1);
        }
        // The status bar follows at once: reference, rewind, stop, play.
        QVERIFY(rig.main.panels.text(0).endsWith(rig.z.HotKeyIndex));
        QVERIFY(rig.main.panels.text(1).endsWith(rig.z.HotKeyRueck));
        QVERIFY(rig.main.panels.text(2).endsWith(rig.z.HotKeyStop));
        QVERIFY(rig.main.panels.text(3).endsWith(rig.z.HotKeyPlay));
    }

    // The keys are registered anew on "ok" only once a box was changed, and from then on on
    // every "ok"; closing by the title bar never registers.
    void okRegistersOnlyAfterAChange() {
        Rig rig;
        rig.create();
        rig.activate();
        // "ok" with no key box changed registers nothing.
        rig.ui().Button1->click();
        QCOMPARE(rig.registrations, 0);

        rig.activate();
        // The pick takes effect at once in the run state. Closing by the title bar still registers
        // nothing.
        Rig::pick(rig.ui().ComboBox2, QStringLiteral("F7"));
        rig.window->close();
        QCOMPARE(rig.registrations, 0);
        QCOMPARE(rig.z.HotKeyRueck, QStringLiteral("F7"));

        rig.activate();
        // The first "ok" after a change registers the keys.
        rig.ui().Button1->click();
        QCOMPARE(rig.registrations, 1);
        rig.activate();
        // Every later "ok" registers again, even without a further change.
        rig.ui().Button1->click();
        QCOMPARE(rig.registrations, 2);
    }

    // On Wayland the key group says below the boxes what the desktop did with the keys, and
    // where it gives none offers the desktop's own shortcuts (where they can be added); the
    // window grows to show them. ("none" stands for the note that the desktop gives no keys.)
    void keyNoteAndDesktopShortcutsOffer_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("offer");
        // With no note, neither the line nor the button shows, and the window keeps its height.
        QTest::newRow("X11 or all keys as asked") << QString() << true << false;
        QTest::newRow("the desktop chose another key")
            << "Play: Der Desktop hat Ctrl+F9 gewählt." << true << false;
        // The offer appears only when the note is the no-keys text and the desktop's shortcuts can
        // be added.
        QTest::newRow("no keys from the desktop") << "none" << true << true;
        QTest::newRow("no keys, no shortcuts to add") << "none" << false << false;
    }
    void keyNoteAndDesktopShortcutsOffer() {
        QFETCH(QString, note);
        QFETCH(bool, canAdd);
        QFETCH(bool, offer);
        Rig rig;
        // "none" in the data becomes the no-keys text as loaded, so the comparison uses the
        // window's language.
        if (note == QLatin1String("none"))
            note = rig.texte.txt_Tasten_ohne_Portal;
        rig.keyNote = note;
        rig.offersDesktopShortcuts = canAdd;
        rig.create();
        // Height before the first activation. The note line, once shown, makes the window taller.
        const int plainHeight = rig.window->height();
        rig.activate();
        auto* line = rig.window->findChild<QLabel*>(QStringLiteral("keyNote"));
        auto* button = rig.window->findChild<QPushButton*>(QStringLiteral("desktopShortcuts"));
        QVERIFY(line && button);
        QCOMPARE(line->isVisible(), !note.isEmpty());
        QCOMPARE(line->text(), note);
        QCOMPARE(button->isVisible(), offer);
        QCOMPARE(rig.window->height() > plainHeight, !note.isEmpty());
        if (offer) {
            // The button's caption comes from the loaded texts, and one click calls the add link
            // once.
            QCOMPARE(button->text(), rig.texte.txt_Tasten_GNOME_anbieten);
            button->click();
            QCOMPARE(rig.desktopShortcutsAdded, 1);
        }
    }

    void okAppliesTheControls() {
        Rig rig;
        rig.create();
        rig.activate();
        rig.ui().RadioButton4->setChecked(true);
        rig.ui().CheckBox2->setChecked(false);
        rig.ui().CheckBox3->setChecked(false);
        rig.ui().CheckBox4->setChecked(false);
        // Only the edit text changes here. The run state holds it as the port after "ok".
        rig.ui().ComboBox1->setEditText(QStringLiteral("COM4"));
        rig.ui().Button1->click();

        // "ok" hides the window and applies each control to the run state.
        QVERIFY(!rig.window->isVisible());
        QVERIFY(rig.z.pedalschalter);
        QVERIFY(!rig.z.wiederladen);
        QVERIFY(!rig.z.markeladen);
        QVERIFY(!rig.z.markespeichern);
        QCOMPARE(rig.z.pedalport, QStringLiteral("COM4"));
    }

    // The title bar's close hides the window: the mode and file options stay as they were in the
    // run state, the controls keep the user's choice, and a later "ok" applies it.
    void closingByTheTitleBarAppliesNothing() {
        Rig rig;
        rig.create();
        rig.activate();
        rig.ui().RadioButton4->setChecked(true);
        rig.ui().CheckBox2->setChecked(false);
        // close() takes the same path as the title bar's close button.
        rig.window->close();

        QVERIFY(!rig.window->isVisible());
        // The run state keeps its earlier values: the pedal switch off and reload on.
        QVERIFY(!rig.z.pedalschalter);
        QVERIFY(rig.z.wiederladen);

        rig.activate();
        // Shown again, the controls still hold the user's unapplied choices.
        QVERIFY(rig.ui().RadioButton4->isChecked());
        QVERIFY(!rig.ui().CheckBox2->isChecked());
        rig.ui().Button1->click();
        QVERIFY(rig.z.pedalschalter);
        QVERIFY(!rig.z.wiederladen);
    }

    // Every activation applies the texts of the language loaded now, hides km and sets kompatibel.
    void activationAppliesTexts() {
        Rig rig;
        // Cleared so that the check below shows the activation setting it.
        rig.z.kompatibel = false;
        rig.create();
        // Before the first activation, the title is still the form's own, since no texts have been
        // applied yet.
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("-Einstellungen"));
        rig.activate();

        QVERIFY(rig.z.kompatibel);
        QVERIFY(rig.ui().km->isHidden());
        QCOMPARE(rig.window->windowTitle(), rig.texte.txt_Einstellungen_Titel);
        QCOMPARE(rig.ui().GroupBox2->title(), QStringLiteral(" Rücksprung: "));

        rig.z.kompatibel = false;
        // English texts are loaded while z.sprache stays German. Activation applies whatever texts
        // are loaded at that moment.
        rig.texte.Texte_laden(QStringLiteral("Englisc"));
        rig.activateAgain();
        QVERIFY(rig.z.kompatibel);
        QCOMPARE(rig.ui().GroupBox2->title(), QStringLiteral(" Rewind: "));
        // Label21 keeps its German text after the English texts are applied.
        QCOMPARE(rig.ui().Label21->text(), QStringLiteral("den Verweis in den "));
        // Applying the texts again does not add the key entries a second time.
        QCOMPARE(rig.ui().ComboBox2->count(), 11);
    }

    // The language is chosen as a value, which the settings store; every entry names its
    // language in that language, and the window speaks the chosen one at once.
    void languageChoice() {
        Rig rig;
        // The stored choice "de" selects the Deutsch entry.
        rig.z.sprachwahl = QStringLiteral("de");
        rig.create();
        rig.activate();
        QComboBox* box = rig.ui().ComboBox6;
        QStringList values;
        QStringList names;
        for (int i = 0; i < box->count(); ++i) {
            values << box->itemData(i).toString();
            names << box->itemText(i);
        }
        // Each entry's data holds the value stored in sprachwahl. Its text names the language in
        // that language itself.
        QCOMPARE(values, QStringList({"auto", "de", "en", "fr", "it"}));
        QCOMPARE(names, QStringList({"Automatisch", "Deutsch", "English", "Français", "Italiano"}));
        QCOMPARE(box->currentText(), QStringLiteral("Deutsch"));
        QCOMPARE(box->toolTip(), QStringLiteral("Sprache"));

        // Picking French stores "fr" and sets the language name to "Französi". It calls the
        // language link once, which reloads the texts, so the title and the first entry's caption
        // follow at once.
        Rig::pick(box, QStringLiteral("Français"));

        QCOMPARE(rig.z.sprachwahl, QStringLiteral("fr"));
        QCOMPARE(rig.z.sprache, QStringLiteral("Französi"));
        QCOMPARE(rig.languagesChosen, 1);
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("     Réglages"));
        QCOMPARE(box->itemText(0), QStringLiteral("Automatique"));
        QCOMPARE(box->currentText(), QStringLiteral("Français"));

        // The first entry, now captioned "Automatique", stores "auto". The language becomes
        // whatever spracheFuerWahl returns for "auto".
        Rig::pick(box, QStringLiteral("Automatique"));
        QCOMPARE(rig.z.sprachwahl, QStringLiteral("auto"));
        QCOMPARE(rig.z.sprache, spracheFuerWahl(QStringLiteral("auto")));
    }

    // The link shows the home address but opens the help page.
    void helpLinkOpensTheFaqPage() {
        Rig rig;
        rig.create();
        rig.activate();
        QCOMPARE(rig.ui().Label16->text(), rig.texte.txt_Adresse_Home);
        // A right click opens nothing.
        QTest::mouseClick(rig.ui().Label16, Qt::RightButton);
        QVERIFY(rig.shell.opened.isEmpty());
        // A left click opens the FAQ address once through the shell, while the label shows the
        // home address.
        QTest::mouseClick(rig.ui().Label16, Qt::LeftButton);
        QCOMPARE(rig.shell.opened, QStringList{rig.texte.txt_Adresse_FAQ});
    }

    void placedBesideTheMainWindow_data() {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QPoint>("expected");
        // Right of the main window with an 8-pixel gap and the same top: 100 + 410 + 8 = 518.
        QTest::newRow("right of it") << QRect(100, 150, 410, 260) << QPoint(518, 150);
        // On the right, 1800 + 8 + 560 passes 1920, so the window goes left instead: 1400 − 8 −
        // 560 = 832.
        QTest::newRow("left of it when the right is full")
            << QRect(1400, 150, 400, 260) << QPoint(832, 150);
        // Right needs 1808 + 560 > 1920, and left gives 192 − 560 < 0. So x is clamped to 0, and y
        // moves up from 900 to 1080 − 270 = 810 to keep the bottom on screen.
        QTest::newRow("within the screen when neither side fits")
            << QRect(200, 900, 1600, 100) << QPoint(0, 810);
        // The top of −50 is clamped to 0. x is as in the first row.
        QTest::newRow("main window partly above the screen")
            << QRect(100, -50, 410, 260) << QPoint(518, 0);
    }
    void placedBesideTheMainWindow() {
        QFETCH(QRect, mainFrame);
        QFETCH(QPoint, expected);
        // The window size and screen are passed in, so the result depends on these numbers only,
        // not on any shown window.
        QCOMPARE(besideMainWindow(mainFrame, QSize(560, 270), QRect(0, 0, 1920, 1080)), expected);
    }
};

// Builds the application object and runs each private slot as a test. Each _data slot supplies the
// rows for the test of the same name.
QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
