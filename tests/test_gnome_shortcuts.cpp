// GNOME custom shortcuts written through gsettings into a keyfile of the test's own, read back.
#include "platform/GnomeShortcuts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString gsettings(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString entryValue(int number, const QString& key) {
    return gsettings({QStringLiteral("get"),
                      GnomeShortcuts::kEntrySchema + QLatin1Char(':') + GnomeShortcuts::kFolder +
                          QStringLiteral("horchwerk-%1/").arg(number),
                      key});
}

} // namespace

class GnomeShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // Both variables are set before anything calls gsettings, so each later call, including
        // those made inside GnomeShortcuts, reads and writes a keyfile under config_ and never the
        // user's own settings.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        // Where available() says no, the tests are skipped, not failed.
        if (!GnomeShortcuts::available())
            QSKIP("needs gsettings and gnome-settings-daemon-common");
    }

    // The user's own shortcut stays; ours are written whole and once, also when added again.
    void addsTheEntriesAndKeepsTheUsersOwn() {
        // custom0/ plays a shortcut the user made before ours; it is stored first so the read-back
        // list can show it kept in front.
        const QString own = GnomeShortcuts::kFolder + QStringLiteral("custom0/");
        gsettings({QStringLiteral("set"), GnomeShortcuts::kListSchema,
                   QStringLiteral("custom-keybindings"), GnomeShortcuts::listText({own})});
        // The entries test quoting: a command whose path holds a space in single quotes, and a
        // name holding an apostrophe.
        const std::vector<GnomeShortcuts::Entry> entries{
            {QStringLiteral("Horchwerk: Rewind"),
             QStringLiteral("'/opt/my programs/horch' --rewind"), QStringLiteral("F2")},
            {QStringLiteral("Horchwerk: Play"), QStringLiteral("horch --play"),
             QStringLiteral("F4")},
            {QStringLiteral("It's the reference"), QStringLiteral("horch --type-reference"),
             QStringLiteral("F5")}};
        QVERIFY(GnomeShortcuts::add(entries));
        // Adding the same entries a second time must leave the list at four paths, with no
        // duplicates.
        QVERIFY(GnomeShortcuts::add(entries));

        const QStringList list =
            GnomeShortcuts::parseList(gsettings({QStringLiteral("get"), GnomeShortcuts::kListSchema,
                                                 QStringLiteral("custom-keybindings")}));
        // Ours are numbered from 1 in the order given and follow the user's own path.
        QCOMPARE(list, QStringList({own, GnomeShortcuts::kFolder + QStringLiteral("horchwerk-1/"),
                                    GnomeShortcuts::kFolder + QStringLiteral("horchwerk-2/"),
                                    GnomeShortcuts::kFolder + QStringLiteral("horchwerk-3/")}));
        // gsettings prints GVariant text: a string is shown in single quotes, as with 'F4', unless
        // it holds a single quote itself; then it is shown in double quotes.
        QCOMPARE(entryValue(1, QStringLiteral("command")),
                 QStringLiteral("\"'/opt/my programs/horch' --rewind\""));
        QCOMPARE(entryValue(2, QStringLiteral("binding")), QStringLiteral("'F4'"));
        QCOMPARE(entryValue(3, QStringLiteral("name")), QStringLiteral("\"It's the reference\""));

        // Read back as they stand, after the user gave one of them another key.
        gsettings({QStringLiteral("set"),
                   GnomeShortcuts::kEntrySchema + QLatin1Char(':') + GnomeShortcuts::kFolder +
                       QStringLiteral("horchwerk-2/"),
                   QStringLiteral("binding"), QStringLiteral("'<Control>F9'")});
        // The entries are read as they now stand, so entry 2 must come back with <Control>F9 while
        // entry 1 keeps F2.
        const std::vector<GnomeShortcuts::Entry> read = GnomeShortcuts::ours();
        QCOMPARE(read.size(), entries.size());
        QCOMPARE(read[0].command, entries[0].command);
        QCOMPARE(read[0].binding, QStringLiteral("F2"));
        QCOMPARE(read[1].binding, QStringLiteral("<Control>F9"));
        QCOMPARE(read[2].command, entries[2].command);
    }

    // A path with a single quote closes the quoting, adds an escaped quote, then reopens it:
    // o'neil becomes 'o'\''neil'.
    void aPathIsOneShellWord_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "/usr/bin/horch"
                               << "/usr/bin/horch";
        QTest::newRow("space") << "/opt/my programs/horch"
                               << "'/opt/my programs/horch'";
        QTest::newRow("quote") << "/home/o'neil/horch"
                               << "'/home/o'\\''neil/horch'";
    }
    void aPathIsOneShellWord() {
        QFETCH(QString, path);
        QFETCH(QString, word);
        QCOMPARE(GnomeShortcuts::shellWord(path), word);
    }

private:
    // Serves as XDG_CONFIG_HOME; it lives as long as the test object, so the keyfile stays through
    // every test.
    QTemporaryDir config_;
};

QTEST_GUILESS_MAIN(GnomeShortcutsTest)
#include "test_gnome_shortcuts.moc"
