// The volume button: the lock of four ticks, the toggle, the not-found message; and the desktop
// volume control found, started and closed through stand-in programs.
#include "extras/VolumeControl.h"
#include "i18n/Texte.h"
#include "platform/DesktopVolumeProgram.h"
#include "platform/VolumeProgram.h"
#include "state/Zustand.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumeProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {

struct Rig {
    Zustand z;
    QTimer timer2;
    FakeVolumeProgram program;
    FakeDialogs dialogs;
    Texte texte;
    VolumeControl volume{z, timer2, program, dialogs, texte};

    Rig() { texte.Texte_laden(QStringLiteral("Deutsch")); }
};

// A stand-in volume control: leaves "<its path>.started", then becomes a sleep under the
// program's own name until it is sent SIGTERM: one process, which a SIGTERM ends at once. (A shell
// that waits for a sleep of its own would, for a moment after each fork, leave a copy of itself
// under the program's name.) Its output goes nowhere, so that it cannot hold the test's output
// open.
void writeStandIn(const QString& path) {
    const QFileInfo info(path);
    QDir folder(info.absolutePath());
    QVERIFY(folder.mkpath(QStringLiteral("real")));
    QVERIFY(QFile::link(QStringLiteral("/bin/sleep"),
                        folder.filePath(QStringLiteral("real/") + info.fileName())));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n: > \"$0.started\"\n"
               "exec \"${0%/*}/real/${0##*/}\" 30 </dev/null >/dev/null 2>&1\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// Alive and not a zombie waiting for a parent that never reaps it.
bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

} // namespace

class VolumeControlTest : public QObject {
    Q_OBJECT

private slots:
    void lockIgnoresClicksUntilTheFourthTick() {
        Rig rig;
        rig.volume.BitBtn1Click();
        QCOMPARE(rig.z.lautstaerkesperre, 1);
        QVERIFY(rig.timer2.isActive());
        QCOMPARE(rig.timer2.interval(), 100);

        for (int expected : {2, 3, 4}) {
            rig.volume.BitBtn1Click();
            rig.volume.Timer2Timer();
            QCOMPARE(rig.z.lautstaerkesperre, expected);
            QVERIFY(rig.timer2.isActive());
        }
        rig.volume.BitBtn1Click();
        QCOMPARE(rig.program.calls, QStringList{"start"});

        rig.volume.Timer2Timer();
        QCOMPARE(rig.z.lautstaerkesperre, 0);
        QVERIFY(!rig.timer2.isActive());
        rig.program.open = true;
        rig.volume.BitBtn1Click();
        QCOMPARE(rig.program.calls, (QStringList{"start", "close"}));
    }

    void clickToggles_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        QTest::newRow("open: closed") << true << true << QStringList{"close"} << none;
        QTest::newRow("closed: started") << false << true << QStringList{"start"} << none;
        QTest::newRow("none installed: told")
            << false << false << QStringList{"start"}
            << QStringList{"message: Die Lautstärke-Steuerung wurde leider nicht gefunden."};
    }
    void clickToggles() {
        QFETCH(bool, open);
        QFETCH(bool, installed);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, shown);
        Rig rig;
        rig.program.open = open;
        rig.program.installed = installed;
        rig.volume.BitBtn1Click();
        QCOMPARE(rig.program.calls, calls);
        QCOMPARE(rig.dialogs.shown, shown);
        QCOMPARE(rig.z.lautstaerkesperre, 1); // the lock runs after every click
    }

    // Through the real process table: ours is found by its id, the user's by its name.
    void desktopProgramStartsFindsAndCloses() {
        QTemporaryDir bin;
        writeStandIn(bin.filePath("pavucontrol"));
        DesktopVolumeProgram program({bin.path()});
        QVERIFY(!program.isOpen());

        QVERIFY(program.start());
        QVERIFY(program.isOpen());
        program.close();
        QTRY_VERIFY(!program.isOpen());

        qint64 usersOwn = 0;
        QVERIFY(QProcess::startDetached(bin.filePath("pavucontrol"), {}, QString(), &usersOwn));
        QVERIFY(program.isOpen());
        program.close();
        QTRY_VERIFY(!alive(usersOwn));
        QVERIFY(!program.isOpen());
    }

    void desktopProgramChoosesTheFirstInstalled() {
        QTemporaryDir bin;
        writeStandIn(bin.filePath("gnome-control-center"));
        writeStandIn(bin.filePath("pavucontrol-qt"));
        DesktopVolumeProgram program({bin.path()});
        QVERIFY(program.start());
        QTRY_VERIFY(QFile::exists(bin.filePath("pavucontrol-qt.started")));
        QVERIFY(!QFile::exists(bin.filePath("gnome-control-center.started")));
        program.close();
        QTRY_VERIFY(!program.isOpen());
    }

    // A whole settings program that the user opened is none of the button's business.
    void settingsProgramIsClosedOnlyWhenWeStartedIt() {
        QTemporaryDir bin;
        writeStandIn(bin.filePath("gnome-control-center"));
        DesktopVolumeProgram program({bin.path()});
        qint64 usersOwn = 0;
        QVERIFY(QProcess::startDetached(bin.filePath("gnome-control-center"), {}, QString(),
                                        &usersOwn));
        QVERIFY(!program.isOpen());
        QVERIFY(program.start());
        QVERIFY(program.isOpen());
        program.close();
        QTRY_VERIFY(!program.isOpen());
        QVERIFY(alive(usersOwn));
        ::kill(pid_t(usersOwn), SIGTERM);
    }

    void desktopProgramNoneInstalled() {
        QTemporaryDir empty;
        DesktopVolumeProgram program({empty.path()});
        QVERIFY(!program.start());
        QVERIFY(!program.isOpen());
    }
};

QTEST_MAIN(VolumeControlTest)
#include "test_volume_control.moc"
