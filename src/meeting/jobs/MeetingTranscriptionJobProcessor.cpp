#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"

#include "meeting/jobs/MeetingTranscriptionJobStore.h"

namespace vantor::meeting {

MeetingTranscriptionJobProcessor &MeetingTranscriptionJobProcessor::shared()
{
    static auto *processor = new MeetingTranscriptionJobProcessor;
    return *processor;
}

MeetingTranscriptionJobProcessor::MeetingTranscriptionJobProcessor(QObject *parent)
    : QObject(parent)
{
}

void MeetingTranscriptionJobProcessor::resumePendingJobs(const MeetingTranscriptionJobStore &store)
{
    ++m_resumeCalls;
    for (const MeetingJobRecord &record : store.jobs()) {
        if (MeetingTranscriptionJobStore::transportStates().contains(record.state))
            m_resumed.append(record.id);
    }
}

} // namespace vantor::meeting
