/*
 * Lets a test script what the job processor's two outside partners answer, and stop it at chosen
 * points. The fakes note a call before they wait or fail, so a test can see that a call has
 * arrived while a gate still holds it. After the gate, the scripted failure is thrown or the
 * scripted answer returned. Scripts are plain public fields, read at the moment they are needed,
 * so they can be changed while a call is held.
 */
#pragma once

// Scriptable stand-ins for the job processor's cloud adapter and notes
// hand-off, and a gate that holds a call until the test opens it.

#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingTranscriptionCloud.h"

#include <QCoroTask>
#include <QStringList>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vantor::meeting::test {

// Holds every coroutine that awaits it until open() (or fail()).
class Gate
{
public:
    struct Awaiter
    {
        // A reference, so the gate has to outlive the coroutines that wait on it.
        Gate &gate;
        bool await_ready() const noexcept { return gate.m_open; }
        void await_suspend(std::coroutine_handle<> handle) { gate.m_waiting.push_back(handle); }
        void await_resume() const
        {
            // Runs for late arrivals too: after a failed opening, each later co_await throws the
            // same failure until open() is called without one.
            if (gate.m_failure)
                std::rethrow_exception(gate.m_failure);
        }
    };
    Awaiter operator co_await() { return {*this}; }
    void open(std::exception_ptr failure = {})
    {
        // Set before anything is resumed, so a coroutine that awaits the gate again passes
        // straight through.
        m_open = true;
        m_failure = failure;
        // The list is emptied first, so waiting() reads 0 during the resumes and a second open()
        // cannot resume a handle twice.
        std::vector<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        // Waiters continue inside this call, in order of arrival, each up to its next suspension
        // or its end.
        for (auto handle : waiting)
            handle.resume();
    }
    int waiting() const { return int(m_waiting.size()); }

private:
    bool m_open = false;
    std::exception_ptr m_failure;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// Every call is written to `calls`; answers come from the scripts.
class FakeCloud final : public MeetingTranscriptionCloud
{
public:
    QStringList calls;
    MeetingCloudUpload created;
    std::exception_ptr createFailure;
    std::exception_ptr uploadFailure;
    std::exception_ptr deleteFailure;
    MeetingCloudJob confirmed;
    // Answers of fetchJob in order; the last one repeats.
    std::deque<MeetingCloudJob> fetched;
    std::exception_ptr fetchFailure;
    // When set, createJob or fetchJob waits for the gate before answering.
    std::shared_ptr<Gate> createGate;
    std::shared_ptr<Gate> fetchGate;
    QStringList lastKeyterms;
    qint64 lastByteCount = 0;

    QCoro::Task<MeetingCloudUpload> createJob(QString clientJobId, QString fileName,
                                              QString contentType, qint64 byteCount, QString sha256,
                                              QStringList keyterms) override
    {
        calls.append(QStringLiteral("create ") + clientJobId + u' ' + fileName + u' ' + contentType
                     + u' ' + QString::number(byteCount) + u' ' + sha256.left(8));
        lastKeyterms = keyterms;
        lastByteCount = byteCount;
        // The local copy keeps the gate alive while the coroutine is held, even if the test resets
        // createGate meanwhile.
        if (std::shared_ptr<Gate> gate = createGate)
            co_await *gate;
        // Checked after the gate, so a test can decide on the failure while the call is held.
        if (createFailure)
            std::rethrow_exception(createFailure);
        co_return created;
    }
    QCoro::Task<> uploadAudio(QString filePath, MeetingCloudUpload upload) override
    {
        // Only the file name is noted: "/tmp/x/a.caf" is written as "a.caf", which keeps temporary
        // folders out of comparisons.
        calls.append(QStringLiteral("upload ") + filePath.section(u'/', -1) + u' '
                     + upload.id.toString(QUuid::WithoutBraces));
        if (uploadFailure)
            std::rethrow_exception(uploadFailure);
        // With no co_await in the body, this makes the function a coroutine, so the failure above
        // travels through the task rather than out of the call itself.
        co_return;
    }
    QCoro::Task<MeetingCloudJob> confirmUpload(MeetingCloudUpload upload) override
    {
        calls.append(QStringLiteral("confirm ") + upload.id.toString(QUuid::WithoutBraces));
        co_return confirmed;
    }
    QCoro::Task<MeetingCloudJob> fetchJob(QUuid id) override
    {
        calls.append(QStringLiteral("fetch ") + id.toString(QUuid::WithoutBraces));
        if (std::shared_ptr<Gate> gate = fetchGate)
            co_await *gate;
        if (fetchFailure)
            std::rethrow_exception(fetchFailure);
        // With nothing scripted the confirmed job is the answer. With A and B scripted, three
        // fetches give A, B, B, because the last entry is not popped.
        MeetingCloudJob answer = fetched.empty() ? confirmed : fetched.front();
        if (fetched.size() > 1)
            fetched.pop_front();
        co_return answer;
    }
    QCoro::Task<> deleteJob(QUuid id) override
    {
        calls.append(QStringLiteral("delete ") + id.toString(QUuid::WithoutBraces));
        if (deleteFailure)
            std::rethrow_exception(deleteFailure);
        co_return;
    }
};

class FakeHandoff final : public MeetingHandingOff
{
public:
    QStringList deliveryIDs;
    QList<QList<TranscriptSegment>> segments;
    // Failures of the next deliveries, in order; none: success.
    std::deque<std::exception_ptr> failures;
    // Run inside the delivery with its callbacks (approval waits, sessions).
    std::function<void(const SessionStarted &, const ApprovalWaitChanged &)> during;
    std::shared_ptr<Gate> gate;
    bool sawCancel = false;

    QCoro::Task<> deliverNotes(QList<TranscriptSegment> given, QString deliveryID,
                               std::optional<MeetingCaptureQualitySummary>,
                               SessionStarted onSessionStarted,
                               ApprovalWaitChanged onApprovalWaitChanged,
                               MeetingCancelToken cancel) override
    {
        // Noted together with the segments, so one index in both lists is the same delivery,
        // failed ones included.
        deliveryIDs.append(deliveryID);
        segments.append(given);
        if (during)
            during(onSessionStarted, onApprovalWaitChanged);
        if (std::shared_ptr<Gate> held = gate)
            co_await *held;
        // Read after the gate, so a cancel made while the delivery is held is seen. It is only
        // recorded and does not end the delivery; without a token it is false.
        sawCancel = cancel && cancel->isCancelled();
        if (!failures.empty()) {
            std::exception_ptr failure = failures.front();
            failures.pop_front();
            // A null entry uses up its turn as a success: with {null, E} the first delivery
            // succeeds and the second throws E.
            if (failure)
                std::rethrow_exception(failure);
        }
    }
};

} // namespace vantor::meeting::test
