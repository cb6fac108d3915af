// Position reference: the text typed for the seconds display, the beep before it, a text too
// long to send, the formats and the offset, the hand-over to a word processor, and reading a
// reference back from a paragraph.
#include "control/PositionReference.h"

#include <QTest>

namespace {

// Remembers what reached the outside world, in order: "beep" and each typed text.
struct Recorder : KeyInjector {
    // Beeps from typeReference are appended to this same list, so a test can compare the order of
    // the beep and the typed text in one comparison.
    QStringList log;
    void type(const QString& text) override { log << text; }
};

} // namespace

class PositionReferenceTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the seconds display as typeReference reads it, and the whole log that should
    // follow one press.
    void typeReference_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("second 83") << "83" << QStringList{"beep", "<<83>>"};
        QTest::newRow("reset display") << "000" << QStringList{"beep", "<<000>>"};
        QTest::newRow("second 0") << "0" << QStringList{"beep", "<<0>>"};
        QTest::newRow("10 characters, the longest")
            << "1234567890" << QStringList{"beep", "<<1234567890>>"};
        // A character with no key of its own is left out; the frame stays.
        QTest::newRow("not a digit") << "4a2" << QStringList{"beep", "<<42>>"};
        // A digit outside ASCII is dropped like a letter, so only the empty frame is typed, still
        // after the beep.
        QTest::newRow("no ASCII digit") << QString::fromUtf8("٣") << QStringList{"beep", "<<>>"};
        QTest::newRow("empty") << "" << QStringList{"beep", "<<>>"};
        // Past 10 characters neither the beep nor any text reaches the log, so the length is
        // checked before the beep sounds.
        QTest::newRow("11 characters: nothing at all") << "12345678901" << QStringList{};
    }
    void typeReference() {
        QFETCH(QString, display);
        QFETCH(QStringList, log);
        Recorder recorder;
        // Both lambdas capture by reference: the display is read from the row's value, and the
        // beep writes into the recorder's own log.
        PositionReference reference(
            recorder, [&] { return display; }, [&] { recorder.log << QStringLiteral("beep"); });

        reference.typeReference();

        QCOMPARE(recorder.log, log);
    }

    // The display is read at the press, not when the reference was made.
    void eachPressTypesTheSecondShownThen() {
        Recorder recorder;
        QString display = QStringLiteral("000");
        // With no beep callback the log holds only typed texts, so both presses show up as plain
        // entries.
        PositionReference reference(
            recorder, [&] { return display; }, nullptr);

        reference.typeReference();
        display = QStringLiteral("17");
        reference.typeReference();

        QCOMPARE(recorder.log, (QStringList{"<<000>>", "<<17>>"}));
    }

    void formats_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");

        using F = reference::Format;
        // Seconds: 083 plus the offset 100 is typed as 183. In mm:ss, 4512 s is 75 min 12 s,
        // because minutes are not carried into hours.
        QTest::newRow("seconds, offset") << int(F::Seconds) << "083" << 100 << "<<183>>";
        QTest::newRow("mm:ss") << int(F::MinutesSeconds) << "83" << 0 << "<<01:23>>";
        QTest::newRow("mm:ss past the hour")
            << int(F::MinutesSeconds) << "4512" << 0 << "<<75:12>>";
        // 3723 s is 1 h 2 min 3 s; with the offset 9 * 3600, second 83 becomes 32483, which is
        // 09:01:23; 360000 s is 100 h, and the hours field widens instead of wrapping.
        QTest::newRow("[hh:mm:ss]") << int(F::BracketedTime) << "3723" << 0 << "[01:02:03]";
        QTest::newRow("(hh:mm:ss) with a time of day")
            << int(F::ParenthesizedTime) << "83" << 9 * 3600 << "(09:01:23)";
        QTest::newRow("before any file") << int(F::BracketedTime) << "000" << 0 << "[00:00:00]";
        QTest::newRow("beyond 99 hours") << int(F::BracketedTime) << "360000" << 0 << "[100:00:00]";
    }
    void formats() {
        QFETCH(int, format);
        QFETCH(QString, display);
        QFETCH(int, offset);
        QFETCH(QString, text);
        Recorder recorder;
        PositionReference reference(
            recorder, [&] { return display; }, nullptr);
        // The style comes from a callable; the format is stored as a number and turned back into a
        // Format by formatFromNumber.
        reference.setStyle([&] {
            return PositionReference::Style{reference::formatFromNumber(format), offset};
        });

        reference.typeReference();

        QCOMPARE(recorder.log, QStringList{text});
    }

    // Numbers outside the known formats, above or below, fall back to plain seconds.
    void unknownStoredFormatIsSeconds() {
        QCOMPARE(reference::formatFromNumber(7), reference::Format::Seconds);
        QCOMPARE(reference::formatFromNumber(-1), reference::Format::Seconds);
    }

    // A word processor that takes the reference gets it instead of the keys; one that declines
    // leaves it to typing.
    void handOver() {
        Recorder recorder;
        PositionReference reference(
            recorder, [] { return QStringLiteral("42"); }, nullptr);
        QStringList handed;
        bool takes = true;
        // The hand-over sees every press; only when it returns false does the same text go on to
        // the key injector.
        reference.setHandOver([&](const QString& text) {
            handed << text;
            return takes;
        });

        reference.typeReference();
        takes = false;
        reference.typeReference();

        QCOMPARE(handed, (QStringList{"<<42>>", "<<42>>"}));
        QCOMPARE(recorder.log, QStringList{"<<42>>"});
    }

    void findAt_data() {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<qint64>("second"); // -1: none found
        QTest::addColumn<int>("start");

        // Cursor 7 lies inside "<<83>>", which starts at 5; cursor 11 is just past its closing
        // ">>"; a reference that starts only after the cursor, as at cursor 2, is not found.
        QTest::newRow("inside <<N>>") << "Text <<83>> more" << 7 << qint64(83) << 5;
        QTest::newRow("just after") << "Text <<83>> more" << 11 << qint64(83) << 5;
        QTest::newRow("at its start") << "Text <<83>> more" << 5 << qint64(83) << 5;
        // At cursor 16, "<<20>>" spans 9 to 14 and "<<30>>" begins at 18, so the nearest one
        // before the cursor wins.
        QTest::newRow("nearest before") << "<<10>> a <<20>> b <<30>>" << 16 << qint64(20) << 9;
        QTest::newRow("only after the cursor") << "Text <<83>>" << 2 << qint64(-1) << 0;
        QTest::newRow("AutoCorrect's guillemets") << "Wort «83»" << 9 << qint64(83) << 5;
        QTest::newRow("one side replaced") << "«83>>" << 0 << qint64(83) << 0;
        // Times are read back into seconds: 75:12 gives 4512, and 01:02:03 gives 3723.
        QTest::newRow("<<mm:ss>>") << "<<75:12>>" << 9 << qint64(4512) << 0;
        QTest::newRow("guillemets mm:ss") << "«01:23»" << 3 << qint64(83) << 0;
        QTest::newRow("[hh:mm:ss]") << "x [01:02:03]" << 12 << qint64(3723) << 2;
        QTest::newRow("(hh:mm:ss)") << "(00:01:23) y" << 12 << qint64(83) << 0;
        // An empty frame, minutes or seconds above 59, and more than 10 digits all count as no
        // reference.
        QTest::newRow("empty <<>>") << "a <<>> b" << 5 << qint64(-1) << 0;
        QTest::newRow("[99:99:99]") << "a [99:99:99] b" << 10 << qint64(-1) << 0;
        QTest::newRow("<<1:75>>") << "<<1:75>>" << 8 << qint64(-1) << 0;
        // "<<x>>" is not a reference, and of the doubled "<<" before the 7, the inner one at 8 is
        // taken as the start.
        QTest::newRow("junk before a real one") << "<<x>> <<<<7>>" << 13 << qint64(7) << 8;
        QTest::newRow("letters") << "<<abc>> (ab:cd:ef)" << 18 << qint64(-1) << 0;
        QTest::newRow("eleven digits") << "<<12345678901>>" << 15 << qint64(-1) << 0;
        QTest::newRow("empty paragraph") << "" << 0 << qint64(-1) << 0;
    }
    void findAt() {
        QFETCH(QString, paragraph);
        QFETCH(int, cursor);
        QFETCH(qint64, second);
        QFETCH(int, start);

        const auto found = reference::findAt(paragraph, cursor);

        // -1 in the data stands for no match; start is compared only when a reference was found.
        QCOMPARE(found ? found->second : qint64(-1), second);
        if (found)
            QCOMPARE(found->start, qsizetype(start));
    }

    void recordingSecond() {
        // The offset is taken off again: 183 - 100 = 83, and 100 - 100 = 0.
        QCOMPARE(reference::recordingSecond(183, 100), qint64(83));
        QCOMPARE(reference::recordingSecond(100, 100), qint64(0));
        // Smaller than the offset: written before the offset was set, so taken as it stands.
        QCOMPARE(reference::recordingSecond(83, 100), qint64(83));
    }

    void jumpTarget() {
        const QString text = QStringLiteral("<<183>>");
        // Second 183 less the offset 100 is 83, so the jump is to 83000 ms in a 600000 ms file;
        // with offset 0, 183000 ms still fits, so pastEnd stays false.
        QCOMPARE(reference::jumpTarget(text, 7, 100, 600000)->ms, qint64(83000));
        QCOMPARE(reference::jumpTarget(text, 7, 0, 600000)->pastEnd, false);
        // Past the end: the end, said so.
        const auto end = reference::jumpTarget(text, 7, 0, 90500);
        // 183000 ms is beyond a 90500 ms file, so the target is held at the file's length and
        // marked pastEnd.
        QCOMPARE(end->ms, qint64(90500));
        QVERIFY(end->pastEnd);
        // Text without a reference gives an empty result rather than a jump.
        QVERIFY(!reference::jumpTarget(QStringLiteral("none"), 4, 0, 90500));
    }
};

// No widgets are made, so no GUI application is needed.
QTEST_GUILESS_MAIN(PositionReferenceTest)
#include "test_position_reference.moc"
