#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QThread;

namespace vantor::island {

// One cue's sound, loaded once and played any number of times. Lives on the
// sound player's worker thread.
class IslandCuePlayer
{
public:
    virtual ~IslandCuePlayer() = default;
    // Plays the sound from its beginning (cutting off a play still sounding).
    virtual void playFromStart() = 0;
    virtual void stop() = 0;
};

// Makes the player of a sound file; null when the file cannot be read or
// played (the cue then stays silent).
using IslandCuePlayerFactory = std::function<std::unique_ptr<IslandCuePlayer>(const QString &path)>;

// The island's three sound cues. It decides nothing about when to play: the
// callers play a cue only while the island store's shouldPlaySounds holds.
// Playback runs on one worker thread that owns the players, so cues are
// handled strictly in order and the caller never waits.
class IslandSoundPlayer : public QObject
{
    Q_OBJECT

public:
    enum class Cue { start, needsYou, done };

    // The cue's sound name: "island-start", "island-needs-you", "island-done".
    static QString resourceName(Cue cue);
    // The application's sounds, compiled in under ":/Sounds/".
    static QStringList defaultRoots() { return {QStringLiteral(":/")}; }
    // Plays 16-bit PCM WAV files through the sound server: the desktop's
    // own, or the one at `server` (a libpulse server string).
    static IslandCuePlayerFactory soundServerPlayers(const QString &server = QString());

    // Each cue's file is looked up once: "<root>Sounds/<name>.wav", then
    // "<root><name>.wav", for each root in turn.
    explicit IslandSoundPlayer(QStringList roots = defaultRoots(),
                               IslandCuePlayerFactory factory = soundServerPlayers(),
                               QObject *parent = nullptr);
    ~IslandSoundPlayer() override;

    // The file found for the cue; empty when it has none.
    QString cueFile(Cue cue) const;

    // Returns at once. On the worker: every player stops, then the cue's
    // player (made at its first play, kept after) plays from the start. A
    // cue without a file, or whose player cannot be made, is silent; making
    // it is tried again at its next play.
    void play(Cue cue);

    // Waits until every play asked for so far has been handled (tests).
    void waitForIdle();

private:
    class Worker;
    std::map<Cue, QString> m_files;
    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
};

} // namespace vantor::island
