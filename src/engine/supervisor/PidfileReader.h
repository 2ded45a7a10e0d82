#pragma once

#include <QString>

#include <optional>

namespace vantor::PidfileReader {

// The pid a pid file names: decimal text with an optional sign, surrounded by
// blanks and line breaks at most; only values above 0 count. Nothing when the
// file is missing, unreadable, not UTF-8 or holds anything else.
std::optional<qint32> read(const QString &path);

// Whether a process with this pid exists: signal 0 succeeds, or fails with
// EPERM (the process belongs to another user).
bool isAlive(qint64 pid);

// Writes the pid and a line feed, replacing the file in one step; throws
// platform::FileWriteError.
void write(qint32 pid, const QString &path);

} // namespace vantor::PidfileReader
