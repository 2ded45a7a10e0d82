#pragma once

#include <QList>
#include <QStringList>

namespace vantor::TranscriptMergePlanner {

// One step of merging the in-memory transcript (state) with the one read back
// from disk. Indices are positions in the full input lists.
struct MergeOp
{
    enum class Kind { matched, takeState, takeDisk };

    Kind kind = Kind::matched;
    qsizetype stateIndex = -1; // matched, takeState
    qsizetype diskIndex = -1;  // matched, takeDisk

    static MergeOp matched(qsizetype stateIndex, qsizetype diskIndex)
    {
        return {Kind::matched, stateIndex, diskIndex};
    }
    static MergeOp takeState(qsizetype stateIndex) { return {Kind::takeState, stateIndex, -1}; }
    static MergeOp takeDisk(qsizetype diskIndex) { return {Kind::takeDisk, -1, diskIndex}; }

    bool operator==(const MergeOp &) const = default;
};

// Budget of the longest-common-subsequence table; larger middles use a
// linear-time fallback.
inline constexpr qsizetype maxLCSCells = 1000000;

// The operations, in order, that assemble the merged transcript from two lists
// of message identity keys.
QList<MergeOp> plan(const QStringList &stateKeys, const QStringList &diskKeys);

} // namespace vantor::TranscriptMergePlanner
