// The program frame: the command line, also through the built program, the single-instance
// lock and the system version.
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "files/PathRules.h"
#include "platform/SystemVersion.h"
#include "remote/BusNames.h"
#include "settings/ClarityText.h"
#include "support/AudioFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using Request = CommandLine::Request;
// Registers Request as a metatype so the data tables can hold it as a column type and QFETCH can
// read it back.
Q_DECLARE_METATYPE(Request)

namespace {

// The built program with a configuration, data and runtime folder of its own, no display and
// no sound device.
struct Program {
    // Private to one run: its config and data subfolders and the folder itself become the
    // program's XDG folders, so settings and runtime files never touch the user's own.
    // QTemporaryDir removes it when the Program goes out of scope.
    QTemporaryDir home;
    QProcess process;

    // Builds the environment from the test's own, so only the variables changed here differ from a
    // normal start; the program file is taken from HORCH_PROGRAM.
    void start(const QStringList& arguments, const QString& workingFolder = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, so the platform comes only from the -platform option or Qt's
        // default, and a display only from -display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        // Selects the null sound output, so a machine without a sound device still runs the
        // program.
        env.insert(QStringLiteral("HORCH_AUDIO"), QStringLiteral("null"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        // The runtime folder is the temporary folder itself, so anything the program keeps there
        // is also private to this run.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        process.setProcessEnvironment(env);
        // An empty working folder leaves the child in the test's own current folder.
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        process.start(qEnvironmentVariable("HORCH_PROGRAM"), arguments);
    }
    // True once the program has its own SIGTERM handler, installed when its window is made.
    bool handlesTermination() const {
        // Linux only: /proc/<pid>/status lists the signals the process catches.
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        // Fails when there is no such process, for example once it has ended; the tests' wait
        // loops also stop on NotRunning for that case.
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // SigCgt holds a hexadecimal mask with bit n-1 for signal n; mid(7) skips the seven
        // characters of "SigCgt:". With SIGTERM as 15, a mask of 0000000000004000 has bit 14 set
        // and gives true.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1));
        // No SigCgt line counts as not handled.
        return false;
    }
    // Ends the program as a desktop's log-out does: nothing when it ended, else what each of its
    // threads waits in.
    QString stuckAfterTermination() {
        // On Unix terminate() sends SIGTERM, the signal a desktop log-out sends; up to 20 s are
        // allowed to finish.
        process.terminate();
        if (process.waitForFinished(20000))
            return {};
        QString report = QStringLiteral("still running 20 s after SIGTERM; its threads:");
        // Each thread of the process has a folder under task; its name, kernel wait point, current
        // system call and kernel stack are appended on one line per thread.
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(process.processId()));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            report += QLatin1Char('\n') + task;
            for (const char* part : {"comm", "wchan", "syscall", "stack"}) {
                QFile file(tasks.filePath(task + QLatin1Char('/') + QLatin1String(part)));
                // Parts that cannot be opened, such as a stack the test may not read, are left out
                // without failing the report.
                if (file.open(QIODevice::ReadOnly))
                    report += QLatin1Char(' ') + QString::fromUtf8(file.readAll()).trimmed();
            }
        }
        // The process is left running here; the caller only reports the text.
        return report;
    }
    // Reads the value straight from the program's INI settings file under the private config
    // folder; a missing key gives an invalid QVariant, whose string is empty and fails the
    // comparison.
    QVariant stored(const QString& name) const {
        return QSettings(home.filePath(QStringLiteral("config/Quellmark/Horchwerk.conf")),
                         QSettings::IniFormat)
            .value(name);
    }
};

} // namespace

// Each slot is one test; a slot ending in _data fills the table of rows that the slot of the same
// name runs once per row.
class AppTest : public QObject {
    Q_OBJECT

private slots:
    // One file is one path: relative forms and "." or ".." steps lead to the same absolute path;
    // symbolic links are kept as named.
    void pathsAreMadeAbsoluteAndClean_data() {
        // Rows pair a path as given with the absolute, cleaned path expected back.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        const QString here = QDir::currentPath();
        // An empty path stays empty instead of becoming the current folder.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("bare name") << "x.wav" << here + "/x.wav";
        QTest::newRow("dot slash") << "./x.wav" << here + "/x.wav";
        // The folder sub does not exist here, so the ".." step is taken by cleaning the text, not
        // by looking at the disk.
        QTest::newRow("parent step") << "sub/../x.wav" << here + "/x.wav";
        QTest::newRow("double slash") << "/tmp//a/./x.wav"
                                      << "/tmp/a/x.wav";
        QTest::newRow("absolute parent") << "/tmp/a/../x.wav"
                                         << "/tmp/x.wav";
        QTest::newRow("absolute") << "/tmp/x.wav"
                                  << "/tmp/x.wav";
    }
    void pathsAreMadeAbsoluteAndClean() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QCOMPARE(files::absoluteCleanPath(given), expected);
    }
    // The link lies beside its target; the "./" step is removed but the link is not resolved, so
    // the result still names link.wav.
    void symbolicLinksAreKept() {
        QTemporaryDir dir;
        const QString target = fixtures::make(dir, fixtures::standardFixtures()[0], 0.2);
        const QString link = dir.filePath(QStringLiteral("link.wav"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(files::absoluteCleanPath(dir.path() + QStringLiteral("/./link.wav")), link);
    }

    // A file named relative to the folder the program was started in is stored absolute, so a
    // later start from another folder still finds it.
    void relativeFileIsStoredAbsolute_data() {
        // NAME is replaced by the real file name before the program starts.
        QTest::addColumn<QString>("argument");
        QTest::newRow("bare name") << "NAME";
        QTest::newRow("dot slash") << "./NAME";
        QTest::newRow("from a subfolder") << "sub/../NAME";
    }
    // Starts the built program inside the file's folder with a relative argument, lets it get as
    // far as its window, ends it by SIGTERM and checks that the stored file is absolute.
    void relativeFileIsStoredAbsolute() {
        QFETCH(QString, argument);
        QTemporaryDir dir;
        const QString file = fixtures::make(dir, fixtures::standardFixtures()[0], 1.0);
        QVERIFY(!file.isEmpty());
        // Creates sub so that "sub/../NAME" passes through a folder that exists.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        argument.replace(QStringLiteral("NAME"), QFileInfo(file).fileName());
        Program program;
        program.start({QStringLiteral("-platform"), QStringLiteral("offscreen"), argument},
                      dir.path());
        QVERIFY(program.process.waitForStarted());
        // Polls for up to 20 s until the program catches SIGTERM, which it does once its window is
        // made, or until it has already ended.
        QTRY_VERIFY_WITH_TIMEOUT(
            program.handlesTermination() || program.process.state() == QProcess::NotRunning, 20000);
        // Taken before the check so that a program that ended early reports its own error output
        // as the failure message.
        const QByteArray early = program.process.readAllStandardError();
        QVERIFY2(program.process.state() == QProcess::Running, early.constData());
        const QString stuck = program.stuckAfterTermination();
        QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
        QCOMPARE(program.process.exitCode(), 0);
        // Example: with the file dir/x.wav and the argument "sub/../x.wav", the stored value is
        // the absolute path dir/x.wav.
        QCOMPARE(program.stored(QStringLiteral("aktuell bearbeitetes File")).toString(),
                 QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    }

    // Qt's own options are still in the arguments when help and version are looked for.
    void earlyReadingFindsOnlyHelpAndVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        // Each row gives the full argument list, the program name included, and the Request
        // early() must return.
        QTest::newRow("--help") << QStringList{"horch", "--help"} << Request::Help;
        QTest::newRow("-h") << QStringList{"horch", "-h"} << Request::Help;
        QTest::newRow("--help-all") << QStringList{"horch", "--help-all"} << Request::Help;
        QTest::newRow("--version") << QStringList{"horch", "--version"} << Request::Version;
        // The Qt option and its value come before -v and do not hide it.
        QTest::newRow("-v after a Qt option")
            << QStringList{"horch", "-platform", "offscreen", "-v"} << Request::Version;
        // -reverse starts with -r and also contains a v, yet it must not be taken for -v.
        QTest::newRow("-reverse is not -v")
            << QStringList{"horch", "-reverse", "a.wav"} << Request::Open;
        QTest::newRow("-style with a file")
            << QStringList{"horch", "-style", "fusion", "a.wav"} << Request::Open;
        // "--" ends the options, so the "--help" after it is a file name and the request is Open.
        QTest::newRow("a file named --help")
            << QStringList{"horch", "--", "--help"} << Request::Open;
    }
    void earlyReadingFindsOnlyHelpAndVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        CommandLine commandLine;
        QCOMPARE(commandLine.early(arguments), request);
    }

    // What QApplication leaves: the file, or an option nobody knows.
    void argumentsLeftByQt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        QTest::addColumn<QString>("file");
        QTest::newRow("a file") << QStringList{"horch", "Diktat 1.mp3"} << Request::Open
                                << "Diktat 1.mp3";
        QTest::newRow("none") << QStringList{"horch"} << Request::Open << "";
        QTest::newRow("a file named -x")
            << QStringList{"horch", "--", "-x"} << Request::Open << "-x";
        QTest::newRow("unknown option")
            << QStringList{"horch", "--bogus", "a.wav"} << Request::Error << "a.wav";
    }
    // early() gives Open for every row, since none asks for help or a version; parse() then
    // decides between Open and Error.
    void argumentsLeftByQt() {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        QFETCH(QString, file);
        CommandLine commandLine;
        QCOMPARE(commandLine.early(arguments), Request::Open);
        QCOMPARE(commandLine.parse(arguments), request);
        // The file named comes back absolute against the working folder.
        QCOMPARE(commandLine.file(), file.isEmpty() ? file : QDir::current().filePath(file));
        // An unknown option is an error, yet the file after it is still taken.
        if (request == Request::Error)
            QVERIFY(commandLine.errorText().contains("bogus"));
    }

    // The actions for the running program come as its bus methods, in one fixed order, beside
    // the file; the early reading leaves them for later.
    void actionsForTheRunningProgram_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << QStringList{"horch", "a.wav"} << QStringList{} << "a.wav";
        QTest::newRow("--toggle") << QStringList{"horch", "--toggle"} << QStringList{"Toggle"}
                                  << "";
        QTest::newRow("--play with a file")
            << QStringList{"horch", "--play", "a.wav"} << QStringList{"Play"} << "a.wav";
        // Given as --jump-to-marker then --type-reference, the methods come back as TypeReference
        // then JumpToMarker: the order follows the table, not the command line.
        QTest::newRow("two, in the table's order")
            << QStringList{"horch", "--jump-to-marker", "--type-reference"}
            << QStringList{"TypeReference", "JumpToMarker"} << "";
        QTest::newRow("every one")
            << QStringList{"horch",           "--play",    "--pause",          "--toggle",
                           "--rewind",        "--forward", "--type-reference", "--set-marker",
                           "--jump-to-marker"}
            << QStringList{"Play",    "Pause",         "Toggle",    "Rewind",
                           "Forward", "TypeReference", "SetMarker", "JumpToMarker"}
            << "";
    }
    void actionsForTheRunningProgram() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, methods);
        QFETCH(QString, file);
        CommandLine commandLine;
        QCOMPARE(commandLine.early(arguments), Request::Open);
        QCOMPARE(commandLine.parse(arguments), Request::Open);
        QCOMPARE(commandLine.actions(), methods);
        QCOMPARE(commandLine.file(), file.isEmpty() ? file : QDir::current().filePath(file));
        // filter() keeps the arguments containing "--", so a file such as a.wav is skipped; each
        // action option given must be named in the help text.
        for (const QString& option : arguments.mid(1).filter(QStringLiteral("--")))
            QVERIFY(commandLine.helpText().contains(option));
    }

    // Actions alone go to the running program without a display; a file or one of Qt's own
    // options needs the application and its window system first.
    void onlyActionsNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("only");
        QTest::addColumn<bool>("fromShortcut");
        // Columns: the arguments, whether they go to the running program alone, and whether
        // --from-shortcut was seen.
        QTest::newRow("an action") << QStringList{"horch", "--rewind"} << true << false;
        QTest::newRow("from a desktop shortcut")
            << QStringList{"horch", "--rewind", "--from-shortcut"} << true << true;
        // --clarity with its words also counts as something for the running program alone.
        QTest::newRow("clarity") << QStringList{"horch", "--clarity", "noise=on"} << true << false;
        QTest::newRow("with a file") << QStringList{"horch", "--play", "a.wav"} << false << false;
        QTest::newRow("a file alone") << QStringList{"horch", "a.wav"} << false << false;
        QTest::newRow("nothing") << QStringList{"horch"} << false << false;
        // A Qt option needs the application first, even when an action follows it.
        QTest::newRow("with Qt's option")
            << QStringList{"horch", "-platform", "offscreen", "--play"} << false << false;
    }
    void onlyActionsNeedNoDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, only);
        QFETCH(bool, fromShortcut);
        CommandLine commandLine;
        QCOMPARE(commandLine.early(arguments), Request::Open);
        QCOMPARE(commandLine.onlyForTheRunningProgram(arguments), only);
        // fromShortcut is only checked for rows that go to the running program alone.
        if (only)
            QCOMPARE(commandLine.fromShortcut(), fromShortcut);
    }

    // One program name, one pair of bus names: the program's own name has the plain ones.
    void busNamesFollowTheProgramName_data() {
        QTest::addColumn<QString>("lockName");
        QTest::addColumn<QString>("suffix");
        // Columns: the lock name and the suffix expected on both bus names; only the name Horch
        // gets the plain names.
        QTest::newRow("horch") << "Horch"
                               << "";
        // HORCH.EXE is first turned into its lock name, Horch, so it too gets the plain names.
        QTest::newRow("HORCH.EXE") << InstanceLock::nameForProgram("HORCH.EXE") << "";
        // By these rows the suffix is the lock name in lower case with a dot before it; "-"
        // becomes "_" (Horch-test gives .horch_test), a leading digit gets "_" in front (2horch
        // gives ._2horch), and ö becomes "_" (Hörch gives .h_rch).
        QTest::newRow("a copy") << "Horch-test"
                                << ".horch_test";
        QTest::newRow("leading digit") << "2horch"
                                       << "._2horch";
        QTest::newRow("beyond ASCII") << "Hörch"
                                      << ".h_rch";
    }
    void busNamesFollowTheProgramName() {
        QFETCH(QString, lockName);
        QFETCH(QString, suffix);
        const remote::BusNames names = remote::BusNames::forProgram(lockName);
        // The service name and the MPRIS name carry the same suffix.
        QCOMPARE(names.service, "de.quellmark.Horchwerk" + suffix);
        QCOMPARE(names.mpris, "org.mpris.MediaPlayer2.horchwerk" + suffix);
    }

    // The holder of the lock writes its process id, which a second start compares with the
    // owner of the bus name.
    void lockFileNamesItsHolder() {
        QTemporaryDir folder;
        // holder() gives 0 while nobody holds the lock in that folder.
        QCOMPARE(InstanceLock::holder("Horch", folder.path()), 0);
        InstanceLock lock;
        QCOMPARE(lock.acquire("Horch", folder.path()), InstanceLock::Result::Acquired);
        // Once acquired, the lock file names this test process as its holder.
        QCOMPARE(InstanceLock::holder("Horch", folder.path()),
                 qint64(QCoreApplication::applicationPid()));
    }

    // The built program with Qt's options runs and opens the file: closed by SIGTERM, it has
    // stored that file as the one being edited. No DISPLAY is set: only -display names one.
    void qtOptionsWorkInTheBuiltProgram_data() {
        // Each row is the Qt options placed before the file on the command line.
        QTest::addColumn<QStringList>("options");
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("--platform and -style")
            << QStringList{"--platform", "offscreen", "-style", "fusion"};
        QTest::newRow("-reverse") << QStringList{"-platform", "offscreen", "-reverse"};
        // The X11 platform, the default, takes the display from the option alone.
        QTest::newRow("-display") << QStringList{"-display", qEnvironmentVariable("DISPLAY")};
    }
    void qtOptionsWorkInTheBuiltProgram() {
        QFETCH(QStringList, options);
        if (options.contains("-display") && options.last().isEmpty())
            QSKIP("needs the test display (source scripts/testenv)");
        QTemporaryDir dir;
        const QString file = fixtures::make(dir, fixtures::standardFixtures()[0], 1.0);
        QVERIFY(!file.isEmpty());
        Program program;
        // The options come first, the fixture file last.
        program.start(options + QStringList{file});
        QVERIFY(program.process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            program.handlesTermination() || program.process.state() == QProcess::NotRunning, 20000);
        const QByteArray early = program.process.readAllStandardError();
        QVERIFY2(program.process.state() == QProcess::Running, early.constData());
        const QString stuck = program.stuckAfterTermination();
        QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
        // A normal exit with code 0 shows that SIGTERM closed the program in an orderly way rather
        // than killing it.
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        QCOMPARE(program.stored(QStringLiteral("aktuell bearbeitetes File")).toString(), file);
    }

    // Answered on a console: no display, no platform named.
    void helpAndVersionNeedNoDisplay_data() {
        // Columns: the option and a text its answer on standard output must contain.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed");
        QTest::newRow("--help") << "--help"
                                << "FILE";
        QTest::newRow("--version") << "--version"
                                   << "horch ";
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, printed);
        Program program;
        // Only the option is given: no -platform, and the display variables are removed.
        program.start({option});
        // The program must end by itself within 20 s.
        QVERIFY(program.process.waitForFinished(20000));
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(program.process.readAllStandardOutput()).contains(printed));
    }

    // --clarity is checked before anything runs; the words apply to the filters as they stand.
    void clarityWords_data() {
        QTest::addColumn<QString>("words");
        // A result starting with "error:" names the word the error message must contain.
        QTest::addColumn<QString>("result"); // the filters after the words, or the error's word
        QTest::newRow("the example") << "speech-level=on,noise=on,low-cut=on,channel=left"
                                     << "speech-level=on,noise=on,low-cut=on,channel=left";
        // The parts not named keep their defaults: off, and both channels.
        QTest::newRow("one part") << "noise=on"
                                  << "speech-level=off,noise=on,low-cut=off,channel=both";
        // all=on switches on all three filters but leaves the channel at right.
        QTest::newRow("all on keeps the channel")
            << "channel=right,all=on"
            << "speech-level=on,noise=on,low-cut=on,channel=right";
        QTest::newRow("all off") << "low-cut=on,all=off"
                                 << "speech-level=off,noise=off,low-cut=off,channel=both";
        QTest::newRow("unknown word") << "echo=on"
                                      << "error:echo";
        QTest::newRow("unknown value") << "noise=loud"
                                       << "error:loud";
        QTest::newRow("unknown channel") << "channel=middle"
                                         << "error:middle";
        QTest::newRow("no value") << "speech-level"
                                  << "error:speech-level";
        // Empty words are an error whose message names the option itself.
        QTest::newRow("nothing") << ""
                                 << "error:clarity";
    }
    void clarityWords() {
        QFETCH(QString, words);
        QFETCH(QString, result);
        const QStringList arguments = {"horch", "--clarity", words};
        CommandLine commandLine;
        QCOMPARE(commandLine.early(arguments), Request::Open);
        // "error:" has six characters, so mid(6) leaves the expected word, for example echo.
        if (result.startsWith("error:")) {
            QCOMPARE(commandLine.parse(arguments), Request::Error);
            QVERIFY(commandLine.errorText().contains(result.mid(6)));
            // The message is exactly one line.
            QCOMPARE(commandLine.errorText().count('\n'), 1);
        } else {
            QCOMPARE(commandLine.parse(arguments), Request::Open);
            // clarity() returns the words exactly as they were given.
            QCOMPARE(commandLine.clarity(), words);
            // The words are applied to default settings, and format() writes all four parts back
            // in a fixed order.
            QCOMPARE(clarity::format(*clarity::parse(words, {})), result);
        }
    }

    // A wrong word ends the program with code 1 and a one-line message, even when a valid word
    // comes first.
    void badClarityWordsEndWithOneLine() {
        Program program;
        program.start({"-platform", "offscreen", "--clarity", "speech-level=on,echo=on"});
        QVERIFY(program.process.waitForFinished(20000));
        QCOMPARE(program.process.exitCode(), 1);
        const QByteArray said = program.process.readAllStandardError();
        QVERIFY(said.contains("echo"));
        QCOMPARE(said.count('\n'), 1);
    }

    // An unknown option ends the program with code 1 and a message that names it.
    void unknownOptionEndsWithAMessage() {
        Program program;
        program.start({"-platform", "offscreen", "--bogus"});
        QVERIFY(program.process.waitForFinished(20000));
        QCOMPARE(program.process.exitCode(), 1);
        QVERIFY(program.process.readAllStandardError().contains("bogus"));
    }

    void lockNameFollowsTheProgramFile_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        // Columns: the program file as started, and the lock name taken from it.
        QTest::newRow("plain") << "/usr/bin/horch"
                               << "horch";
        // HORCH.EXE becomes Horch, while /usr/bin/horch keeps its lower case.
        QTest::newRow("capitals") << "HORCH.EXE"
                                  << "Horch";
        // The name is cut at the first dot, not the last: Horch.Beta.bin gives Horch.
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

    // While the first lock is held, a second one under the same name and folder finds it taken.
    void secondInstanceFindsTheLockTaken() {
        QTemporaryDir dir;
        InstanceLock first;
        QCOMPARE(first.acquire("horch", dir.path()), InstanceLock::Result::Acquired);
        {
            InstanceLock second;
            QCOMPARE(second.acquire("horch", dir.path()), InstanceLock::Result::HeldByAnother);
            InstanceLock otherName; // a copy under another name is not prevented
            // Locks are kept per name, so another name in the same folder succeeds.
            QCOMPARE(otherName.acquire("horch2", dir.path()), InstanceLock::Result::Acquired);
        }
        InstanceLock unusable;
        // A folder that does not exist gives Unavailable, not HeldByAnother.
        QCOMPARE(unusable.acquire("horch", dir.filePath("missing/folder")),
                 InstanceLock::Result::Unavailable);
    }

    // The destructor releases the lock, so a later acquire under the same name succeeds.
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
        // The first two numbers of the release combine as major × 10 + minor: 6.1.0-28-amd64 gives
        // 6 × 10 + 1 = 61.
        QTest::newRow("Debian 12") << "6.1.0-28-amd64" << 61;
        QTest::newRow("two digits") << "5.15.0" << 65; // 5 × 10 + 15, as the number was defined
        // A release without numbers gives 0.
        QTest::newRow("unreadable") << "custom" << 0;
    }
    void versionNumberFromTheKernelRelease() {
        QFETCH(QString, release);
        QFETCH(int, combined);
        QCOMPARE(parseKernelRelease(release).combined(), combined);
        // The version read from the running system must be above 0.
        QVERIFY(Windowsversion_lesen().combined() > 0);
    }
};

// Provides main() with a QCoreApplication, so the suite itself needs no display.
QTEST_GUILESS_MAIN(AppTest)
#include "test_app.moc"
