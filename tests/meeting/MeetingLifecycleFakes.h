/*
 * Gives meeting tests hand-driven inputs and a readable record of the outputs. A test pushes
 * process snapshots through the observer, which passes them to the streams it has handed out, and
 * sets the input's flag and calls its stored handler. The row recorder turns the resulting calls
 * into ordered strings. Nothing here runs by itself: changes happen only when the test or the code
 * under test makes a call.
 */
#pragma once

// An audio-process observer and a default input whose states the test sets,
// and the island rows that write down what they are asked.

#include "island/store/IslandMeetingRows.h"
#include "meeting/capture/AudioProcessObserver.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace vantor::meeting::test {

// Each stream gets the current snapshot at once, then every change.
class FakeProcessObserver final : public AudioProcessObserving
{
public:
    int starts = 0;
    int streams = 0;
    AudioProcessSnapshot current;
    // Weak references, so the fake does not keep a stream alive after its reader drops it. Expired
    // entries stay in the list and are skipped by lock().
    std::vector<std::weak_ptr<AudioProcessSnapshotStream>> open;

    AudioProcessSnapshot snapshot() const override { return current; }
    std::shared_ptr<AudioProcessSnapshotStream> snapshots() override
    {
        ++streams;
        auto stream = std::make_shared<AudioProcessSnapshotStream>(1);
        stream->yield(current);
        open.push_back(stream);
        return stream;
    }
    void startObserving() override { ++starts; }
    // Streams stay open here; a test that wants them to end calls finishAll().
    void stopObserving() override { }

    void set(AudioProcessSnapshot snapshot)
    {
        // Stored before the streams are told, so a reader that calls snapshot() on waking gets the
        // same state, and streams opened later start from it.
        current = std::move(snapshot);
        for (const auto &weak : open) {
            if (auto stream = weak.lock())
                stream->yield(current);
        }
    }
    void finishAll()
    {
        for (const auto &weak : open) {
            if (auto stream = weak.lock())
                stream->finish();
        }
    }
};

// A list of exactly one process, with object id 1. zoomSnapshot(true) gives pid 42 with input
// running and output idle; both flags false still lists the process.
inline AudioProcessSnapshot zoomSnapshot(bool input, bool output = false, qint32 pid = 42)
{
    return AudioProcessSnapshot({{1, pid, QStringLiteral("us.zoom.xos"), input, output}});
}

// The default input "mic", running as `running` says.
class FakeInputActivity final : public InputActivityBackend
{
public:
    // Changing this does not call the handler. A test sets the flag first and then calls
    // handler(), so that a listener asking again reads the new value.
    bool running = false;
    bool listening = false;
    std::function<void()> handler;

    std::optional<QString> defaultInput() override { return QStringLiteral("mic"); }
    std::optional<bool> isRunningSomewhere(const QString &) override { return running; }
    void startListening(std::function<void()> h) override
    {
        listening = true;
        handler = std::move(h);
    }
    void stopListening() override
    {
        listening = false;
        // The handler is empty before startListening() and after this, and calling an empty
        // std::function throws, so a test checks `listening` or the handler first.
        handler = nullptr;
    }
};

// Every call, one line each: "activity <row> <line>", "done <row>",
// "failed <row> <text>", "remove <row>", "approval <row> <request> <flags>",
// "resolve <request>".
class RecordingMeetingRows final : public island::IslandMeetingRows
{
public:
    QStringList calls;
    // The requests in full, in the order of their "approval" lines in `calls`.
    QList<IslandApprovalRequest> approvals;

    void updateActivity(const IslandActivityUpdate &update) override
    {
        // A missing line is written as empty text, so the entry for row "r" is "activity r " with
        // a space at the end.
        calls << QStringLiteral("activity %1 %2")
                         .arg(update.sessionID, update.line.value_or(QString()));
    }
    void renameSession(const QString &from, const QString &to,
                       const std::optional<QString> &) override
    {
        calls << QStringLiteral("rename %1 %2").arg(from, to);
    }
    void markSessionDone(const QString &sessionID, const std::optional<QString> &,
                         const std::optional<QString> &, const std::optional<QString> &) override
    {
        calls << QStringLiteral("done %1").arg(sessionID);
    }
    void markSessionFailed(const QString &sessionID, const std::optional<QString> &text,
                           const std::optional<QString> &, const std::optional<QString> &) override
    {
        calls << QStringLiteral("failed %1 %2").arg(sessionID, text.value_or(QString()));
    }
    void removeFinishedSession(const QString &sessionID) override
    {
        calls << QStringLiteral("remove %1").arg(sessionID);
    }
    void presentApproval(const IslandApprovalRequest &request) override
    {
        approvals << request;
        // Flags are joined by commas without spaces: "a" and "b" end the entry with "a,b".
        calls << QStringLiteral("approval %1 %2 %3")
                         .arg(request.sessionID, request.requestID, request.flags.join(u','));
    }
    void resolveRequest(const QString &requestID) override
    {
        calls << QStringLiteral("resolve %1").arg(requestID);
    }
    bool shouldPlaySounds() const override { return false; }
};

} // namespace vantor::meeting::test
