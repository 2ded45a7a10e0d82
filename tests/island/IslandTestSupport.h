// Fake cue players for the island's tests: they note what they are asked to
// do, and on which thread, instead of sounding.
#pragma once

#include "island/store/IslandSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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
IslandCuePlayerFactory fakePlayers(Journal &journal)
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

void write(const QString &path, const QByteArray &bytes)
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

} // namespace vantor::islandtest
