#pragma once

#include "meeting/capture/LatestValueStream.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vantor::meeting {

// One process that uses the sound server: its process object (on this
// system the pid of a process with a client of the server), its pid, its
// application id and whether it runs audio input or output right now.
struct AudioProcessState
{
    quint32 objectID = 0;
    qint32 pid = 0;
    QString bundleID;
    bool isRunningInput = false;
    bool isRunningOutput = false;

    bool operator==(const AudioProcessState &) const = default;
};

size_t qHash(const AudioProcessState &state, size_t seed = 0);

// The audio processes at one moment. Construction keeps the last entry of
// each object id and orders by object id, then pid.
class AudioProcessSnapshot
{
public:
    AudioProcessSnapshot() = default;
    explicit AudioProcessSnapshot(QList<AudioProcessState> states);

    const QList<AudioProcessState> &states() const { return m_states; }
    std::optional<AudioProcessState> stateForPID(qint32 pid) const;

    bool operator==(const AudioProcessSnapshot &) const = default;

private:
    QList<AudioProcessState> m_states;
};

using AudioProcessSnapshotStream = LatestValueStream<AudioProcessSnapshot>;
using PIDListStream = LatestValueStream<QList<qint32>>;

// Keeps the list of audio processes up to date and streams every change.
class AudioProcessObserving
{
public:
    virtual ~AudioProcessObserving() = default;

    // The latest snapshot. Safe from any thread.
    virtual AudioProcessSnapshot snapshot() const = 0;
    // A new stream keeping only the newest undelivered snapshot, read on the
    // calling thread.
    virtual std::shared_ptr<AudioProcessSnapshotStream> snapshots() = 0;
    virtual void startObserving() = 0;
    virtual void stopObserving() = 0;
};

// Which processes system-audio capture leaves out, now and when it changes.
class AudioProcessExclusionSource
{
public:
    virtual ~AudioProcessExclusionSource() = default;

    virtual QCoro::Task<QList<qint32>> currentPIDs() = 0;
    // A new stream of the full pid list at every change, newest only, for as
    // long as the caller keeps it.
    virtual std::shared_ptr<PIDListStream> pidUpdates() = 0;
};

// Writes a list of excluded process objects to the live system-audio tap:
// the whole list, or (throwing) nothing at all.
class TapExclusionApplying
{
public:
    virtual ~TapExclusionApplying() = default;

    virtual void apply(const QList<quint32> &objectIDs) = 0;
};

} // namespace vantor::meeting
