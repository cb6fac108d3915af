// A run without a window: the core's parts on a null sound output, started and closed in their
// order, with the tick held and resumed by whoever needs it.
#include "control/PauseStepBack.h"
#include "control/PositionDisplay.h"
#include "control/Transport.h"
#include "engine/AudioPlayer.h"
#include "engine/NullOutput.h"
#include "files/FileAdmission.h"
#include "files/Markers.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"
#include "hotkeys/Hotkeys.h"
#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "pedal/PedalInputs.h"
#include "pedal/UsbPedals.h"
#include "platform/serial/PortNames.h"
#include "run/Run.h"
#include "settings/SettingsStore.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"
#include "support/FakeDialogs.h"
#include "support/FakeHotkeys.h"
#include "support/FakeSerialLines.h"
#include "support/FileParts.h"
#include "support/SilentWav.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Every part a run takes, wired as the program wires them, with nothing that draws.
struct Core {
    QTemporaryDir folder;
    QString settingsFile = folder.filePath(QStringLiteral("Horchwerk.conf"));
    Zustand z;
    Texte texte;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeHotkeyService hotkeyService;
    FakeSerialLines serial;
    audio::AudioPlayer player{std::make_unique<audio::NullOutput>()};
    MainDisplay shown;
    PositionDisplay display{z, shown, player, texte};
    Transport transport{z, shown, player, display, texte};
    PauseStepBack pauseStepBack{z, player, display, z.RuecksprungPause};
    std::unique_ptr<Markers> markers;
    FileParts files{z,     shown, player,  dialogs,
                    shell, texte, display, [this] { markers->zurMarkierungspringen1Click(); }};
    SettingsStore store{z, [this] { files.recent.Files_ordnen(); },
                        SettingsStore::Locations{settingsFile, {}}};
    PortNames portNames;
    PedalDevice pedal{z, serial, portNames};
    UsbPedals usbPedals{z, HidrawRoots{folder.filePath(QStringLiteral("sys")),
                                       folder.filePath(QStringLiteral("dev"))}};
    PedalInputs pedalInputs{z, pedal, usbPedals};
    Hotkeys hotkeys{z, hotkeyService};
    std::unique_ptr<Run> run;

    Core() {
        markers = std::make_unique<Markers>(z, shown, player, transport, [this] { run->save(); });
        run = std::make_unique<Run>(Run::Parts{z, texte, dialogs, hotkeyService, player, shown,
                                               display, transport, pauseStepBack, files.admission,
                                               files.commands, store, *markers, portNames, pedal,
                                               usbPedals, pedalInputs, hotkeys});
    }
};

// Notes which of a face's steps came, in their order.
struct NotedFace : RunFace {
    QStringList steps;
    void showStartValues() override { steps << QStringLiteral("start values"); }
    void showSettings(const StoredPlacement&, bool languageChanged) override {
        steps << (languageChanged ? QStringLiteral("settings, other language")
                                  : QStringLiteral("settings"));
    }
    void showStarted() override { steps << QStringLiteral("started"); }
    void showClosing() override { steps << QStringLiteral("closing"); }
};

} // namespace

class RunTest : public QObject {
    Q_OBJECT

private slots:
    // Without a window: the file named at start opens, the keys are taken up and the tick runs;
    // the close holds the tick, saves the file with its marker and closes the player, once.
    void startsAndClosesWithoutAWindow() {
        Core core;
        const QString file = core.folder.filePath(QStringLiteral("diktat.wav"));
        writeSilentWav(file, 90);
        core.run->start(file);

        QVERIFY(core.run->tick().running());
        QCOMPARE(core.run->tick().interval(), 140);
        QCOMPARE(core.z.Tastenliste.size(), 11);
        QVERIFY(core.z.dateibereit);
        QCOMPARE(core.shown.path(), file);
        QVERIFY(!core.hotkeyService.requests.empty());
        QSignalSpy ticks(&core.run->tick(), &Tick::ticked);
        QVERIFY(ticks.wait(2000));

        core.z.kompatibel = true; // as a window's activation sets it
        core.player.setPosition(75900);
        core.run->close();
        QVERIFY(!core.run->tick().running());
        QCOMPARE(core.z.aktuellesFile, file);
        {
            const QSettings stored(core.settingsFile, QSettings::IniFormat);
            QCOMPARE(stored.value("letzte bearbeitete Datei 1").toString(), file);
            QCOMPARE(stored.value("letzte bearbeitete Datei 1m").toInt(), 75);
        }
        QVERIFY(QFile::remove(core.settingsFile));
        core.run->close();
        QVERIFY(!QFile::exists(core.settingsFile));
    }

    // A face hears of each step between the run's own, and of a language the settings chose.
    void tellsItsFaceBetweenTheSteps() {
        Core core;
        {
            QSettings stored(core.settingsFile, QSettings::IniFormat);
            stored.setValue("Sprache", "it");
        }
        NotedFace face;
        core.run->start(QString(), &face);
        QCOMPARE(face.steps, (QStringList{"start values", "settings, other language", "started"}));
        core.run->close();
        QCOMPARE(face.steps.last(), QStringLiteral("closing"));
    }

    // A start in two halves: commands that come between them wait in their order, also one that
    // comes while the kept ones run, and act once the first file is open; a run closed between
    // the halves opens nothing.
    void commandsWaitForTheSecondHalfOfTheStart() {
        Core core;
        NotedFace face;
        core.run->begin(&face);
        QStringList ran;
        HeldCommands& held = core.run->held();
        held.run([&] {
            ran << QStringLiteral("play");
            held.run([&] { ran << QStringLiteral("came meanwhile"); });
        });
        const auto seek = held.held(
            std::function<void(int)>([&](int ms) { ran << QStringLiteral("seek %1").arg(ms); }));
        seek(2000);
        QVERIFY(ran.isEmpty());
        core.run->finish(QString());
        QCOMPARE(ran, (QStringList{"play", "seek 2000", "came meanwhile"}));
        seek(0);
        QCOMPARE(ran.last(), QStringLiteral("seek 0"));
        QCOMPARE(face.steps, (QStringList{"start values", "settings", "started"}));
        core.run->close();

        Core closedEarly;
        NotedFace early;
        closedEarly.run->begin(&early);
        closedEarly.run->close();
        closedEarly.run->finish(QString());
        QCOMPARE(early.steps, (QStringList{"start values", "settings", "closing"}));
        QVERIFY(!closedEarly.run->held().isOpen());
    }

    // The tick reads the pedals only while a file is ready and a unit was found, and hands what
    // it read to the transport; a change told by the unit reaches the transport with the pedals
    // held, only while the tick runs.
    void pedalsReachTheTransportAsValues() {
        Core core;
        const QString file = core.folder.filePath(QStringLiteral("diktat.wav"));
        writeSilentWav(file, 90);
        core.run->start(file);
        QVERIFY(core.z.dateibereit);
        core.z.kompatibel = false; // the decisions only, without sound
        const QString port = core.portNames.devicePath(QStringLiteral("COM3"));
        core.serial.devices[port].bits = SerialLines::MS_CTS_ON;
        core.pedal.pvt();
        QVERIFY(core.pedal.portopen(core.z.pedalport));
        const auto lines = [&](quint32 bits) {
            core.serial.devices[port].bits = SerialLines::MS_CTS_ON | bits;
        };
        constexpr quint32 play = SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;

        lines(play);
        core.z.pedalgefunden = false;
        emit core.run->tick().ticked();
        QVERIFY(!core.z.spielt);
        core.z.pedalgefunden = true;
        emit core.run->tick().ticked();
        QVERIFY(core.z.spielt);
        QVERIFY(core.shown.playLamp());

        lines(0);
        {
            const TickHold hold(core.run->tick());
            core.pedal.linesChanged();
            QVERIFY(core.z.spielt);
        }
        core.pedal.linesChanged();
        QVERIFY(!core.z.spielt);
        QVERIFY(!core.shown.playLamp());
        core.run->close();
    }

    // While nothing moves the tick sleeps; a file opened, a play press or a pedal change wakes
    // it, and it stays awake while playing or while a pedal is held. A held tick stays held.
    void theTickSleepsWhileNothingMoves() {
        Core core;
        core.run->start(QString());
        Tick& tick = core.run->tick();
        emit tick.ticked();
        QVERIFY(tick.asleep());
        QVERIFY(tick.running());

        const QString file = core.folder.filePath(QStringLiteral("diktat.wav"));
        writeSilentWav(file, 90);
        QVERIFY(core.files.admission.Datei_pruefen(file));
        QVERIFY(!tick.asleep());
        core.z.kompatibel = false; // the decisions only, without sound
        emit tick.ticked();
        QVERIFY(tick.asleep());

        core.transport.play();
        QVERIFY(!tick.asleep());
        emit tick.ticked();
        QVERIFY(!tick.asleep());
        core.transport.pause();
        emit tick.ticked();
        QVERIFY(tick.asleep());

        core.pedalInputs.changed(HeldPedals{false, true});
        QVERIFY(!tick.asleep());
        QVERIFY(core.z.spielt);
        emit tick.ticked();
        QVERIFY(!tick.asleep());
        core.pedalInputs.changed(HeldPedals{});
        emit tick.ticked();
        QVERIFY(tick.asleep());

        tick.hold();
        core.transport.play();
        QVERIFY(!tick.running());
        QVERIFY(!tick.asleep());
        core.run->close();
    }

    // A hold keeps the tick still for its lifetime and leaves it as it found it.
    void aHoldLeavesTheTickAsItWas() {
        Tick tick;
        tick.resume();
        {
            const TickHold hold(tick);
            QVERIFY(!tick.running());
        }
        QVERIFY(tick.running());
        tick.hold();
        { const TickHold hold(tick); }
        QVERIFY(!tick.running());
    }
};

QTEST_GUILESS_MAIN(RunTest)
#include "test_run.moc"
