// The island's sound cues: where each file is looked up, one player per cue
// made at its first play and kept, every play stopping the others, all on
// one worker thread; silent cues for missing or unreadable files; and the
// compiled-in cues playing through a private sound server.

#include "island/store/IslandSoundPlayer.h"

#include "IslandTestSupport.h"
#include "support/SoundServer.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace vantor::island;
using Cue = IslandSoundPlayer::Cue;
using namespace vantor::islandtest;

class TestIslandSoundPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resourceNames()
    {
        QCOMPARE(IslandSoundPlayer::resourceName(Cue::start), u"island-start"_qs);
        QCOMPARE(IslandSoundPlayer::resourceName(Cue::needsYou), u"island-needs-you"_qs);
        QCOMPARE(IslandSoundPlayer::resourceName(Cue::done), u"island-done"_qs);
    }

    // "Sounds/" first, then the top of a root; the compiled-in cues are found.
    void lookupOrder()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        write(root + u"Sounds/island-start.wav"_qs, "sounds");
        write(root + u"island-start.wav"_qs, "top");
        write(root + u"island-done.wav"_qs, "top");
        Journal journal;
        IslandSoundPlayer player({root}, fakePlayers(journal));
        QCOMPARE(player.cueFile(Cue::start), root + u"Sounds/island-start.wav"_qs);
        QCOMPARE(player.cueFile(Cue::done), root + u"island-done.wav"_qs);
        QCOMPARE(player.cueFile(Cue::needsYou), QString());

        IslandSoundPlayer compiledIn(IslandSoundPlayer::defaultRoots(), fakePlayers(journal));
        for (Cue cue : {Cue::start, Cue::needsYou, Cue::done})
            QCOMPARE(compiledIn.cueFile(cue),
                     u":/Sounds/"_qs + IslandSoundPlayer::resourceName(cue) + u".wav"_qs);
    }

    void playsInOrderOnOneWorker()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        for (Cue cue : {Cue::start, Cue::needsYou, Cue::done})
            write(root + u"Sounds/"_qs + IslandSoundPlayer::resourceName(cue) + u".wav"_qs, "ok");
        Journal journal;
        IslandSoundPlayer player({root}, fakePlayers(journal));
        player.play(Cue::start);
        player.play(Cue::start);
        player.play(Cue::needsYou);
        player.play(Cue::done);
        player.waitForIdle();
        // One player per cue, made at its first play and reused; each play
        // stops every player made so far (in cue order), the same cue's too.
        QCOMPARE(journal.take(),
                 (QStringList {u"made island-start"_qs, u"play island-start"_qs,
                               u"stop island-start"_qs, u"play island-start"_qs,
                               u"stop island-start"_qs, u"made island-needs-you"_qs,
                               u"play island-needs-you"_qs, u"stop island-start"_qs,
                               u"stop island-needs-you"_qs, u"made island-done"_qs,
                               u"play island-done"_qs}));
        QCOMPARE(journal.made, 3);
        QCOMPARE(journal.threads.size(), 1);
        QVERIFY(!journal.threads.contains(QThread::currentThread()));
    }

    // A missing or unreadable file is silent; the other cues still play and
    // the unreadable one is tried again at its next play.
    void missingAndUnreadableCuesAreSilent()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        write(root + u"island-done.wav"_qs, "ok");
        write(root + u"island-needs-you.wav"_qs, "unreadable");
        Journal journal;
        IslandSoundPlayer player({root}, fakePlayers(journal));
        player.play(Cue::start);
        player.play(Cue::needsYou);
        player.play(Cue::done);
        player.play(Cue::needsYou);
        player.waitForIdle();
        QCOMPARE(journal.take(),
                 (QStringList {u"unreadable island-needs-you"_qs, u"made island-done"_qs,
                               u"play island-done"_qs, u"stop island-done"_qs,
                               u"unreadable island-needs-you"_qs}));

        // No files at all: nothing happens, nothing is reported.
        QTemporaryDir empty;
        Journal none;
        IslandSoundPlayer silent({empty.path() + u'/'}, fakePlayers(none));
        silent.play(Cue::start);
        silent.waitForIdle();
        QVERIFY(none.take().isEmpty());
    }

    // The sound server's players read 16-bit PCM WAV and nothing else.
    void soundServerPlayersReadWav()
    {
        QTemporaryDir dir;
        const IslandCuePlayerFactory make = IslandSoundPlayer::soundServerPlayers(u"unix:/none"_qs);
        for (Cue cue : {Cue::start, Cue::needsYou, Cue::done})
            QVERIFY(make(u":/Sounds/"_qs + IslandSoundPlayer::resourceName(cue) + u".wav"_qs));
        const QString garbage = dir.filePath(u"garbage.wav"_qs);
        write(garbage, QByteArray(4096, 'x'));
        QVERIFY(!make(garbage));
        QFile wav(u":/Sounds/island-done.wav"_qs);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QString truncated = dir.filePath(u"truncated.wav"_qs);
        write(truncated, wav.read(60));
        QVERIFY(!make(truncated));
        QVERIFY(!make(dir.filePath(u"missing.wav"_qs)));
        // A player that cannot reach its server stays silent.
        make(u":/Sounds/island-start.wav"_qs)->playFromStart();
    }

    // A cue shows as a stream of the sound server while it sounds, and the
    // next cue cuts it off.
    void playsThroughTheSoundServer()
    {
        vantor::test::SoundServer server;
        if (!server.start())
            QSKIP(qPrintable(server.error()));
        SinkInputWatch watch(server.server());
        // The subscription is in place once it reports a change of our own.
        QVERIFY(watch.waitUntilListening([&] {
            server.pactl({u"set-sink-mute"_qs, u"vsinkB"_qs, u"toggle"_qs});
        }));
        IslandSoundPlayer player(IslandSoundPlayer::defaultRoots(),
                                 IslandSoundPlayer::soundServerPlayers(server.server()));
        player.play(Cue::done);
        player.waitForIdle();
        QTRY_COMPARE_WITH_TIMEOUT(watch.opened(), 1, 20000);
        // The next cue cuts it off: its stream goes, the new one comes.
        player.play(Cue::start);
        player.waitForIdle();
        QTRY_COMPARE_WITH_TIMEOUT(watch.opened(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(watch.closed() >= 1, 20000);
        // Once it has sounded, its stream goes too.
        QTRY_COMPARE_WITH_TIMEOUT(watch.closed(), 2, 20000);
        QString output;
        QVERIFY(server.pactl({u"list"_qs, u"short"_qs, u"sink-inputs"_qs}, &output));
        QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestIslandSoundPlayer)
#include "tst_island_sound_player.moc"
