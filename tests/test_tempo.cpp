// Tempo: the stretched sound and its positions in media time, the main window's tempo control and
// the step back on pause.
#include "control/PauseStepBack.h"
#include "control/Transport.h"
#include "engine/AudioPlayer.h"
#include "engine/NullOutput.h"
#include "files/Markers.h"
#include "i18n/Texte.h"
#include "support/AudioFixtures.h"
#include "support/FormRig.h"
#include "support/TappedPlayer.h"
#include "ui/PauseStepBackMenu.h"
#include "ui/TempoControl.h"

#include <QAction>
#include <QMenu>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTest>
#include <cmath>

using namespace audio;

namespace {

// frameNamedBy multiplies a heard sample by this scale to get back the frame number that makeRamp
// wrote into it. The longest ramp here (8 s at 16000 Hz, 128000 frames) stays far below it.
constexpr double kRampScale = 16777216.0; // 2^24: every frame number up to it is an exact float

// A mono float WAV whose frame n holds n / 2^24: every heard sample names the frame it came
// from, and a stretcher's cross-fades show as values between two frame numbers.
QString makeRamp(const QTemporaryDir& dir, int rate, double seconds) {
    // The name carries rate and length, so each ramp is made once per run in dir_ and reused by
    // every test that asks for the same one.
    const QString path = dir.filePath(QStringLiteral("rampe%1_%2.wav").arg(rate).arg(seconds));
    if (QFile::exists(path))
        return path;
    // ffmpeg's lavfi source aevalsrc computes sample n as n / 2^24 at rate s for d seconds.
    // Writing it as 32-bit float PCM keeps each value exact, so no rounding can blur the frame a
    // sample names.
    const QString source =
        QStringLiteral("aevalsrc=exprs='n/16777216':s=%1:d=%2").arg(rate).arg(seconds);
    const bool made = fixtures::ffmpeg({"-f", "lavfi", "-i", source, "-c:a", "pcm_f32le", path});
    // An empty path marks a failed ffmpeg run; open() then fails the test on it.
    return made ? path : QString();
}

// For example, the sample 8000 / 2^24 gives back 8000.0.
double frameNamedBy(float sample) {
    return double(sample) * kRampScale;
}

bool isWholeFrame(float sample) {
    // A copied frame names an integer frame. A cross-fade mixes two frames with weights and
    // usually lands between integers, so such samples fail this test and callers skip them.
    const double frame = frameNamedBy(sample);
    return std::fabs(frame - std::round(frame)) < 1e-3;
}

// The largest step between two heard ramp samples, in frames: 1 where the sound runs on, a few
// inside a cross-fade, and the length of the jump where the sound is cut.
double largestStep(const TappedPlayer& player, qint64 from, qint64 to) {
    double largest = 0;
    // Compares each heard sample k with k + 1 inside [from, to). A range of fewer than two frames
    // gives 0.
    for (qint64 k = from; k + 1 < to; ++k)
        largest = std::max(largest, std::fabs(frameNamedBy(player.heardAt(k + 1)) -
                                              frameNamedBy(player.heardAt(k))));
    return largest;
}

} // namespace

// The real AudioPlayer runs behind TappedPlayer, which records every sample it outputs. The
// controls are tested against FakePlayer and the rigs.
class TempoTest : public QObject {
    Q_OBJECT

private slots:
    // Every fixture and ramp is written into dir_, so the suite stops here if it cannot be made.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // N seconds of output at tempo T stand for N × T seconds of the media.
    void positionAdvancesByTheTempo_data() {
        QTest::addColumn<int>("tempo");
        for (int tempo : {50, 75, 150, 200})
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(tempo))) << tempo;
    }
    void positionAdvancesByTheTempo() {
        QFETCH(int, tempo);
        TappedPlayer player;
        open(player, fixtures::make(dir_, fixtures::standardFixtures()[0], 8.0));
        player.setTempo(tempo);
        player.setPosition(1000);
        player.playFor(player.sampleRate());
        const double heardSeconds = double(player.heardFrames()) / player.sampleRate();
        // Tempo in percent over 100, times 1000 ms, is tempo × 10 ms per second heard. At 150 %
        // with 1 s heard: 1000 + 1500 = 2500 ms. The tolerance is 10 ms.
        const double expected = 1000 + heardSeconds * tempo * 10;
        QVERIFY2(std::fabs(player.Position() - expected) <= 10,
                 qPrintable(QStringLiteral("%1 ms after %2 s heard, expected %3")
                                .arg(player.Position())
                                .arg(heardSeconds)
                                .arg(expected)));
    }

    // What is heard is where the position says, within the stretcher's sequence, through pauses.
    void heardSoundIsWherePositionSays_data() {
        QTest::addColumn<int>("tempo");
        for (int tempo : {50, 70, 150, 200})
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(tempo))) << tempo;
    }
    void heardSoundIsWherePositionSays() {
        QFETCH(int, tempo);
        TappedPlayer player;
        open(player, makeRamp(dir_, 16000, 8.0));
        player.setTempo(tempo);
        const qint64 start = 8000;
        player.setPositionFrames(start);
        // The tolerance for a heard frame: 40 ms of media, 640 frames at 16 kHz.
        const qint64 sequence = player.sampleRate() * 40 / 1000;
        for (int i = 0; i < 4; ++i) {
            // Each of the four runs plays a different length (an extra 97 frames more each time),
            // so the pauses fall at uneven frames.
            player.playFor(player.sampleRate() / 4 + i * 97);
            const qint64 heard = player.heardFrames();
            // The position must have moved by heard × tempo / 100 frames, within one frame for
            // integer division. For example, 4000 heard at 150 % gives 6000 past the start.
            QVERIFY(std::abs(player.positionFrames() - start - heard * tempo / 100) <= 1);
            for (qint64 k = 0; k < heard; ++k) {
                if (!isWholeFrame(player.heardAt(k)))
                    continue; // inside a cross-fade
                // Where a copied frame should come from. At 50 %, output frame 1000 names media
                // frame 8000 + 500 = 8500.
                const double nominal = start + k * tempo / 100.0;
                QVERIFY2(std::fabs(frameNamedBy(player.heardAt(k)) - nominal) <= sequence,
                         qPrintable(QStringLiteral("output frame %1 sounds media frame %2, "
                                                   "position says %3")
                                        .arg(k)
                                        .arg(frameNamedBy(player.heardAt(k)))
                                        .arg(nominal)));
            }
        }
        // Anything under 16 frames counts as unbroken; a cut would show as a jump of its whole
        // length.
        QVERIFY(largestStep(player, 0, player.heardFrames()) < 16);
    }

    // The stretcher keeps its state over a pause and the cut-off frames sound again: with pauses
    // the sound is the same, sample for sample, as without.
    void pausesAtTempoChangeNothingHeard_data() {
        QTest::addColumn<int>("tempo");
        QTest::newRow("70 %") << 70;
        QTest::newRow("150 %") << 150;
    }
    void pausesAtTempoChangeNothingHeard() {
        QFETCH(int, tempo);
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[2], 4.0);
        TappedPlayer straight;
        open(straight, path);
        straight.setTempo(tempo);
        // Plays with no frame limit, up to the end of the media.
        straight.playFor(std::numeric_limits<qint64>::max());
        QCOMPARE(straight.Position(), straight.Length());

        TappedPlayer paused;
        open(paused, path);
        paused.setTempo(tempo);
        // The paused player runs on the real clock: 5 to 39 ms of play, then a stop, until its
        // position reaches the length.
        auto* random = QRandomGenerator::global();
        int pauses = 0;
        while (paused.positionFrames() < paused.lengthFrames()) {
            paused.Play();
            QTest::qWait(int(random->bounded(5, 40)));
            paused.Stop();
            ++pauses;
        }
        // More than five pauses make sure the comparison really crossed pauses.
        QVERIFY(pauses > 5);
        QCOMPARE(paused.heardFrames(), straight.heardFrames());
        // The tap holds every output sample. Equal taps mean the pauses changed nothing heard, not
        // even a cross-fade.
        QVERIFY(paused.tap() == straight.tap());
    }

    // 100 % sounds the decoded samples unchanged: from the start, after a stretched stretch ended
    // by a change while paused, and after a change back to 100 % while playing and a pause.
    void normalTempoIsTheUnstretchedSound_data() {
        QTest::addColumn<int>("route");
        QTest::newRow("never changed") << 0;
        QTest::newRow("70 %, back while paused") << 1;
        QTest::newRow("150 %, back while playing") << 2;
    }
    void normalTempoIsTheUnstretchedSound() {
        QFETCH(int, route);
        const QString path = fixtures::make(dir_, fixtures::standardFixtures()[3], 3.0);
        const auto reference = fixtures::referenceDecode(path);
        TappedPlayer player;
        open(player, path);
        // Route 1 plays half a second of output at 70 % and then sets 100 % while stopped.
        if (route == 1) {
            player.setTempo(70);
            player.playFor(player.sampleRate() / 2);
            player.setTempo(100);
        } else if (route == 2) {
            player.setTempo(150);
            player.Play();
            QTRY_VERIFY(player.output().heardFrames() > player.sampleRate() / 4);
            player.setTempo(100);
            QTest::qWait(30);
            player.Stop();
        }
        // Only the sound after these steps is compared, starting at the media frame the position
        // then names.
        const qint64 from = player.positionFrames();
        const qint64 heardBefore = player.heardFrames();
        player.playFor(std::numeric_limits<qint64>::max());
        QCOMPARE(player.positionFrames(), player.lengthFrames());
        // At 100 % each heard frame is one media frame, so the count heard equals the frames left.
        QCOMPARE(player.heardFrames() - heardBefore, player.lengthFrames() - from);
        for (qint64 k = heardBefore; k < player.heardFrames(); ++k)
            QCOMPARE(player.heardAt(k), reference[size_t(from + k - heardBefore)]);
    }

    // Changes while playing run on without a cut (no skip, no click), and each counts from the
    // frame where it is heard: back at 100 % the stretcher copies, so every heard frame is then
    // exactly the one the position names.
    void changesWhilePlayingRunOnUnbroken() {
        TappedPlayer player;
        open(player, makeRamp(dir_, 16000, 8.0));
        const qint64 quarter = player.sampleRate() / 4;
        player.Play();
        for (int tempo : {70, 150, 50, 200, 100}) {
            const qint64 heard = player.output().heardFrames();
            // Each tempo plays at least another quarter second of output before the next change;
            // the list ends on 100 %.
            QTRY_VERIFY(player.output().heardFrames() > heard + quarter);
            player.setTempo(tempo);
        }
        const qint64 heard = player.output().heardFrames();
        QTRY_VERIFY(player.output().heardFrames() > heard + quarter);
        player.Stop();
        QVERIFY2(largestStep(player, 0, player.heardFrames()) < 16, "the sound was cut");
        const qint64 end = player.heardFrames();
        const qint64 position = player.positionFrames();
        int compared = 0;
        // Checks the last eighth second of output, all heard after the return to 100 %.
        for (qint64 k = end - quarter / 2; k < end; ++k) {
            if (!isWholeFrame(player.heardAt(k)))
                continue;
            // Counting back from the position, frame by frame. With end 20000 and position 50000,
            // output frame 19999 should name 49999.
            const double named = double(position - (end - k));
            QVERIFY2(std::fabs(frameNamedBy(player.heardAt(k)) - named) <= 2,
                     qPrintable(QStringLiteral("frame %1 heard where the position names %2")
                                    .arg(frameNamedBy(player.heardAt(k)))
                                    .arg(named)));
            ++compared;
        }
        // More than half of the checked samples must have been whole frames, so the comparison
        // cannot pass on cross-fades alone.
        QVERIFY(compared > quarter / 4);
    }

    // The rewind step and the marker work in the recording's time at 70 %, and after each jump
    // the sound starts at exactly the frame the position names.
    void rewindAndMarkerInMediaTimeAt70() {
        FormRigOf<TappedPlayer> rig;
        Texte texte;
        texte.Texte_laden(QStringLiteral("Deutsch"));
        Transport transport(rig.zustand, rig.shown, rig.player, rig.display, texte);
        Markers markers(rig.zustand, rig.shown, rig.player, transport, [] {});
        const QString path = makeRamp(dir_, 16000, 8.0);
        open(rig.player, path);
        rig.shown.setPath(path);
        // These fields make the rig count the file as loaded, which Transport and Markers need
        // before they act.
        rig.zustand.letzteDateien[0] = path;
        rig.zustand.dateibereit = true;
        // With Ruecksprung 2 the test expects a rewind of 1000 ms of media time, not of output
        // time.
        rig.zustand.Ruecksprung = 2;
        rig.player.setTempo(70);
        const int rate = rig.player.sampleRate();
        // The command jumps while paused; the sound after it starts at the frame it names.
        auto jumpAndListen = [&](const std::function<void()>& command) {
            command();
            const qint64 position = rig.player.positionFrames();
            const qint64 before = rig.player.heardFrames();
            transport.play();
            QTRY_VERIFY(rig.player.output().heardFrames() > rate / 10);
            transport.pause();
            // The first sample heard after the jump must name exactly the jumped-to frame; exact
            // float equality holds because ramp values are exact.
            QCOMPARE(frameNamedBy(rig.player.heardAt(before)), double(position));
        };

        transport.play();
        QTRY_VERIFY(rig.player.output().heardFrames() > rate * 2);
        transport.pause();
        const qint64 paused = rig.player.Position();
        // From position 0, heard frames × 700 / rate gives media milliseconds at 70 %. For
        // example, 32000 frames heard at 16 kHz give 1400 ms.
        QVERIFY(std::fabs(paused - rig.player.heardFrames() * 700.0 / rate) <= 10);

        jumpAndListen([&] {
            transport.rewind();
            QCOMPARE(rig.player.Position(), paused - 1000);
        });

        // Markers store whole seconds, so the expected mark is the position cut down to its
        // second.
        const int second = int(rig.player.Position() / 1000);
        markers.Markierungsetzen1Click();
        QCOMPARE(rig.zustand.letzteMarken[0], second);
        // Plays on past the mark so that jumping back to it is a real move.
        transport.play();
        QTRY_VERIFY(rig.player.output().heardFrames() > rate);
        transport.pause();
        jumpAndListen([&] {
            markers.zurMarkierungspringen1Click();
            // The marker jump lands on the second's first frame, in media time, whatever the
            // tempo.
            QCOMPARE(rig.player.positionFrames(), qint64(second) * rate);
        });
    }

    // The step back on pause, for each way a pause comes about.
    void stepBackOnPause_data() {
        QTest::addColumn<int>("halfSeconds");
        QTest::addColumn<QString>("pause");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("expected");
        // From 10000 ms each row expects a step of halfSeconds × 500 ms. For example, 2
        // half-seconds land on 9000.
        QTest::newRow("stop key") << 2 << "key" << qint64(10000) << qint64(9000);
        QTest::newRow("stop button") << 4 << "button" << qint64(10000) << qint64(8000);
        QTest::newRow("play pedal released") << 1 << "pedal" << qint64(10000) << qint64(9500);
        QTest::newRow("switch pedal pressed again")
            << 3 << "switch" << qint64(10000) << qint64(8500);
        // 700 − 2000 would be negative, so the step stops at 0.
        QTest::newRow("near the start") << 4 << "key" << qint64(700) << qint64(0);
        QTest::newRow("end of the media") << 4 << "end" << qint64(60000) << qint64(60000);
        // Here the pause never happens, so there is no step back.
        QTest::newRow("pedal takes over from the play key")
            << 4 << "takeover" << qint64(10000) << qint64(10000);
        QTest::newRow("off") << 0 << "key" << qint64(10000) << qint64(10000);
    }
    void stepBackOnPause() {
        QFETCH(int, halfSeconds);
        QFETCH(QString, pause);
        QFETCH(qint64, from);
        QFETCH(qint64, expected);
        FormRig rig;
        Texte texte;
        Transport transport(rig.zustand, rig.shown, rig.player, rig.display, texte);
        PauseStepBack stepBack(rig.zustand, rig.player, rig.display, halfSeconds);
        rig.fileReady();
        // Ruecksprung is set on its own; the expected steps follow halfSeconds alone.
        rig.zustand.Ruecksprung = 4;
        // Only the switch row puts the pedal in switch mode, where a release does not pause.
        rig.zustand.pedalschalter = pause == QLatin1String("switch");
        auto pedals = [&](bool rewind, bool play) {
            // A timer tick with the given pedals held, run inside stepBack.watch like the other
            // pause paths below.
            stepBack.watch([&] { transport.Timer1Timer(HeldPedals{rewind, play}); });
        };
        rig.player.position = from;
        // The pedal rows start play by holding the play pedal; the others use the play command.
        if (pause == QLatin1String("pedal") || pause == QLatin1String("switch"))
            pedals(false, true);
        else
            transport.play();
        // In switch mode, releasing the pedal after the press must leave play running, as the
        // check below requires.
        if (pause == QLatin1String("switch"))
            pedals(false, false);
        QVERIFY(rig.zustand.spielt);
        // Empties the player's recorded calls, so the check at the end sees only what the pause
        // did.
        rig.player.take();

        if (pause == QLatin1String("key"))
            stepBack.watch([&] { transport.pause(); });
        else if (pause == QLatin1String("button"))
            stepBack.watch([&] { transport.pause(); });
        else if (pause == QLatin1String("pedal"))
            pedals(false, false);
        else if (pause == QLatin1String("switch") || pause == QLatin1String("takeover"))
            pedals(false, true);
        else if (pause == QLatin1String("end"))
            stepBack.watch([&] { transport.Timer1Timer(std::nullopt); });

        // Only the takeover row is still playing afterwards.
        QCOMPARE(rig.zustand.spielt, pause == QLatin1String("takeover"));
        QCOMPARE(rig.player.position, expected);
        // With the step back off, the pause reaches the player as one Stop and nothing else.
        if (halfSeconds == 0)
            QCOMPARE(rig.player.take(), QStringList{QStringLiteral("Stop")});
        if (expected != from)
            QCOMPARE(rig.form.TrackBar1->value(), int(expected));
    }

    void tempoControlSteps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("expected");
        QTest::newRow("slower") << 100 << "slower" << 95;
        // Off-grid values move to the next step of five in the chosen direction: 73 goes to 70
        // when slower and to 75 when faster.
        QTest::newRow("slower to the step below") << 73 << "slower" << 70;
        QTest::newRow("faster to the step above") << 73 << "faster" << 75;
        // The range is 50 to 200; a step past either end stays at the end.
        QTest::newRow("slower at the bottom") << 50 << "slower" << 50;
        QTest::newRow("faster to the top") << 195 << "faster" << 200;
        QTest::newRow("normal") << 150 << "normal" << 100;
        QTest::newRow("spin box step down") << 100 << "box down" << 95;
        QTest::newRow("spin box typed") << 100 << "box 120" << 120;
    }
    void tempoControlSteps() {
        QFETCH(int, from);
        QFETCH(QString, command);
        QFETCH(int, expected);
        FakePlayer player;
        int stored = from;
        QSpinBox box;
        QAction slower, faster, normal;
        TempoControl control(
            player, stored, [&stored](int percent) { stored = percent; }, box, slower, faster,
            normal);
        // Building the control already hands the stored tempo to the player.
        QCOMPARE(player.tempo(), from);
        if (command == QLatin1String("slower"))
            slower.trigger();
        else if (command == QLatin1String("faster"))
            faster.trigger();
        else if (command == QLatin1String("normal"))
            normal.trigger();
        else if (command == QLatin1String("box down"))
            box.stepDown();
        else
            box.setValue(120);
        // Player, stored value, spin box and its "%" text must all agree, however the change came.
        QCOMPARE(player.tempo(), expected);
        QCOMPARE(stored, expected);
        QCOMPARE(box.value(), expected);
        QCOMPARE(box.text(), QStringLiteral("%1 %").arg(expected));
        // Each action is disabled where it would do nothing: at the bottom, at the top, or at 100
        // %.
        QCOMPARE(slower.isEnabled(), expected > 50);
        QCOMPARE(faster.isEnabled(), expected < 200);
        QCOMPARE(normal.isEnabled(), expected != 100);
    }

    // The stored values come back at start; values out of range are held to what can be chosen.
    void storedValuesRestored() {
        FakePlayer player;
        int tempo = 100;
        int halfSeconds = 0;
        QSpinBox box;
        QAction slower, faster, normal;
        QMenu menu;
        TempoControl control(
            player, tempo, [&tempo](int percent) { tempo = percent; }, box, slower, faster, normal);
        PauseStepBackMenu stepMenu(menu, halfSeconds,
                                   [&halfSeconds](int amount) { halfSeconds = amount; });
        // The stored values change behind the controls; restore() must read them again and apply
        // them.
        tempo = 70;
        halfSeconds = 3;
        control.restore();
        stepMenu.restore();
        QCOMPARE(player.tempo(), 70);
        QCOMPARE(box.value(), 70);
        // Menu entry i stands for i half-seconds here: entry 3 is checked for 3, triggering entry
        // 1 stores 1, and entry 0 is checked for 0.
        QVERIFY(menu.actions()[3]->isChecked());
        menu.actions()[1]->trigger();
        QCOMPARE(halfSeconds, 1);
        QVERIFY(!menu.actions()[3]->isChecked());

        tempo = 250;
        halfSeconds = 9;
        control.restore();
        stepMenu.restore();
        // An out-of-range tempo is held to 200 and written back to the store.
        QCOMPARE(tempo, 200);
        QCOMPARE(player.tempo(), 200);
        // An out-of-range step back of 9 half-seconds turns it off.
        QCOMPARE(halfSeconds, 0);
        QVERIFY(menu.actions()[0]->isChecked());
    }

    // Every language set has its own tempo texts, so a switch from German leaves none behind.
    void tempoTextsInEveryLanguage_data() {
        QTest::addColumn<QString>("sprache");
        for (const char* sprache : {"Deutsch", "Französi", "Italieni", "Englisc"})
            QTest::newRow(sprache) << QString::fromUtf8(sprache);
    }
    void tempoTextsInEveryLanguage() {
        QFETCH(QString, sprache);
        FakePlayer player;
        int tempo = 100;
        int halfSeconds = 0;
        QSpinBox box;
        QAction slower, faster, normal;
        QMenu menu;
        TempoControl control(
            player, tempo, [&tempo](int percent) { tempo = percent; }, box, slower, faster, normal);
        PauseStepBackMenu stepMenu(menu, halfSeconds,
                                   [&halfSeconds](int amount) { halfSeconds = amount; });
        Texte german;
        german.Texte_laden(QStringLiteral("Deutsch"));
        // The copy starts from German, so any text the language failed to set would stay German
        // and trip the checks below.
        Texte texte = german;
        texte.Texte_laden(sprache);
        control.applyTexts(texte);
        stepMenu.applyTexts(texte);
        QStringList shown = {slower.text(), faster.text(), normal.text(), box.toolTip(),
                             menu.title()};
        for (QAction* entry : menu.actions())
            shown << entry->text();
        // Three actions, the tooltip, the menu title and the menu's five entries.
        QCOMPARE(shown.size(), 10);
        for (const QString& text : shown)
            QVERIFY(!text.isEmpty());
        // No text may repeat: removeDuplicates must remove nothing.
        QCOMPARE(shown.removeDuplicates(), qsizetype(0));
        const bool isGerman = sprache == QLatin1String("Deutsch");
        QCOMPARE(slower.text() == german.txt_Menue_langsamer, isGerman);
        QCOMPARE(menu.title() == german.txt_Menue_Ruecksprung_Pause, isGerman);
        QCOMPARE(menu.actions()[0]->text() == german.txt_Ruecksprung_Pause_aus, isGerman);
    }

private:
    // Takes any AudioPlayer, so it serves TappedPlayer and the rig's player alike. An empty path
    // from makeRamp fails here.
    static void open(AudioPlayer& player, const QString& path) {
        QVERIFY(!path.isEmpty());
        player.setFileName(path);
        player.Open();
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(TempoTest)
#include "test_tempo.moc"
