// The real program on KDE Plasma 5.27 or 6 itself, headless: kwin_wayland with its kglobalaccel,
// the portal with the KDE backend, keys pressed through kwin's fake input as a keyboard would. One
// desktop for all cases, which therefore run in order: Plasma remembers the keys between them.
#include "PlasmaDesktop.h"
#include "support/AudioFixtures.h"
#include "support/DesktopSession.h"

#include <QDBusInterface>
#include <QFile>
#include <QTest>

namespace {

// Evdev key codes.
constexpr int kF2 = 60;
constexpr int kF3 = 61;
constexpr int kF4 = 62;
constexpr int kF5 = 63;
constexpr int kF9 = 67;
constexpr int kEnter = 28;
constexpr int kQtF3 = 0x01000032;
constexpr int kQtF4 = 0x01000033;
constexpr int kQtF9 = 0x01000038;
const QString kOther = QStringLiteral("horch-test-other");
constexpr bool kPlasma6 = HORCH_PLASMA_MAJOR >= 6;
// Plasma 5.27 names the keys' component after the portal session's token, Plasma 6 after the
// program's desktop file; both list it under "Horchwerk".
const QString kComponent =
    kPlasma6 ? QStringLiteral("de.quellmark.Horchwerk") : QStringLiteral("Horchwerk");
const QStringList kSettingsShownOnce =
    kPlasma6 ? QStringList{QStringLiteral("systemsettings://kcm_keys/de.quellmark.Horchwerk")}
             : QStringList();
const QString kNoKey = QStringLiteral("\u2014");

// The program on the desktop, with a fresh configuration folder or the one given.
class Program {
public:
    Program(PlasmaDesktop& desktop, const QString& configFolder = QString())
        : desktop_(desktop), session_(configFolder) {}
    ~Program() { close(); }

    bool start(const QString& file) {
        messages_ = session_.configFolder() + QStringLiteral("/messages");
        QProcessEnvironment env = desktop_.clientEnvironment();
        env.insert(QStringLiteral("HORCH_MESSAGE_LOG"), messages_);
        if (!session_.start({file}, env))
            return false;
        for (int i = 0; i < 200; ++i) {
            if (bus().isValid() && length() > 0)
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    bool close() { return session_.process().state() == QProcess::NotRunning || session_.close(); }

    QDBusInterface bus() const {
        return QDBusInterface(QStringLiteral("de.quellmark.Horchwerk"),
                              QStringLiteral("/de/quellmark/Horchwerk"),
                              QStringLiteral("de.quellmark.Horchwerk"), desktop_.bus());
    }
    double position() const { return bus().property("Position").toDouble(); }
    double length() const { return bus().property("Length").toDouble(); }
    // The four panels: reference, rewind, pause, play.
    QStringList keyPanels() const { return bus().property("KeyPanels").toStringList(); }
    bool keysShown(const QStringList& keys) const {
        const QStringList panels = keyPanels();
        if (panels.size() < keys.size())
            return false;
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (!panels[i].endsWith(keys[i]))
                return false;
        return true;
    }
    void pause() { bus().call(QStringLiteral("Pause")); }
    void seekTo(double seconds) { bus().call(QStringLiteral("SeekTo"), seconds); }
    QString messages() const {
        QFile file(messages_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    PlasmaDesktop& desktop_;
    fixtures::DesktopSession session_;
    QString messages_;
};

// Whether the position runs on, read through the program's bus.
bool moving(Program& program, int ms = 600) {
    const double before = program.position();
    QTest::qWait(ms);
    return program.position() > before + ms / 2000.0;
}

// The status panels name the stored keys before the desktop has answered, so a key is pressed
// again until it has acted: play and pause may be pressed twice.
bool pressedUntil(PlasmaDesktop& desktop, int key, const std::function<bool()>& acted) {
    for (int i = 0; i < 20; ++i)
        if (desktop.press({key}) && acted())
            return true;
    return false;
}

} // namespace

class PlasmaEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(desktop_.start(), qPrintable(desktop_.log()));
        file_ = fixtures::make(dir_, fixtures::standardFixtures()[1], 20.0);
    }

    // At the first start Plasma binds the four keys without asking, lists them under the
    // program's name, and each acts: F4 plays, F3 pauses, F2 steps back once however long held.
    void fourKeysBoundAtFirstStartAndActing() {
        Program program(desktop_);
        QVERIFY(program.start(file_));
        QTRY_VERIFY2_WITH_TIMEOUT(program.keysShown({"F5", "F2", "F3", "F4"}),
                                  qPrintable(program.keyPanels().join(" | ")), 15000);
        QCOMPARE(desktop_.componentFriendlyName(kComponent), "Horchwerk");
        // Plasma 6 shows its shortcut settings at a binding, Plasma 5.27 nothing.
        QTRY_COMPARE_WITH_TIMEOUT(desktop_.opened().join(" | "), kSettingsShownOnce.join(" | "),
                                  5000);
        QStringList names = desktop_.shortcutNames(kComponent);
        names.sort();
        QCOMPARE(names, QStringList({"pause", "play", "reference", "rewind"}));

        QVERIFY(pressedUntil(desktop_, kF4, [&] { return moving(program); }));
        QVERIFY(desktop_.press({kF3}));
        QTest::qWait(300);
        QVERIFY(!moving(program));

        program.seekTo(10.0);
        QTRY_COMPARE_WITH_TIMEOUT(int(program.position()), 10, 3000);
        // Held longer than the keyboard's repeat delay: one step of 3 s.
        QVERIFY(desktop_.press({QStringLiteral("%1:900").arg(kF2)}));
        QTest::qWait(500);
        QCOMPARE(qRound(program.position()), 7);
        QVERIFY(program.close());
        QVERIFY2(program.messages().isEmpty(), qPrintable(program.messages()));
    }

    // F5 types the reference into the program that has the focus, every character as it is.
    void referenceTypedExactly() {
        const QTemporaryDir config;
        Program program(desktop_, config.path());
        QVERIFY(program.start(file_));
        QVERIFY(pressedUntil(desktop_, kF4, [&] { return moving(program); }));
        // The keys kept from the first start are taken without binding them again.
        QCOMPARE(desktop_.opened().join(" | "), kSettingsShownOnce.join(" | "));
        program.pause();
        program.seekTo(7.2);
        QTRY_COMPARE_WITH_TIMEOUT(int(program.position()), 7, 3000);
        TextField field(desktop_);
        QVERIFY(field.start());
        QVERIFY(desktop_.press({kF5}));
        // Plasma 6 asks at the first F5 in a window of its own, which takes the keyboard; Enter
        // allows, pressed again while the window stays (it may take the keyboard before its
        // buttons are ready). Plasma 5.27 asks nothing.
        if (kPlasma6) {
            QTRY_VERIFY_WITH_TIMEOUT(field.lostKeyboard(), 10000);
            for (int i = 0; i < 20 && !field.hasKeyboard(); ++i) {
                QVERIFY(desktop_.press({kEnter}));
                QTest::qWait(300);
            }
        }
        QTRY_VERIFY2_WITH_TIMEOUT(field.text() == "<<7>>", qPrintable(field.lines().join(" | ")),
                                  10000);
        QVERIFY(kPlasma6 || !field.lostKeyboard());
        QTest::qWait(500);
        QCOMPARE(field.text(), "<<7>>");
        QVERIFY(program.close());
        QVERIFY2(program.messages().isEmpty(), qPrintable(program.messages()));

        // The next start types at once: Plasma 6 kept the answer.
        Program next(desktop_, config.path());
        QVERIFY(next.start(file_));
        QTRY_VERIFY2_WITH_TIMEOUT(next.keysShown({"F5", "F2", "F3", "F4"}),
                                  qPrintable(next.keyPanels().join(" | ")), 15000);
        next.seekTo(3.4);
        QTRY_COMPARE_WITH_TIMEOUT(int(next.position()), 3, 3000);
        TextField another(desktop_);
        QVERIFY(another.start());
        QVERIFY(desktop_.press({kF5}));
        QTRY_COMPARE_WITH_TIMEOUT(another.text(), "<<3>>", 10000);
        QVERIFY(!another.lostKeyboard());
        QVERIFY(next.close());
        QVERIFY2(next.messages().isEmpty(), qPrintable(next.messages()));
    }

    // A key that another component holds reaches no command: its panel shows no key. Once the
    // other lets go, the next start binds it; a key the typist set or cleared in Plasma's
    // settings stays as set.
    void keyHeldElsewhereShowsNoKeyAndIsBoundOnceFree() {
        const QString component = kComponent;
        QVERIFY(desktop_.forgetComponent(component));
        QVERIFY(desktop_.holdKey(kOther, kQtF4));
        QVERIFY(desktop_.holdKey(kOther, kQtF3));
        const QTemporaryDir config;
        Program first(desktop_, config.path());
        QVERIFY(first.start(file_));
        QTRY_VERIFY2_WITH_TIMEOUT(first.keysShown({"F5", "F2", kNoKey, kNoKey}),
                                  qPrintable(first.keyPanels().join(" | ")), 15000);
        QTest::qWait(300);
        QVERIFY(first.keysShown({"F5", "F2", kNoKey, kNoKey}));
        QVERIFY(desktop_.press({kF4}));
        QVERIFY(!moving(first));
        QVERIFY(first.close());

        // Meanwhile the typist gives pause F9 in Plasma's settings.
        QVERIFY(desktop_.setKey(component, QStringLiteral("pause"), {kQtF9}));
        QVERIFY(desktop_.releaseKey(kOther, kQtF4));
        QVERIFY(desktop_.releaseKey(kOther, kQtF3));
        Program second(desktop_, config.path());
        QVERIFY(second.start(file_));
        QTRY_VERIFY2_WITH_TIMEOUT(second.keysShown({"F5", "F2", "F9", "F4"}),
                                  qPrintable(second.keyPanels().join(" | ")), 15000);
        QVERIFY(pressedUntil(desktop_, kF4, [&] { return moving(second); }));
        QVERIFY(desktop_.press({kF9}));
        QTest::qWait(300);
        QVERIFY(!moving(second));
        // The typist takes F2 away.
        QVERIFY(desktop_.setKey(component, QStringLiteral("rewind"), {}));
        QVERIFY(second.close());

        Program third(desktop_, config.path());
        QVERIFY(third.start(file_));
        QTRY_VERIFY2_WITH_TIMEOUT(third.keysShown({"F5", kNoKey, "F9", "F4"}),
                                  qPrintable(third.keyPanels().join(" | ")), 15000);
        QTest::qWait(500);
        QVERIFY(third.keysShown({"F5", kNoKey, "F9", "F4"}));
        QVERIFY(third.close());
        // Only the first of these starts bound anew, the component being gone.
        QCOMPARE(desktop_.opened().join(" | "),
                 (kSettingsShownOnce + kSettingsShownOnce).join(" | "));
    }

private:
    PlasmaDesktop desktop_;
    QTemporaryDir dir_;
    QString file_;
};

QTEST_MAIN(PlasmaEndToEndTest)
#include "test_plasma_e2e.moc"
