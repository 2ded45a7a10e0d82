// Fake cue players for the island's tests: they note what they are asked to
// do, and on which thread, instead of sounding.
#pragma once

#include "island/store/IslandSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

namespace vantor::islandtest {

using island::IslandCuePlayer;
using island::IslandCuePlayerFactory;
using island::IslandSoundPlayer;

// What the fake players did, in order, and on which thread.
struct Journal
{
    QMutex mutex;
    QStringList events;
    QSet<QThread *> threads;
    int made = 0;

    void add(const QString &event)
    {
        QMutexLocker lock(&mutex);
        events.append(event);
        threads.insert(QThread::currentThread());
    }
    QStringList take()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(events, {});
    }
};

class FakePlayer final : public IslandCuePlayer
{
public:
    FakePlayer(Journal &journal, QString name)
        : m_journal(journal)
        , m_name(std::move(name))
    {
    }
    void playFromStart() override { m_journal.add(u"play "_qs + m_name); }
    void stop() override { m_journal.add(u"stop "_qs + m_name); }

private:
    Journal &m_journal;
    QString m_name;
};

// Players named by their file; a file holding "unreadable" makes none.
inline IslandCuePlayerFactory fakePlayers(Journal &journal)
{
    return [&journal](const QString &path) -> std::unique_ptr<IslandCuePlayer> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() == "unreadable") {
            journal.add(u"unreadable "_qs + QFileInfo(path).baseName());
            return nullptr;
        }
        ++journal.made;
        journal.add(u"made "_qs + QFileInfo(path).baseName());
        return std::make_unique<FakePlayer>(journal, QFileInfo(path).baseName());
    };
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A sound player over fake players with all three cues in a folder of its own.
struct FakeSounds
{
    QTemporaryDir dir;
    Journal journal;
    std::unique_ptr<IslandSoundPlayer> player;

    FakeSounds()
    {
        for (auto cue : {IslandSoundPlayer::Cue::start, IslandSoundPlayer::Cue::needsYou,
                         IslandSoundPlayer::Cue::done})
            write(dir.filePath(u"Sounds/"_qs + IslandSoundPlayer::resourceName(cue) + u".wav"_qs),
                  "ok");
        player = std::make_unique<IslandSoundPlayer>(QStringList {dir.path() + u'/'},
                                                     fakePlayers(journal));
    }
    // The cues played since the last call ("island-start", ...).
    QStringList plays()
    {
        player->waitForIdle();
        QStringList result;
        for (const QString &event : journal.take()) {
            if (event.startsWith(u"play "))
                result.append(event.mid(5));
        }
        return result;
    }
};

// Follows a sound server's playback streams through `pactl subscribe`, so
// that a short cue is seen however briefly it sounds.
class SinkInputWatch
{
public:
    explicit SinkInputWatch(const QString &server)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), server);
        m_process.setProcessEnvironment(environment);
        // Line-buffered: a pipe would hold the events back.
        m_process.start(
                QStringLiteral("stdbuf"),
                {QStringLiteral("-oL"), QStringLiteral("pactl"), QStringLiteral("subscribe")});
        m_process.waitForStarted(5000);
    }
    ~SinkInputWatch()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Streams opened, and closed, since the watch began.
    int opened() { return count("'new' on sink-input"); }
    int closed() { return count("'remove' on sink-input"); }
    // Waits until the subscription reports the changes `poke` makes (it is
    // called until one shows); false after five seconds.
    bool waitUntilListening(const std::function<void()> &poke)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            poke();
            if (QTest::qWaitFor([this] { return count() > 0; }, 100))
                return true;
        }
        return false;
    }
    // Events of any kind seen so far.
    int count(const QByteArray &event = "Event ")
    {
        m_output += m_process.readAllStandardOutput();
        return int(m_output.count(event));
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace vantor::islandtest
