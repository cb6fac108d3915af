// Decoding and exact entry: lengths and every sample after a seek, against a continuous decode.
#include "engine/MediaSource.h"
#include "engine/Player.h"
#include "support/AudioFixtures.h"

#include <QTest>

using namespace audio;

class MediaSourceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void lengthEqualsContinuousDecode_data() { fixtureRows(); }
    void lengthEqualsContinuousDecode() {
        QFETCH(int, row);
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[size_t(row)]);
        QVERIFY(!path.isEmpty());
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        QCOMPARE(source->lengthFrames(), qint64(reference.size()));
    }

    // Reads on from several targets and compares with the reference from the same sample.
    void seekLandsOnTheExactSample_data() { fixtureRows(); }
    void seekLandsOnTheExactSample() {
        QFETCH(int, row);
        const auto& fixture = fixtures::standardFixtures()[size_t(row)];
        const QString path = fixtures::make(dir_, fixture);
        const auto reference = fixtures::referenceDecode(path);
        auto source = openMediaSource(path);
        const qint64 length = qint64(reference.size());
        for (qint64 target : {qint64(0), qint64(1), qint64(577), qint64(1234), length / 3,
                              length / 2 + 4097, length - 3000}) {
            source->seek(target);
            SampleBlock block;
            while (block.frames() < 4000 && source->read(block)) {
            }
            QCOMPARE(block.start, target);
            const qint64 n = std::min<qint64>(block.frames(), length - target);
            QVERIFY2(n >= std::min<qint64>(4000, length - target), "too few frames after seek");
            std::vector<float> left(static_cast<size_t>(n));
            for (qint64 i = 0; i < n; ++i)
                left[size_t(i)] = block.samples[size_t(i) * 2];
            const double db =
                fixtures::largestDifferenceDb(left.data(), reference.data() + target, size_t(n));
            if (fixture.exact)
                QVERIFY2(db == -std::numeric_limits<double>::infinity(),
                         qPrintable(QString("target %1 differs by %2 dB").arg(target).arg(db)));
            else
                QVERIFY2(db <= -40, qPrintable(QString("target %1: %2 dB").arg(target).arg(db)));
        }
    }

    void seekToTheEndReadsNothing() {
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[3]);
        auto source = openMediaSource(path);
        source->seek(source->lengthFrames() + 10000);
        SampleBlock block;
        QVERIFY(!source->read(block));
    }

private:
    void fixtureRows() {
        QTest::addColumn<int>("row");
        const auto& list = fixtures::standardFixtures();
        for (size_t i = 0; i < list.size(); ++i)
            QTest::newRow(qPrintable(list[i].name)) << int(i);
    }

    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(MediaSourceTest)
#include "test_media_source.moc"
