// Position reference: the exact key sequence for the seconds display, the beep before the keys,
// and a text too long to send.
#include "control/PositionReference.h"

#include <QTest>

namespace {

// Remembers what reached the outside world, in order: "beep" and each sent sequence.
struct Recorder : KeyInjector {
    QStringList log;

    void send(const std::vector<KeyEvent>& events) override {
        QStringList keys;
        for (const KeyEvent& event : events)
            keys << (event.press ? QStringLiteral("+") : QStringLiteral("-")) + name(event.key);
        log << keys.join(QLatin1Char(' '));
    }

    static QString name(PhysicalKey key) {
        switch (key) {
        case PhysicalKey::LessGreater:
            return QStringLiteral("<>");
        case PhysicalKey::LeftShift:
            return QStringLiteral("Shift");
        case PhysicalKey::Digit0:
            return QStringLiteral("0");
        default:
            return QString::number(int(key) - int(PhysicalKey::Digit1) + 1);
        }
    }
};

const QString kOpen = QStringLiteral("+<> -<> +<> -<>");
const QString kClose = QStringLiteral("+Shift +<> -<> -Shift +Shift +<> -<> -Shift");

QString framed(const QString& digits) {
    return kOpen + QLatin1Char(' ') + (digits.isEmpty() ? QString() : digits + QLatin1Char(' ')) +
           kClose;
}

} // namespace

class PositionReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void Taste_Index_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("second 83") << "83" << QStringList{"beep", framed("+8 -8 +3 -3")};
        QTest::newRow("reset display") << "000" << QStringList{"beep", framed("+0 -0 +0 -0 +0 -0")};
        QTest::newRow("second 0") << "0" << QStringList{"beep", framed("+0 -0")};
        QTest::newRow("10 characters, the longest")
            << "1234567890"
            << QStringList{"beep", framed("+1 -1 +2 -2 +3 -3 +4 -4 +5 -5 +6 -6 +7 -7 +8 -8 "
                                          "+9 -9 +0 -0")};
        // A character with no key of its own is left out; the frame stays.
        QTest::newRow("not a digit") << "4a2" << QStringList{"beep", framed("+4 -4 +2 -2")};
        QTest::newRow("empty") << "" << QStringList{"beep", framed("")};
        QTest::newRow("11 characters: nothing at all") << "12345678901" << QStringList{};
    }
    void Taste_Index() {
        QFETCH(QString, display);
        QFETCH(QStringList, log);
        Recorder recorder;
        PositionReference reference([&] { return display; }, recorder,
                                    [&] { recorder.log << QStringLiteral("beep"); });

        reference.Taste_Index();

        QCOMPARE(recorder.log, log);
    }
};

QTEST_MAIN(PositionReferenceTest)
#include "test_position_reference.moc"
