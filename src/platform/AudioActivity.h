#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantor::platform {

// One process with clients of the sound server: its pid, its application id
// ("application.id", else "application.process.binary") and whether any of
// its clients records (an uncorked source output on a source that is not a
// monitor) or plays (an uncorked sink input).
struct AudioClientProcess
{
    qint32 pid = 0;
    QString applicationID;
    bool runningInput = false;
    bool runningOutput = false;

    bool operator==(const AudioClientProcess &) const = default;
};

// One read of the server's clients and streams, before it is folded into
// processes: clients by index (with the process id and application id they
// name), sink inputs and source outputs with their client, device and cork
// state, and the sources that monitor a sink.
struct AudioServerListing
{
    struct Client
    {
        qint32 pid = 0;
        QString applicationID;
    };
    struct Stream
    {
        quint32 client = 0;
        quint32 device = 0;
        bool corked = true;
    };
    std::map<quint32, Client> clients;
    std::vector<Stream> sinkInputs;
    std::vector<Stream> sourceOutputs;
    QSet<quint32> monitorSources;
};

// Every process of `listing`, in pid order: the application id of its first
// client that names one; running input when an uncorked source output of one
// of its clients records a source that is no monitor, running output when
// an uncorked sink input of one plays.
QList<AudioClientProcess> foldClientProcesses(const AudioServerListing &listing);

// What the sound server's clients do with audio: their processes and whether
// the default input records somewhere. Keeps its own libpulse connection on
// its own thread, connects again at the next read after the server went
// away, and reads the whole state on each ask (each read waits at most
// `readTimeoutMs`).
class AudioActivityService : public QObject
{
    Q_OBJECT

public:
    static constexpr int readTimeoutMs = 2000;

    // The process-wide service on the server libpulse finds itself.
    static AudioActivityService &shared();

    explicit AudioActivityService(const QString &server = {}, QObject *parent = nullptr);
    ~AudioActivityService() override;

    // Every process with a client, in pid order; none when the server
    // cannot be read. Safe from any thread.
    std::optional<QList<AudioClientProcess>> readProcesses();
    // The default source's name; none when unreadable or when there is none.
    std::optional<QString> defaultSource();
    // Whether `source` is RUNNING (some stream records from it); none when
    // unreadable.
    std::optional<bool> isSourceRunning(const QString &source);

    // Called on the service's thread at every server event on clients, sink
    // inputs, source outputs, sources or the server (the defaults), and when
    // the connection is lost. Safe from any thread; an empty function
    // clears it; no call follows once it returned.
    void setChangeHandler(std::function<void()> handler);

Q_SIGNALS:
    // The same events, from the event loop of the service's owner thread.
    void changed();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace vantor::platform
