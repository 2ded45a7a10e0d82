#pragma once

#include <QString>

#include <optional>

namespace vantor {

// The status line of a cloud agent: its message without a leading
// "[<agent>] ", or a word for its status when there is no message.
QString runStatusDisplayText(const QString &agent, const QString &status,
                             const std::optional<QString> &message);

// Numbers and codes in the engine's run-status events.
namespace RunStatusParsing {

enum class CompactionStatus { started, finished };

// Seconds from a detail such as "idle for 45s" or "waiting 12s".
std::optional<double> idleSeconds(const QString &detail);
// Seconds after "for " only ("idle for 45s"); none without that pattern.
std::optional<double> idleElapsedSeconds(const QString &detail);
// The attempt number from a detail such as "attempt 3 of 5".
std::optional<qint64> retryAttempt(const QString &detail);
// "compaction_started" / "compaction_finished"; anything else gives none.
std::optional<CompactionStatus> compactionStatus(const QString &code);

} // namespace RunStatusParsing

} // namespace vantor
