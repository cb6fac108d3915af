// The worklist's core: claims that hold between racing typists, damaged and abandoned claims,
// listing of arriving files, the polling path, and folders that refuse or vanish.
#include "support/AudioFixtures.h"
#include "support/SilentWav.h"
#include "worklist/ClaimFolder.h"
#include "worklist/FolderScan.h"
#include "worklist/ListingBuilder.h"
#include "worklist/SettledFiles.h"
#include "worklist/Worklist.h"
#include "worklist/WorklistOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <latch>
#include <sys/fsuid.h>
#include <thread>
#include <utime.h>

using namespace worklist;

namespace {

// Builds a claim for the fixed user and host with the given session, stamped minutesAgo minutes
// before now in UTC (11 gives 660 seconds back) and carrying the given marker.
Claim typist(const QString& session, int minutesAgo = 0, int marker = 0) {
    return {QStringLiteral("anna"), QStringLiteral("pc1"), session,
            QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo), marker};
}

// One-second settling and polling with polling only, so a running Worklist notices file changes
// within the tests' few-second waits; the identity keeps two Worklists on the same folder apart.
WorklistOptions quickOptions(const QString& folder, const QString& identity) {
    WorklistOptions options;
    options.folders = {folder};
    options.settleSeconds = 1;
    options.pollSeconds = 1;
    options.pollOnly = true;
    options.identity = identity;
    return options;
}

// Keeps the listing's order, so comparing the result with a list also checks the order.
QStringList namesOf(const QList<Dictation>& dictations, DictationState state) {
    QStringList names;
    for (const Dictation& d : dictations)
        if (d.state == state)
            names << d.name;
    return names;
}

} // namespace

// Each private slot is one test; they share no state, and each makes its own temporary folders.
class TestWorklist : public QObject {
    Q_OBJECT

private slots:
    void twoClaimersNeverGetTheSameDictation();
    void damagedClaimCountsAsHeldUntilAbandoned();
    void abandonedClaimIsTakenOverOnceWithItsMarker();
    void handBackKeepsTheMarkerAndOnlyTheHolderMayRefresh();
    void claimWriteLeavesNoTemporaryFiles();
    void slowCopyIsListedOnlyOnceStill();
    void listingShowsLengthTagsPriorityAndOrder();
    void pollingSeesNewFilesAndColleaguesDone();
    void nextAndDoneBetweenTwoWorklists();
    void deniedFolderIsShownAndNothingElseBreaks();
    void vanishedFolderComesBackWithItsClaims();
    void optionsReadGarbageAsDefaults();
    void choicesTakeEffectWhileRunning();
};

// The two claimers share no ClaimFolder object, only the folder, so any exclusion has to come from
// the claim files on disk.
void TestWorklist::twoClaimersNeverGetTheSameDictation() {
    QTemporaryDir dir;
    QStringList names;
    // Three-digit padding gives d000.wav to d099.wav, so text order equals numeric order.
    for (int i = 0; i < 100; ++i)
        names << QStringLiteral("d%1.wav").arg(i, 3, 10, QLatin1Char('0'));
    // Each round both claim the first dictation they can, in the same order, at the same instant.
    for (int round = 0; round < 50; ++round) {
        // Each thread writes only its own slot, and the joins below make both writes visible
        // before they are read.
        std::array<QString, 2> won;
        // arrive_and_wait blocks until both threads have arrived, so both scans start together.
        std::latch start(2);
        auto claimer = [&](int who) {
            ClaimFolder claims(dir.path());
            const Claim mine = typist(QStringLiteral("s%1").arg(who));
            // Each claimer builds its folder object and claim before the latch, so only the claim
            // calls race.
            start.arrive_and_wait();
            for (const QString& name : names)
                if (claims.claim(name, mine)) {
                    won[size_t(who)] = name;
                    return;
                }
        };
        std::thread a(claimer, 0);
        std::thread b(claimer, 1);
        a.join();
        b.join();
        // With at least two names left, each claimer must win one: the one that loses a name moves
        // on to the next.
        QVERIFY2(!won[0].isEmpty() && !won[1].isEmpty(), qPrintable(QString::number(round)));
        QVERIFY2(won[0] != won[1], qPrintable(won[0]));
        // Removing both winners means each round races on untouched names; 50 rounds of two use up
        // all 100.
        names.removeAll(won[0]);
        names.removeAll(won[1]);
    }
}

void TestWorklist::damagedClaimCountsAsHeldUntilAbandoned() {
    QTemporaryDir dir;
    ClaimFolder claims(dir.path());
    // The hidden folder is made by hand because damaged claims are written to claimPath before any
    // claim exists to create it.
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/.horchwerk")));
    // Empty content, unparseable bytes with a marker line, and a file with only user and host
    // lines: none of them yields a readable claim.
    for (const QByteArray& garbage : {QByteArray(), QByteArray("\xff\xfe garbage\nmarker=x\n"),
                                      QByteArray("user=anna\nhost=pc1\n")}) {
        QFile file(claims.claimPath(QStringLiteral("a.wav")));
        // Truncate makes each round replace the previous damaged content completely.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage);
        file.close();
        const SeenClaim seen = claims.seen(QStringLiteral("a.wav"));
        QVERIFY(seen.exists);
        QVERIFY(!seen.claim);
        // The file was just written, so with a 10-minute limit it still counts as held, and a
        // fresh claim on it is refused.
        QVERIFY(!seen.abandoned(QDateTime::currentDateTimeUtc(), 10));
        QVERIFY(!claims.claim(QStringLiteral("a.wav"), typist(QStringLiteral("me"))));
    }
    // 11 × 60 = 660 seconds back, one minute past the 10-minute limit; with no readable claim,
    // only the file's time can make it abandoned.
    dateBack(claims.claimPath(QStringLiteral("a.wav")), 11 * 60);
    const SeenClaim stale = claims.seen(QStringLiteral("a.wav"));
    QVERIFY(stale.abandoned(QDateTime::currentDateTimeUtc(), 10));
    // The takeover is given the stale observation it acts on.
    QVERIFY(claims.takeOver(QStringLiteral("a.wav"), stale, typist(QStringLiteral("me"))));
    QCOMPARE(claims.seen(QStringLiteral("a.wav")).claim->session, QStringLiteral("me"));
}

void TestWorklist::abandonedClaimIsTakenOverOnceWithItsMarker() {
    QTemporaryDir dir;
    ClaimFolder claims(dir.path());
    const QString name = QStringLiteral("b.wav");
    // The claim itself is dated 11 minutes back, so here abandonment follows the time inside the
    // claim: limit 10 is passed, limit 12 is not.
    QVERIFY(claims.claim(name, typist(QStringLiteral("killed"), 11, 83)));
    const SeenClaim judged = claims.seen(name);
    QVERIFY(judged.abandoned(QDateTime::currentDateTimeUtc(), 10));
    QVERIFY(!judged.abandoned(QDateTime::currentDateTimeUtc(), 12));

    // Two colleagues judged it stale at once; the first takes it, the second finds it changed.
    // The first's claim is dated back, so that the refresh below tells from it even within
    // the same second.
    QVERIFY(claims.takeOver(name, judged, typist(QStringLiteral("first"), 11)));
    // The second colleague acts on the same old observation, which no longer matches the file the
    // first one wrote.
    QVERIFY(!claims.takeOver(name, judged, typist(QStringLiteral("second"))));
    const SeenClaim now = claims.seen(name);
    QCOMPARE(now.claim->session, QStringLiteral("first"));
    // The new holder passed marker 0 but ends up with 83, so the takeover carries over the
    // previous holder's marker.
    QCOMPARE(now.claim->marker, 83);
    // A single file in the hidden folder means the takeovers left nothing else behind.
    QCOMPARE(QDir(dir.path() + QStringLiteral("/.horchwerk")).entryList(QDir::Files).size(), 1);

    // A holder that refreshed after being judged keeps the claim.
    QVERIFY(claims.refresh(name, typist(QStringLiteral("first"), 0, 90)));
    // now was read before the refresh, so it no longer matches and the takeover is refused.
    QVERIFY(!claims.takeOver(name, now, typist(QStringLiteral("third"))));
    QCOMPARE(claims.seen(name).claim->session, QStringLiteral("first"));
}

void TestWorklist::handBackKeepsTheMarkerAndOnlyTheHolderMayRefresh() {
    QTemporaryDir dir;
    ClaimFolder claims(dir.path());
    const QString name = QStringLiteral("c.wav");
    // Session a holds the claim; session b is refused both refresh and release.
    QVERIFY(claims.claim(name, typist(QStringLiteral("a"))));
    QVERIFY(!claims.refresh(name, typist(QStringLiteral("b"), 0, 5)));
    QVERIFY(!claims.release(name, typist(QStringLiteral("b"), 0, 5)));
    QVERIFY(claims.refresh(name, typist(QStringLiteral("a"), 0, 42)));
    QCOMPARE(claims.seen(name).claim->marker, 42);
    // Releasing removes the claim, but the marker given with the release stays readable through
    // kept().
    QVERIFY(claims.release(name, typist(QStringLiteral("a"), 0, 47)));
    QVERIFY(!claims.seen(name).exists);
    QCOMPARE(claims.kept(name).marker, 47);
    // After the release anyone may claim the dictation again.
    QVERIFY(claims.claim(name, typist(QStringLiteral("b"))));
}

// Twenty claim, refresh and release cycles must leave exactly one file, e.wav.state, in the hidden
// folder; each cycle must also succeed again after the previous release.
void TestWorklist::claimWriteLeavesNoTemporaryFiles() {
    QTemporaryDir dir;
    ClaimFolder claims(dir.path());
    for (int i = 0; i < 20; ++i) {
        QVERIFY(claims.claim(QStringLiteral("e.wav"), typist(QStringLiteral("a"))));
        QVERIFY(claims.refresh(QStringLiteral("e.wav"), typist(QStringLiteral("a"), 0, i)));
        QVERIFY(claims.release(QStringLiteral("e.wav"), typist(QStringLiteral("a"), 0, i)));
    }
    QCOMPARE(QDir(dir.path() + QStringLiteral("/.horchwerk")).entryList(QDir::Files),
             QStringList{QStringLiteral("e.wav.state")});
}

void TestWorklist::slowCopyIsListedOnlyOnceStill() {
    QTemporaryDir dir;
    // A one-second silent WAV supplies real bytes to copy slowly; its length is checked later as
    // 1000 ms.
    writeSilentWav(dir.filePath(QStringLiteral("whole.wav")), 1);
    QFile source(dir.filePath(QStringLiteral("whole.wav")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();

    ListingBuilder builder(1000, 10, typist(QStringLiteral("me")));
    QFile copy(dir.filePath(QStringLiteral("arriving.wav")));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    // Ten chunks over two seconds: each look meanwhile finds the file still growing.
    const qsizetype chunk = bytes.size() / 10 + 1;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        copy.write(bytes.mid(at, chunk));
        copy.flush();
        // Each look comes at most 200 ms after a write, so the file is still growing and the
        // listing must report waiting instead of a new entry.
        const Listing listing = builder.list({dir.path()});
        QVERIFY(listing.waiting);
        QVERIFY(!namesOf(listing.dictations, DictationState::New)
                     .contains(QStringLiteral("arriving.wav")));
        QTest::qWait(200);
    }
    copy.close();
    // After the last write the file must settle and appear as new within three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(namesOf(builder.list({dir.path()}).dictations, DictationState::New)
                                 .contains(QStringLiteral("arriving.wav")),
                             3000);
    const Listing done = builder.list({dir.path()});
    QVERIFY(!done.waiting);
    // Both whole.wav and the finished copy hold the full one-second audio.
    for (const Dictation& d : done.dictations)
        QCOMPARE(d.lengthMs, 1000);

    // Stillness is judged by size and time together: a rewrite of the same size waits again.
    SettledFiles settled(2000);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(settled.settled({{QStringLiteral("x"), 10, now}}, 0, now).isEmpty());
    QVERIFY(settled.settled({{QStringLiteral("x"), 10, now}}, 1999, now).isEmpty());
    QCOMPARE(settled.settled({{QStringLiteral("x"), 10, now}}, 2000, now).size(), 1);
    // Same size but a time one second later counts as a change, so the wait starts again at 2100.
    QVERIFY(settled.settled({{QStringLiteral("x"), 10, now.addSecs(1)}}, 2100, now).isEmpty());
    // A file already a minute old at first sight was complete before we looked.
    QCOMPARE(settled.settled({{QStringLiteral("y"), 10, now.addSecs(-61)}}, 3000, now).size(), 1);
}

void TestWorklist::listingShowsLengthTagsPriorityAndOrder() {
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("b.wav"), QStringLiteral("a.wav"),
                               QStringLiteral("!dringend.wav"), QStringLiteral("EILT_brief.wav")};
    // The decrement runs before each use, so the files are dated 340, 280, 220 and 160 seconds
    // back in the order of names.
    int ageSeconds = 400;
    for (const QString& name : names) {
        writeSilentWav(dir.filePath(name), 2);
        dateBack(dir.filePath(name), ageSeconds -= 60);
    }
    // Broken audio and a file of another kind: the first listed with no length, the second not.
    QFile broken(dir.filePath(QStringLiteral("kaputt.mp3")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    dateBack(broken.fileName(), 100);
    QFile notes(dir.filePath(QStringLiteral("notiz.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("unter"))));
    writeSilentWav(dir.filePath(QStringLiteral("unter/tief.wav")), 1);

    ListingBuilder builder(1000, 10, typist(QStringLiteral("me")));
    const QList<Dictation> rows = builder.list({dir.path()}).dictations;
    QStringList order;
    for (const Dictation& d : rows)
        order << d.name;
    // The two urgent names come first, older first; the rest follow oldest first (b at 340 s, a at
    // 280 s), and kaputt.mp3 at 100 s comes last; notiz.txt and unter/tief.wav are not listed.
    QCOMPARE(order, (QStringList{QStringLiteral("!dringend.wav"), QStringLiteral("EILT_brief.wav"),
                                 QStringLiteral("b.wav"), QStringLiteral("a.wav"),
                                 QStringLiteral("kaputt.mp3")}));
    // rows[2] is b.wav, written as two seconds of audio.
    QCOMPARE(rows[2].lengthMs, 2000);
    // -1 stands for a length that could not be read from the broken MP3.
    QCOMPARE(rows[4].lengthMs, -1);

    // A tagged dictation shows its author and title, and a priority tag puts it first.
    if (!fixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=d=1"), QStringLiteral("-metadata"),
                           QStringLiteral("artist=Dr. Maier"), QStringLiteral("-metadata"),
                           QStringLiteral("title=Befund Huber"), QStringLiteral("-metadata"),
                           QStringLiteral("priority=hoch"), dir.filePath(QStringLiteral("z.mp3"))}))
        QFAIL("ffmpeg could not make the tagged fixture");
    // At 120 seconds old, z.mp3 settles on first sight, so the next listing already holds it.
    dateBack(dir.filePath(QStringLiteral("z.mp3")), 120);
    const QList<Dictation> tagged = builder.list({dir.path()}).dictations;
    const auto z = std::find_if(tagged.begin(), tagged.end(), [](const Dictation& d) {
        return d.name == QStringLiteral("z.mp3");
    });
    QVERIFY(z != tagged.end());
    QCOMPARE(z->author, QStringLiteral("Dr. Maier"));
    QCOMPARE(z->title, QStringLiteral("Befund Huber"));
    QCOMPARE(z->priority, 1);
    // The encoded length is checked within 100 ms either side, not as exactly 1000.
    QVERIFY(z->lengthMs > 900 && z->lengthMs < 1100);
}

void TestWorklist::pollingSeesNewFilesAndColleaguesDone() {
    QTemporaryDir dir;
    Worklist mine(quickOptions(dir.path(), QStringLiteral("mine")));
    Worklist colleague(quickOptions(dir.path(), QStringLiteral("colleague")));
    // The file is fresh, so both Worklists list it only after it settles.
    writeSilentWav(dir.filePath(QStringLiteral("neu.wav")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(mine.dictations(), DictationState::New),
                              QStringList{QStringLiteral("neu.wav")}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!colleague.dictations().isEmpty(), 5000);
    // The colleague's claim has to reach the other Worklist by polling the shared folder.
    const auto taken = colleague.takeNext();
    QVERIFY(taken);
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(mine.dictations(), DictationState::Begun),
                              QStringList{QStringLiteral("neu.wav")}, 5000);
    QVERIFY(!mine.dictations().first().mine);
    // The only dictation is held by the colleague, so there is nothing left to take.
    QVERIFY(!mine.takeNext());
    // With default options, finishing moves the file into Erledigt beside the dictations and
    // returns the new path.
    QCOMPARE(colleague.finish(taken->path), dir.filePath(QStringLiteral("Erledigt/neu.wav")));
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(mine.dictations(), DictationState::Done),
                              QStringList{QStringLiteral("neu.wav")}, 5000);
}

void TestWorklist::nextAndDoneBetweenTwoWorklists() {
    QTemporaryDir dir;
    for (const char* name : {"1.wav", "2.wav", "3.wav"}) {
        writeSilentWav(dir.filePath(QLatin1String(name)), 1);
        // Files dated 300 seconds back settle at once, so both listings fill on the first poll.
        dateBack(dir.filePath(QLatin1String(name)), 300);
    }
    WorklistOptions recording = quickOptions(dir.path(), QStringLiteral("a"));
    recording.moveDone = false;
    Worklist a(recording);
    Worklist b(quickOptions(dir.path(), QStringLiteral("b")));
    QTRY_COMPARE(a.dictations().size(), 3);
    QTRY_COMPARE(b.dictations().size(), 3);
    const auto first = a.takeNext();
    // b still lists 1.wav as free, so getting 2.wav means its claim on 1.wav was refused by a's
    // claim file.
    const auto second = b.takeNext(); // b's listing does not know of a's claim yet
    QVERIFY(first && second);
    QCOMPARE(first->name, QStringLiteral("1.wav"));
    QCOMPARE(second->name, QStringLiteral("2.wav"));

    // Recorded in place: the file stays, and nobody takes it again.
    QCOMPARE(a.finish(first->path), first->path);
    QVERIFY(QFile::exists(first->path));
    // Handed back with its marker: the next typist continues from there.
    int marker = 61;
    // The marker is read through the captured reference when the dictation is handed back, and
    // that value is stored with it.
    b.setMarkerSource([&] { return marker; });
    QVERIFY(b.handBack(second->path));
    QTRY_COMPARE(namesOf(a.dictations(), DictationState::Done),
                 QStringList{QStringLiteral("1.wav")});
    // The handed-back 2.wav is new again beside 3.wav.
    QTRY_COMPARE(namesOf(a.dictations(), DictationState::New).size(), 2);
    const auto again = a.takeNext();
    QVERIFY(again);
    QCOMPARE(again->name, QStringLiteral("2.wav"));
    // The next typist receives the marker stored at the hand-back.
    QCOMPARE(again->marker, 61);
    // A colleague opening it through the File menu is told who holds it.
    QString holder;
    // holder is filled in only for a claim held by someone else, in text containing '@'.
    QCOMPARE(b.claimOpened(again->path, &holder), OpenedClaim::HeldByOther);
    QVERIFY(holder.contains(QLatin1Char('@')));
    // An unclaimed file in a listed folder is claimed for the caller.
    QCOMPARE(b.claimOpened(dir.filePath(QStringLiteral("3.wav"))), OpenedClaim::Ours);
    QCOMPARE(b.claimOpened(QStringLiteral("/elsewhere/x.wav")), OpenedClaim::NotListed);
}

void TestWorklist::deniedFolderIsShownAndNothingElseBreaks() {
    QTemporaryDir dir;
    QTemporaryDir open;
    writeSilentWav(open.filePath(QStringLiteral("ok.wav")), 1);
    dateBack(open.filePath(QStringLiteral("ok.wav")), 300);
    // Owner write alone removes read and search rights, so the folder cannot be listed.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::WriteOwner));
    // Root passes every mode check; the folder is read under an ordinary user's file rights.
    const int previous = ::setfsuid(::getuid() == 0 ? 65534 : ::getuid());
    const FolderSnapshot denied = scanFolder(dir.path());
    ::setfsuid(previous);
    // Rights are restored before any check, because a failing check returns at once and the
    // temporary folder would otherwise be left unremovable.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    QCOMPARE(denied.access, FolderAccess::Denied);
    QVERIFY(denied.incoming.isEmpty());
    // A folder that does not exist is reported as missing, not denied.
    QCOMPARE(scanFolder(dir.filePath(QStringLiteral("nie"))).access, FolderAccess::Missing);

    // Beside a folder that is not there, the others list as ever.
    ListingBuilder builder(1000, 10, typist(QStringLiteral("me")));
    // Folders are reported in the order given, so index 0 is the missing one.
    const Listing listing = builder.list({dir.filePath(QStringLiteral("nie")), open.path()});
    QCOMPARE(listing.folders.size(), 2);
    QVERIFY(!listing.folders[0].available);
    QVERIFY(listing.folders[1].available);
    QCOMPARE(namesOf(listing.dictations, DictationState::New),
             QStringList{QStringLiteral("ok.wav")});
}

void TestWorklist::vanishedFolderComesBackWithItsClaims() {
    QTemporaryDir root;
    const QString share = root.filePath(QStringLiteral("share"));
    const QString away = root.filePath(QStringLiteral("unmounted"));
    QVERIFY(QDir().mkpath(share));
    writeSilentWav(share + QStringLiteral("/x.wav"), 1);
    writeSilentWav(share + QStringLiteral("/y.wav"), 1);
    dateBack(share + QStringLiteral("/x.wav"), 300);
    dateBack(share + QStringLiteral("/y.wav"), 300);
    Worklist list(quickOptions(share, QStringLiteral("me")));
    QTRY_COMPARE(list.dictations().size(), 2);
    const auto taken = list.takeNext();
    QVERIFY(taken);

    // Renaming the share away makes it vanish as an unmounted share would.
    QVERIFY(QDir().rename(share, away));
    QTRY_VERIFY_WITH_TIMEOUT(!list.folders().isEmpty() && !list.folders().first().available, 5000);
    QVERIFY(list.dictations().isEmpty());
    QVERIFY(!list.takeNext());
    // While the share is away, nothing is listed or offered, yet the current dictation is still
    // the one taken.
    QCOMPARE(list.current(), taken->path); // the claim is not forgotten while the share is away

    // After the rename back, the same claim file is found again, so the dictation shows as begun
    // and as the caller's own.
    QVERIFY(QDir().rename(away, share));
    QTRY_VERIFY_WITH_TIMEOUT(list.folders().first().available, 5000);
    QTRY_COMPARE(list.dictations().size(), 2);
    QCOMPARE(namesOf(list.dictations(), DictationState::Begun), QStringList{taken->name});
    QVERIFY(list.dictations().first().mine || list.dictations().last().mine);
    // Finishing still succeeds for the dictation claimed before the share vanished.
    QVERIFY(!list.finish(taken->path).isEmpty());
}

void TestWorklist::optionsReadGarbageAsDefaults() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("h.conf"));
    {
        QSettings s(file, QSettings::IniFormat);
        // A word for a number, zero seconds and an unknown truth value must each fall back to the
        // default; "false" is a valid value and is kept.
        s.setValue(QStringLiteral("Arbeitsliste/Ruhezeit"), QStringLiteral("viel"));
        s.setValue(QStringLiteral("Arbeitsliste/Abfrage"), 0);
        s.setValue(QStringLiteral("Arbeitsliste/ErledigtVerschieben"),
                   QStringLiteral("vielleicht"));
        s.setValue(QStringLiteral("Arbeitsliste/DanachNaechstes"), QStringLiteral("false"));
        s.setValue(QStringLiteral("Andere/Wert"), 7);
    }
    // The settings window stores the typist's choices over what it read.
    WorklistOptions chosen = readWorklistOptions(file);
    chosen.folders = {QStringLiteral("/srv/a, b"), QStringLiteral("relativ"),
                      QStringLiteral("/run/user/1000/gvfs/smb-share:server=s,share=d")};
    // Only the typist's choices are changed; the garbage read as defaults is saved along with
    // them.
    chosen.abandonMinutes = 25;
    QVERIFY(saveWorklistChoices(file, chosen));
    const WorklistOptions o = readWorklistOptions(file);
    // The relative folder is dropped, while paths containing commas, colons or equals signs stay
    // whole.
    QCOMPARE(o.folders,
             (QStringList{QStringLiteral("/srv/a, b"),
                          QStringLiteral("/run/user/1000/gvfs/smb-share:server=s,share=d")}));
    // 2 and 5 seconds are what the unreadable and zero entries became.
    QCOMPARE(o.settleSeconds, 2);
    QCOMPARE(o.pollSeconds, 5);
    QVERIFY(o.moveDone);
    QVERIFY(!o.openNextAfterDone);
    QCOMPARE(o.abandonMinutes, 25);
    // Saving the worklist choices leaves keys outside the worklist's group untouched.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Andere/Wert")).toInt(), 7);
    // The identity stays the same for one settings file and differs for another.
    const QString identity = worklistIdentity(file);
    QVERIFY(!identity.isEmpty());
    QCOMPARE(worklistIdentity(file), identity);
    QVERIFY(worklistIdentity(dir.filePath(QStringLiteral("other.conf"))) != identity);
}

// The settings window's choices reach a running worklist: a shorter abandon time shows a
// colleague's quiet claim as abandoned, a folder added is listed, and Done leaves the file in
// place.
void TestWorklist::choicesTakeEffectWhileRunning() {
    QTemporaryDir first;
    QTemporaryDir second;
    writeSilentWav(first.filePath(QStringLiteral("a.wav")), 1);
    dateBack(first.filePath(QStringLiteral("a.wav")), 60);
    writeSilentWav(second.filePath(QStringLiteral("b.wav")), 1);
    dateBack(second.filePath(QStringLiteral("b.wav")), 60);
    // The colleague's claim is five minutes old, so under the starting options it is listed as
    // begun, not abandoned.
    QVERIFY(ClaimFolder(first.path())
                .claim(QStringLiteral("a.wav"), typist(QStringLiteral("colleague"), 5)));
    Worklist list(quickOptions(first.path(), QStringLiteral("me")));
    QTRY_COMPARE(namesOf(list.dictations(), DictationState::Begun), QStringList{"a.wav"});

    WorklistOptions chosen = list.options();
    // Two minutes is shorter than the claim's age of five, so the next poll judges it abandoned.
    chosen.abandonMinutes = 2;
    chosen.moveDone = false;
    // The added folder's b.wav was dated back 60 seconds, so it appears without a long settling
    // wait.
    chosen.folders << second.path();
    list.setChoices(chosen);

    QTRY_COMPARE(namesOf(list.dictations(), DictationState::Abandoned), QStringList{"a.wav"});
    QTRY_COMPARE(namesOf(list.dictations(), DictationState::New), QStringList{"b.wav"});
    const auto taken = list.takeNext();
    QVERIFY(taken);
    // With moveDone now off, finishing returns the same path, and b.wav stays in the second
    // folder.
    QCOMPARE(list.finish(taken->path), taken->path);
    QVERIFY(QFileInfo::exists(second.filePath(QStringLiteral("b.wav"))));
    QCOMPARE(list.options().settleSeconds, 1); // what the start set stays
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestWorklist)
#include "test_worklist.moc"
