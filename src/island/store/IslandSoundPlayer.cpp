/*
 * Plays short cue sounds on a worker thread of its own. The constructor looks up the files on the
 * calling thread, then hands the Worker a copy of that map and the factory; after that, play()
 * only posts a call to the worker's event loop. The worker makes a player at a cue's first play,
 * and the sound server's player opens a new stream for each play. That player holds a QTimer, so
 * it has to be created, used and destroyed on the worker thread, which dictates the order of steps
 * in the destructor.
 */
#include "island/store/IslandSoundPlayer.h"

#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <pulse/simple.h>

namespace vantor::island {

namespace {

constexpr IslandSoundPlayer::Cue allCues[] = {IslandSoundPlayer::Cue::start,
                                              IslandSoundPlayer::Cue::needsYou,
                                              IslandSoundPlayer::Cue::done};

// 16-bit PCM samples of a WAV file.
struct PcmSound
{
    pa_sample_spec spec {};
    QByteArray samples;
};

// Walks the chunks after the 12-byte header until a data chunk follows a fmt chunk, skipping the
// others. Gives nothing for a chunk that runs past the end, an encoding other than 16-bit PCM,
// more than two channels, a rate outside 8000 to 192000 Hz, or a file without samples.
std::optional<PcmSound> readWav(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<PcmSound> sound;
    bool haveFormat = false;
    qsizetype offset = 12;
    while (offset + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(offset, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + offset + 4);
        const qsizetype body = offset + 8;
        // Checked before the body is touched, so that the fixed offsets read below stay inside the
        // file.
        if (size > quint32(bytes.size() - body))
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            const char *format = bytes.constData() + body;
            const quint16 encoding = qFromLittleEndian<quint16>(format);
            const quint16 channels = qFromLittleEndian<quint16>(format + 2);
            const quint32 rate = qFromLittleEndian<quint32>(format + 4);
            const quint16 bits = qFromLittleEndian<quint16>(format + 14);
            if (encoding != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 8000
                || rate > 192000)
                return std::nullopt;
            sound.emplace();
            sound->spec.format = PA_SAMPLE_S16LE;
            sound->spec.channels = quint8(channels);
            sound->spec.rate = rate;
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            const qsizetype frame = 2 * sound->spec.channels;
            // Cuts off a trailing partial frame: a stereo frame is 4 bytes, so a size of 10 keeps
            // 8.
            sound->samples = bytes.mid(body, qsizetype(size) / frame * frame);
            if (sound->samples.isEmpty())
                return std::nullopt;
            return sound;
        }
        // Chunks are padded to an even length and the pad byte is not counted in the size: a
        // 5-byte chunk at offset 12 has its body at 20, and the next chunk starts at 26.
        offset = body + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

// Plays one sound through the sound server: each play opens a stream,
// writes the whole sound and closes the stream once it has sounded.
class SoundServerCuePlayer final : public IslandCuePlayer
{
public:
    SoundServerCuePlayer(PcmSound sound, QByteArray server)
        : m_sound(std::move(sound))
        , m_server(std::move(server))
    {
        m_finish.setSingleShot(true);
        QObject::connect(&m_finish, &QTimer::timeout, [this] { finish(); });
    }
    ~SoundServerCuePlayer() override { stop(); }

    void playFromStart() override
    {
        stop();
        pa_buffer_attr attributes;
        attributes.maxlength = quint32(-1);
        // Asks for a buffer as long as the whole sound, so that the write below need not wait for
        // playback to make room. The fields set to -1 leave the choice to the server.
        attributes.tlength = quint32(m_sound.samples.size());
        attributes.prebuf = quint32(-1);
        attributes.minreq = quint32(-1);
        attributes.fragsize = quint32(-1);
        int error = 0;
        m_stream = pa_simple_new(m_server.isEmpty() ? nullptr : m_server.constData(),
                                 "Vantor Dadeziz", PA_STREAM_PLAYBACK, nullptr, "island cue",
                                 &m_sound.spec, nullptr, &attributes, &error);
        if (!m_stream)
            return;
        if (pa_simple_write(m_stream, m_sound.samples.constData(), size_t(m_sound.samples.size()),
                            &error)
            < 0) {
            stop();
            return;
        }
        const qint64 bytesPerSecond = qint64(m_sound.spec.rate) * 2 * m_sound.spec.channels;
        // The sound's length in milliseconds plus a margin of 200: 22050 bytes of mono at 22050 Hz
        // are 44100 bytes per second, so 500 + 200 = 700. Until then the event loop stays free to
        // handle a stop(), and finish() has little left to drain.
        m_finish.start(int(m_sound.samples.size() * 1000 / bytesPerSecond) + 200);
    }

    void stop() override
    {
        m_finish.stop();
        if (!m_stream)
            return;
        int error = 0;
        // Flushing throws away what is still buffered, so the sound breaks off; finish() drains
        // instead and lets it end.
        pa_simple_flush(m_stream, &error);
        pa_simple_free(m_stream);
        m_stream = nullptr;
    }

private:
    void finish()
    {
        if (!m_stream)
            return;
        int error = 0;
        pa_simple_drain(m_stream, &error);
        pa_simple_free(m_stream);
        m_stream = nullptr;
    }

    PcmSound m_sound;
    const QByteArray m_server;
    pa_simple *m_stream = nullptr;
    QTimer m_finish;
};

} // namespace

class IslandSoundPlayer::Worker : public QObject
{
public:
    Worker(std::map<Cue, QString> files, IslandCuePlayerFactory factory)
        : m_files(std::move(files))
        , m_factory(std::move(factory))
    {
    }

    void play(Cue cue)
    {
        // Stopping comes before the lookup, so even a cue without a file or player silences
        // whatever is sounding.
        for (auto &[_, player] : m_players)
            player->stop();
        auto found = m_players.find(cue);
        if (found == m_players.end()) {
            const auto file = m_files.find(cue);
            if (file == m_files.end() || !m_factory)
                return;
            std::unique_ptr<IslandCuePlayer> player = m_factory(file->second);
            if (!player)
                return;
            found = m_players.emplace(cue, std::move(player)).first;
        }
        found->second->playFromStart();
    }

    // Has to run on the worker thread, since destroying a player stops its timer.
    void clear() { m_players.clear(); }

private:
    const std::map<Cue, QString> m_files;
    const IslandCuePlayerFactory m_factory;
    std::map<Cue, std::unique_ptr<IslandCuePlayer>> m_players;
};

QString IslandSoundPlayer::resourceName(Cue cue)
{
    switch (cue) {
    case Cue::start:
        return QStringLiteral("island-start");
    case Cue::needsYou:
        return QStringLiteral("island-needs-you");
    case Cue::done:
        return QStringLiteral("island-done");
    }
    return {};
}

IslandCuePlayerFactory IslandSoundPlayer::soundServerPlayers(const QString &server)
{
    // The server string is converted once and captured. The file is read later, on whichever
    // thread calls the returned function, and one above 16 MiB is refused before it is read.
    return [server = server.toUtf8()](const QString &path) -> std::unique_ptr<IslandCuePlayer> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
            return nullptr;
        std::optional<PcmSound> sound = readWav(file.readAll());
        if (!sound)
            return nullptr;
        return std::make_unique<SoundServerCuePlayer>(std::move(*sound), server);
    };
}

IslandSoundPlayer::IslandSoundPlayer(QStringList roots, IslandCuePlayerFactory factory,
                                     QObject *parent)
    : QObject(parent)
{
    for (const Cue cue : allCues) {
        const QString name = resourceName(cue) + u".wav";
        for (const QString &root : roots) {
            const QString inSounds = root + u"Sounds/" + name;
            const QString atTop = root + name;
            if (QFile::exists(inSounds))
                m_files.emplace(cue, inSounds);
            else if (QFile::exists(atTop))
                m_files.emplace(cue, atTop);
            else
                continue;
            break;
        }
    }
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("island-sound"));
    // Made without a parent, because Qt does not move an object that has one to another thread;
    // the destructor deletes it.
    m_worker = new Worker(m_files, std::move(factory));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

IslandSoundPlayer::~IslandSoundPlayer()
{
    // The players belong to the worker's thread and go there.
    QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->clear(); }, Qt::BlockingQueuedConnection);
    // The worker may be deleted from this thread only once wait() has seen its own thread end.
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

QString IslandSoundPlayer::cueFile(Cue cue) const
{
    const auto found = m_files.find(cue);
    return found == m_files.end() ? QString() : found->second;
}

void IslandSoundPlayer::play(Cue cue)
{
    // The plain worker pointer stays valid for calls already posted, because the destructor's
    // blocking clear() queues up behind them.
    QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, cue] { worker->play(cue); }, Qt::QueuedConnection);
}

// Posts an empty call behind the earlier plays and blocks until it has run. Calling it from the
// worker thread would deadlock, and a sound may still be audible when it returns.
void IslandSoundPlayer::waitForIdle()
{
    QMetaObject::invokeMethod(
            m_worker, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace vantor::island
