#pragma once

#include <QFuture>
#include <QString>

namespace vantor::meeting {

// How one capture finalization ended: the job was queued, or it failed with
// the description of the error that ended it.
struct MeetingCaptureFinalizationOutcome
{
    enum class Kind { queued, failed };

    Kind kind = Kind::queued;
    QString message;

    static MeetingCaptureFinalizationOutcome queued() { return {Kind::queued, {}}; }
    static MeetingCaptureFinalizationOutcome failed(const QString &message)
    {
        return {Kind::failed, message};
    }

    bool operator==(const MeetingCaptureFinalizationOutcome &) const = default;
};

// The handle of one capture finalization. Its task never fails.
struct MeetingCaptureFinalizationOperation
{
    QFuture<MeetingCaptureFinalizationOutcome> task;
};

} // namespace vantor::meeting
