// The pedal unit: the port scan, reading the pedals, opening and closing, watching the lines of
// the open port, the port names, and the real serial layer against pseudo-terminals, files and
// devices that vanish.
#include "pedal/PedalDevice.h"
#include "platform/serial/PortNames.h"
#include "platform/serial/PosixSerialLines.h"
#include "platform/serial/SerialLineWatcher.h"
#include "state/Zustand.h"
#include "support/FakeSerialLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr quint32 CTS = SerialLines::MS_CTS_ON;
constexpr quint32 DSR = SerialLines::MS_DSR_ON;
constexpr quint32 RI = SerialLines::MS_RING_ON;
constexpr quint32 DCD = SerialLines::MS_RLSD_ON;

struct Rig {
    using Device = FakeSerialLines::Device;

    Zustand zustand;
    FakeSerialLines lines;
    PortNames names;
    PedalDevice pedal{zustand, lines, names};

    Device& device(const QString& port) { return lines.devices[names.devicePath(port)]; }
};

// Devices from a text such as "COM3=CTS COM5=CTS+DSR COM6=fails": a word per port, the lines
// that are on, or "fails" for a device whose status cannot be read.
void addDevices(Rig& rig, const QString& text) {
    static const QMap<QString, quint32> kLines{
        {"CTS", CTS}, {"DSR", DSR}, {"RI", RI}, {"DCD", DCD}};
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList portAndLines = word.split(u'=');
        Rig::Device& device = rig.device(portAndLines.at(0));
        for (const QString& line : portAndLines.at(1).split(u'+')) {
            if (line == QLatin1String("fails"))
                device.readError = ENOTTY;
            else
                device.bits |= kLines.value(line);
        }
    }
}

QStringList allDevicePaths(const PortNames& names) {
    QStringList paths;
    for (int n = 1; n <= 8; ++n)
        paths << names.devicePath(QStringLiteral("COM%1").arg(n));
    return paths;
}

// Serial devices whose driver can wait for a line change, as TIOCMIWAIT does: the wait sleeps in
// the kernel (a read of a pipe, which only a signal or a byte ends) and a byte is a change.
class WaitingLines : public FakeSerialLines {
public:
    WaitingLines() { QVERIFY(::pipe2(pipe_, O_CLOEXEC) == 0); }
    ~WaitingLines() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    int waitForLineChange(Handle) override {
        char byte = 0;
        return ::read(pipe_[0], &byte, 1) == 1 ? 0 : errno;
    }
    // The lines of every device change; the waiting thread learns it through the pipe.
    void change(const QString& path, quint32 bits) {
        devices[path].bits = bits;
        QCOMPARE(::write(pipe_[1], "x", 1), 1);
    }

private:
    int pipe_[2] = {-1, -1};
};

// A unit on COM1, COM2 of lines that can be waited for or only polled, and what it told.
struct WatchRig {
    Zustand zustand;
    WaitingLines waiting;
    FakeSerialLines polled;
    SerialLines& lines;
    PortNames names;
    PedalDevice pedal{zustand, lines, names};
    int told = 0;

    explicit WatchRig(bool driverWaits) : lines(driverWaits ? waiting : polled) {
        for (const QString port : {QStringLiteral("COM1"), QStringLiteral("COM2")})
            fake().devices[names.devicePath(port)].bits = SerialLines::MS_CTS_ON;
        pedal.linesChanged = [this] { ++told; };
    }
    FakeSerialLines& fake() { return &lines == &waiting ? waiting : polled; }
    void change(const QString& port, quint32 bits) {
        const QString path = names.devicePath(port);
        if (&lines == &waiting)
            waiting.change(path, bits);
        else
            polled.devices[path].bits = bits;
    }
};

// The threads of this process, as the kernel lists them.
int threadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// A file as the kernel knows it, so that descriptors on it are found after its name is gone.
using FileId = std::pair<dev_t, ino_t>;

FileId fileId(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

// How many of this process's descriptors refer to a file.
int descriptorsOn(FileId file) {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fileId(fds.filePath(fd)) == file)
            ++count;
    return count;
}

// A pseudo-terminal: a real terminal device, though without modem lines.
struct PseudoTerminal {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QString slave;

    PseudoTerminal() {
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(::ptsname(master));
    }
    ~PseudoTerminal() { hangUp(); }
    // Closing the master hangs the slave up, as pulling a USB serial adapter does.
    void hangUp() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

// errno of opening a path from a thread without CAP_SYS_ADMIN, which would pass an exclusive
// terminal by (root has it); 0 when the open worked, -1 when the capability could not be dropped.
int openErrorWithoutAdminCapability(const QString& path) {
    int result = -1;
    std::thread([&] {
        // Capabilities are per thread at the system call level, so the test process keeps its own.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective &= ~CAP_TO_MASK(CAP_SYS_ADMIN);
        if (::syscall(SYS_capset, &header, data) != 0)
            return;
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        result = fd < 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
    }).join();
    return result;
}

} // namespace

class PedalTest : public QObject {
    Q_OBJECT

private slots:
    void scan_data() {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("pedalportBefore");
        QTest::addColumn<QString>("pedalport");
        QTest::addColumn<bool>("found");

        QTest::newRow("unit on COM3, another clear-to-send device on COM5") << "COM3=CTS COM5=CTS"
                                                                            << ""
                                                                            << "COM3" << true;
        QTest::newRow("play pedal held") << "COM3=CTS+DSR+DCD"
                                         << ""
                                         << "" << false;
        QTest::newRow("rewind pedal held") << "COM3=CTS+RI"
                                           << ""
                                           << "" << false;
        QTest::newRow("one play line alone is no unit at rest") << "COM3=CTS+DCD"
                                                                << ""
                                                                << "" << false;
        QTest::newRow("no clear to send") << "COM3="
                                          << ""
                                          << "" << false;
        QTest::newRow("unreadable lines, unit further on") << "COM2=CTS+fails COM8=CTS"
                                                           << ""
                                                           << "COM8" << true;
        QTest::newRow("pedalport already set is kept") << "COM3=CTS"
                                                       << "COM7"
                                                       << "COM7" << true;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << false;
    }
    void scan() {
        QFETCH(QString, devices);
        QFETCH(QString, pedalportBefore);
        QFETCH(QString, pedalport);
        QFETCH(bool, found);
        Rig rig;
        addDevices(rig, devices);
        rig.zustand.pedalport = pedalportBefore;

        rig.pedal.pvt();

        QCOMPARE(rig.zustand.pedalport, pedalport);
        QCOMPARE(rig.zustand.pedalgefunden, found);
        QCOMPARE(rig.lines.attempts, allDevicePaths(rig.names)); // all eight, in order
        QVERIFY(rig.lines.openHandles.isEmpty());
        QVERIFY(!rig.zustand.portoffen);
        QCOMPARE(rig.lines.strayCloses, 0);
    }

    void scanNeverClearsFoundAndReleasesAnOpenPort() {
        Rig rig;
        addDevices(rig, QStringLiteral("COM3=CTS"));
        rig.zustand.pedalgefunden = true;
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM3")));
        rig.device(QStringLiteral("COM3")).bits = CTS | RI;

        rig.pedal.pvt();

        QVERIFY(rig.zustand.pedalgefunden);
        QVERIFY(rig.lines.openHandles.isEmpty());
        QVERIFY(!rig.zustand.portoffen);
    }

    void portabfrage_data() {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<int>("readError");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("rewind");
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("staysOpen");

        // Before each read: rewind true, play false.
        QTest::newRow("at rest") << CTS << 0 << true << false << false << true;
        QTest::newRow("only data set ready") << (CTS | DSR) << 0 << true << false << false << true;
        QTest::newRow("only receive line signal")
            << (CTS | DCD) << 0 << true << false << false << true;
        QTest::newRow("play pedal") << (CTS | DSR | DCD) << 0 << true << false << true << true;
        QTest::newRow("both pedals") << (CTS | RI | DSR | DCD) << 0 << true << true << true << true;
        QTest::newRow("clear to send is not looked at")
            << (RI | DSR | DCD) << 0 << true << true << true << true;
        QTest::newRow("read fails, device still there")
            << quint32(0) << ENOTTY << false << true << false << true;
        QTest::newRow("device pulled (EIO)")
            << quint32(0) << EIO << false << true << false << false;
        QTest::newRow("device gone (ENXIO)")
            << quint32(0) << ENXIO << false << true << false << false;
        QTest::newRow("device gone (ENODEV)")
            << quint32(0) << ENODEV << false << true << false << false;
    }
    void portabfrage() {
        QFETCH(quint32, bits);
        QFETCH(int, readError);
        QFETCH(bool, read);
        QFETCH(bool, rewind);
        QFETCH(bool, play);
        QFETCH(bool, staysOpen);
        Rig rig;
        addDevices(rig, QStringLiteral("COM5=CTS"));
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM5")));
        rig.device(QStringLiteral("COM5")) = {bits, readError};
        const std::optional<HeldPedals> held = rig.pedal.portabfrage();

        QCOMPARE(held.has_value(), read);
        // A failed read reports nothing; the rows say what the last reading still holds then.
        const HeldPedals seen = held.value_or(HeldPedals{true, false, false});
        QCOMPARE(seen.rewind, rewind);
        QCOMPARE(seen.play, play);
        QCOMPARE(rig.zustand.modemstatus, read ? bits : quint32(0));
        QCOMPARE(rig.zustand.portoffen, staysOpen);
        QCOMPARE(rig.lines.openHandles.size(), staysOpen ? 1 : 0);
    }

    void portabfrageWithoutOpenPortChangesNothing() {
        Rig rig;
        addDevices(rig, QStringLiteral("COM1=CTS+RI"));
        rig.zustand.play = true;

        QVERIFY(!rig.pedal.portabfrage());
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM1")));
        rig.pedal.portclose();
        QVERIFY(!rig.pedal.portabfrage());

        QVERIFY(rig.zustand.play);
        QVERIFY(!rig.zustand.rewind);
    }

    // The adapter is pulled while open and plugged in again: the dead handle must not keep the
    // device locked, or the next search could not open it.
    void vanishedDeviceIsFoundAgain() {
        Rig rig;
        addDevices(rig, QStringLiteral("COM6=CTS"));
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM6")));
        rig.device(QStringLiteral("COM6")).readError = EIO;
        QVERIFY(!rig.pedal.portabfrage());
        QVERIFY(!rig.pedal.portabfrage());

        rig.device(QStringLiteral("COM6")).readError = 0;
        rig.zustand.pedalport.clear();
        rig.pedal.portclose();
        rig.pedal.pvt();
        QCOMPARE(rig.zustand.pedalport, QStringLiteral("COM6"));
        QVERIFY(rig.pedal.portopen(rig.zustand.pedalport));
        QVERIFY(rig.pedal.portabfrage());
        QCOMPARE(rig.lines.strayCloses, 0);
    }

    void portcloseInAnyState() {
        Rig rig;
        addDevices(rig, QStringLiteral("COM2=CTS"));
        rig.pedal.portclose(); // never opened
        QVERIFY(!rig.zustand.portoffen);

        QVERIFY(rig.pedal.portopen(QStringLiteral("COM2")));
        rig.pedal.portclose();
        rig.pedal.portclose();
        QVERIFY(!rig.zustand.portoffen);

        QVERIFY(rig.pedal.portopen(QStringLiteral("COM2")));
        rig.device(QStringLiteral("COM2")).readError = ENXIO;
        rig.pedal.portabfrage(); // closes the dead handle itself
        rig.pedal.portclose();

        QVERIFY(!rig.zustand.portoffen);
        QVERIFY(rig.lines.openHandles.isEmpty());
        QCOMPARE(rig.lines.strayCloses, 0);
    }

    void portopen() {
        Rig rig;
        addDevices(rig, QStringLiteral("COM1=CTS COM4=CTS+RI"));

        QVERIFY(!rig.pedal.portopen(QStringLiteral("com1"))); // names are not normalised here
        QVERIFY(!rig.pedal.portopen(QStringLiteral("COM2"))); // no such device
        QVERIFY(!rig.zustand.portoffen);
        QCOMPARE(rig.lines.attempts, QStringList{rig.names.devicePath(QStringLiteral("COM2"))});

        QVERIFY(rig.pedal.portopen(QStringLiteral("COM1")));
        QVERIFY(rig.zustand.portoffen);
        QVERIFY(rig.zustand.pedalport.isEmpty());

        // A failed open keeps the port that is open.
        QVERIFY(!rig.pedal.portopen(QStringLiteral("COM1")));
        QVERIFY(rig.zustand.portoffen);
        QVERIFY(rig.pedal.portabfrage());

        // Opening another without closing first releases the first.
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM4")));
        QCOMPARE(rig.lines.openHandles.values(),
                 QStringList{rig.names.devicePath(QStringLiteral("COM4"))});
        const std::optional<HeldPedals> held = rig.pedal.portabfrage();
        QVERIFY(held && held->rewind);
    }

    // A change of the open port's lines is told on the main thread without any read by the
    // tick, once for a change, whether the driver waits for it or the lines are polled; a
    // closed port tells nothing.
    void lineChangesAreTold_data() {
        QTest::addColumn<bool>("driverWaits");
        QTest::newRow("driver waits") << true;
        QTest::newRow("driver cannot wait: polled") << false;
    }
    void lineChangesAreTold() {
        QFETCH(bool, driverWaits);
        WatchRig rig(driverWaits);
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM1")));
        QTRY_VERIFY(rig.pedal.watching() == (driverWaits ? SerialLineWatcher::Way::Waiting
                                                         : SerialLineWatcher::Way::Polling));

        rig.change(QStringLiteral("COM1"), CTS | DSR | DCD);
        QTRY_COMPARE(rig.told, 1);
        QTest::qWait(20);
        QCOMPARE(rig.told, 1);

        rig.change(QStringLiteral("COM1"), CTS);
        QTRY_COMPARE(rig.told, 2);

        rig.pedal.portclose();
        QVERIFY(!rig.pedal.watching());
        rig.change(QStringLiteral("COM1"), CTS | RI);
        QTest::qWait(20);
        QCOMPARE(rig.told, 2);
    }

    // The waiting thread ends when its port closes, when another port is opened in its place
    // and with the unit; the search looks at ports without watching them.
    void watchingEndsWithThePort() {
        const int before = threadCount();
        {
            WatchRig rig(true);
            rig.pedal.pvt();
            QCOMPARE(rig.zustand.pedalport, "COM1");
            QVERIFY(!rig.pedal.watching());
            QCOMPARE(threadCount(), before);
            for (int round = 0; round < 20; ++round) {
                QVERIFY(rig.pedal.portopen(QStringLiteral("COM1")));
                QCOMPARE(threadCount(), before + 1);
                QVERIFY(rig.pedal.portopen(QStringLiteral("COM2"))); // the settings change it
                QCOMPARE(threadCount(), before + 1);
                rig.pedal.portclose();
                QCOMPARE(threadCount(), before);
            }
            QVERIFY(rig.pedal.portopen(QStringLiteral("COM2")));
            rig.change(QStringLiteral("COM2"), CTS | DSR);
            QTRY_COMPARE(rig.told, 1);
        } // the program ends with the port open
        QCOMPARE(threadCount(), before);
    }

    // Lines that fail while polled stop the watch; a device that went is told, so that the next
    // read finds it gone and closes the port.
    void failingLinesEndTheWatch_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("told");
        QTest::newRow("device gone") << EIO << 1;
        QTest::newRow("lines not readable") << ENOTTY << 0;
    }
    void failingLinesEndTheWatch() {
        QFETCH(int, error);
        QFETCH(int, told);
        WatchRig rig(false);
        QVERIFY(rig.pedal.portopen(QStringLiteral("COM1")));
        QTRY_VERIFY(rig.pedal.watching() == SerialLineWatcher::Way::Polling);

        rig.fake().devices[rig.names.devicePath(QStringLiteral("COM1"))].readError = error;
        QTRY_VERIFY(rig.pedal.watching() == SerialLineWatcher::Way::Off);
        QTest::qWait(20);
        QCOMPARE(rig.told, told);
    }

    void portNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("overrides"); // "COM3=/dev/x COM9=/dev/y"
        QTest::addColumn<QString>("path");

        QTest::newRow("COM1") << "COM1"
                              << ""
                              << "/dev/ttyS0";
        QTest::newRow("COM4") << "COM4"
                              << ""
                              << "/dev/ttyS3";
        QTest::newRow("COM5") << "COM5"
                              << ""
                              << "/dev/ttyUSB0";
        QTest::newRow("COM8") << "COM8"
                              << ""
                              << "/dev/ttyUSB3";
        QTest::newRow("overridden") << "COM3"
                                    << "COM3=/dev/serial/by-id/pedal COM4=/dev/ttyACM0"
                                    << "/dev/serial/by-id/pedal";
        QTest::newRow("another name overridden") << "COM6"
                                                 << "COM3=/dev/ttyACM0"
                                                 << "/dev/ttyUSB1";
        QTest::newRow("blank override") << "COM2"
                                        << "COM2="
                                        << "/dev/ttyS1";
        QTest::newRow("lower case") << "com3"
                                    << "com3=/dev/ttyACM0"
                                    << "";
        QTest::newRow("COM9, even overridden") << "COM9"
                                               << "COM9=/dev/ttyACM0"
                                               << "";
        QTest::newRow("COM0") << "COM0"
                              << ""
                              << "";
        QTest::newRow("COM10") << "COM10"
                               << ""
                               << "";
        QTest::newRow("leading zero") << "COM03"
                                      << ""
                                      << "";
        QTest::newRow("blank around") << " COM1"
                                      << ""
                                      << "";
        QTest::newRow("digit of another script") << "COM\u0663"
                                                 << ""
                                                 << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void portNames() {
        QFETCH(QString, name);
        QFETCH(QString, overrides);
        QFETCH(QString, path);
        QMap<QString, QString> map;
        for (const QString& pair : overrides.split(u' ', Qt::SkipEmptyParts))
            map.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));

        QCOMPARE(PortNames(map).devicePath(name), path);
    }

    void modemStatusBits_data() {
        QTest::addColumn<int>("tiocm");
        QTest::addColumn<quint32>("bits");

        QTest::newRow("clear to send") << int(TIOCM_CTS) << CTS;
        QTest::newRow("data set ready") << int(TIOCM_DSR) << DSR;
        QTest::newRow("ring indicator") << int(TIOCM_RI) << RI;
        QTest::newRow("carrier detect") << int(TIOCM_CD) << DCD;
        QTest::newRow("line enable is not data set ready") << int(TIOCM_LE) << quint32(0);
        QTest::newRow("outputs and secondary lines")
            << int(TIOCM_DTR | TIOCM_RTS | TIOCM_ST | TIOCM_SR) << quint32(0);
        QTest::newRow("all lines") << ~0 << (CTS | DSR | RI | DCD);
    }
    void modemStatusBits() {
        QFETCH(int, tiocm);
        QFETCH(quint32, bits);
        QCOMPARE(modemStatusFromTiocm(tiocm), bits);
    }

    void realLayerRejects_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("error");

        QTest::newRow("regular file") << "file" << ENOTTY;
        QTest::newRow("folder") << "folder" << ENOTTY;
        QTest::newRow("/dev/null") << "/dev/null" << ENOTTY;
        QTest::newRow("missing") << "missing" << ENOENT;
    }
    void realLayerRejects() {
        QFETCH(QString, what);
        QFETCH(int, error);
        QTemporaryDir dir;
        QString path = what.startsWith(u'/') ? what : dir.filePath(what);
        if (what == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (what == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(what));
        }
        const FileId file = fileId(path);
        const int before = descriptorsOn(file);
        PosixSerialLines lines;

        const SerialLines::Opened opened = lines.openExclusive(path);

        QVERIFY(!opened.ok());
        QCOMPARE(opened.error, error);
        if (file != FileId{})
            QCOMPARE(descriptorsOn(file), before);
    }

    // A pseudo-terminal is a terminal but has no modem lines: it opens and locks, its lines
    // cannot be read, and it is no pedal unit.
    void realLayerOnPseudoTerminal() {
        PseudoTerminal pty;
        QVERIFY(!pty.slave.isEmpty());
        PosixSerialLines lines;

        const SerialLines::Opened opened = lines.openExclusive(pty.slave);
        QVERIFY2(opened.ok(), qPrintable(qt_error_string(opened.error)));
        const SerialLines::Status status = lines.readModemStatus(opened.handle);
        QCOMPARE(status.error, ENOTTY);
        QVERIFY(!meansDeviceGone(status.error));
        QCOMPARE(lines.waitForLineChange(opened.handle), ENOTTY);

        const int lockedOut = openErrorWithoutAdminCapability(pty.slave);
        lines.close(opened.handle);
        QCOMPARE(descriptorsOn(fileId(pty.slave)), 0);
        if (lockedOut == -1)
            QSKIP("cannot drop CAP_SYS_ADMIN here, and it passes an exclusive terminal by");
        QCOMPARE(lockedOut, EBUSY);
        QCOMPARE(openErrorWithoutAdminCapability(pty.slave), 0); // the lock went with the close
    }

    // The real layer on a terminal that refuses both the wait and the read: the watch falls back
    // to polling, finds nothing to read, ends quietly and leaves no thread behind.
    void realLayerWatchOnPseudoTerminal() {
        PseudoTerminal pty;
        QVERIFY(!pty.slave.isEmpty());
        Zustand zustand;
        PosixSerialLines lines;
        PortNames names({{QStringLiteral("COM2"), pty.slave}});
        PedalDevice pedal(zustand, lines, names);
        int told = 0;
        pedal.linesChanged = [&told] { ++told; };
        const int before = threadCount();

        QVERIFY(pedal.portopen(QStringLiteral("COM2")));
        QTRY_VERIFY(pedal.watching() == SerialLineWatcher::Way::Off);
        QTRY_COMPARE(threadCount(), before);
        QCOMPARE(told, 0);
        pedal.portclose();
    }

    void realDeviceVanishesWhileOpen() {
        auto pty = std::make_unique<PseudoTerminal>();
        QVERIFY(!pty->slave.isEmpty());
        Zustand zustand;
        PosixSerialLines lines;
        PortNames names({{QStringLiteral("COM2"), pty->slave}});
        PedalDevice pedal(zustand, lines, names);
        QVERIFY(pedal.portopen(QStringLiteral("COM2")));
        zustand.rewind = true;
        const FileId device = fileId(pty->slave);

        pty->hangUp();
        QVERIFY(!pedal.portabfrage());

        QVERIFY(zustand.rewind);
        QVERIFY(!zustand.portoffen);
        QCOMPARE(descriptorsOn(device), 0);
        pedal.portclose();

        pty = std::make_unique<PseudoTerminal>();
        names.setOverrides({{QStringLiteral("COM2"), pty->slave}});
        QVERIFY(pedal.portopen(QStringLiteral("COM2")));
        QVERIFY(zustand.portoffen);
    }
};

QTEST_MAIN(PedalTest)
#include "test_pedal.moc"
