// Keys and typing through the desktop portals: the real portal, a desktop of our own behind it.
#include "platform/portal/PortalConnection.h"
#include "platform/portal/PortalHotkeyService.h"
#include "platform/portal/PortalKeyInjector.h"
#include "platform/portal/ShortcutHistory.h"
#include "support/PortalRig.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A registry (portal 1.19.4 and later) takes only well-formed application ids.
const QString kAppId = QStringLiteral("de.quellmark.Horchwerk");

const std::vector<HotkeyRequest> kFour{
    {175, QStringLiteral("F2"), QStringLiteral("rewind"), {}},
    {176, QStringLiteral("F4"), QStringLiteral("play"), {}},
    {177, QString(), QStringLiteral("pause"), {}},
    {178, QStringLiteral("F5"), QStringLiteral("reference"), {}}};

QList<int> keysyms(fixtures::PortalRig& rig) {
    return qdbus_cast<QList<int>>(rig.backend(QStringLiteral("Keysyms")).arguments().value(0));
}

// Each character pressed, then released.
QList<int> pressedAndReleased(const QString& text) {
    QList<int> expected;
    for (const QChar c : text)
        expected << c.unicode() << 1 << c.unicode() << 0;
    return expected;
}

} // namespace

class PortalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!fixtures::PortalRig::available())
            QSKIP("needs xdg-desktop-portal, python3-dbusmock and the test bus (scripts/testenv)");
    }

    // Made before the window shows, the portal's objects send nothing: the first binding
    // connects, and until the portal has answered the keys count as offered, so that the window
    // names none of them yet.
    void nothingReachesThePortalBeforeTheFirstBinding() {
        fixtures::PortalRig rig;
        QVERIFY(rig.start({}));
        PortalConnection portal(kAppId);
        PortalHotkeyService service(portal);
        PortalKeyInjector keys(portal, {});
        QVERIFY(!portal.isOpen());
        QVERIFY(service.available());
        QSignalSpy bound(&service, &HotkeyService::bound);
        service.bind(kFour);
        QVERIFY(portal.isOpen());
        QVERIFY(bound.wait(10000));
        QVERIFY(service.available());
        QVERIFY(keys.available());
    }

    void bindsTheFourAndReportsTheDesktopsChoice_data() {
        QTest::addColumn<bool>("bindLists");
        QTest::addColumn<int>("bindResponse");
        QTest::addColumn<QString>("triggerFormat");
        QTest::newRow("in the binding's answer") << true << 0 << QStringLiteral("%s");
        QTest::newRow("from the desktop's list") << false << 0 << QStringLiteral("%s");
        // GNOME 48: the answer says "ended otherwise" and names the keys in a sentence.
        QTest::newRow("as GNOME answers") << true << 2 << QStringLiteral("Press %s");
    }

    // The desktop binds what was asked for, except where the user chose another key; a command
    // without a key is bound without a preferred trigger and reaches no key. A key the user
    // changes later in the desktop's settings is reported again.
    void bindsTheFourAndReportsTheDesktopsChoice() {
        QFETCH(bool, bindLists);
        QFETCH(int, bindResponse);
        QFETCH(QString, triggerFormat);
        fixtures::PortalRig rig;
        QVERIFY(rig.start({{QStringLiteral("triggers"),
                            QVariantMap{{QStringLiteral("play"), QStringLiteral("CTRL+F9")}}},
                           {QStringLiteral("bind_lists"), bindLists},
                           {QStringLiteral("bind_response"), bindResponse},
                           {QStringLiteral("trigger_format"), triggerFormat}}));
        PortalConnection portal(kAppId);
        PortalHotkeyService service(portal);
        QVERIFY(service.available());
        QSignalSpy bound(&service, &HotkeyService::bound);
        service.bind(kFour);
        QVERIFY(bound.wait(10000));
        const auto triggers = bound.first().first().value<HotkeyService::Triggers>();
        const HotkeyService::Triggers expected{{175, QStringLiteral("F2")},
                                               {176, QStringLiteral("CTRL+F9")},
                                               {178, QStringLiteral("F5")}};
        QCOMPARE(triggers, expected);
        QCOMPARE(rig.backend(QStringLiteral("Bound")).arguments().value(0).toStringList(),
                 QStringList({"rewind=F2", "play=CTRL+F9", "pause=", "reference=F5"}));

        rig.backend(QStringLiteral("Change"), {QStringLiteral("rewind"), QStringLiteral("F7")});
        QVERIFY(bound.wait(5000));
        QCOMPARE(bound.last().first().value<HotkeyService::Triggers>(),
                 HotkeyService::Triggers({{175, QStringLiteral("F7")},
                                          {176, QStringLiteral("CTRL+F9")},
                                          {178, QStringLiteral("F5")}}));
        rig.backend(QStringLiteral("Change"), {QStringLiteral("play"), QString()});
        QVERIFY(bound.wait(5000));
        QCOMPARE(
            bound.last().first().value<HotkeyService::Triggers>(),
            HotkeyService::Triggers({{175, QStringLiteral("F7")}, {178, QStringLiteral("F5")}}));
    }

    // A portal that advertises the keys but fails to open a session for them gives no keys:
    // the program then counts it as a desktop without system-wide keys, until a binding works.
    void aFailedSessionGivesNoKeys() {
        fixtures::PortalRig rig;
        QVERIFY(rig.start({{QStringLiteral("session_response"), 2}}));
        PortalConnection portal(kAppId);
        PortalHotkeyService service(portal);
        QVERIFY(service.available());
        QSignalSpy bound(&service, &HotkeyService::bound);
        service.bind(kFour);
        QVERIFY(bound.wait(10000));
        QVERIFY(bound.first().first().value<HotkeyService::Triggers>().empty());
        QVERIFY(!service.available());
    }

    // A held key repeats its activation; the command runs once per press. Binding again opens a
    // new session, whose keys are the ones that count.
    void aHeldKeyActsOnceAndBindingAgainTakesANewSession() {
        fixtures::PortalRig rig;
        QVERIFY(rig.start());
        PortalConnection portal(kAppId);
        PortalHotkeyService service(portal);
        QSignalSpy bound(&service, &HotkeyService::bound);
        QSignalSpy pressed(&service, &HotkeyService::pressed);
        service.bind(kFour);
        QVERIFY(bound.wait(10000));
        rig.backend(QStringLiteral("Press"), {QStringLiteral("play")});
        QVERIFY(pressed.wait(5000));
        QTest::qWait(300);
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pressed.first().first().toInt(), 176);

        service.bind({{177, QStringLiteral("F3"), QStringLiteral("pause"), {}}});
        QVERIFY(bound.wait(10000));
        QCOMPARE(rig.backend(QStringLiteral("Bound")).arguments().value(0).toStringList(),
                 QStringList({"pause=F3"}));
        rig.backend(QStringLiteral("Press"), {QStringLiteral("pause")});
        QTRY_COMPARE(pressed.size(), 2);
        QCOMPARE(pressed.last().first().toInt(), 177);
        // One session a binding, each under the program's name, which Plasma lists the keys
        // under. This desktop answers CreateSession with the keys, as Plasma 5.27 does; that
        // answer is the binding, not a reason to ask again (Debian 12's portal, which passes it
        // on, ends itself when a session is made again under a token it is still closing).
        const QStringList sessions =
            rig.backend(QStringLiteral("Sessions")).arguments().value(0).toStringList();
        QCOMPARE(sessions.size(), 2);
        for (const QString& session : sessions)
            QVERIFY2(session.endsWith(QLatin1String("/Horchwerk")), qPrintable(session));
    }

    // The first text asks the desktop and is typed once it grants the keyboard; a text given
    // while it asks follows. Keysyms, each pressed and released, in order.
    void typesKeysymsOnceTheDesktopGrantsTheKeyboard() {
        fixtures::PortalRig rig;
        QVERIFY(rig.start());
        PortalConnection portal(kAppId);
        int declined = 0;
        PortalKeyInjector keys(portal, {{}, {}, [&declined] { ++declined; }});
        QVERIFY(keys.available());
        keys.type(QStringLiteral("<<17>>"));
        keys.type(QStringLiteral("<<0>>"));
        const QList<int> expected = pressedAndReleased(QStringLiteral("<<17>><<0>>"));
        QTRY_COMPARE_WITH_TIMEOUT(keysyms(rig), expected, 10000);
        keys.type(QStringLiteral("<<5>>"));
        QTRY_COMPARE(keysyms(rig), expected + pressedAndReleased(QStringLiteral("<<5>>")));
        QCOMPARE(rig.backend(QStringLiteral("Starts")).arguments().value(0).toUInt(), 1u);
        QCOMPARE(declined, 0);
    }

    // A portal with restore tokens (RemoteDesktop version 2) gives one at Start; the next run
    // that hands it back is granted from it. An older portal types all the same and gives none,
    // so nothing is kept.
    void theRestoreTokenIsKeptAndHandedBack() {
        fixtures::PortalRig rig;
        QVERIFY(rig.start());
        QString kept;
        {
            PortalConnection portal(kAppId);
            PortalKeyInjector keys(
                portal,
                {[] { return QString(); }, [&kept](const QString& token) { kept = token; }, {}});
            keys.type(QStringLiteral("<<1>>"));
            if (portal.version(PortalKeyInjector::kInterface) < 2) {
                QTRY_COMPARE_WITH_TIMEOUT(keysyms(rig), pressedAndReleased(QStringLiteral("<<1>>")),
                                          10000);
                QVERIFY(kept.isEmpty());
                return;
            }
            QTRY_VERIFY_WITH_TIMEOUT(!kept.isEmpty(), 10000);
        }
        PortalConnection portal(kAppId);
        QString replaced;
        PortalKeyInjector keys(portal, {[&kept] { return kept; },
                                        [&replaced](const QString& token) { replaced = token; },
                                        {}});
        keys.type(QStringLiteral("<<2>>"));
        QTRY_VERIFY_WITH_TIMEOUT(!replaced.isEmpty(), 10000);
        QCOMPARE(
            qdbus_cast<QList<bool>>(rig.backend(QStringLiteral("Restored")).arguments().value(0)),
            QList<bool>({false, true}));
    }

    // Declined: nothing typed, said once, and later texts neither ask again nor type.
    void aDeclinedStartTypesNothingAndIsSaidOnce() {
        fixtures::PortalRig rig;
        QVERIFY(rig.start({{QStringLiteral("start_response"), 1}}));
        PortalConnection portal(kAppId);
        int declined = 0;
        PortalKeyInjector keys(portal, {{}, {}, [&declined] { ++declined; }});
        keys.type(QStringLiteral("<<3>>"));
        QTRY_COMPARE_WITH_TIMEOUT(declined, 1, 10000);
        keys.type(QStringLiteral("<<4>>"));
        QTest::qWait(500);
        QCOMPARE(declined, 1);
        QCOMPARE(rig.backend(QStringLiteral("Starts")).arguments().value(0).toUInt(), 1u);
        QVERIFY(keysyms(rig).isEmpty());
    }

    // A key is lost only when it got none at its first binding (another program held it); one
    // that had a key and lost it later was cleared by the user. Kept across runs as entries.
    void shortcutHistoryTellsTheKeysLostAtTheirFirstBinding() {
        ShortcutHistory history({"pause", "rewind!", "!", "a!b", ""});
        QCOMPARE(history.entries(), QStringList({"pause", "rewind!"}));
        history.answered(QStringLiteral("play"), false);     // first binding, no key
        history.answered(QStringLiteral("reference"), true); // first binding, a key
        history.answered(QStringLiteral("pause"), false);    // had one: cleared on purpose
        QVERIFY(history.lost(QStringLiteral("play")));
        QVERIFY(history.lost(QStringLiteral("rewind")));
        QVERIFY(!history.lost(QStringLiteral("reference")));
        QVERIFY(!history.lost(QStringLiteral("pause")));
        QVERIFY(!history.lost(QStringLiteral("unknown")));

        ShortcutHistory next(history.entries());
        next.answered(QStringLiteral("rewind"), false); // still held elsewhere
        next.answered(QStringLiteral("play"), true);    // free again and bound
        QVERIFY(next.lost(QStringLiteral("rewind")));
        QVERIFY(!next.lost(QStringLiteral("play")));
        next.answered(QStringLiteral("play"), false); // cleared afterwards
        QVERIFY(!next.lost(QStringLiteral("play")));
    }
};

QTEST_GUILESS_MAIN(PortalTest)
#include "test_portal.moc"
