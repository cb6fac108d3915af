// Position reference: the text typed for the seconds display, the beep before it, and a text too
// long to send.
#include "control/PositionReference.h"

#include <QTest>

namespace {

// Remembers what reached the outside world, in order: "beep" and each typed text.
struct Recorder : KeyInjector {
    QStringList log;
    void type(const QString& text) override { log << text; }
};

} // namespace

class PositionReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void Taste_Index_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("second 83") << "83" << QStringList{"beep", "<<83>>"};
        QTest::newRow("reset display") << "000" << QStringList{"beep", "<<000>>"};
        QTest::newRow("second 0") << "0" << QStringList{"beep", "<<0>>"};
        QTest::newRow("10 characters, the longest")
            << "1234567890" << QStringList{"beep", "<<1234567890>>"};
        // A character with no key of its own is left out; the frame stays.
        QTest::newRow("not a digit") << "4a2" << QStringList{"beep", "<<42>>"};
        QTest::newRow("no ASCII digit") << QString::fromUtf8("٣") << QStringList{"beep", "<<>>"};
        QTest::newRow("empty") << "" << QStringList{"beep", "<<>>"};
        QTest::newRow("11 characters: nothing at all") << "12345678901" << QStringList{};
    }
    void Taste_Index() {
        QFETCH(QString, display);
        QFETCH(QStringList, log);
        Recorder recorder;
        PositionReference reference(
            recorder, [&] { return display; }, [&] { recorder.log << QStringLiteral("beep"); });

        reference.Taste_Index();

        QCOMPARE(recorder.log, log);
    }

    // The display is read at the press, not when the reference was made.
    void eachPressTypesTheSecondShownThen() {
        Recorder recorder;
        QString display = QStringLiteral("000");
        PositionReference reference(
            recorder, [&] { return display; }, nullptr);

        reference.Taste_Index();
        display = QStringLiteral("17");
        reference.Taste_Index();

        QCOMPARE(recorder.log, (QStringList{"<<000>>", "<<17>>"}));
    }
};

QTEST_GUILESS_MAIN(PositionReferenceTest)
#include "test_position_reference.moc"
