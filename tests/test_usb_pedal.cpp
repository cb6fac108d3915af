// USB pedal units read through hidraw: the report bits of each model, both play pedal modes and
// the forward pedal through the real transport, changes of either kind of unit acted on as they
// arrive, plugging and pulling while playing, a serial and a
// USB unit at once, and what the pedal search says. The devices live in a fake tree: a folder
// standing for sysfs and FIFOs standing for the /dev/hidraw nodes.
#include "control/Transport.h"
#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "pedal/PedalInputs.h"
#include "pedal/UsbPedalSearchNote.h"
#include "pedal/UsbPedals.h"
#include "platform/hid/HidrawDevices.h"
#include "platform/serial/PortNames.h"
#include "state/Zustand.h"
#include "support/FakeSerialLines.h"
#include "support/FormRig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kVec = "0003:000005F3:000000FF";
const QByteArray kPhilips1844 = "0003:00000911:00001844";
const QByteArray kPhilips091a = "0003:00000911:0000091A";
const QByteArray kKeyboard = "0003:0000046D:0000C31C";

// A sysfs tree and a /dev folder in a temporary directory. Each unit's node is a FIFO that the
// test holds open for writing and feeds with reports, as the kernel feeds a hidraw node.
class FakeHidTree {
public:
    QTemporaryDir dir;
    HidrawRoots roots{dir.path() + QStringLiteral("/sys"), dir.path() + QStringLiteral("/dev")};

    FakeHidTree() { QDir().mkpath(roots.dev); }
    ~FakeHidTree() {
        for (const auto& [name, fd] : writers_)
            ::close(fd);
    }

    // The unit's sysfs entry with its HID_ID line, and its node with the test as the writer.
    // Plugging a unit that is partly there adds what is missing.
    void plug(const QString& name, const QByteArray& hidId, bool withNode = true) {
        const QString device = roots.sysfs + QStringLiteral("/class/hidraw/") + name + "/device";
        QDir().mkpath(device);
        QFile uevent(device + QStringLiteral("/uevent"));
        QVERIFY(uevent.open(QIODevice::WriteOnly));
        uevent.write("DRIVER=hid-generic\nHID_ID=" + hidId + "\nHID_NAME=Foot pedal\n");
        if (!withNode)
            return;
        const QByteArray node = QFile::encodeName(nodePath(name));
        if (!QFile::exists(nodePath(name))) {
            QCOMPARE(::mkfifo(node.constData(), 0600), 0);
            if (writers_.count(name))
                closeWriter(name); // it writes into the node that was removed
        }
        if (!writers_.count(name))
            writers_[name] = ::open(node.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(writers_[name] >= 0);
    }
    void report(const QString& name, const QByteArray& bytes) {
        QCOMPARE(::write(writers_.at(name), bytes.constData(), bytes.size()), bytes.size());
    }
    void report(const QString& name, quint8 firstByte) { report(name, QByteArray(1, firstByte)); }
    // The stream ends: what a read finds on a unit that was pulled out.
    void closeWriter(const QString& name) {
        ::close(writers_.at(name));
        writers_.erase(name);
    }
    void removeEntry(const QString& name) {
        QVERIFY(QDir(roots.sysfs + QStringLiteral("/class/hidraw/") + name).removeRecursively());
    }
    void removeNode(const QString& name) { QVERIFY(QFile::remove(nodePath(name))); }
    QString nodePath(const QString& name) const { return roots.dev + u'/' + name; }

private:
    std::map<QString, int> writers_;
};

// The USB units alone, for what a report means.
struct UsbRig {
    Zustand zustand;
    FakeHidTree tree;
    UsbPedals usb{zustand, tree.roots};
};

// The main window's controls with a one-minute file ready and both kinds of pedal unit wired to
// the real transport as the main window wires them.
struct Rig : FormRig {
    Texte texte;
    Transport transport{zustand, shown, player, display, texte};
    FakeHidTree tree;
    UsbPedals usb{zustand, tree.roots};
    FakeSerialLines lines;
    PortNames names;
    PedalDevice serial{zustand, lines, names};
    PedalInputs inputs{zustand, serial, usb};
    int forwardPresses = 0;

    Rig() {
        texte.Texte_laden(QStringLiteral("Deutsch"));
        form.Label3->hide();
        form.Label4->hide();
        usb.vorwaerts = [this] {
            ++forwardPresses;
            transport.forward();
        };
        fileReady();
    }

    // A VEC unit plugged in and found.
    void plugVec(const QString& name = QStringLiteral("hidraw0")) {
        tree.plug(name, kVec);
        usb.rescan();
    }
    // A serial unit at rest on COM3, found and opened as at start-up.
    void openSerialUnit() {
        lines.devices[names.devicePath(QStringLiteral("COM3"))].bits = SerialLines::MS_CTS_ON;
        serial.pvt();
        QVERIFY(serial.portopen(zustand.pedalport));
    }
    void serialLines(quint32 bits) {
        lines.devices[names.devicePath(QStringLiteral("COM3"))].bits =
            SerialLines::MS_CTS_ON | bits;
    }
    // A change told by either unit runs the pedal step at once, as the main window wires it.
    void actOnChanges() {
        inputs.changed = [this](HeldPedals held) { transport.pedalsChanged(held); };
    }
    // The player's calls of the next tick.
    QStringList tick() {
        player.take();
        transport.Timer1Timer(zustand.dateibereit && zustand.pedalgefunden ? inputs.read()
                                                                           : std::nullopt);
        return player.take();
    }
    bool playLamp() const { return !form.Label4->isHidden(); }
};

constexpr quint32 kSerialPlay = SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;
constexpr quint32 kSerialRewind = SerialLines::MS_RING_ON;

} // namespace

class UsbPedalTest : public QObject {
    Q_OBJECT

private slots:
    void hidIdFromUevent_data() {
        QTest::addColumn<QByteArray>("uevent");
        QTest::addColumn<int>("vendor"); // -1: no ID
        QTest::addColumn<int>("product");

        QTest::newRow("VEC among other lines")
            << QByteArray("DRIVER=hid-generic\nHID_ID=0003:000005F3:000000FF\nHID_NAME=VEC\n")
            << 0x05f3 << 0x00ff;
        QTest::newRow("lower case, last line without newline")
            << QByteArray("HID_ID=0003:00000911:0000091a") << 0x0911 << 0x091a;
        QTest::newRow("no HID_ID line") << QByteArray("DRIVER=hid-generic\n") << -1 << -1;
        QTest::newRow("two fields") << QByteArray("HID_ID=000005F3:000000FF\n") << -1 << -1;
        QTest::newRow("not hex") << QByteArray("HID_ID=0003:000005G3:000000FF\n") << -1 << -1;
        QTest::newRow("vendor beyond 16 bits")
            << QByteArray("HID_ID=0003:000105F3:000000FF\n") << -1 << -1;
        QTest::newRow("empty product") << QByteArray("HID_ID=0003:000005F3:\n") << -1 << -1;
        QTest::newRow("binary garbage") << QByteArray("\xff\x00HID_ID=\x01\x02", 11) << -1 << -1;
    }
    void hidIdFromUevent() {
        QFETCH(QByteArray, uevent);
        QFETCH(int, vendor);
        QFETCH(int, product);

        const std::optional<UsbId> id = ::hidIdFromUevent(uevent);

        QCOMPARE(id.has_value(), vendor >= 0);
        if (id)
            QCOMPARE(*id, (UsbId{quint16(vendor), quint16(product)}));
    }

    // Each model's report bits, read from its node after the last of the reports; left and right
    // swapped on request; bits that are no pedal ignored.
    void reportBits_data() {
        QTest::addColumn<QByteArray>("hidId");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<bool>("rewind");
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("forward");

        const bool T = true, F = false;
        const auto bytes = [](std::initializer_list<int> b) {
            QByteArray a;
            for (int x : b)
                a.append(char(x));
            return a;
        };
        //                                                             swap  rew  play  fwd
        QTest::newRow("VEC left") << kVec << bytes({0x01}) << F << T << F << F;
        QTest::newRow("VEC middle") << kVec << bytes({0x02}) << F << F << T << F;
        QTest::newRow("VEC right") << kVec << bytes({0x04}) << F << F << F << T;
        QTest::newRow("VEC all three") << kVec << bytes({0x07}) << F << T << T << T;
        QTest::newRow("VEC none") << kVec << bytes({0x00}) << F << F << F << F;
        QTest::newRow("VEC swapped left") << kVec << bytes({0x01}) << T << F << F << T;
        QTest::newRow("VEC swapped right") << kVec << bytes({0x04}) << T << T << F << F;
        QTest::newRow("VEC swapped middle") << kVec << bytes({0x02}) << T << F << T << F;
        QTest::newRow("VEC high bits are no pedal") << kVec << bytes({0xf8}) << F << F << F << F;
        QTest::newRow("VEC only the first byte counts")
            << kVec << bytes({0x02, 0xff, 0xff}) << F << F << T << F;
        QTest::newRow("Philips 1844 rewind") << kPhilips1844 << bytes({0x01}) << F << T << F << F;
        QTest::newRow("Philips 1844 play") << kPhilips1844 << bytes({0x02}) << F << F << T << F;
        QTest::newRow("Philips 1844 forward") << kPhilips1844 << bytes({0x04}) << F << F << F << T;
        QTest::newRow("Philips 091a rewind") << kPhilips091a << bytes({0x01}) << F << T << F << F;
        QTest::newRow("Philips 091a play") << kPhilips091a << bytes({0x02}) << F << F << T << F;
        QTest::newRow("Philips 091a forward") << kPhilips091a << bytes({0x04}) << F << F << F << T;
        QTest::newRow("Philips fourth pedal does nothing")
            << kPhilips091a << bytes({0x08}) << F << F << F << F;
        QTest::newRow("Philips fourth pedal with play")
            << kPhilips1844 << bytes({0x0a}) << F << F << T << F;
    }
    void reportBits() {
        QFETCH(QByteArray, hidId);
        QFETCH(QByteArray, report);
        QFETCH(bool, swap);
        QFETCH(bool, rewind);
        QFETCH(bool, play);
        QFETCH(bool, forward);
        UsbRig rig;
        rig.usb.setLinksRechtsTauschen(swap);
        rig.tree.plug(QStringLiteral("hidraw2"), hidId);
        rig.usb.rescan();
        QVERIFY(rig.usb.present());
        QVERIFY(rig.zustand.pedalgefunden);

        rig.tree.report(QStringLiteral("hidraw2"), report);
        rig.usb.poll();

        QCOMPARE(rig.usb.held(), (HeldPedals{rewind, play, forward}));
    }

    // Where udev tells nothing (no daemon, as in containers), the device folder does: a unit is
    // found as its node appears and let go as it goes, without a rescan being asked for.
    void withoutUdevTheDeviceFolderTells() {
        if (QFile::exists(QStringLiteral("/run/udev/control")))
            QSKIP("udev runs here: its announcements tell instead");
        UsbRig rig;
        rig.usb.startWatching();
        QVERIFY(!rig.usb.present());

        rig.tree.plug(QStringLiteral("hidraw4"), kVec);
        QTRY_VERIFY(rig.usb.present());

        rig.tree.removeEntry(QStringLiteral("hidraw4"));
        rig.tree.removeNode(QStringLiteral("hidraw4"));
        QTRY_VERIFY(!rig.usb.present());
    }

    // Only the listed models and the IDs the typist added are opened; a listed unit whose node
    // cannot be opened is seen, not opened, and opened once the node is there.
    void whichUnitsAreOpened() {
        UsbRig rig;
        rig.tree.plug(QStringLiteral("hidraw0"), kKeyboard);
        rig.tree.plug(QStringLiteral("hidraw1"), "garbage");
        rig.tree.plug(QStringLiteral("hidraw3"), kVec, false);
        rig.usb.rescan();

        QVERIFY(!rig.usb.present());
        QVERIFY(!rig.zustand.pedalgefunden);
        QCOMPARE(rig.usb.sightings().size(), 1);
        QCOMPARE(rig.usb.sightings()[0].node, rig.tree.nodePath(QStringLiteral("hidraw3")));
        QCOMPARE(rig.usb.sightings()[0].openError, ENOENT);

        rig.usb.setWeitereGeraete(parseUsbIds({QStringLiteral("zz 046d:c31c,1234:5678")}));
        rig.tree.plug(QStringLiteral("hidraw3"), kVec);
        rig.usb.rescan();
        QCOMPARE(rig.usb.sightings().size(), 2);
        QVERIFY(rig.zustand.pedalgefunden);
        for (const UsbPedalSighting& seen : rig.usb.sightings())
            QCOMPARE(seen.openError, 0);
        rig.tree.report(QStringLiteral("hidraw0"), 0x02); // an added ID: the usual layout
        rig.usb.poll();
        QCOMPARE(rig.usb.held(), (HeldPedals{false, true, false}));
    }

    // The middle pedal through the tick: held plays and released pauses as a push button; as a
    // switch each press toggles and releasing changes nothing.
    void playPedalModes_data() {
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<QStringList>("press");
        QTest::addColumn<QStringList>("release");
        QTest::addColumn<QStringList>("pressAgain");
        QTest::addColumn<bool>("lampAfterRelease");

        const QStringList play{"Play"}, stop{"Stop"}, none;
        QTest::newRow("push button") << false << play << stop << play << false;
        QTest::newRow("switch") << true << play << none << stop << true;
    }
    void playPedalModes() {
        QFETCH(bool, pedalschalter);
        QFETCH(QStringList, press);
        QFETCH(QStringList, release);
        QFETCH(QStringList, pressAgain);
        QFETCH(bool, lampAfterRelease);
        Rig rig;
        rig.zustand.pedalschalter = pedalschalter;
        rig.plugVec();
        const QString unit = QStringLiteral("hidraw0");

        rig.tree.report(unit, 0x02);
        QCOMPARE(rig.tick(), press);
        QVERIFY(rig.playLamp());
        QCOMPARE(rig.tick(), QStringList()); // still held: no change, no pass

        rig.tree.report(unit, 0x00);
        QCOMPARE(rig.tick(), release);
        QCOMPARE(rig.playLamp(), lampAfterRelease);

        rig.tree.report(unit, 0x02);
        QCOMPARE(rig.tick(), pressAgain);
    }

    // The left pedal rewinds through the tick; the right one jumps forward as its report arrives,
    // once per press however many reports repeat it, and swapped the other way round.
    void forwardAndRewindPedals() {
        Rig rig;
        rig.plugVec();
        rig.player.position = 20000;
        const QString unit = QStringLiteral("hidraw0");

        rig.tree.report(unit, 0x04);
        QTRY_COMPARE(rig.forwardPresses, 1); // without a tick
        QCOMPARE(rig.player.position, 25000);
        rig.tree.report(unit, 0x06); // forward still held, play added
        rig.tick();
        rig.tree.report(unit, 0x04);
        rig.tick();
        QCOMPARE(rig.forwardPresses, 1);
        QCOMPARE(rig.player.position, 25000);

        rig.tree.report(unit, 0x00);
        rig.tick();
        rig.tree.report(unit, 0x04);
        rig.tick();
        QCOMPARE(rig.forwardPresses, 2);
        QCOMPARE(rig.player.position, 30000);

        rig.tree.report(unit, 0x00);
        rig.tick();
        rig.tree.report(unit, 0x01);
        QCOMPARE(rig.tick(), (QStringList{"Stop", "Position=27000"}));
        QCOMPARE(rig.forwardPresses, 2);

        rig.usb.setLinksRechtsTauschen(true);
        rig.tree.report(unit, 0x00);
        rig.tick();
        rig.tree.report(unit, 0x01); // left, now forward
        rig.tick();
        QCOMPARE(rig.forwardPresses, 3);
        QCOMPARE(rig.player.position, 32000);
    }

    // A press while no file is open is used up at once, not kept to jump in the next file.
    void forwardPressWithoutFileIsNotKept() {
        Rig rig;
        rig.zustand.dateibereit = false;
        rig.plugVec();
        rig.tree.report(QStringLiteral("hidraw0"), 0x04);
        QTRY_COMPARE(rig.forwardPresses, 1);

        rig.fileReady();
        rig.player.position = 10000;
        rig.tick();

        QCOMPARE(rig.forwardPresses, 1);
        QCOMPARE(rig.player.position, 10000);
    }

    // A unit that appears while the program runs is found; one that goes while its play pedal
    // holds playback leaves the pedals released, and it is found again when it comes back.
    void plugAndPullWhilePlaying_data() {
        QTest::addColumn<bool>("streamEnds");
        QTest::addColumn<bool>("entryGoes");
        QTest::addColumn<bool>("nodeGoes");

        QTest::newRow("pulled out: everything goes") << true << true << true;
        QTest::newRow("stream ends mid-read, entry still listed") << true << false << false;
        QTest::newRow("entry goes, node still readable") << false << true << false;
        QTest::newRow("entry and node go, stream stays") << false << true << true;
    }
    void plugAndPullWhilePlaying() {
        QFETCH(bool, streamEnds);
        QFETCH(bool, entryGoes);
        QFETCH(bool, nodeGoes);
        Rig rig;
        const QString unit = QStringLiteral("hidraw5");
        rig.usb.startWatching();
        QCOMPARE(rig.tick(), QStringList());
        QVERIFY(!rig.zustand.pedalgefunden);

        rig.plugVec(unit);
        QVERIFY(rig.zustand.pedalgefunden);
        rig.tree.report(unit, 0x02);
        QCOMPARE(rig.tick(), QStringList{"Play"});

        rig.tree.report(unit, 0x02); // the last report says held, then the unit goes
        if (streamEnds)
            rig.tree.closeWriter(unit);
        if (entryGoes)
            rig.tree.removeEntry(unit);
        if (nodeGoes)
            rig.tree.removeNode(unit);
        rig.usb.rescan();
        QCOMPARE(rig.tick(), QStringList{"Stop"});
        QVERIFY(!rig.zustand.play);
        QVERIFY(!rig.zustand.spielt);
        QVERIFY(!rig.playLamp());
        QVERIFY(!rig.usb.present());
        QVERIFY(rig.zustand.pedalgefunden); // never goes back, as with the serial unit

        rig.plugVec(unit);
        QVERIFY(rig.usb.present());
        rig.tree.report(unit, 0x02);
        QCOMPARE(rig.tick(), QStringList{"Play"});
    }

    // A press and a release reach the player as they arrive, without a tick, from a USB report
    // or from the serial lines (here polled: the fake driver cannot wait); the tick after each
    // finds nothing left to do, so switch mode does not switch back.
    void changesActWithoutTick_data() {
        QTest::addColumn<bool>("usb");
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<QStringList>("press");
        QTest::addColumn<QStringList>("release");
        QTest::addColumn<QStringList>("pressAgain");

        const QStringList play{"Play"}, stop{"Stop"}, none;
        QTest::newRow("USB, push button") << true << false << play << stop << play;
        QTest::newRow("USB, switch") << true << true << play << none << stop;
        QTest::newRow("serial, push button") << false << false << play << stop << play;
        QTest::newRow("serial, switch") << false << true << play << none << stop;
    }
    void changesActWithoutTick() {
        QFETCH(bool, usb);
        QFETCH(bool, pedalschalter);
        QFETCH(QStringList, press);
        QFETCH(QStringList, release);
        QFETCH(QStringList, pressAgain);
        Rig rig;
        rig.zustand.pedalschalter = pedalschalter;
        rig.actOnChanges();
        rig.openSerialUnit();
        rig.plugVec();
        const auto playPedal = [&](bool held) {
            if (usb)
                rig.tree.report(QStringLiteral("hidraw0"), held ? 0x02 : 0x00);
            else
                rig.serialLines(held ? kSerialPlay : 0);
        };

        const QList<QPair<bool, QStringList>> steps{
            {true, press}, {false, release}, {true, pressAgain}};
        for (const auto& [held, calls] : steps) {
            playPedal(held);
            QTRY_COMPARE(rig.zustand.play, held);
            QCOMPARE(rig.player.take(), calls);
            QCOMPARE(rig.playLamp(), held || rig.zustand.schalterstand);
            QCOMPARE(rig.tick(), QStringList());
        }
    }

    // A change hands on the pedals held on both kinds of unit: a serial change reads the lines
    // once, and a USB report counts the serial unit as last read.
    void aChangeIsReadOnceAndHandedOnAsAValue() {
        Rig rig;
        rig.openSerialUnit();
        rig.plugVec();
        QList<HeldPedals> told;
        rig.inputs.changed = [&told](HeldPedals held) { told << held; };

        rig.serialLines(kSerialRewind);
        const int reads = rig.lines.statusReads;
        rig.serial.linesChanged(); // as the line watcher tells it
        QCOMPARE(rig.lines.statusReads, reads + 1);
        QCOMPARE(told, (QList<HeldPedals>{{true, false}}));

        rig.tree.report(QStringLiteral("hidraw0"), 0x02);
        QTRY_VERIFY(told.last().play);
        QCOMPARE(told.last(), (HeldPedals{true, true}));
    }

    // A unit pulled out while its pedal holds playback pauses at once.
    void pulledUnitPausesWithoutTick() {
        Rig rig;
        rig.actOnChanges();
        rig.plugVec();
        rig.tree.report(QStringLiteral("hidraw0"), 0x02);
        QTRY_VERIFY(rig.zustand.spielt);

        rig.tree.closeWriter(QStringLiteral("hidraw0"));
        QTRY_VERIFY(!rig.zustand.spielt);
        QVERIFY(!rig.usb.present());
        QCOMPARE(rig.player.take(), (QStringList{"Play", "Stop"}));
    }

    // A serial and a USB unit at once: a pedal held on either counts.
    void serialAndUsbTogether_data() {
        QTest::addColumn<quint32>("serialBits");
        QTest::addColumn<int>("usbReport");
        QTest::addColumn<bool>("rewind");
        QTest::addColumn<bool>("play");

        QTest::newRow("neither") << 0u << 0x00 << false << false;
        QTest::newRow("serial play") << kSerialPlay << 0x00 << false << true;
        QTest::newRow("USB play") << 0u << 0x02 << false << true;
        QTest::newRow("both play") << kSerialPlay << 0x02 << false << true;
        QTest::newRow("serial rewind, USB play") << kSerialRewind << 0x02 << true << true;
        QTest::newRow("USB rewind, serial play") << kSerialPlay << 0x01 << true << true;
        QTest::newRow("USB forward is neither") << 0u << 0x04 << false << false;
    }
    void serialAndUsbTogether() {
        QFETCH(quint32, serialBits);
        QFETCH(int, usbReport);
        QFETCH(bool, rewind);
        QFETCH(bool, play);
        Rig rig;
        rig.openSerialUnit();
        rig.plugVec();

        rig.serialLines(serialBits);
        rig.tree.report(QStringLiteral("hidraw0"), quint8(usbReport));
        rig.tick();

        QCOMPARE(rig.zustand.rewind, rewind);
        QCOMPARE(rig.zustand.play, play);
    }

    // Playback held by both units goes on until the last pedal is let go; a serial read that
    // fails keeps the serial unit's share, a closed serial port holds nothing.
    void eitherUnitHoldsPlayback() {
        Rig rig;
        rig.openSerialUnit();
        rig.plugVec();
        const QString unit = QStringLiteral("hidraw0");

        rig.serialLines(kSerialPlay);
        rig.tree.report(unit, 0x02);
        QCOMPARE(rig.tick(), QStringList{"Play"});
        rig.tree.report(unit, 0x00);
        QCOMPARE(rig.tick(), QStringList());
        rig.lines.devices[rig.names.devicePath(QStringLiteral("COM3"))].readError = ENOTTY;
        QCOMPARE(rig.tick(), QStringList());
        QVERIFY(rig.zustand.play);

        rig.tree.report(unit, 0x02);
        rig.tick();
        rig.serial.portclose();
        QCOMPARE(rig.tick(), QStringList());
        rig.tree.report(unit, 0x00);
        QCOMPARE(rig.tick(), QStringList{"Stop"});
        QVERIFY(!rig.zustand.play);
    }

    void searchNote_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QList<UsbPedalSighting>>("sightings");
        QTest::addColumn<QString>("note");

        const UsbPedalSighting open{"VEC Infinity IN-USB", "/dev/hidraw3", 0};
        const UsbPedalSighting denied{"Philips ACC23x0", "/dev/hidraw4", EACCES};
        const UsbPedalSighting busy{"Philips ACC23x0", "/dev/hidraw5", EBUSY};
        QTest::newRow("none seen") << "Deutsch" << QList<UsbPedalSighting>{} << "";
        QTest::newRow("German, open")
            << "Deutsch" << QList{open}
            << "USB-Fußpedal gefunden: VEC Infinity IN-USB (/dev/hidraw3).";
        QTest::newRow("French, open") << "Französi" << QList{open}
                                      << "Pédale USB trouvée : VEC Infinity IN-USB (/dev/hidraw3).";
        QTest::newRow("English, one open, one without permission, one failing")
            << "English" << QList{open, denied, busy}
            << "USB foot pedal found: VEC Infinity IN-USB (/dev/hidraw3).\n"
               "USB foot pedal Philips ACC23x0 (/dev/hidraw4) found, but you may not read it: "
               "the udev rule for foot pedals is missing (see the README, \"USB foot pedals\").\n"
               "USB foot pedal Philips ACC23x0 (/dev/hidraw5) found, but it cannot be opened.";
    }
    void searchNote() {
        QFETCH(QString, sprache);
        QFETCH(QList<UsbPedalSighting>, sightings);
        QFETCH(QString, note);

        Texte texte;
        texte.Texte_laden(sprache);
        QCOMPARE(usbPedalSearchNote(texte, sightings), note);
    }
};

QTEST_MAIN(UsbPedalTest)
#include "test_usb_pedal.moc"
