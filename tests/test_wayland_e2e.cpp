// The real program as a client of a Wayland compositor, its keys and typing through the real
// desktop portal: the desktop's F4 is heard, F3 silences, F5 rings the bell and types the second
// heard.
#include "support/AudioFixtures.h"
#include "support/DesktopSession.h"
#include "support/PortalRig.h"
#include "support/SinkRecorder.h"

#include <QDBusArgument>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

namespace {

// Asks the portal rig's backend for what it has recorded as "Bound" and returns the first argument
// as strings; the test polls this until the program has bound its shortcuts.
QStringList boundKeys(fixtures::PortalRig& rig) {
    return rig.backend(QStringLiteral("Bound")).arguments().value(0).toStringList();
}

// The backend's "Keysyms" record, its first argument unpacked from D-Bus into plain ints; each
// typed character takes four entries, read in groups below.
QList<int> keysyms(fixtures::PortalRig& rig) {
    return qdbus_cast<QList<int>>(rig.backend(QStringLiteral("Keysyms")).arguments().value(0));
}

// "<<N>>" is through once its last ">" (0x3e) is released (0).
bool closed(const QList<int>& typed) {
    // Each character is four entries: keysym, 1, the same keysym, 0. So "<<1>>" is 5 × 4 = 20
    // entries, the least a finished text can have, and the entry before the final release is the
    // closing ">" keysym.
    return typed.size() >= 20 && typed.last() == 0 && typed.at(typed.size() - 2) == 0x3e;
}

// A headless compositor on a socket of its own in the test's runtime folder.
class HeadlessCompositor {
public:
    // Asks weston to end, then kills it if it has not ended within 5 s; the last wait lets the
    // killed process be reaped before the QProcess goes.
    ~HeadlessCompositor() {
        weston_.terminate();
        if (!weston_.waitForFinished(5000))
            weston_.kill();
        weston_.waitForFinished(2000);
    }
    // The socket is made in XDG_RUNTIME_DIR, so both weston on the path and that variable are
    // needed.
    static bool available() {
        return !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() &&
               !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
    }
    bool start() {
        // The test's own process id in the name keeps two runs from sharing a socket.
        socket_ = QStringLiteral("horch-wayland-%1").arg(QCoreApplication::applicationPid());
        weston_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"),
                       QStringLiteral("--socket=") + socket_, QStringLiteral("--idle-time=0")});
        const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + socket_;
        // Polls every 50 ms, at most 200 times (about 10 s), for the socket file; it gives up at
        // once if weston has exited.
        for (int i = 0; i < 200 && weston_.state() != QProcess::NotRunning; ++i) {
            if (QFileInfo::exists(path))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    QString socket() const { return socket_; }

private:
    QProcess weston_;
    QString socket_;
};

} // namespace

class WaylandEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!fixtures::PortalRig::available() || !HeadlessCompositor::available() ||
            fixtures::SinkRecorder::testSink().isEmpty())
            QSKIP("needs weston, xdg-desktop-portal, python3-dbusmock and the test environment "
                  "(scripts/testenv)");
    }

    void portalKeysPlayPauseAndTypeTheSecondHeard() {
        HeadlessCompositor compositor;
        QVERIFY(compositor.start());
        fixtures::PortalRig rig;
        QVERIFY(rig.start());
        QTemporaryDir dir;
        // A 6-second file made from the second standard fixture.
        const QString path = fixtures::make(dir, fixtures::standardFixtures()[1], 6.0);
        fixtures::DesktopSession session;
        QProcessEnvironment wayland;
        wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), compositor.socket());
        wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        QVERIFY(session.start({path}, wayland));

        // Up to 20 s for the started program to bind all four shortcuts, in this order, through
        // the portal.
        QTRY_COMPARE_WITH_TIMEOUT(boundKeys(rig),
                                  QStringList({"rewind=F2", "play=F4", "pause=F3", "reference=F5"}),
                                  20000);
        fixtures::SinkRecorder recorder;
        QVERIFY(recorder.start(44100));
        QTest::qWait(400);
        rig.backend(QStringLiteral("Press"), {QStringLiteral("play")});
        QTest::qWait(1500);
        rig.backend(QStringLiteral("Press"), {QStringLiteral("pause")});
        QTest::qWait(600);
        const auto recorded = recorder.stop();
        // The desktop's bell goes before the reference, on a stream of its own.
        fixtures::SinkRecorder bell;
        QVERIFY(bell.start(44100));
        QTest::qWait(400);
        rig.backend(QStringLiteral("Press"), {QStringLiteral("reference")});
        // Waits until the typing has been released to its last ">", which comes after the bell.
        QTRY_VERIFY_WITH_TIMEOUT(closed(keysyms(rig)), 15000);
        QTest::qWait(300);
        const auto rung = bell.stop();
        QVERIFY(session.close());
        // The bell must start within the first half of its recording.
        QVERIFY2(fixtures::startOfSound(rung) < qint64(rung.size() / 2), "no bell was heard");

        // "<<N>>": every character pressed, then released.
        const QList<int> typed = keysyms(rig);
        QString text;
        // Trailing entries short of a full group of four are left out.
        for (qsizetype i = 0; i + 3 < typed.size(); i += 4) {
            QCOMPARE(typed[i], typed[i + 2]);
            QCOMPARE(typed[i + 1], 1);
            QCOMPARE(typed[i + 3], 0);
            text += QChar(typed[i]);
        }
        QVERIFY2(text.startsWith(QLatin1String("<<")) && text.endsWith(QLatin1String(">>")),
                 qPrintable(text));
        // "<<1>>" has size 5, so mid(2, 1) gives "1" and second is 1.
        const int second = text.mid(2, text.size() - 4).toInt();

        // Half the recording's size is taken as its frame count; at 44100 frames a second, frames
        // turn into seconds.
        const qint64 frames = qint64(recorded.size() / 2);
        const qint64 rate = 44100;
        const qint64 loud = fixtures::startOfSound(recorded);
        QVERIFY2(loud < frames, "F4 played nothing");
        const qint64 end = fixtures::endOfSound(recorded, loud);
        const double played = double(end - loud) / rate;
        QVERIFY2(played > 0.3 && played < 2.2, qPrintable(QString::number(played)));
        // More than 14700 frames (a third of a second) of silence after the sound ends.
        QVERIFY(frames - end > rate / 3); // silent after F3
        // The display shows whole seconds of what was heard.
        QVERIFY2(second >= int(std::floor(played - 0.25)) && second <= int(std::ceil(played)),
                 qPrintable(QStringLiteral("%1 typed, %2 s heard").arg(text).arg(played)));
    }
};

QTEST_MAIN(WaylandEndToEndTest)
#include "test_wayland_e2e.moc"
