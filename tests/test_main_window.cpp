// The main window as a whole: start values, compact layout, menu keys, focus, drops, languages,
// the pedal acted on as it changes.
#include "app/Horchwerk.h"
#include "support/AudioFixtures.h"
#include "support/DesignFont.h"
#include "support/FakeDialogs.h"
#include "support/FakeHotkeys.h"
#include "support/FakePlayer.h"
#include "support/FakeSerialLines.h"
#include "support/FakeVolumeProgram.h"
#include "ui/MainWindow.h"
#include "ui/SettingsWindow.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

namespace {

struct Rig {
    QTemporaryDir config;
    FakePlayer* player;
    FakeDialogs* dialogs;
    FakeShell* shell;
    FakeSerialLines* serial;
    FakeHotkeyService* hotkeys;
    FakeKeyInjector* keys;
    std::unique_ptr<Horchwerk> program;
    TForm1* window = nullptr;

    // `serialDevices`: the serial devices there are as the program starts, by path; `stored`:
    // values in the settings file before the start.
    explicit Rig(const QString& file = QString(),
                 const QMap<QString, FakeSerialLines::Device>& serialDevices = {},
                 const QMap<QString, QString>& stored = {},
                 Horchwerk::Start start = Horchwerk::Start::Whole) {
        {
            QSettings settings(config.filePath(QStringLiteral("Horchwerk.conf")),
                               QSettings::IniFormat);
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        Services services;
        auto p = std::make_unique<FakePlayer>();
        auto d = std::make_unique<FakeDialogs>();
        auto s = std::make_unique<FakeShell>();
        auto lines = std::make_unique<FakeSerialLines>();
        lines->devices = serialDevices;
        serial = lines.get();
        player = p.get();
        dialogs = d.get();
        shell = s.get();
        services.player = std::move(p);
        services.dialogs = std::move(d);
        services.shell = std::move(s);
        services.serial = std::move(lines);
        auto grabs = std::make_unique<FakeHotkeyService>();
        hotkeys = grabs.get();
        services.hotkeys = std::move(grabs);
        auto typing = std::make_unique<FakeKeyInjector>();
        keys = typing.get();
        services.keys = std::move(typing);
        services.volumeProgram = std::make_unique<FakeVolumeProgram>();
        program = std::make_unique<Horchwerk>(
            std::move(services), file,
            SettingsStore::Locations{config.filePath(QStringLiteral("Horchwerk.conf")), {}}, start);
        window = &program->window();
    }
    Ui::TForm1& ui() { return window->form(); }
    void showActive() {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(useDesignFont(), "Liberation Sans is not installed");
        QVERIFY(dir_.isValid());
        audio_ = dir_.filePath("Diktat 1.mp3");
        QFile file(audio_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fake player plays anything but an empty file, which admission refuses.
        file.write("ID3");
    }

    // Every service left empty gets a working default: only the message boxes are faked, so
    // none waits for a click, and HORCH_AUDIO=null puts the default engine on the null output.
    void everyServiceHasAWorkingDefault() {
        QVERIFY(qEnvironmentVariable("HORCH_AUDIO") == QLatin1String("null"));
        QTemporaryDir config;
        const QString file = fixtures::make(dir_, fixtures::standardFixtures()[0], 1.0);
        QVERIFY(!file.isEmpty());
        Services services;
        auto d = std::make_unique<FakeDialogs>();
        FakeDialogs* dialogs = d.get();
        services.dialogs = std::move(d);
        Horchwerk program(
            std::move(services), file,
            SettingsStore::Locations{config.filePath(QStringLiteral("Horchwerk.conf")), {}});
        program.window().show();
        QCOMPARE(program.window().form().Label9->text(), file);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->shown.join(QLatin1Char('\n'))));
        program.window().close();
        QCOMPARE(program.zustand().aktuellesFile, file);
    }

    // Without a sound server the default engine plays silently and the window says why in its
    // own language.
    void germanWindowTellsOfTheMissingSoundServerInGerman() {
        const QByteArray audio = qgetenv("HORCH_AUDIO");
        const QByteArray server = qgetenv("PULSE_SERVER");
        qunsetenv("HORCH_AUDIO");
        qputenv("PULSE_SERVER", "unix:/nonexistent/horch-test-socket");
        QTemporaryDir config;
        Services services;
        services.dialogs = std::make_unique<FakeDialogs>();
        Horchwerk program(
            std::move(services), QString(),
            SettingsStore::Locations{config.filePath(QStringLiteral("Horchwerk.conf")), {}});
        qputenv("HORCH_AUDIO", audio);
        server.isNull() ? qunsetenv("PULSE_SERVER") : qputenv("PULSE_SERVER", server);
        program.zustand().sprache = QStringLiteral("Deutsch");
        program.window().Beschriftungen();
        QVERIFY(
            program.outputNotice().startsWith(QStringLiteral("Kein Soundserver hat geantwortet")));
        program.zustand().sprache = QStringLiteral("Italieni");
        program.window().Beschriftungen();
        QVERIFY(program.outputNotice().startsWith(QStringLiteral("Nessun server audio")));
    }

    // With the window first, the first file's name shows at once; a play pressed or sent over
    // the bus and a key pressed before the file is open wait for it and act on it (no file
    // dialog), and a file handed over meanwhile opens after it.
    void commandsDuringTheStartActOnTheFirstFile() {
        const QString other = dir_.filePath("Diktat 2.mp3");
        QVERIFY(QFile::copy(audio_, other));
        Rig rig(audio_, {}, {}, Horchwerk::Start::WindowFirst);
        rig.window->show();
        QCOMPARE(rig.ui().Label9->text(), audio_);
        QVERIFY(!rig.program->zustand().dateibereit);
        QTest::mouseClick(rig.ui().SpeedButton4, Qt::LeftButton);
        rig.program->remoteCommands().play();
        QVERIFY(!rig.player->playing);
        QCOMPARE(rig.dialogs->openDialogs, 0);
        bool started = false;
        rig.program->started = [&] { started = true; };
        rig.program->startAfterShown();
        // The keys are bound before the file opens; the reference key waits for it.
        QCOMPARE(rig.hotkeys->boundKeys(), QStringLiteral("175 F2, 176 F4, 177 F3, 178 F5"));
        emit rig.hotkeys->pressed(178);
        QVERIFY(rig.keys->typed.isEmpty());
        QTRY_VERIFY(started);
        QCOMPARE(rig.keys->typed, QStringList{"<<0>>"});
        QVERIFY(rig.player->playing);
        QCOMPARE(rig.player->fileName(), audio_);
        QCOMPARE(rig.dialogs->openDialogs, 0);

        Rig handedOver(audio_, {}, {}, Horchwerk::Start::WindowFirst);
        handedOver.program->remoteCommands().open(other);
        handedOver.program->startAfterShown();
        QTRY_COMPARE(handedOver.player->fileName(), other);
        QCOMPARE(handedOver.ui().Label9->text(), other);
        QVERIFY(handedOver.dialogs->shown.isEmpty());
    }

    // A language stored in the settings replaces the system's from the start, on both windows;
    // the diagnostic view's buttons, with whole captions, try another for this run only.
    void languageFromTheSettingsAndTheDiagnosticButtons() {
        Rig rig({}, {}, {{QStringLiteral("Sprache"), QStringLiteral("it")}});
        QCOMPARE(rig.program->zustand().sprachwahl, QStringLiteral("it"));
        QCOMPARE(rig.ui().Laden1->text(), QStringLiteral("&Apri"));
        QCOMPARE(rig.window->settingsWindow().form().ComboBox6->currentText(),
                 QStringLiteral("Italiano"));

        const QList<std::pair<QPushButton*, QString>> buttons = {
            {rig.ui().Button2, QStringLiteral("Deutsch")},
            {rig.ui().Button5, QStringLiteral("Englisch")},
            {rig.ui().Button6, QStringLiteral("Französisch")},
            {rig.ui().Button7, QStringLiteral("Italienisch")}};
        for (const auto& [button, caption] : buttons)
            QCOMPARE(button->text(), caption);
        rig.ui().Button6->click();
        QCOMPARE(rig.ui().Laden1->text(), QStringLiteral("&Ouvrir"));
        QCOMPARE(rig.window->settingsWindow().windowTitle(), QStringLiteral("     Réglages"));
        QCOMPARE(rig.program->zustand().sprachwahl, QStringLiteral("it"));
    }

    void startsCompactWithItsStartValues() {
        Rig rig;
        rig.window->show();
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("     Horchwerk  "));
        QCOMPARE(rig.ui().client->size(), TForm1::kCompactClientSize);
        QCOMPARE(rig.window->width(), 402);
        const QList<QWidget*> diagnosticArea = {rig.ui().GroupBox2, rig.ui().GroupBox3,
                                                rig.ui().GroupBox4, rig.ui().ListBox1,
                                                rig.ui().MediaPlayer1};
        for (QWidget* hidden : diagnosticArea)
            QVERIFY2(hidden->visibleRegion().isEmpty(), qPrintable(hidden->objectName()));
        QVERIFY(!rig.ui().Label3->isVisible());
        QVERIFY(!rig.ui().Label4->isVisible());
        QCOMPARE(rig.ui().StaticText1->text(), QStringLiteral("000"));
        const Zustand& z = rig.program->zustand();
        QCOMPARE(z.Ruecksprung, 6);
        QCOMPARE(z.Tastenliste.size(), 11);
        QCOMPARE(z.Tastenliste.first(), QStringLiteral("---"));
        QCOMPARE(z.Tastenliste.last(), QStringLiteral("F11"));
        QCOMPARE(rig.program->run().tick().interval(), 140);
        QVERIFY(rig.program->run().tick().running());
        QVERIFY(!z.dateibereit);
    }

    void opensTheFileNamedOnTheCommandLine() {
        Rig rig(audio_);
        QVERIFY(rig.program->zustand().dateibereit);
        QCOMPARE(rig.ui().Label9->text(), audio_);
        QCOMPARE(rig.program->zustand().letzteDateien[0], audio_);

        Rig missing(dir_.filePath("weg.mp3"));
        QVERIFY(!missing.program->zustand().dateibereit);
        QCOMPARE(missing.dialogs->shown.size(), 1);
        QVERIFY(missing.dialogs->shown.first().endsWith(" wurde verschoben oder gelöscht.") ||
                missing.dialogs->shown.first().contains("weg.mp3"));
    }

    void verkleinernMinimisesAfterTheClickIsHandled() {
        Rig rig;
        rig.showActive();
        QTest::mouseClick(rig.ui().Button1, Qt::LeftButton);
        QVERIFY(!rig.window->isMinimized());
        QTRY_VERIFY(rig.window->isMinimized());
        QVERIFY(!rig.window->acceptDrops());
        rig.window->showNormal();
        QTRY_VERIFY(rig.window->acceptDrops());
    }

    void focusRestsOnVerkleinernExceptAfterTheVolumeButton() {
        Rig rig;
        rig.showActive();
        QTRY_COMPARE(QApplication::focusWidget(), rig.ui().Button1);
        QTest::mouseClick(rig.ui().SpeedButton4, Qt::LeftButton); // opens the dialog, no focus
        QCOMPARE(QApplication::focusWidget(), rig.ui().Button1);
        QTest::mouseClick(rig.ui().BitBtn1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), rig.ui().BitBtn1);
    }

    // The bar gives the focus back at every tick, so the keys stay with the buttons.
    void tickTakesTheFocusFromTheBar() {
        Rig rig;
        rig.showActive();
        rig.ui().TrackBar1->setFocus();
        QVERIFY(rig.ui().TrackBar1->hasFocus());

        QTRY_VERIFY_WITH_TIMEOUT(rig.ui().Button1->hasFocus(), 1000);
    }

    void menuKeysActOnlyInTheActiveWindow() {
        Rig rig;
        rig.showActive();
        QTest::keyClick(rig.window, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(rig.dialogs->openDialogs, 1);
        QVERIFY(rig.dialogs->lastFilter.contains("(wav, mp3, wma, m4a"));
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(rig.dialogs->openDialogs, 1);
    }

    void aDroppedFileOpensAndSeveralDoNothing() {
        Rig rig;
        rig.showActive();
        drop(rig, {audio_, dir_.filePath("zweite.mp3")});
        QVERIFY(!rig.program->zustand().dateibereit);
        drop(rig, {audio_});
        QVERIFY(rig.program->zustand().dateibereit);
        QCOMPARE(rig.ui().Label9->text(), audio_);
    }

    void languageButtonsSwitchTheTexts() {
        Rig rig;
        QTest::mouseClick(rig.ui().Button6, Qt::LeftButton);
        QCOMPARE(rig.ui().Datei1->title(), QStringLiteral("&Fichier"));
        QTest::mouseClick(rig.ui().Button2, Qt::LeftButton);
        QCOMPARE(rig.ui().Datei1->title(), QStringLiteral("&Datei"));
        QCOMPARE(rig.ui().Button1->text(), QStringLiteral("verkleinern"));
        QTest::mouseClick(rig.ui().Button5, Qt::LeftButton);
        QCOMPARE(rig.program->zustand().sprache, QStringLiteral("English"));
        QVERIFY(rig.ui().Datei1->title() != QStringLiteral("&Datei"));
    }

    void theFourKeysAreBoundAtStartAndDispatched() {
        Rig rig(audio_);
        QCOMPARE(rig.hotkeys->boundKeys(), QStringLiteral("175 F2, 176 F4, 177 F3, 178 F5"));
        rig.player->take();
        emit rig.hotkeys->pressed(176);
        QVERIFY(rig.player->take().contains("Play"));
        emit rig.hotkeys->pressed(177);
        QVERIFY(rig.player->take().contains("Stop"));
        emit rig.hotkeys->pressed(178);
        QCOMPARE(rig.keys->typed, QStringList{"<<0>>"});
    }

    void tempoAndStepBackOnPauseAreWiredAndStored() {
        Rig rig(audio_);
        rig.showActive();
        QTest::keyClick(rig.window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(rig.player->tempo(), 95);
        QCOMPARE(rig.ui().SpinEdit1->value(), 95);
        rig.program->zustand().RuecksprungPause = 2; // one second
        emit rig.hotkeys->pressed(176);              // play key
        rig.player->position = 5000;
        rig.player->take();
        emit rig.hotkeys->pressed(177); // stop key: a pause by the user
        QCOMPARE(rig.player->Position(), qint64(4000));
        rig.window->close();
        QSettings stored(rig.config.filePath(QStringLiteral("Horchwerk.conf")),
                         QSettings::IniFormat);
        QCOMPARE(stored.value("Tempo").toInt(), 95);
        QCOMPARE(stored.value("Ruecksprung bei Pause").toInt(), 2);
    }

    void einstellungenShowsTheSettingsWindowBeside() {
        Rig rig;
        rig.showActive();
        rig.program->zustand().kompatibel = false;
        rig.ui().Einstellungen1->trigger();
        TForm2& settings = rig.window->settingsWindow();
        QTRY_VERIFY(settings.isVisible());
        QVERIFY(settings.windowFlags() & Qt::WindowStaysOnTopHint);
        QTRY_VERIFY(rig.program->zustand().kompatibel); // set on every activation
    }

    // Closing stores the position as the file's marker, then everything, in one file.
    void closingStoresTheMarkerAndTheSettings() {
        Rig rig(audio_);
        rig.window->show();
        rig.player->position = 75900;
        rig.window->close();
        QCOMPARE(rig.program->zustand().aktuellesFile, audio_);
        QVERIFY(!rig.program->run().tick().running());
        QSettings stored(rig.config.filePath(QStringLiteral("Horchwerk.conf")),
                         QSettings::IniFormat);
        QCOMPARE(stored.value("aktuell bearbeitetes File").toString(), audio_);
        QCOMPARE(stored.value("letzte bearbeitete Datei 1").toString(), audio_);
        QCOMPARE(stored.value("letzte bearbeitete Datei 1m").toInt(), 75);
        QCOMPARE(stored.value("Ruecksprung").toInt(), 6);
        QCOMPARE(stored.value("HotKeyIndex").toString(), QStringLiteral("F5"));
    }

    // A pedal unit found at start acts on a change without waiting for the window's tick (here
    // an hour away); the pause steps back as after a tick's release. While the tick is stopped
    // (the pedal search, the close steps) a change does nothing.
    void thePedalActsWithoutTheTick() {
        const QString com1 = QStringLiteral("/dev/ttyS0");
        constexpr quint32 atRest = SerialLines::MS_CTS_ON;
        Rig rig(audio_, {{com1, {atRest}}});
        rig.program->run().tick().setInterval(3600 * 1000);
        Zustand& z = rig.program->zustand();
        QVERIFY(z.portoffen);
        QVERIFY(z.dateibereit);
        z.RuecksprungPause = 2;
        rig.player->position = 9000;
        rig.player->calls.clear();

        rig.serial->devices[com1].bits = atRest | SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;
        QTRY_VERIFY(rig.player->playing);
        QVERIFY(!rig.ui().Label4->isHidden());
        rig.player->position = 12000;

        rig.serial->devices[com1].bits = atRest;
        QTRY_VERIFY(!rig.player->playing);
        QVERIFY(rig.ui().Label4->isHidden());
        QCOMPARE(rig.player->calls, (QStringList{"Play", "Stop", "Position=11000"}));

        rig.program->run().tick().hold();
        rig.serial->devices[com1].bits = atRest | SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;
        QTest::qWait(50);
        QVERIFY(!rig.player->playing);
        QVERIFY(!z.play);
    }

    // Nothing looks at what the bus shows while nothing moves: each change a client sees is told
    // to its watcher as it is made, also while the tick sleeps.
    void theBusStateIsToldOfChangesWhileTheTickSleeps() {
        Rig rig(audio_);
        const remote::RemoteCommands& remote = rig.program->remoteCommands();
        int told = 0;
        remote.watchState([&told] { ++told; });
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"volume from the bus", [&] { remote.setVolume(0.5); }},
            {"tempo from the bus", [&] { remote.setTempo(150); }},
            {"tempo from the box", [&] { rig.ui().SpinEdit1->stepDown(); }},
            {"play", [&] { remote.play(); }},
        };
        for (const auto& [name, change] : changes) {
            QTRY_VERIFY2(rig.program->run().tick().asleep(), name);
            told = 0;
            change();
            QTRY_VERIFY2(told > 0, name);
        }
        QCOMPARE(rig.player->volume().left, quint16(32768));
        QCOMPARE(rig.player->tempo(), 145);
        QVERIFY(remote.state().playing);
    }

    // The bar paints only when its handle moves: while a long dictation plays its value changes
    // with every tick, its handle every few seconds.
    void theBarPaintsOnlyWhenItsHandleMoves() {
        Rig rig;
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window));
        QSlider& bar = *rig.ui().TrackBar1;
        bar.setMaximum(2 * 3600 * 1000);
        PaintCount painted(bar);
        QTest::qWait(50);
        painted.count = 0;

        // Twenty ticks' worth of steps, each given time to paint: a plain slider paints each
        // one; a stray paint of the window (focus, exposure) may add one or two.
        for (int step = 0; step < 20; ++step) {
            bar.setValue(bar.value() + 140);
            QTest::qWait(10);
        }
        QVERIFY2(painted.count <= 2, qPrintable(QString::number(painted.count)));

        bar.setValue(bar.maximum() / 2);
        QTRY_VERIFY(painted.count > 0);
    }

private:
    // Counts the paint events a widget gets.
    struct PaintCount : QObject {
        explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    };

    static void drop(Rig& rig, const QStringList& paths) {
        QVERIFY(rig.window->acceptDrops());
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        rig.window->filesDropped(urls);
    }

    QTemporaryDir dir_;
    QString audio_;
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
