#pragma once

#include <QObject>
#include <QStringList>

namespace vantor::meeting {

class MeetingTranscriptionJobStore;

// The meeting job processor. Until transcription runs it records which jobs
// it would queue again after launch, and queues nothing.
class MeetingTranscriptionJobProcessor : public QObject
{
    Q_OBJECT

public:
    static MeetingTranscriptionJobProcessor &shared();

    explicit MeetingTranscriptionJobProcessor(QObject *parent = nullptr);

    // Takes the store's records and notes the ids of those with work left.
    void resumePendingJobs(const MeetingTranscriptionJobStore &store);

    int resumeCalls() const { return m_resumeCalls; }
    const QStringList &resumedJobIds() const { return m_resumed; }

private:
    int m_resumeCalls = 0;
    QStringList m_resumed;
};

} // namespace vantor::meeting
