// Two real programs with their own homes, buses and runtime folders on one shared folder, driven
// by the command line and read through the worklist property of their bus interfaces.
#include "remote/BusNames.h"
#include "support/SilentWav.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <utime.h>

namespace {

// One typist's program: its home, its own bus, its own runtime folder.
struct Typist {
    QTemporaryDir home;
    QProcess bus;
    QProcess program;
    QString address;
    QProcessEnvironment env;

    bool start(const QString& shared) {
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
        if (!bus.waitForReadyRead(10000))
            return false;
        address = QString::fromLatin1(bus.readLine()).trimmed();
        const QString config = home.filePath(QStringLiteral("config/Quellmark"));
        QDir().mkpath(config);
        QFile settings(config + QStringLiteral("/Horchwerk.conf"));
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        // Polling only, as on a share, with the times short.
        settings.write("[Arbeitsliste]\nOrdner=" + shared.toUtf8() +
                       "\nRuhezeit=1\nAbfrage=1\nNurAbfragen=true\n");
        settings.close();
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HORCH_AUDIO"), QStringLiteral("null"));
        env.remove(QStringLiteral("DISPLAY")); // two programs may not grab the same keys
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("HORCH_MESSAGE_LOG"), home.filePath(QStringLiteral("messages")));
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("HORCH_PROGRAM"), {});
        return program.waitForStarted();
    }

    ~Typist() {
        for (QProcess* process : {&program, &bus}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    QDBusConnection connection() { return QDBusConnection::connectToBus(address, address); }
    QVariant property(const char* name) {
        QDBusInterface own(remote::kInterface, remote::kObjectPath, remote::kInterface,
                           connection());
        return own.property(name);
    }
    QString file() { return property("File").toString(); }
    // Path to state, from the property's lines.
    QHash<QString, QString> states() {
        QHash<QString, QString> result;
        for (const QString& line : property("Worklist").toStringList()) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() >= 2)
                result.insert(fields[0], fields[1]);
        }
        return result;
    }
    // A second start on this typist's bus, which hands the action to the running program.
    QProcess* send(const QString& option) {
        auto* process = new QProcess;
        process->setProcessEnvironment(env);
        process->start(qEnvironmentVariable("HORCH_PROGRAM"), {option});
        return process;
    }
};

bool finishedWell(QProcess* process) {
    const bool well = process->waitForFinished(30000) && process->exitCode() == 0;
    delete process;
    return well;
}

} // namespace

class WorklistE2e : public QObject {
    Q_OBJECT
    QTemporaryDir shared_;
    Typist a_;
    Typist b_;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QFAIL("needs dbus-daemon (scripts/deps test)");
        for (int i = 0; i < 101; ++i) {
            const QString path =
                shared_.filePath(QStringLiteral("diktat%1.wav").arg(i, 3, 10, QLatin1Char('0')));
            writeSilentWav(path, 1);
            dateBack(path, 3600 - i); // arrived one after another, long enough ago to be complete
        }
        QVERIFY(a_.start(shared_.path()));
        QVERIFY(b_.start(shared_.path()));
        QTRY_COMPARE_WITH_TIMEOUT(a_.states().size(), 101, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(b_.states().size(), 101, 20000);
    }

    // Both take the next one at the same instant, then both finish theirs and take the next at
    // the same instant: in fifty rounds no dictation is taken twice.
    void nextAndDoneAtTheSameInstantNeverMeetOnOneDictation() {
        QSet<QString> typed;
        QString lastA;
        QString lastB;
        for (int round = 0; round < 50; ++round) {
            const QString option = round == 0 ? QStringLiteral("--next") : QStringLiteral("--done");
            QProcess* fromA = a_.send(option);
            QProcess* fromB = b_.send(option);
            QVERIFY(finishedWell(fromA));
            QVERIFY(finishedWell(fromB));
            QTRY_VERIFY_WITH_TIMEOUT(!a_.file().isEmpty() && a_.file() != lastA, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!b_.file().isEmpty() && b_.file() != lastB, 15000);
            lastA = a_.file();
            lastB = b_.file();
            QVERIFY2(lastA != lastB, qPrintable(lastA));
            QVERIFY2(!typed.contains(lastA), qPrintable(lastA));
            QVERIFY2(!typed.contains(lastB), qPrintable(lastB));
            typed << lastA << lastB;
        }
        // The forty-nine each finished lie in the done folder; the other program sees them done.
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(shared_.filePath(QStringLiteral("Erledigt"))).entryList(QDir::Files).size(), 98,
            5000);
        QTRY_COMPARE_WITH_TIMEOUT(b_.states().values().count(QStringLiteral("done")), 98, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(a_.states().value(lastB), QStringLiteral("begun"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(b_.states().value(lastA), QStringLiteral("begun"), 5000);
    }

    // A copy written in chunks over five seconds is listed only once it stands still.
    void slowCopyIsListedOnlyWhenComplete() {
        const QString path = shared_.filePath(QStringLiteral("langsam.wav"));
        QElapsedTimer copying;
        copying.start();
        bool seenEarly = false;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(16000, '\0');
            for (int i = 0; i < 10; ++i) {
                file.write(block);
                file.flush();
                QTest::qWait(500);
                seenEarly = seenEarly || a_.states().contains(path) || b_.states().contains(path);
            }
        }
        QVERIFY(copying.elapsed() >= 5000);
        QVERIFY(!seenEarly);
        QTRY_COMPARE_WITH_TIMEOUT(b_.states().value(path), QStringLiteral("new"), 5000);
    }

    // A killed program's claim stays begun, then shows abandoned once it has not been refreshed
    // for the abandon time (its recorded time set back here instead of waiting ten minutes).
    void killedProgramsClaimShowsAbandoned() {
        const QString held = b_.file();
        b_.program.kill();
        b_.program.waitForFinished();
        const QString claim = shared_.filePath(QStringLiteral(".horchwerk/")) +
                              QFileInfo(held).fileName() + QStringLiteral(".claim");
        QFile file(claim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        QVERIFY(text.contains(QStringLiteral("time=")));
        const QString stale =
            QDateTime::currentDateTimeUtc().addSecs(-11 * 60).toString(Qt::ISODateWithMs);
        text.replace(QRegularExpression(QStringLiteral("time=[^\n]*")),
                     QStringLiteral("time=") + stale);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QTRY_COMPARE_WITH_TIMEOUT(a_.states().value(held), QStringLiteral("abandoned"), 5000);
        // Hand back from a: the dictation it holds becomes new again, with nothing lost.
        const QString mine = a_.file();
        QVERIFY(finishedWell(a_.send(QStringLiteral("--hand-back"))));
        QTRY_COMPARE_WITH_TIMEOUT(a_.states().value(mine), QStringLiteral("new"), 5000);
        QVERIFY(QFile::exists(mine));
    }
};

QTEST_GUILESS_MAIN(WorklistE2e)
#include "test_worklist_e2e.moc"
