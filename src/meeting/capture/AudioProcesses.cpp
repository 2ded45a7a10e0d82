/*
 * Brings a list of process states into one canonical form, free of duplicate object ids and
 * sorted, and looks states up by pid.
 */
#include "meeting/capture/AudioProcesses.h"

#include <QHashFunctions>

#include <algorithm>

namespace vantor::meeting {

size_t qHash(const AudioProcessState &state, size_t seed)
{
    return qHashMulti(seed, state.objectID, state.pid, state.bundleID, state.isRunningInput,
                      state.isRunningOutput);
}

AudioProcessSnapshot::AudioProcessSnapshot(QList<AudioProcessState> states)
{
    // Later inserts overwrite earlier ones: ids 5, 3, 5 give 5 at index 2 and 3 at index 1. The
    // entry at index 0 is then skipped, and sorting yields 3, 5.
    QHash<quint32, qsizetype> lastIndex;
    for (qsizetype i = 0; i < states.size(); ++i)
        lastIndex.insert(states.at(i).objectID, i);
    m_states.reserve(lastIndex.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        if (lastIndex.value(states.at(i).objectID) == i)
            m_states.append(std::move(states[i]));
    }
    // Snapshots compare as lists, so without a fixed order a mere reordering would look like a
    // change.
    std::sort(m_states.begin(), m_states.end(),
              [](const AudioProcessState &a, const AudioProcessState &b) {
                  if (a.objectID != b.objectID)
                      return a.objectID < b.objectID;
                  return a.pid < b.pid;
              });
}

std::optional<AudioProcessState> AudioProcessSnapshot::stateForPID(qint32 pid) const
{
    for (const AudioProcessState &state : m_states) {
        if (state.pid == pid)
            return state;
    }
    return std::nullopt;
}

} // namespace vantor::meeting
