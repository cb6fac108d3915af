// The running program on the test session bus: a second start hands over its file and actions,
// the own interface answers gdbus, and MPRIS answers playerctl.
#include "remote/BusNames.h"
#include "remote/ShortcutPresses.h"
#include "support/AudioFixtures.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>

namespace {

constexpr double kStart = 10.0; // where every action row begins, paused
constexpr char kFolder[] = "Diktate Müller 🎙️";
constexpr char kEncodedFolder[] = "Diktate%20M%C3%BCller%20%F0%9F%8E%99%EF%B8%8F";

// The environment of the programs started here: a home of their own, the test bus and display,
// no sound device, and the messages of the running window written to a file.
QProcessEnvironment environmentIn(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HORCH_AUDIO"), QStringLiteral("null"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("HORCH_MESSAGE_LOG"), home.filePath(QStringLiteral("messages")));
    return env;
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
        const QString& folder = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not end");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    result.err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

QString horch() {
    return qEnvironmentVariable("HORCH_PROGRAM");
}

} // namespace

class RemoteTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QTemporaryDir media_;
    QProcessEnvironment env_;
    QProcess first_;
    QString file_;
    int seeked_ = 0;
    QStringList changed_; // the MPRIS player properties signalled as changed
    QVariantMap told_;    // and their values, the latest of each

    Run second(const QStringList& arguments, const QString& folder = {}) {
        return run(horch(), arguments, env_, folder);
    }
    Run playerctl(const QStringList& arguments) {
        return run(QStringLiteral("playerctl"),
                   QStringList{QStringLiteral("-p"), QStringLiteral("horchwerk")} + arguments,
                   env_);
    }
    QVariant property(const QString& name) {
        QDBusInterface own(remote::kInterface, remote::kObjectPath, remote::kInterface);
        return own.property(qPrintable(name));
    }
    QStringList messages() {
        QFile log(home_.filePath(QStringLiteral("messages")));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Runs each step: a horch option, or a playerctl command after "playerctl "; the word FILE
    // stands for the open file, whose path has blanks.
    void perform(const QStringList& steps) {
        for (const QString& step : steps) {
            QStringList words = step.split(QLatin1Char(' '));
            words.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), file_);
            const Run done = words.first() == QLatin1String("playerctl") ? playerctl(words.mid(1))
                                                                         : second(words);
            QVERIFY2(done.exitCode == 0, qPrintable(step + QStringLiteral(": ") + done.err));
        }
    }

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected() || qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the test bus and display (scripts/testenv)");
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            QSKIP("needs playerctl (scripts/deps test)");
        env_ = environmentIn(home_);
        // A folder as typists name them: blanks, an umlaut and an emoji, all in the file's URI.
        const QString folder = media_.filePath(QString::fromUtf8(kFolder));
        QVERIFY(QDir().mkpath(folder));
        file_ = fixtures::make(folder, fixtures::standardFixtures()[0], 30.0);
        QVERIFY(!file_.isEmpty());
        first_.setProcessEnvironment(env_);
        first_.start(horch(), {});
        QVERIFY(first_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(remote::kInterface),
            20000);
        QVERIFY(QDBusConnection::sessionBus().connect(
            QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"), this,
            SLOT(seeked(qlonglong))));
        QVERIFY(QDBusConnection::sessionBus().connect(
            QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            this, SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    }

    void cleanupTestCase() {
        if (first_.state() == QProcess::NotRunning)
            return;
        first_.terminate();
        if (!first_.waitForFinished(20000))
            first_.kill();
    }

    // Until a file is open the player says it cannot play, and a play does nothing.
    void withoutFileNothingPlays() {
        QCOMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Stopped"));
        QDBusInterface root(QStringLiteral("org.mpris.MediaPlayer2.horchwerk"),
                            QStringLiteral("/org/mpris/MediaPlayer2"),
                            QStringLiteral("org.mpris.MediaPlayer2"));
        QCOMPARE(root.property("Identity").toString(), QStringLiteral("Horchwerk"));
        QCOMPARE(root.property("DesktopEntry").toString(),
                 QStringLiteral("de.quellmark.Horchwerk"));
        QVERIFY(root.property("SupportedMimeTypes").toStringList().contains("audio/mpeg"));
        QDBusInterface player(QStringLiteral("org.mpris.MediaPlayer2.horchwerk"),
                              QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.mpris.MediaPlayer2.Player"));
        for (const char* name : {"CanPlay", "CanPause", "CanSeek", "CanControl"})
            QCOMPARE(player.property(name).toBool(), false);
        QCOMPARE(second({QStringLiteral("--play")}).exitCode, 0);
        QTest::qWait(500);
        QCOMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Stopped"));
        // What the word processor asks for needs a file, and says so.
        for (const QStringList& call : {QStringList{"ReferenceText"}, QStringList{"SeekTo", "3.0"},
                                        QStringList{"JumpToReference", "'<<3>>'", "5"}}) {
            const Run done =
                run(QStringLiteral("gdbus"),
                    QStringList{"call", "--session", "--dest", "de.quellmark.Horchwerk",
                                "--object-path", "/de/quellmark/Horchwerk", "--method",
                                "de.quellmark.Horchwerk." + call.first()} +
                        call.mid(1),
                    env_);
            QVERIFY2(done.err.contains(QStringLiteral("Error.NoFile")), qPrintable(done.err));
        }
    }

    // What the File menu says about such a path, said in the running window.
    void badPathGetsTheUsualMessage_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << media_.filePath(QStringLiteral("gone.wav"));
        QTest::newRow("folder") << media_.path();
    }
    void badPathGetsTheUsualMessage() {
        QFETCH(QString, path);
        const qsizetype before = messages().size();
        QCOMPARE(second({path}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(messages().size(), before + 1, 10000);
        QVERIFY2(messages().last().contains(QFileInfo(path).fileName()),
                 qPrintable(messages().last()));
        QVERIFY(!first_.waitForFinished(200));
    }

    // A relative name is made absolute in the second start's own folder; the running window
    // opens it, and MPRIS tells the new track.
    void secondStartHandsOverItsFile() {
        changed_.clear();
        const Run done = second({QFileInfo(file_).fileName()}, QFileInfo(file_).path());
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QTRY_COMPARE_WITH_TIMEOUT(property(QStringLiteral("File")).toString(), file_, 10000);
        QTRY_COMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}).out,
                     QStringLiteral("file://") + media_.path() + QLatin1Char('/') +
                         QLatin1String(kEncodedFolder) + QLatin1Char('/') +
                         QFileInfo(file_).fileName());
        QCOMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Paused"));
        for (const char* name : {"Metadata", "PlaybackStatus", "CanPlay", "CanSeek"})
            QTRY_VERIFY2(changed_.contains(QLatin1String(name)), name);
        QVERIFY(qAbs(property(QStringLiteral("Length")).toDouble() - 30.0) < 0.1);
        // Without a file the window only comes forward.
        QCOMPARE(second({}).exitCode, 0);
        QCOMPARE(property(QStringLiteral("File")).toString(), file_);
    }

    // A handed-over file that cannot be played leaves the open dictation open and playing; the
    // message names what is wrong with the new one, in whichever language the program speaks.
    void unplayableFileKeepsTheOpenOne_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty") << "leer.mp3" << QByteArray() << "\\(0 ";
        QTest::newRow("no sound") << "kaputt.mp3" << QByteArray(4096, 'x') << "[Ss]ound|son |audio";
    }
    void unplayableFileKeepsTheOpenOne() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        const QString path = media_.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        perform({QStringLiteral("--play")});
        QTRY_COMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Playing"));
        const qsizetype before = messages().size();

        QCOMPARE(second({path}).exitCode, 0);

        QTRY_COMPARE_WITH_TIMEOUT(messages().size(), before + 1, 10000);
        const QString told = messages().last();
        QVERIFY2(told.contains(path) && told.contains(QRegularExpression(said)), qPrintable(told));
        QCOMPARE(property(QStringLiteral("File")).toString(), file_);
        QCOMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Playing"));
        QVERIFY(property(QStringLiteral("Length")).toDouble() > 29.0);
        perform({QStringLiteral("--pause")});
    }

    // Each row starts paused at 10 s; the command line and MPRIS take the same paths.
    void actionsReachTheRunningProgram_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<bool>("jumps");
        const auto row = [](const char* name, QStringList steps, const char* status, double lowest,
                            double highest, bool jumps) {
            QTest::newRow(name) << steps << QString::fromLatin1(status) << lowest << highest
                                << jumps;
        };
        row("--play", {"--play"}, "Playing", kStart, kStart + 3, false);
        row("--pause", {"--play", "--pause"}, "Paused", kStart, kStart + 3, false);
        row("--toggle when paused", {"--toggle"}, "Playing", kStart, kStart + 3, false);
        row("--toggle when playing", {"--play", "--toggle"}, "Paused", kStart, kStart + 3, false);
        row("--rewind", {"--rewind"}, "Paused", kStart - 3.1, kStart - 2.9, true);
        row("--forward", {"--forward"}, "Paused", kStart + 4.9, kStart + 5.1, true);
        row("--rewind from a desktop shortcut", {"--rewind --from-shortcut"}, "Paused",
            kStart - 3.1, kStart - 2.9, true);
        row("--type-reference", {"--type-reference"}, "Paused", kStart - 0.1, kStart + 0.1, false);
        row("markers", {"--set-marker", "playerctl position 2", "--jump-to-marker"}, "Paused",
            kStart - 0.1, kStart + 0.1, true);
        // The file opens again at its marker, where the row before left it.
        row("--play with its file", {"--play FILE"}, "Playing", 0, kStart + 3, false);
        row("playerctl play-pause", {"playerctl play-pause"}, "Playing", kStart, kStart + 3, false);
        row("playerctl stop keeps the position", {"playerctl play", "playerctl stop"}, "Paused",
            kStart, kStart + 3, false);
        row("playerctl position offset", {"playerctl position 4-"}, "Paused", kStart - 4.1,
            kStart - 3.9, true);
    }
    void actionsReachTheRunningProgram() {
        QFETCH(QStringList, steps);
        QFETCH(QString, status);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(bool, jumps);
        perform({QStringLiteral("playerctl pause"),
                 QStringLiteral("playerctl position %1").arg(kStart)});
        QTRY_VERIFY(qAbs(property(QStringLiteral("Position")).toDouble() - kStart) < 0.05);
        seeked_ = 0;
        perform(steps);
        QTRY_COMPARE(playerctl({QStringLiteral("status")}).out, status);
        const double position = property(QStringLiteral("Position")).toDouble();
        QVERIFY2(position >= lowest && position <= highest, qPrintable(QString::number(position)));
        if (jumps)
            QTRY_VERIFY(seeked_ > 0);
    }

    // A desktop shortcut held down runs its action again with each auto-repeat: one press, one
    // step back; the next press after it steps back again. Unmarked calls are never held back.
    void heldShortcutActsOnce() {
        perform({QStringLiteral("playerctl pause"),
                 QStringLiteral("playerctl position %1").arg(kStart)});
        QTRY_VERIFY(qAbs(property(QStringLiteral("Position")).toDouble() - kStart) < 0.05);
        QDBusInterface own(remote::kInterface, remote::kObjectPath, remote::kInterface);
        // Started as a desktop starts them: the press, then the repeats after the delay.
        const qint64 press = remote::ShortcutPresses::bootClockMs();
        for (const qint64 started : {0, 520, 550, 580, 610, 640})
            QVERIFY(own.call(QStringLiteral("ShortcutPressedAt"), QStringLiteral("Rewind"),
                             press + started)
                        .type() == QDBusMessage::ReplyMessage);
        QTRY_VERIFY(qAbs(property(QStringLiteral("Position")).toDouble() - (kStart - 3)) < 0.1);
        QTest::qWait(300);
        QVERIFY(qAbs(property(QStringLiteral("Position")).toDouble() - (kStart - 3)) < 0.1);
        for (int call = 0; call < 2; ++call)
            own.call(QStringLiteral("Rewind"));
        QTRY_VERIFY(qAbs(property(QStringLiteral("Position")).toDouble() - (kStart - 9)) < 0.1);
    }

    // The rate is the tempo, in its range and on its steps, both ways; a rate of 0 pauses.
    void rateIsTheTempo_data() {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("rate");
        QTest::newRow("half again") << 1.5 << 1.5;
        QTest::newRow("between steps") << 0.73 << 0.75;
        QTest::newRow("above the range") << 3.0 << 2.0;
        QTest::newRow("below the range") << 0.1 << 0.5;
        QTest::newRow("negative, refused") << -1.0 << 1.0;
        QTest::newRow("normal") << 1.0 << 1.0;
    }
    void rateIsTheTempo() {
        QFETCH(double, asked);
        QFETCH(double, rate);
        QDBusInterface player(QStringLiteral("org.mpris.MediaPlayer2.horchwerk"),
                              QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.mpris.MediaPlayer2.Player"));
        QCOMPARE(player.property("MinimumRate").toDouble(), 0.5);
        QCOMPARE(player.property("MaximumRate").toDouble(), 2.0);
        player.setProperty("Rate", 1.0);
        QTRY_COMPARE(player.property("Rate").toDouble(), 1.0);
        changed_.clear();

        player.setProperty("Rate", asked);

        QTRY_COMPARE(player.property("Rate").toDouble(), rate);
        if (rate != 1.0)
            QTRY_VERIFY(changed_.contains(QStringLiteral("Rate")));
    }
    void rateZeroPauses() {
        QDBusInterface player(QStringLiteral("org.mpris.MediaPlayer2.horchwerk"),
                              QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.mpris.MediaPlayer2.Player"));
        perform({QStringLiteral("--play")});
        QTRY_COMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Playing"));
        player.setProperty("Rate", 0.0);
        QTRY_COMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Paused"));
        QCOMPARE(player.property("Rate").toDouble(), 1.0);
    }

    // Nothing is polled while paused: a change made then is signalled with its value all the
    // same, whether a client or the command line made it.
    void changesWhilePausedAreSignalled() {
        QDBusInterface player(QStringLiteral("org.mpris.MediaPlayer2.horchwerk"),
                              QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.mpris.MediaPlayer2.Player"));
        perform({QStringLiteral("playerctl pause")});
        QTRY_COMPARE(playerctl({QStringLiteral("status")}).out, QStringLiteral("Paused"));
        // The value signalled after `change`; none when nothing was.
        const auto told = [&](const std::function<void()>& change, const QString& name) {
            QTest::qWait(500); // a few ticks: the program sleeps
            told_.clear();
            change();
            QTest::qWaitFor([&] { return told_.contains(name); });
            return told_.value(name);
        };
        QVERIFY(qAbs(told([&] { player.setProperty("Volume", 0.4); }, "Volume").toDouble() - 0.4) <
                0.001);
        QCOMPARE(told([&] { player.setProperty("Rate", 1.5); }, "Rate").toDouble(), 1.5);
        QCOMPARE(told([&] { perform({QStringLiteral("--play")}); }, "PlaybackStatus").toString(),
                 QStringLiteral("Playing"));
        QCOMPARE(told([&] { perform({QStringLiteral("--pause")}); }, "PlaybackStatus").toString(),
                 QStringLiteral("Paused"));
        player.setProperty("Volume", 1.0);
        player.setProperty("Rate", 1.0);
        QTRY_COMPARE(player.property("Rate").toDouble(), 1.0);
    }

    // A call that names nothing we have or brings the wrong arguments is refused; the program
    // goes on.
    void brokenCallsGetAnError_data() {
        QTest::addColumn<QStringList>("call");
        const QString own = QStringLiteral("de.quellmark.Horchwerk");
        const QString mpris = QStringLiteral("org.mpris.MediaPlayer2.horchwerk");
        const auto method = [](const QString& dest, const QString& path, const QString& name) {
            return QStringList{"call",          "--session", "--dest",   dest,
                               "--object-path", path,        "--method", name};
        };
        QTest::newRow("unknown action")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.Jump");
        QTest::newRow("open without arguments")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.Open");
        QTest::newRow("open with a number")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.Open") +
                   QStringList{"7", "8"};
        QTest::newRow("open a relative path")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.Open") +
                   QStringList{"x.wav", ""};
        QTest::newRow("unknown object") << method(own, "/nothing", "de.quellmark.Horchwerk.Play");
        QTest::newRow("open a web address")
            << method(mpris, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.OpenUri") +
                   QStringList{"http://example.org/x.mp3"};
        QTest::newRow("seek to a second before the start")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.SeekTo") +
                   QStringList{"--", "-1.0"};
        QTest::newRow("jump to a reference without the cursor")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.JumpToReference") +
                   QStringList{"'<<83>>'"};
        QTest::newRow("a shortcut for no action")
            << method(own, "/de/quellmark/Horchwerk", "de.quellmark.Horchwerk.ShortcutPressed") +
                   QStringList{"Open"};
        QTest::newRow("seek by a text")
            << method(mpris, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.Seek") +
                   QStringList{"'far'"};
    }
    void brokenCallsGetAnError() {
        QFETCH(QStringList, call);
        const Run done = run(QStringLiteral("gdbus"), call, env_);
        QVERIFY2(done.exitCode != 0, qPrintable(done.out));
        QVERIFY(!done.err.isEmpty());
        QVERIFY(!first_.waitForFinished(200));
        QCOMPARE(property(QStringLiteral("File")).toString(), file_);
    }

    // None runs under this home: one line on stderr, a failure, and no window that stays.
    void actionWithoutRunningProgramFails() {
        QTemporaryDir other;
        const Run done = run(horch(), {QStringLiteral("--toggle")}, environmentIn(other));
        QCOMPARE(done.exitCode, 1);
        QCOMPARE(done.err.count(QLatin1Char('\n')), 0);
        QVERIFY(done.err.contains(QStringLiteral("no Horchwerk runs")));
    }

    // A copy under another name has names of its own; a program that is not the holder of the
    // instance lock owning them is not taken for ours, at a first start as at a second.
    void foreignOwnerIsNotOurs_data() {
        QTest::addColumn<bool>("lockHeld");
        QTest::addColumn<QString>("said");
        QTest::newRow("first start") << false << "held by another program";
        QTest::newRow("second start") << true << "which is not the running Horchwerk (process 1)";
    }
    void foreignOwnerIsNotOurs() {
        QFETCH(bool, lockHeld);
        QFETCH(QString, said);
        QTemporaryDir other;
        const QString copy = other.filePath(QStringLiteral("horch-copy"));
        QVERIFY(QFile::link(horch(), copy));
        const remote::BusNames names = remote::BusNames::forProgram(QStringLiteral("horch-copy"));
        QCOMPARE(names.service, QStringLiteral("de.quellmark.Horchwerk.horch_copy"));
        QVERIFY(QDBusConnection::sessionBus().registerService(names.service));
        QProcess holder;
        if (lockHeld) {
            // Another process holds the lock and says so in the lock file.
            holder.start(QStringLiteral("sh"), {"-c", "echo 1 > \"$0\"; exec flock \"$0\" sleep 60",
                                                other.filePath(QStringLiteral("horch-copy.lock"))});
            QVERIFY(holder.waitForStarted());
            QTest::qWait(300);
        }
        const Run done = run(copy, {file_}, environmentIn(other));
        QDBusConnection::sessionBus().unregisterService(names.service);
        holder.kill();
        holder.waitForFinished();
        QVERIFY(done.exitCode != 0);
        QVERIFY2(done.err.contains(names.service) && done.err.contains(said), qPrintable(done.err));
    }

    // Last: MPRIS's Quit closes the window as the user would, which saves the settings.
    void quitClosesTheWindow() {
        const Run done =
            run(QStringLiteral("gdbus"),
                {"call", "--session", "--dest", "org.mpris.MediaPlayer2.horchwerk", "--object-path",
                 "/org/mpris/MediaPlayer2", "--method", "org.mpris.MediaPlayer2.Quit"},
                env_);
        QCOMPARE(done.exitCode, 0);
        QVERIFY(first_.waitForFinished(20000));
        QCOMPARE(first_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first_.exitCode(), 0);
        QVERIFY(QFile::exists(home_.filePath(QStringLiteral("config/Quellmark/Horchwerk.conf"))));
    }

    // A second start while the first is still starting waits for it and hands over all the same.
    void secondStartDuringStartUpWaits() {
        first_.start(horch(), {});
        QVERIFY(first_.waitForStarted());
        // Once it holds the lock, before its window exists.
        const auto holder = [this] {
            QFile lock(home_.filePath(QStringLiteral("horch.lock")));
            return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed().toLongLong() : 0;
        };
        QTRY_COMPARE_WITH_TIMEOUT(holder(), first_.processId(), 20000);
        const Run done = second({file_});
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QTRY_COMPARE_WITH_TIMEOUT(property(QStringLiteral("File")).toString(), file_, 10000);
    }

public slots:
    void seeked(qlonglong) { ++seeked_; }
    void propertiesChanged(const QString&, const QVariantMap& changed, const QStringList&) {
        changed_ << changed.keys();
        told_.insert(changed);
    }
};

QTEST_GUILESS_MAIN(RemoteTest)
#include "test_remote_e2e.moc"
