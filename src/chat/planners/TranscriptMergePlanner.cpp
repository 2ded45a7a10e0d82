/*
 * Turns two key lists into merge steps: plan pairs off the common start and end, and planMiddle
 * merges what lies between, by a longest-common-subsequence table or, for a large middle, by
 * counting keys. Each disk index comes up exactly once and in ascending order. A state message can
 * be left without a step when the counting path finds its key on disk.
 */
#include "chat/planners/TranscriptMergePlanner.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace vantor::TranscriptMergePlanner {

namespace {

// Merges S[s0 ..< s1] with D[d0 ..< d1].
void planMiddle(const QStringList &S, const QStringList &D, qsizetype s0, qsizetype s1,
                qsizetype d0, qsizetype d1, QList<MergeOp> &out)
{
    const qsizetype m = s1 - s0;
    const qsizetype n = d1 - d0;
    if (m == 0) {
        for (qsizetype j = d0; j < d1; ++j)
            out.append(MergeOp::takeDisk(j));
        return;
    }
    if (n == 0) {
        for (qsizetype i = s0; i < s1; ++i)
            out.append(MergeOp::takeState(i));
        return;
    }

    // Dividing keeps the size test from overflowing, and n is not zero after the return above.
    // With n = 2000 the limit is 500, so m = 500 still uses the table and m = 501 does not.
    if (m > maxLCSCells / n) {
        // Too large for the table: take every disk message and keep the state
        // messages the disk does not account for.
        QHash<QString, qsizetype> counts;
        counts.reserve(n);
        for (qsizetype j = d0; j < d1; ++j) {
            ++counts[D.at(j)];
            out.append(MergeOp::takeDisk(j));
        }
        // Each disk copy accounts for one state message with the same key: for disk A, A and state
        // A, A, A only the third A is kept. Kept messages follow all disk messages of this middle,
        // and an accounted one gets no step, not even a matched one.
        for (qsizetype i = s0; i < s1; ++i) {
            const auto it = counts.find(S.at(i));
            if (it != counts.end() && it.value() > 0)
                --it.value();
            else
                out.append(MergeOp::takeState(i));
        }
        return;
    }

    // L[i][j]: length of the longest common subsequence of the suffixes from i and j.
    const qsizetype width = n + 1;
    // The extra row and column stay zero and stand for empty suffixes, so the reads at i + 1 and j
    // + 1 below stay inside the table.
    std::vector<qint32> L(static_cast<size_t>((m + 1) * width), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> qint32 & {
        return L[static_cast<size_t>(i * width + j)];
    };
    // Runs from the end because each cell needs the cells below it and to its right to be filled
    // first.
    for (qsizetype i = m - 1; i >= 0; --i) {
        const QString &key = S.at(s0 + i);
        for (qsizetype j = n - 1; j >= 0; --j) {
            if (key == D.at(d0 + j))
                at(i, j) = at(i + 1, j + 1) + 1;
            else
                at(i, j) = std::max(at(i + 1, j), at(i, j + 1));
        }
    }

    qsizetype i = 0;
    qsizetype j = 0;
    while (i < m) {
        if (j >= n) {
            for (; i < m; ++i)
                out.append(MergeOp::takeState(s0 + i));
            return;
        }
        if (S.at(s0 + i) == D.at(d0 + j)) {
            out.append(MergeOp::matched(s0 + i, d0 + j));
            ++i;
            ++j;
        } else if (at(i + 1, j) < at(i, j + 1)) {
            out.append(MergeOp::takeDisk(d0 + j));
            ++j;
        } else {
            // Also taken on a tie, so state messages come before disk ones at the same spot: state
            // X against disk Y gives takeState, then takeDisk.
            out.append(MergeOp::takeState(s0 + i));
            ++i;
        }
    }
    for (; j < n; ++j)
        out.append(MergeOp::takeDisk(d0 + j));
}

} // namespace

QList<MergeOp> plan(const QStringList &stateKeys, const QStringList &diskKeys)
{
    const qsizetype s = stateKeys.size();
    const qsizetype d = diskKeys.size();
    QList<MergeOp> out;
    out.reserve(std::max(s, d));
    if (s == 0) {
        for (qsizetype j = 0; j < d; ++j)
            out.append(MergeOp::takeDisk(j));
        return out;
    }
    if (d == 0) {
        for (qsizetype i = 0; i < s; ++i)
            out.append(MergeOp::takeState(i));
        return out;
    }

    const qsizetype shorter = std::min(s, d);
    qsizetype p = 0;
    while (p < shorter && stateKeys.at(p) == diskKeys.at(p)) {
        out.append(MergeOp::matched(p, p));
        ++p;
    }
    // The bound keeps the common end from reusing messages already matched at the start. For state
    // A, A and disk A, p is 1 and q stays 0, so the second A goes to planMiddle as a state
    // message.
    qsizetype q = 0;
    while (q < shorter - p && stateKeys.at(s - 1 - q) == diskKeys.at(d - 1 - q))
        ++q;

    planMiddle(stateKeys, diskKeys, p, s - q, p, d - q, out);

    for (qsizetype k = 0; k < q; ++k)
        out.append(MergeOp::matched(s - q + k, d - q + k));
    return out;
}

} // namespace vantor::TranscriptMergePlanner
