// The program frame: the single-instance lock and the system version.
#include "app/InstanceLock.h"
#include "platform/SystemVersion.h"

#include <QTemporaryDir>
#include <QTest>

class AppTest : public QObject {
    Q_OBJECT

private slots:
    void lockNameFollowsTheProgramFile_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/usr/bin/horch"
                               << "horch";
        QTest::newRow("capitals") << "HORCH.EXE"
                                  << "Horch";
        QTest::newRow("cut at the first dot") << "/opt/x/Horch.Beta.bin"
                                              << "Horch";
        QTest::newRow("relative") << "./build/horch"
                                  << "horch";
    }
    void lockNameFollowsTheProgramFile() {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QCOMPARE(InstanceLock::nameForProgram(program), name);
    }

    void secondInstanceFindsTheLockTaken() {
        QTemporaryDir dir;
        InstanceLock first;
        QCOMPARE(first.acquire("horch", dir.path()), InstanceLock::Result::Acquired);
        {
            InstanceLock second;
            QCOMPARE(second.acquire("horch", dir.path()), InstanceLock::Result::HeldByAnother);
            InstanceLock otherName; // a copy under another name is not prevented
            QCOMPARE(otherName.acquire("horch2", dir.path()), InstanceLock::Result::Acquired);
        }
        InstanceLock unusable;
        QCOMPARE(unusable.acquire("horch", dir.filePath("missing/folder")),
                 InstanceLock::Result::Unavailable);
    }

    void lockIsFreedWhenItsHolderEnds() {
        QTemporaryDir dir;
        {
            InstanceLock first;
            QCOMPARE(first.acquire("horch", dir.path()), InstanceLock::Result::Acquired);
        }
        InstanceLock again;
        QCOMPARE(again.acquire("horch", dir.path()), InstanceLock::Result::Acquired);
    }

    void versionNumberFromTheKernelRelease_data() {
        QTest::addColumn<QString>("release");
        QTest::addColumn<int>("combined");
        QTest::newRow("Debian 12") << "6.1.0-28-amd64" << 61;
        QTest::newRow("two digits") << "5.15.0" << 65; // 5 × 10 + 15, as the number was defined
        QTest::newRow("unreadable") << "custom" << 0;
    }
    void versionNumberFromTheKernelRelease() {
        QFETCH(QString, release);
        QFETCH(int, combined);
        QCOMPARE(parseKernelRelease(release).combined(), combined);
        QVERIFY(Windowsversion_lesen().combined() > 0);
    }
};

QTEST_GUILESS_MAIN(AppTest)
#include "test_app.moc"
