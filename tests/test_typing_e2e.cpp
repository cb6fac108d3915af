// The reference typed by the real program into a text field on the test display: the characters
// on every keyboard layout, whole and first however fast the typist presses and types on, with
// the desktop's bell before it.
#include "support/AudioFixtures.h"
#include "support/DesktopSession.h"
#include "support/SinkRecorder.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

void xdotool(const QStringList& arguments) {
    fixtures::DesktopSession::run(QStringLiteral("xdotool"), arguments);
}

} // namespace

class TypingEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // One program for the suite, with a dictation at its start: the references read "<<0>>".
    void initTestCase() {
        if (!fixtures::DesktopSession::available() || fixtures::SinkRecorder::testSink().isEmpty())
            QSKIP("needs the test display and sound server (source scripts/testenv)");
        QVERIFY(dir_.isValid());
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[1], 6.0);
        QVERIFY(session_.start({path}));
        QVERIFY2(!session_.waitForWindow().isEmpty(), "no main window appeared");
        text_ = new QLineEdit(&wordProcessor_);
        wordProcessor_.resize(300, 40);
        wordProcessor_.move(500, 400);
        wordProcessor_.show();
    }
    void init() {
        text_->clear();
        wordProcessor_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&wordProcessor_));
        text_->setFocus();
    }
    void cleanupTestCase() { session_.close(); }

    void everyLayoutGetsTheCharacters_data() {
        QTest::addColumn<QString>("layout");
        for (const char* layout : {"de", "us", "fr", "gb", "ch"})
            QTest::newRow(layout) << layout;
    }
    void everyLayoutGetsTheCharacters() {
        QFETCH(QString, layout);
        fixtures::LayoutOnDisplay onDisplay(layout);
        xdotool({"key", "F5"});
        QTRY_COMPARE(text_->text(), QStringLiteral("<<0>>"));
    }

    // Presses faster than any typing: each gives one whole reference.
    void tenQuickPressesGiveTenReferences() {
        fixtures::LayoutOnDisplay german(QStringLiteral("de"));
        for (int i = 0; i < 10; ++i)
            xdotool({"key", "F5"});
        QTRY_COMPARE(text_->text(), QStringLiteral("<<0>>").repeated(10));
        QTest::qWait(300);
        QCOMPARE(text_->text(), QStringLiteral("<<0>>").repeated(10));
    }

    // The typist goes on typing at once, Shift included: the reference comes whole and first,
    // and none of the typist's letters changes case.
    void keysTypedAfterTheKeyComeAfterTheReference_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("de") << "de";
        QTest::newRow("us") << "us";
    }
    void keysTypedAfterTheKeyComeAfterTheReference() {
        QFETCH(QString, layout);
        fixtures::LayoutOnDisplay onDisplay(layout);
        // Every program reloads its keymap after the switch; the typist types later than that.
        QTest::qWait(1000);
        fixtures::DesktopSession::run(QStringLiteral("sh"),
                                      {"-c", "xdotool key F5; xdotool type abC; xdotool key F5"});
        QTRY_COMPARE(text_->text(), QStringLiteral("<<0>>abC<<0>>"));
    }

    // The bell sounds through the sound server beside the dictation, which stays where it was.
    void theBellSoundsAndThePositionStays() {
        xdotool({"key", "F4"}); // play
        QTest::qWait(1500);
        xdotool({"key", "F3"}); // pause
        QTest::qWait(600);
        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(44100));
        QTest::qWait(400);
        {
            fixtures::LayoutOnDisplay german(QStringLiteral("de"));
            xdotool({"key", "F5"});
            QTest::qWait(800);
            xdotool({"key", "F5"});
            QTRY_COMPARE(text_->text(), QStringLiteral("<<1>><<1>>"));
        }
        QTest::qWait(300);
        const auto recorded = recorder.stop();
        QVERIFY2(fixtures::startOfSound(recorded) < qint64(recorded.size() / 2), "no bell heard");
    }

private:
    QTemporaryDir dir_;
    fixtures::DesktopSession session_;
    QWidget wordProcessor_;
    QLineEdit* text_ = nullptr;
};

QTEST_MAIN(TypingEndToEndTest)
#include "test_typing_e2e.moc"
