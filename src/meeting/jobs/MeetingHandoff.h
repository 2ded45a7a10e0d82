#pragma once

#include "engine/client/DaemonClient.h"
#include "meeting/jobs/MeetingCancellation.h"
#include "meeting/jobs/MeetingJobRecord.h"
#include "meeting/jobs/TranscriptSegment.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::meeting {

// Why a notes delivery failed on the application's side; the description is
// the translated text of the key.
class MeetingHandoffError : public vantor::Error
{
public:
    enum class Case {
        streamEndedWithoutTerminal,
        invalidDeliveryID,
        idempotencyUnsupported,
        invalidDeliveryDirectory,
        missingDeliveryReceipt,
        invalidDeliveryReceipt,
    };

    explicit MeetingHandoffError(Case errorCase);

    Case errorCase() const { return m_case; }
    // "meeting.handoff.error.incomplete" and the like.
    static const char *descriptionKey(Case errorCase);
    bool operator==(const MeetingHandoffError &other) const { return m_case == other.m_case; }

private:
    Case m_case;
};

// A delivery id: the job id (any letter case) alone, or followed by ":" and a
// positive decimal attempt. The job id comes back in lower case.
struct MeetingDeliveryID
{
    QString jobID;
    qint64 attempt = 0;
    bool operator==(const MeetingDeliveryID &) const = default;
};
std::optional<MeetingDeliveryID> parseMeetingDeliveryID(const QString &text);
// "meeting-<job>" and "meeting-<job>-attempt-<n>".
QString meetingNotesSessionID(const QString &jobID, qint64 attempt);
// "meeting-notes:<job>" and "meeting-notes:<job>:attempt-<n>".
QString meetingNotesIdempotencyKey(const QString &jobID, qint64 attempt);
// "Vantor Meeting Notes <job>.md", whatever the attempt.
QString meetingNotesFileName(const QString &jobID);

// What the job processor needs of the hand-off. The callbacks run on the
// main thread; cancelling `cancel` stops the delivery (its stream is
// cancelled and the call fails).
class MeetingHandingOff
{
public:
    using SessionStarted = std::function<void(const QString &sessionID)>;
    using ApprovalWaitChanged = std::function<void(bool waiting)>;

    virtual ~MeetingHandingOff() = default;
    virtual QCoro::Task<> deliverNotes(QList<TranscriptSegment> segments, QString deliveryID,
                                       std::optional<MeetingCaptureQualitySummary> captureQuality,
                                       SessionStarted onSessionStarted,
                                       ApprovalWaitChanged onApprovalWaitChanged,
                                       MeetingCancelToken cancel = {}) = 0;
};

// Hands a transcript to the engine as one idempotent message in a session of
// its own, whose turn writes "Vantor Meeting Notes <job>.md" into `cwd`; the
// delivery counts only with a receipt that names that file and matches it on
// disk. Keeps nothing between deliveries. Main thread.
class MeetingHandoff final : public MeetingHandingOff
{
public:
    struct ExpectedDeliverable
    {
        QString filename;
        QUrl url;
    };

    MeetingHandoff(std::shared_ptr<DaemonClient> client, std::optional<QString> agent,
                   std::optional<QString> cwd);

    const std::shared_ptr<DaemonClient> &client() const { return m_client; }
    const std::optional<QString> &agent() const { return m_agent; }
    const std::optional<QString> &cwd() const { return m_cwd; }

    QCoro::Task<> deliverNotes(QList<TranscriptSegment> segments, QString deliveryID,
                               std::optional<MeetingCaptureQualitySummary> captureQuality,
                               SessionStarted onSessionStarted,
                               ApprovalWaitChanged onApprovalWaitChanged,
                               MeetingCancelToken cancel = {}) override;

    // Follows the turn to its done (validated against `expected` when given)
    // or its failure; an end without either is streamEndedWithoutTerminal.
    static QCoro::Task<> followNotesStream(DaemonClient::StreamHandle handle,
                                           std::optional<ExpectedDeliverable> expected,
                                           SessionStarted onSessionStarted,
                                           ApprovalWaitChanged onApprovalWaitChanged);
    // The first receipt naming the expected file and path decides.
    static void validateNotesReceipt(const QList<DaemonDeliverableReceipt> &receipts,
                                     const ExpectedDeliverable &expected);
    // The file URL of a path, "." and ".." resolved.
    static QUrl standardizedFileURL(const QString &path);

    // The "/message" body this delivery sends (for measuring what a long
    // meeting costs to prepare).
    static QString notesPrompt(const QList<TranscriptSegment> &segments, const QString &jobID,
                               const std::optional<MeetingCaptureQualitySummary> &captureQuality);

private:
    std::shared_ptr<DaemonClient> m_client;
    std::optional<QString> m_agent;
    std::optional<QString> m_cwd;
};

} // namespace vantor::meeting
