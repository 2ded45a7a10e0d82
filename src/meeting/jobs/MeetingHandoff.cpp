/*
 * Sends a meeting transcript to the engine as one message and follows the reply until a receipt
 * proves that the notes file was written. deliverNotes parses the delivery id, checks the engine
 * and the folder, derives file name, session id and key from the id, then opens the stream.
 * followNotesStream reads that stream and passes the receipts of the final reply to
 * validateNotesReceipt. Failures leave the coroutines as exceptions. The object holds only its
 * three construction values, and deliverNotes copies them before its first wait.
 */
#include "meeting/jobs/MeetingHandoff.h"

#include "engine/streams/TurnStream.h"
#include "meeting/jobs/MeetingErrorText.h"
#include "meeting/jobs/MeetingTranscriptFormatter.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

VANTOR_DEFINE_LOG(lcMeetingHandoff, "meeting")

namespace vantor::meeting {

namespace {

using Case = MeetingHandoffError::Case;

const QString idempotencyCapability = QStringLiteral("message_idempotency_receipt_v2");
const QString markdownMime = QStringLiteral("text/markdown");

void logHandoff(const QString &line)
{
    qCInfo(lcMeetingHandoff).noquote() << line;
}

void logHandoffError(const QString &line)
{
    qCCritical(lcMeetingHandoff).noquote() << line;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An optional "+" or "-", then decimal digits only, within 64 bits.
std::optional<qint64> decimalInteger(const QString &text)
{
    // Must come first, since front() needs at least one character.
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype digitsFrom = (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (digitsFrom == text.size())
        return std::nullopt;
    // Checked by hand because toLongLong also accepts surrounding white space: " 5" has to fail
    // here, while "+5" gives 5 and a lone "+" was refused above.
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    // The digits are known to be good by now, so ok turns false only on overflow, as for
    // 9223372036854775808.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// The text is translated once, when the error is made; callers that need to tell the cases apart
// use errorCase().
MeetingHandoffError::MeetingHandoffError(Case errorCase)
    : Error(qtTrId(descriptionKey(errorCase)))
    , m_case(errorCase)
{
}

const char *MeetingHandoffError::descriptionKey(Case errorCase)
{
    switch (errorCase) {
    case Case::invalidDeliveryID:
        //% "The meeting notes delivery has an invalid identifier."
        return QT_TRID_NOOP("meeting.handoff.error.invalid_delivery_id");
    case Case::idempotencyUnsupported:
        //% "Update the local engine to write meeting notes."
        return QT_TRID_NOOP("meeting.handoff.error.engine_update_required");
    // These four cases share one user text.
    case Case::streamEndedWithoutTerminal:
    case Case::invalidDeliveryDirectory:
    case Case::missingDeliveryReceipt:
    case Case::invalidDeliveryReceipt:
        //% "The meeting notes were not completed."
        return QT_TRID_NOOP("meeting.handoff.error.incomplete");
    }
    // Reached only by a value outside the enum. The switch has no default, so the compiler can
    // warn when a new case is left out.
    return "meeting.handoff.error.incomplete";
}

std::optional<MeetingDeliveryID> parseMeetingDeliveryID(const QString &text)
{
    // Empty parts are kept so that an id ending in ":" yields two pieces and fails on its empty
    // attempt instead of passing as an id without one.
    const QStringList pieces = text.split(u':', Qt::KeepEmptyParts);
    if (pieces.size() > 2)
        return std::nullopt;
    const QString &uuidText = pieces.front();
    const QUuid uuid = QUuid::fromString(uuidText);
    // The canonical 36 characters only: no braces, no other spelling.
    if (uuid.isNull() || uuidText.size() != 36 || uuidText.front() == u'{')
        return std::nullopt;
    // Lower case gives one job the same session id, key and file name however its id was typed.
    // Attempt 0 means that no attempt was given; an explicit ":0" is refused below, so the two
    // can't be confused, and ":2" gives attempt 2.
    MeetingDeliveryID id {uuid.toString(QUuid::WithoutBraces).toLower(), 0};
    if (pieces.size() == 2) {
        const std::optional<qint64> attempt = decimalInteger(pieces.at(1));
        if (!attempt || *attempt <= 0)
            return std::nullopt;
        id.attempt = *attempt;
    }
    return id;
}

QString meetingNotesSessionID(const QString &jobID, qint64 attempt)
{
    QString id = QStringLiteral("meeting-") + jobID;
    if (attempt > 0)
        id += QStringLiteral("-attempt-") + QString::number(attempt);
    return id;
}

// Depends on job and attempt alone: sending the same delivery again repeats the key, while a
// higher attempt gets both a new key and a new session.
QString meetingNotesIdempotencyKey(const QString &jobID, qint64 attempt)
{
    QString key = QStringLiteral("meeting-notes:") + jobID;
    if (attempt > 0)
        key += QStringLiteral(":attempt-") + QString::number(attempt);
    return key;
}

// Leaving the attempt out makes a later attempt expect its notes at the same path as the earlier
// one.
QString meetingNotesFileName(const QString &jobID)
{
    return QStringLiteral("Vantor Meeting Notes ") + jobID + QStringLiteral(".md");
}

MeetingHandoff::MeetingHandoff(std::shared_ptr<DaemonClient> client, std::optional<QString> agent,
                               std::optional<QString> cwd)
    : m_client(std::move(client))
    , m_agent(std::move(agent))
    , m_cwd(std::move(cwd))
{
}

// Works on the text of the path alone and follows no links: "/a/./b/../x.md" becomes "/a/x.md".
// Expected and received paths both pass through here, so their spelling doesn't affect the
// comparison.
QUrl MeetingHandoff::standardizedFileURL(const QString &path)
{
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

QString
MeetingHandoff::notesPrompt(const QList<TranscriptSegment> &segments, const QString &jobID,
                            const std::optional<MeetingCaptureQualitySummary> &captureQuality)
{
    // Has to stay the same formatter call as in deliverNotes, or the measured text is no longer
    // the text sent.
    return MeetingTranscriptFormatter::notesPrompt(segments, meetingNotesFileName(jobID),
                                                   captureQuality);
}

QCoro::Task<>
MeetingHandoff::deliverNotes(QList<TranscriptSegment> segments, QString deliveryID,
                             std::optional<MeetingCaptureQualitySummary> captureQuality,
                             SessionStarted onSessionStarted,
                             ApprovalWaitChanged onApprovalWaitChanged, MeetingCancelToken cancel)
{
    // Parsed before any contact with the engine, so a malformed id costs no request. The
    // parameters are taken by value because the coroutine still uses them after its waits.
    const std::optional<MeetingDeliveryID> parsed = parseMeetingDeliveryID(deliveryID);
    if (!parsed)
        throw MeetingHandoffError(Case::invalidDeliveryID);
    // The client outlives the delivery even if this hand-off goes first.
    const std::shared_ptr<DaemonClient> client = m_client;
    // Copied for the same reason as the client: after the first co_await this object may be gone,
    // so nothing below may read a member.
    const std::optional<QString> agent = m_agent;
    const std::optional<QString> cwd = m_cwd;

    QCoro::Task<DaemonStatus> asking = client->status();
    const DaemonStatus status = co_await std::move(asking);
    // Cancellation may have arrived during the wait, so it is checked again after the status and
    // health calls, before the message goes out.
    throwIfCancelled(cancel);
    // The delivery relies on the engine honouring the idempotency key, so without this capability
    // it stops before sending.
    if (!status.hasCapability(idempotencyCapability))
        throw MeetingHandoffError(Case::idempotencyUnsupported);
    // Without a folder there is no path to compare a receipt with.
    if (!cwd || cwd->isEmpty())
        throw MeetingHandoffError(Case::invalidDeliveryDirectory);

    const QString fileName = meetingNotesFileName(parsed->jobID);
    const ExpectedDeliverable expected {fileName,
                                        standardizedFileURL(*cwd + QLatin1Char('/') + fileName)};
    const QString prompt =
            MeetingTranscriptFormatter::notesPrompt(segments, fileName, captureQuality);
    const QString sessionID = meetingNotesSessionID(parsed->jobID, parsed->attempt);
    const QString key = meetingNotesIdempotencyKey(parsed->jobID, parsed->attempt);

    QCoro::Task<bool> probing = client->health();
    // The answer is only logged; false doesn't stop the delivery, and the send below reports its
    // own error.
    const bool reachable = co_await std::move(probing);
    logHandoff(QStringLiteral("handoff: send begin segs=%1 daemonReachable=%2")
                       .arg(segments.size())
                       .arg(boolText(reachable)));
    throwIfCancelled(cancel);

    DaemonClient::StreamHandle handle;
    try {
        QCoro::Task<DaemonClient::StreamHandle> sending = client->streamMessage(
                prompt, std::nullopt, agent, sessionID, true, cwd, std::nullopt, std::nullopt, key);
        handle = co_await std::move(sending);
    } catch (const std::exception &error) {
        // No cancel handler is registered yet, so there is nothing to undo before passing the
        // error on.
        logHandoffError(QStringLiteral("handoff: POST /message threw err=")
                        + safeErrorDescription(error));
        throw;
    }

    // 0 stands for "no handler registered" in the cleanup below.
    quint64 cancelHandler = 0;
    if (cancel) {
        // The handler owns a copy of the function, so it doesn't refer to the handle in this
        // coroutine's frame.
        std::function<void()> stop = handle.cancel;
        cancelHandler = cancel->onCancel([stop] {
            if (stop)
                stop();
        });
    }
    // The exception is held back so that success and failure run through the same cleanup, and is
    // rethrown last.
    std::exception_ptr failure;
    try {
        QCoro::Task<> following = followNotesStream(handle, expected, std::move(onSessionStarted),
                                                    std::move(onApprovalWaitChanged));
        co_await std::move(following);
    } catch (...) {
        failure = std::current_exception();
    }
    // Removed first, so that a later cancel no longer reaches this finished stream.
    if (cancel && cancelHandler)
        cancel->removeHandler(cancelHandler);
    // Runs after success too, and possibly after the cancel handler has already called it, so the
    // function has to tolerate a second call.
    if (handle.cancel)
        handle.cancel();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> MeetingHandoff::followNotesStream(DaemonClient::StreamHandle handle,
                                                std::optional<ExpectedDeliverable> expected,
                                                SessionStarted onSessionStarted,
                                                ApprovalWaitChanged onApprovalWaitChanged)
{
    bool waitingForApproval = false;
    const std::shared_ptr<SSEEventStream> stream = handle.stream;
    // A handle without a stream skips the loop and ends as streamEndedWithoutTerminal.
    while (stream) {
        QCoro::Task<std::optional<SSEEvent>> reading = stream->next();
        const std::optional<SSEEvent> event = co_await std::move(reading);
        if (!event)
            break;
        const SSEEvent::Kind kind = event->kind();
        // The first event of another kind ends the wait, and is reported before that event is
        // handled. Only changes are passed on: approval, approval, done calls back with true once
        // and then false once.
        if (waitingForApproval && kind != SSEEvent::Kind::approval) {
            if (onApprovalWaitChanged)
                onApprovalWaitChanged(false);
            waitingForApproval = false;
        }
        switch (kind) {
        case SSEEvent::Kind::approval:
            if (!waitingForApproval) {
                if (onApprovalWaitChanged)
                    onApprovalWaitChanged(true);
                waitingForApproval = true;
            }
            break;
        case SSEEvent::Kind::sessionStarted: {
            const QString id = event->as<SSEEvent::SessionStarted>()->sessionID;
            logHandoff(QStringLiteral("handoff: sessionStarted id=") + id);
            if (onSessionStarted)
                onSessionStarted(id);
            break;
        }
        case SSEEvent::Kind::failure: {
            const DaemonClientError error = event->as<SSEEvent::Failure>()->error;
            logHandoffError(QStringLiteral("handoff: failure err=") + safeErrorDescription(error));
            throw error;
        }
        case SSEEvent::Kind::done: {
            const MessageReply reply = event->as<SSEEvent::Done>()->reply;
            logHandoff(QStringLiteral("handoff: done sessionId=") + reply.sessionId);
            // Checked before the session is reported and the turn accepted, so a bad receipt
            // throws first. A reply without deliverables counts as an empty list and fails as
            // missingDeliveryReceipt.
            if (expected)
                validateNotesReceipt(
                        reply.deliverables.value_or(QList<DaemonDeliverableReceipt> {}), *expected);
            // The id may already have been reported by sessionStarted, so the callback must accept
            // a repeat.
            if (onSessionStarted)
                onSessionStarted(reply.sessionId);
            co_return;
        }
        // Other events carry nothing needed here, though they have already ended an approval wait
        // above.
        default:
            break;
        }
    }
    logHandoff(QStringLiteral("handoff: stream ended sawTerminal=false"));
    throw MeetingHandoffError(Case::streamEndedWithoutTerminal);
}

void MeetingHandoff::validateNotesReceipt(const QList<DaemonDeliverableReceipt> &receipts,
                                          const ExpectedDeliverable &expected)
{
    for (const DaemonDeliverableReceipt &receipt : receipts) {
        // Name and path must both match; receipts for other files are passed over.
        if (receipt.filename != expected.filename
            || standardizedFileURL(receipt.path) != expected.url)
            continue;
        const QFileInfo file(expected.url.toLocalFile());
        // The claim is compared with the disk: a receipt for 2048 bytes fails when the file has
        // 2047, and an empty file never passes.
        const bool valid = receipt.byteSize >= 1 && receipt.mime == markdownMime && file.exists()
                && file.isFile() && file.size() == receipt.byteSize;
        // A matching receipt that fails ends the search, even if a later one would fit.
        if (!valid)
            throw MeetingHandoffError(Case::invalidDeliveryReceipt);
        return;
    }
    throw MeetingHandoffError(Case::missingDeliveryReceipt);
}

} // namespace vantor::meeting
