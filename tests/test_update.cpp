// The update against a small HTTP server on 127.0.0.1: no newer version, a good update handed to
// a stand-in updater, refused signatures and checksums, an oversized descriptor, an unreachable or
// stalling server, a copy that only tells of a newer version, and the ini reading and writing
// underneath. The signing key pair is made at run time.
#include "engine/LateLibrary.h"
#include "engine/ProgramModule.h"
#include "i18n/Texte.h"
#include "state/Zustand.h"
#include "support/FakeDialogs.h"
#include "ui/WidgetUpdateDisplay.h"
#include "update/IniText.h"
#include "update/InstalledPackage.h"
#include "update/UpdateFolder.h"
#include "update/UpdateKey.h"
#include "update/UpdateLibrary.h"
#include "update/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <sodium.h>

namespace {

// Each expected text is compared exactly, including its "message:" or "error:" prefix and its
// leading spaces, against what the dialogs record in `shown`. The texts are German because every
// Rig loads the Deutsch texts before it runs.
const QString kNoNewVersion = QStringLiteral("message:     keine neue Version gefunden.");
const QString kNoConnection = QStringLiteral("message:  ...keine Verbindung zum Server möglich");
const QString kNotAll = QStringLiteral("message: Es konnten nicht alle Dateien geladen werden.");
const QString kFound = QStringLiteral("message: Neue Version gefunden - bitte warten");
// Shown instead of downloading when no public key is set or the program file lies where a package
// manager installs it.
const QString kNewerVersionExists = QStringLiteral(
    "message: Eine neuere Version von Horchwerk ist verfügbar. Dieses Programm aktualisiert sich "
    "nicht selbst: Bitte installieren Sie die neue Version über die Paketverwaltung oder von der "
    "Internetseite.");
// The same refusal covers a bad signature, a wrong or missing checksum and an oversized
// descriptor, so these tests tell the cases apart only by what the server was asked for.
const QString kNotGenuine =
    QStringLiteral("error: Das Update konnte nicht als echt bestätigt werden und wurde nicht "
                   "installiert. Die geladenen Dateien wurden gelöscht.");
// The window title passes through these captions in order during an attempt; every attempt that
// reached the server ends on kTitle.
const QString kConnecting = QStringLiteral("  Verbindung mit dem Server...");
const QString kSearching = QStringLiteral("   Suche nach einer neuen Version...");
const QString kTitle = QStringLiteral("     Einstellungen");

// Paths as the server sees them in the request line; `requested` is compared against these, so
// their order in an expected list is the order of the downloads.
const QString kDescriptorPath = QStringLiteral("/update/horchupd.ini");
const QString kSignaturePath = QStringLiteral("/update/horchupd.ini.sig");
const QString kPackagePath = QStringLiteral("/update/horchupd.exe");
const QString kUpdaterPath = QStringLiteral("/update/updater.exe");

// Sizes follow libsodium's crypto_sign: a 32-byte public half and a 64-byte secret half.
struct KeyPair {
    QByteArray publicKey;
    QByteArray secretKey;
};

// The same seed always gives the same pair. The seed must hold crypto_sign_SEEDBYTES bytes,
// because the call reads that many from it without checking its size.
KeyPair keyPairFromSeed(const QByteArray& seed) {
    KeyPair pair{QByteArray(crypto_sign_PUBLICKEYBYTES, 0),
                 QByteArray(crypto_sign_SECRETKEYBYTES, 0)};
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                             reinterpret_cast<unsigned char*>(pair.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return pair;
}

// A new random seed on each call, so two calls give unrelated keys. The "other key" fault relies
// on this to sign with a key that the settings do not name.
KeyPair freshPair() {
    QByteArray seed(crypto_sign_SEEDBYTES, 0);
    randombytes_buf(seed.data(), size_t(seed.size()));
    return keyPairFromSeed(seed);
}

// The server's key pair for this run; the settings of every rig name its public half.
const KeyPair& serverPair() {
    // Drawn once, on the first call. Every caller runs inside a test slot or its data function,
    // which QtTest calls after initTestCase, so sodium_init has run before randomness is used.
    static const KeyPair pair = freshPair();
    return pair;
}

// A detached signature of crypto_sign_BYTES bytes over exactly `message`. It is served raw as the
// .sig file, and the null pointer skips the length output.
QByteArray sign(const QByteArray& message, const KeyPair& pair) {
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(pair.secretKey.constData()));
    return signature;
}

// Lower-case hex, 64 characters for SHA-256, which is the form the descriptor's [files] entries
// carry.
QByteArray sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// An unreadable or absent file gives an empty array rather than an error, so a report that never
// appeared simply compares unequal.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open makes QVERIFY mark the test failed and return from this helper before anything is
// written.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// HTTP/1.1 on 127.0.0.1 for one test: serves `files`, answers 404 for the rest, and never
// answers for `stalled` paths. It closes with the test.
class TinyHttpServer : public QObject {
public:
    // Bodies by request path. Tests edit entries after publish to break a signature or a checksum.
    QHash<QString, QByteArray> files;
    // A request for one of these paths gets no answer at all, and the connection stays open until
    // the client gives up.
    QSet<QString> stalled;
    // Served in three parts 150 ms apart: the network layer reports progress at most every
    // 100 ms.
    QSet<QString> trickled;
    // Paths served as this many bytes, sent as the connection takes them, never held whole;
    // with or without announcing their length.
    QHash<QString, qint64> endless;
    // Only used for `endless` paths. Without the header, the client learns where the body ends
    // only from the connection closing.
    bool announceLength = true;
    // Counts the bytes that write() accepted for all `endless` sends of this server; the oversize
    // test bounds it.
    qint64 sentEndless = 0;
    // Every path whose request head arrived, in arrival order, including stalled ones.
    QStringList requested;

    // Port 0 lets the system choose a free port, which host() reports. Each accepted socket is a
    // child of server_, so it goes when the server goes.
    TinyHttpServer() {
        QVERIFY(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    // The port stays known but nothing answers there any more.
    void goDown() { server_.close(); }

private:
    // Request bytes pile up per socket until the blank line that ends the head. The path is the
    // second space-separated token: "GET /update/horchupd.ini HTTP/1.1" gives
    // "/update/horchupd.ini". Any body is ignored. Only then is the path logged and answered.
    void read(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        pending_.remove(socket);
        requested << path;
        // The path is logged but nothing is sent, so the client has to rely on its own stall
        // limit.
        if (stalled.contains(path))
            return;
        // `endless` is checked before `files`, so it overrides a published body at the same path.
        if (endless.contains(path))
            return sendEndless(socket, endless.value(path));
        if (!files.contains(path)) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const QByteArray body = files.value(path);
        // The head goes out at once, with the full length announced, and the body follows in timed
        // pieces.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Connection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n");
        const int pieces = trickled.contains(path) ? 3 : 1;
        // Rounded-up division so that the pieces cover the body. For 65536 bytes in 3 pieces: a
        // piece is (65536+2)/3 = 21846, so the pieces are 21846, 21846 and 21844 bytes.
        const qsizetype piece = (body.size() + pieces - 1) / pieces;
        // The socket can be deleted before a delayed piece is due; the guard turns that piece into
        // a no-op. Using `this` as the timer context drops pending pieces if the server itself
        // goes.
        QPointer<QTcpSocket> guarded(socket);
        for (int i = 0; i < pieces; ++i)
            QTimer::singleShot(150 * i, this, [guarded, body, piece, i, last = i == pieces - 1] {
                if (!guarded)
                    return;
                guarded->write(body.mid(i * piece, piece));
                // disconnectFromHost waits for buffered data to be written, so the last piece
                // still arrives before the close.
                if (last)
                    guarded->disconnectFromHost();
            });
    }

    // Serves `size` bytes of filler without holding them. The head announces the length only if
    // announceLength is set.
    void sendEndless(QTcpSocket* socket, qint64 size) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Connection: close\r\n" +
                      (announceLength ? "Content-Length: " + QByteArray::number(size) + "\r\n"
                                      : QByteArray()) +
                      "\r\n");
        // Keeps at most four 64 KiB pieces waiting in the socket and refills on each bytesWritten.
        // Writing stops as soon as the client closes, which is what keeps sentEndless far below
        // `size` once the reader gives up. The last piece is cut to what remains.
        const auto more = [this, socket, size] {
            static const QByteArray piece(64 * 1024, 'x');
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * piece.size() && sentEndless < size)
                sentEndless +=
                    socket->write(piece.left(int(qMin<qint64>(piece.size(), size - sentEndless))));
            // Closing after the final byte ends an unannounced body for the client.
            if (sentEndless >= size)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        more();
    }

    QTcpServer server_;
    // Partial request heads, keyed by socket; an entry is removed once its head is complete.
    QHash<QTcpSocket*, QByteArray> pending_;
};

// What the update server offers; `publish` puts it on the server.
struct Offer {
    // Compared as a number by the program, so "10" and "0x0A" describe the same version.
    QByteArray version = "10";
    QByteArray package;
    QByteArray updater;
    // When set, it is published as is, so a test can serve a descriptor that does not match
    // package or updater.
    QByteArray descriptor; // empty: built from the fields above
    // Signs with the key that every Rig's settings name; replacing it yields a valid signature
    // that the program must still refuse.
    KeyPair signer = serverPair();

    // The stand-in updater leaves its working folder, its arguments and whether the new program
    // file lay beside it in `reportPath`.
    static QByteArray standInUpdater(const QString& reportPath) {
        // The script writes its working folder, its two arguments and "present" (if the file named
        // by its second argument exists) to a .part file, then renames that file to the report.
        // The rename makes the report appear complete, so a waiter that sees it exist never reads
        // half a report.
        return "#!/bin/sh\n{ pwd; echo \"$1\"; echo \"$2\"; [ -f \"$2\" ] && echo present; } > \"" +
               reportPath.toUtf8() + ".part\"\nmv \"" + reportPath.toUtf8() + ".part\" \"" +
               reportPath.toUtf8() + "\"\n";
    }

    // For version "10" this gives
    // "[version]\r\ninfo=10\r\n\r\n[files]\r\nhorchupd.exe=<hash>\r\nupdater.exe=<hash>\r\n", with
    // the hashes of the bytes that will be served.
    QByteArray builtDescriptor() const {
        if (!descriptor.isEmpty())
            return descriptor;
        return "[version]\r\ninfo=" + version +
               "\r\n\r\n[files]\r\nhorchupd.exe=" + sha256Hex(package) +
               "\r\nupdater.exe=" + sha256Hex(updater) + "\r\n";
    }
    // The signature covers exactly the descriptor bytes served here. Any later edit to
    // server.files leaves the .sig unchanged, which is how the faults break either the signature
    // or a checksum.
    void publish(TinyHttpServer& server) const {
        const QByteArray text = builtDescriptor();
        server.files.insert(kDescriptorPath, text);
        server.files.insert(kSignaturePath, sign(text, signer));
        server.files.insert(kPackagePath, package);
        server.files.insert(kUpdaterPath, updater);
    }
};

// The user answers the success message only once the updater has shown up, as asked to.
class WaitingDialogs : public FakeDialogs {
public:
    // Runs after the message is recorded and before ShowMessage returns, so it sees the state at
    // the moment the program shows its message, before its cleanup.
    std::function<void()> beforeAnswer;
    void ShowMessage(const QString& text) override {
        FakeDialogs::ShowMessage(text);
        if (beforeAnswer)
            beforeAnswer();
    }
};

// One rig per test; it removes its temporary folder and closes its server when it goes. Members
// are built in declaration order, so dir comes before the paths built from it, and window, gauge
// and jetzt come before the display that uses them.
struct Rig {
    QTemporaryDir dir;
    // Its folder is created in the constructor, which makes the program folder writable;
    // UpdateFolder then picks it over the user data folder.
    QString programFile = dir.filePath("bin/horch");
    QString report = dir.filePath("updater-report.txt");
    TinyHttpServer server;
    Offer offer;
    Zustand z;
    Texte texte;
    WaitingDialogs dialogs;
    QWidget window;
    QProgressBar gauge;
    QPushButton jetzt;
    WidgetUpdateDisplay display{window, gauge, jetzt};
    // Every window title change in order; the second value shows the connect result.
    QStringList captions;
    // Every value the bar took, in order, including the final drop to 0.
    QList<int> progress;
    UpdateOptions options;

    Rig() {
        QDir().mkpath(dir.filePath("bin"));
        z.sprache = QStringLiteral("Deutsch");
        texte.Texte_laden(z.sprache);
        texte.setServerHost(server.host());
        // 64 KiB, so that when it is trickled in three pieces the bar gets intermediate values.
        offer.package = QByteArray(64 * 1024, 'p');
        offer.updater = Offer::standInUpdater(report);
        QObject::connect(&window, &QWidget::windowTitleChanged,
                         [this](const QString& title) { captions << title; });
        QObject::connect(&gauge, &QProgressBar::valueChanged,
                         [this](int value) { progress << value; });
        // Stalled requests give up after about a second, which bounds how long those tests take.
        options.stallLimit = std::chrono::milliseconds(1000);
        // The public key goes through the settings file as hex and is read back by
        // UpdateKey::fromSettings, so every test also covers that path. A failed compare returns
        // from the constructor.
        QSettings settings(dir.filePath("horch.conf"), QSettings::IniFormat);
        settings.setValue(UpdateKey::kSettingsKey, serverPair().publicKey.toHex());
        options.publicKey = UpdateKey::fromSettings(settings);
        QCOMPARE(options.publicKey, serverPair().publicKey);
    }
    // programFile is copied into the options only here, so tests can change rig.programFile after
    // construction. Each run uses a fresh Updater, and the click returns only after the attempt
    // has ended.
    void run() {
        options.programFile = programFile;
        Updater updater(z, texte, dialogs, display, options);
        updater.DownLoadNewVersion1Click();
    }
    // Looks for the three downloaded names in the folder that UpdateFolder picks for the current
    // programFile; update.ini is the descriptor's local name.
    QStringList downloadsLeft() const {
        QStringList left;
        for (const char* name : {"update.ini", "horchupd.exe", "updater.exe"})
            if (QFile::exists(UpdateFolder(programFile).file(QLatin1String(name))))
                left << QLatin1String(name);
        return left;
    }
    // After any attempt that reached the server.
    void verifyCleanedUp() const {
        // Downloads are removed, the title is back and the bar is at 0 after the attempt.
        QCOMPARE(downloadsLeft(), QStringList());
        QCOMPARE(captions.value(captions.size() - 1), kTitle);
        QCOMPARE(progress.value(progress.size() - 1), 0);
    }
};

} // namespace

// Each test builds its own Rig, so no server, key setting or folder carries over between tests;
// only the data home and the key pair are shared.
class UpdateTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome_;

private slots:
    // sodium_init must succeed before any key is drawn.
    void initTestCase() {
        QVERIFY(sodium_init() >= 0);
        // Points the user data folder into a temporary folder for the whole run, so the
        // unwritable-folder case writes nothing into the real home.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
    }

    void noNewerVersion_data() {
        QTest::addColumn<QByteArray>("descriptor");
        // Three descriptors that do not count as newer: a lower version, the key in the wrong
        // section and a value without leading digits. Each is correctly signed, so only the
        // version decides.
        QTest::newRow("info=9") << QByteArray("[version]\ninfo=9\n");
        QTest::newRow("under [info]") << QByteArray("[info]\ninfo=10\n");
        QTest::newRow("not a number") << QByteArray("[version]\ninfo=zehn\n");
    }
    void noNewerVersion() {
        QFETCH(QByteArray, descriptor);
        Rig rig;
        rig.offer.descriptor = descriptor;
        rig.offer.publish(rig.server);
        rig.run();
        QCOMPARE(rig.dialogs.shown, QStringList{kNoNewVersion});
        QVERIFY(!rig.jetzt.isEnabled());
        // Once the version is judged, nothing further is fetched.
        QCOMPARE(rig.server.requested, (QStringList{kDescriptorPath, kSignaturePath}));
        QCOMPARE(rig.captions, (QStringList{kConnecting, kSearching, kTitle}));
        // The last two bar values are the full mark and the reset.
        QCOMPARE(rig.progress.mid(rig.progress.size() - 2), (QList<int>{100, 0}));
        rig.verifyCleanedUp();
    }

    void newerVersionIsCheckedAndHandedToTheUpdater_data() {
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<QByteArray>("version");
        // A writable program folder with a decimal version, and an unwritable one, which moves the
        // work to the user data folder, with 0x0A, which is 10 in hex.
        QTest::newRow("program folder") << true << QByteArray("10");
        QTest::newRow("data folder, hex version") << false << QByteArray("0x0A");
    }
    void newerVersionIsCheckedAndHandedToTheUpdater() {
        QFETCH(bool, programFolderWritable);
        QFETCH(QByteArray, version);
        Rig rig;
        if (!programFolderWritable)
            rig.programFile = QStringLiteral("/nonexistent-horchwerk/bin/horch");
        rig.offer.version = version;
        rig.offer.publish(rig.server);
        // The program file arrives in three timed pieces, so the bar moves between its fixed
        // marks.
        rig.server.trickled << kPackagePath;
        const QString folder = UpdateFolder(rig.programFile).path();
        // The folder choice is checked against the row before anything else relies on it.
        QCOMPARE(folder == UpdateFolder::userDataFolder(), !programFolderWritable);
        const QString handOver = folder + QStringLiteral("horch.ini");
        // A foreign entry that must survive: the program adds its own section to this hand-over
        // file and leaves the rest alone.
        writeFile(handOver, "[andere]\nwert=1\n"); // an entry of someone else's

        QStringList seenByUpdater;
        QByteArray handOverAtStart;
        // The updater is a separate process, so the test waits up to 10 s for its report while the
        // success message is still up, and reads the hand-over file at that same moment.
        rig.dialogs.beforeAnswer = [&] {
            QVERIFY(QTest::qWaitFor([&] { return QFile::exists(rig.report); }, 10000));
            seenByUpdater = QString::fromUtf8(readFile(rig.report)).split('\n', Qt::SkipEmptyParts);
            handOverAtStart = readFile(handOver);
        };
        rig.run();

        QCOMPARE(rig.dialogs.shown, QStringList{kFound});
        QCOMPARE(rig.server.requested,
                 (QStringList{kDescriptorPath, kSignaturePath, kPackagePath, kUpdaterPath}));
        // The updater ran in the update folder with the program file's name and the package name
        // as arguments, and found the package beside it.
        QCOMPARE(seenByUpdater,
                 (QStringList{QDir(folder).absolutePath(), "horch", "horchupd.exe", "present"}));
        // The version is written in decimal whatever form the descriptor used, so the 0x0A row
        // also gives info=10, appended after the foreign section.
        QCOMPARE(handOverAtStart, QByteArray("[andere]\nwert=1\n[version]\ninfo=10\n"));
        // The button stays enabled after a found update and is disabled when nothing newer is
        // found.
        QVERIFY(rig.jetzt.isEnabled());
        QCOMPARE(rig.captions, (QStringList{kConnecting, kSearching, kTitle}));
        rig.verifyCleanedUp();
        // The hand-over file outlives the attempt while the downloads are removed.
        QVERIFY(QFile::exists(handOver)); // for the updater, removed at the next start

        // The bar rises through its fixed marks, moves while the program file arrives, then
        // drops to 0.
        const QList<int> rising = rig.progress.mid(0, rig.progress.size() - 1);
        QVERIFY2(std::is_sorted(rising.begin(), rising.end()),
                 qPrintable(QDebug::toString(rising)));
        for (int mark : {0, 10, 20, 30, 40, 60, 100})
            QVERIFY2(rising.contains(mark), qPrintable(QString::number(mark)));
        // A value strictly between 40 and 60 can only come from the trickled program file.
        QVERIFY(std::any_of(rising.begin(), rising.end(), [](int v) { return v > 40 && v < 60; }));
        // The data-folder row writes into the data home that the whole run shares, so its file is
        // removed here.
        QFile::remove(handOver);
    }

    void failedCheckStartsNothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("filesFetched");
        // The signature faults are caught before the program file is fetched, and the checksum
        // faults only after it has been fetched.
        QTest::newRow("signed with another key") << QStringLiteral("other key") << false;
        QTest::newRow("no signature published") << QStringLiteral("no signature") << false;
        QTest::newRow("descriptor changed after signing") << QStringLiteral("changed") << false;
        QTest::newRow("program file differs") << QStringLiteral("package") << true;
        QTest::newRow("updater differs") << QStringLiteral("updater") << true;
        QTest::newRow("no checksum for the updater") << QStringLiteral("no checksum") << true;
    }
    void failedCheckStartsNothing() {
        QFETCH(QString, fault);
        QFETCH(bool, filesFetched);
        Rig rig;
        if (fault == "other key")
            rig.offer.signer = freshPair();
        // The program file's checksum is right but the updater has none, and that alone is
        // refused.
        if (fault == "no checksum")
            rig.offer.descriptor =
                "[version]\ninfo=10\n[files]\nhorchupd.exe=" + sha256Hex(rig.offer.package) + "\n";
        rig.offer.publish(rig.server);
        if (fault == "no signature")
            rig.server.files.remove(kSignaturePath);
        if (fault == "changed")
            rig.server.files[kDescriptorPath].replace("info=10", "info=11");
        if (fault == "package")
            rig.server.files[kPackagePath] += "!";
        if (fault == "updater")
            rig.server.files[kUpdaterPath] += "\n# added\n";
        rig.run();

        // Every fault gives the same message, and afterwards there is no hand-over file, no
        // updater run and no leftover download.
        QCOMPARE(rig.dialogs.shown, QStringList{kNotGenuine});
        QCOMPARE(rig.server.requested.contains(kPackagePath), filesFetched);
        QVERIFY(!QFile::exists(UpdateFolder(rig.programFile).handOverFile()));
        QVERIFY(!QFile::exists(rig.report));
        QVERIFY(rig.jetzt.isEnabled());
        rig.verifyCleanedUp();
    }

    // The refusal is told in the window's language.
    void refusalInTheWindowLanguage() {
        Rig rig;
        // Loading another language into the same texts changes the message, which shows that it is
        // taken from the texts and not built in.
        rig.z.sprache = QStringLiteral("Italieni");
        rig.texte.Texte_laden(rig.z.sprache);
        rig.offer.publish(rig.server);
        rig.server.files[kDescriptorPath].replace("info=10", "info=11");
        rig.run();

        QCOMPARE(rig.dialogs.shown,
                 QStringList{QStringLiteral(
                     "error: Non è stato possibile verificare l'aggiornamento, che non è stato "
                     "installato. I file scaricati sono stati eliminati.")});
    }

    // A descriptor is a few hundred bytes: a server that sends without end is stopped once the
    // limit is passed, nothing of it is kept, and the user is told as for a forged descriptor.
    void oversizedDescriptorIsStoppedAndRefused_data() {
        QTest::addColumn<bool>("announced");
        // With the length announced the size is known from the header; without it the limit has to
        // be caught while reading.
        QTest::newRow("length announced") << true;
        QTest::newRow("length not announced") << false;
    }
    void oversizedDescriptorIsStoppedAndRefused() {
        QFETCH(bool, announced);
        // 100 MiB, far beyond any real descriptor, so staying under a quarter of it shows that the
        // reader stopped early.
        constexpr qint64 kHundredMegabytes = 100LL * 1024 * 1024;
        Rig rig;
        rig.offer.publish(rig.server);
        // Overrides the published descriptor at the same path, while the other files stay served.
        rig.server.endless.insert(kDescriptorPath, kHundredMegabytes);
        rig.server.announceLength = announced;
        rig.run();

        QCOMPARE(rig.dialogs.shown, QStringList{kNotGenuine});
        // Nothing after the descriptor is requested, not even the signature.
        QCOMPARE(rig.server.requested, QStringList{kDescriptorPath});
        // Not a single file of any name is left in the update folder.
        QCOMPARE(QDir(UpdateFolder(rig.programFile).path()).entryList(QDir::Files), QStringList());
        // What the connection's buffers took before the reader stopped (a few megabytes of
        // the system's socket buffers), far from all of it.
        QVERIFY2(rig.server.sentEndless < kHundredMegabytes / 4,
                 qPrintable(QString::number(rig.server.sentEndless)));
        // The button is enabled after a refused update, as after a failed check.
        QVERIFY(rig.jetzt.isEnabled());
        rig.verifyCleanedUp();
    }

    // Without a key the descriptor cannot be trusted, and a program installed by a package is
    // updated by its package manager: both only tell of the newer version.
    void onlyTellsOfANewerVersion_data() {
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QStringList>("requested");
        // Without a key not even the signature is fetched. A package-installed program still has
        // its signature checked before being told of the newer version.
        QTest::newRow("no key") << false << QString() << QStringList{kDescriptorPath};
        QTest::newRow("installed by a package") << true << QStringLiteral("/usr/bin/horch")
                                                << QStringList{kDescriptorPath, kSignaturePath};
    }
    void onlyTellsOfANewerVersion() {
        QFETCH(bool, withKey);
        QFETCH(QString, programFile);
        QFETCH(QStringList, requested);
        Rig rig;
        if (!withKey)
            rig.options.publicKey.clear();
        if (!programFile.isEmpty())
            rig.programFile = programFile;
        rig.offer.publish(rig.server);
        rig.run();

        QCOMPARE(rig.dialogs.shown, QStringList{kNewerVersionExists});
        QCOMPARE(rig.server.requested, requested);
        QVERIFY(!QFile::exists(UpdateFolder(rig.programFile).handOverFile()));
        QVERIFY(!QFile::exists(rig.report));
        // Nothing is written next to a package-installed program.
        QVERIFY(!QFile::exists(QStringLiteral("/usr/bin/update.ini")));
        // The button stays disabled, as when nothing newer is found.
        QVERIFY(!rig.jetzt.isEnabled());
        rig.verifyCleanedUp();
    }

    void installedPackageByPlace_data() {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<bool>("packaged");
        // Only /usr paths outside /usr/local count as packaged. /usrx shows that the match goes by
        // whole path parts, and /usr/../home shows that ".." is resolved before the check.
        QTest::newRow("/usr/bin") << "/usr/bin/horch" << true;
        QTest::newRow("/usr/lib") << "/usr/lib/horchwerk/horch" << true;
        QTest::newRow("/usr/local") << "/usr/local/bin/horch" << false;
        QTest::newRow("/opt") << "/opt/horchwerk/horch" << false;
        QTest::newRow("home") << "/home/anna/bin/horch" << false;
        QTest::newRow("a name that starts like /usr") << "/usrx/bin/horch" << false;
        QTest::newRow("out of /usr by ..") << "/usr/../home/anna/horch" << false;
    }
    void installedPackageByPlace() {
        QFETCH(QString, programFile);
        QFETCH(bool, packaged);
        QCOMPARE(belongsToInstalledPackage(programFile), packaged);
    }

    // The update's network stack and signature check come from a library of the program's own,
    // the bell's and the pedal watch's from system libraries opened late: one that cannot be
    // had is named in the reason, and nothing else happens.
    void missingLibrariesAreTold() {
        QString why;
        // A library that cannot be opened fails, and its name appears in the reason.
        QVERIFY(!openProgramModule("libhorch-missing.so", kUpdateEntry, why));
        QVERIFY2(why.contains(QLatin1String("libhorch-missing.so")), qPrintable(why));
        // The program's own update library loads in the test environment, and any failure reason
        // is printed.
        QVERIFY2(updateFunctions(&why), qPrintable(why));

        LateLibrary missing("libhorch-missing.so.0");
        // LateLibrary names the missing file in its problem text too.
        QVERIFY(!missing.open());
        QVERIFY2(missing.problem().contains(QLatin1String("libhorch-missing.so.0")),
                 qPrintable(missing.problem()));
        LateLibrary c("libc.so.6");
        QVERIFY(c.open());
        int (*none)() = nullptr;
        // An unknown symbol in a library that did open fails, and the problem names the symbol.
        QVERIFY(!c.resolve("horch_no_such_function", none));
        QVERIFY2(c.problem().contains(QLatin1String("horch_no_such_function")),
                 qPrintable(c.problem()));
        size_t (*length)(const char*) = nullptr;
        QVERIFY(c.resolve("strlen", length));
        // The resolved strlen is callable: "<<83>>" has 6 characters.
        QCOMPARE(length("<<83>>"), size_t(6));
    }

    // A stale descriptor from an earlier attempt must not be read when the server is away.
    void unreachableServer_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("down") << QStringLiteral("down");
        QTest::newRow("stalls") << QStringLiteral("stalls");
        QTest::newRow("descriptor missing") << QStringLiteral("missing");
    }
    void unreachableServer() {
        QFETCH(QString, fault);
        Rig rig;
        rig.offer.publish(rig.server);
        const UpdateFolder folder(rig.programFile);
        // Copies of the descriptor, package and updater from an earlier attempt lie ready in the
        // update folder; each fault must remove them rather than use them.
        writeFile(folder.file("update.ini"), rig.server.files.value(kDescriptorPath));
        writeFile(folder.file("horchupd.exe"), rig.offer.package);
        writeFile(folder.file("updater.exe"), rig.offer.updater);
        // A closed port, an open connection that never answers (cut after the 1 s stall limit), or
        // a 404 for the descriptor.
        if (fault == "down")
            rig.server.goDown();
        if (fault == "stalls")
            rig.server.stalled << kDescriptorPath;
        if (fault == "missing")
            rig.server.files.remove(kDescriptorPath);
        rig.run();

        QCOMPARE(rig.dialogs.shown, QStringList{kNoConnection});
        // The second caption tells of the failed connection, and the title then returns.
        QCOMPARE(rig.captions,
                 (QStringList{kConnecting, " ...keine Verbindung zum Server möglich", kTitle}));
        QVERIFY(!rig.jetzt.isEnabled());
        // The stale copies are gone, though the server was never reached.
        QCOMPARE(rig.downloadsLeft(), QStringList());
        // last() needs a non-empty list, so at least one bar value is expected even when no
        // connection was made.
        QCOMPARE(rig.progress.last(), 0);
        QVERIFY(!QFile::exists(rig.report));
    }

    void incompleteDownloadIsTold_data() {
        QTest::addColumn<QString>("fault");
        // The descriptor and signature pass; then either a download gets a 404 or the updater
        // request stalls past the limit.
        QTest::newRow("program file missing") << QStringLiteral("package missing");
        QTest::newRow("updater missing") << QStringLiteral("updater missing");
        QTest::newRow("updater stalls") << QStringLiteral("updater stalls");
    }
    void incompleteDownloadIsTold() {
        QFETCH(QString, fault);
        Rig rig;
        rig.offer.publish(rig.server);
        if (fault == "package missing")
            rig.server.files.remove(kPackagePath);
        if (fault == "updater missing")
            rig.server.files.remove(kUpdaterPath);
        if (fault == "updater stalls")
            rig.server.stalled << kUpdaterPath;
        rig.run();

        QCOMPARE(rig.dialogs.shown, QStringList{kNotAll});
        QVERIFY(!QFile::exists(UpdateFolder(rig.programFile).handOverFile()));
        // The button is enabled here, as after a refused update.
        QVERIFY(rig.jetzt.isEnabled());
        rig.verifyCleanedUp();
    }

    // The downloads wait in a local event loop, where a timer or a second button may call in.
    void secondStartWhileRunningIsIgnored() {
        // The descriptor stalls, so the first click waits about a second in a local event loop.
        // The timer fires at 100 ms inside that loop and clicks again. A single request and a
        // single message show that the second click was ignored.
        Rig rig;
        rig.offer.publish(rig.server);
        rig.server.stalled << kDescriptorPath;
        rig.options.programFile = rig.programFile;
        Updater updater(rig.z, rig.texte, rig.dialogs, rig.display, rig.options);
        QTimer::singleShot(100, [&] { updater.DownLoadNewVersion1Click(); });
        updater.DownLoadNewVersion1Click();
        QCOMPARE(rig.server.requested, QStringList{kDescriptorPath});
        QCOMPARE(rig.dialogs.shown, QStringList{kNoConnection});
    }

    void descriptorNumbers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("version");
        // 0x1F reads as 31. Spaces, CRLF and the case of names are ignored, leading digits are
        // read up to the first other character, and "0x" alone reads as 0. A key outside
        // [version], a line starting with ';' or empty text gives 0, and of two keys the first
        // wins.
        QTest::newRow("decimal") << QByteArray("[version]\ninfo=10\n") << 10;
        QTest::newRow("hexadecimal") << QByteArray("[version]\ninfo=0x1F\n") << 31;
        QTest::newRow("spaces and CRLF") << QByteArray(" [ version ] \r\n info = 12 \r\n") << 12;
        QTest::newRow("names in other case") << QByteArray("[VERSION]\nINFO=10\n") << 10;
        QTest::newRow("digits then text") << QByteArray("[version]\ninfo=12b\n") << 12;
        QTest::newRow("0x alone") << QByteArray("[version]\ninfo=0x\n") << 0;
        QTest::newRow("key in the next section")
            << QByteArray("[version]\nname=x\n[info]\ninfo=10\n") << 0;
        QTest::newRow("first of two") << QByteArray("[version]\ninfo=10\ninfo=11\n") << 10;
        QTest::newRow("commented out") << QByteArray("[version]\n;info=10\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void descriptorNumbers() {
        QFETCH(QByteArray, text);
        QFETCH(int, version);
        QCOMPARE(IniText(text).integer("version", "info"), version);
    }

    void writingTouchesOnlyItsOwnLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Empty text gets LF lines. An existing key has its line replaced, keeping CRLF and the
        // section's own spelling, with the key written in lower case. A new key goes before the
        // blank line that ends its section, and a new section goes at the end, with no newline
        // added after it when the text did not end with one.
        QTest::newRow("new file") << QByteArray() << QByteArray("[version]\ninfo=10\n");
        QTest::newRow("value replaced") << QByteArray("[Version]\r\nInfo=9\r\nx=1\r\n")
                                        << QByteArray("[Version]\r\ninfo=10\r\nx=1\r\n");
        QTest::newRow("key added before the blank line")
            << QByteArray("[version]\nx=1\n\n[b]\ny=2\n")
            << QByteArray("[version]\nx=1\ninfo=10\n\n[b]\ny=2\n");
        QTest::newRow("section added")
            << QByteArray("; note\n[b]\ny=2") << QByteArray("; note\n[b]\ny=2\n[version]\ninfo=10");
    }
    void writingTouchesOnlyItsOwnLine() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        IniText ini(before);
        ini.setValue("version", "info", "10");
        // setValue leaves the other lines byte for byte as they were.
        QCOMPARE(ini.toBytes(), after);
    }

    void keyFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("builtIn");
        // A real public key each time the rows are built, so the rows depend on no fixed key.
        const QString key = QString::fromLatin1(freshPair().publicKey.toHex());
        // Exactly 64 hex digits give the 32-byte key, after trimming and in either case; anything
        // else gives the built-in key.
        QTest::newRow("64 hex digits") << key << false;
        QTest::newRow("upper case, spaces around") << " " + key.toUpper() + " " << false;
        QTest::newRow("one digit short") << key.left(63) << true;
        QTest::newRow("not hex") << QString(64, 'g') << true;
        QTest::newRow("empty") << QString() << true;
    }
    void keyFromText() {
        QFETCH(QString, text);
        QFETCH(bool, builtIn);
        const QByteArray key = UpdateKey::fromText(text);
        if (builtIn)
            QCOMPARE(key, UpdateKey::builtIn());
        else
            QCOMPARE(key.toHex(), text.trimmed().toLower().toLatin1());
    }
};

QTEST_MAIN(UpdateTest)
#include "test_update.moc"
