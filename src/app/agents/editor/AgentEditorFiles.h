#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QThreadPool;

// The agent files the editor keeps beside the engine's agent records: each
// named agent's HEARTBEAT.md and the default agent's MEMORY.md, under the
// engine's home. Every function here blocks on the disk: run them on
// `agentEditorFilePool()`, never on the GUI thread.
namespace vantor::app::agenteditor {

// A name that cannot be one folder under agents/: empty, "." or "..", or
// holding a slash (or a NUL, which no path may hold).
bool isUsableAgentFolderName(const QString &name);

// A refused agent name or a folder that cannot be made.
class AgentFileError : public vantor::Error
{
public:
    using vantor::Error::Error;
};

// What a read of one text file gave.
struct FileText
{
    QString text;
    // The file exists but could not be read or is not UTF-8: `text` is then
    // empty and does not stand for the file's content.
    bool unreadable = false;
    // A message for the user: only an unreadable heartbeat file has one.
    std::optional<QString> error;

    friend bool operator==(const FileText &, const FileText &) = default;
};

// `engineHome`/agents/<name>/HEARTBEAT.md.
QString heartbeatFilePath(const QString &engineHome, const QString &agentName);
// `engineHome`/memory/MEMORY.md, and its old place `engineHome`/MEMORY.md.
QString defaultMemoryFilePath(const QString &engineHome);
QString legacyDefaultMemoryFilePath(const QString &engineHome);

// The checklist; a missing file is empty and no problem. A refused name reads
// as empty without a message. A file that cannot be read gives "Failed to
// read HEARTBEAT.md: <reason>"; bytes that are not UTF-8 read as empty
// without a message. Both are marked unreadable.
FileText readHeartbeatChecklistFile(const QString &engineHome, const QString &agentName);

// Makes the agent's folder, then writes the checklist unchanged (UTF-8,
// atomically), or removes the file when the text is blank (white space and
// line breaks only), ignoring a failed removal. Throws AgentFileError for a
// refused name or a folder that cannot be made, FileWriteError for a failed
// write.
void writeHeartbeatChecklistFile(const QString &engineHome, const QString &agentName,
                                 const QString &checklist);

// The default agent's memory: empty when missing, unreadable (marked) or not
// UTF-8 (marked); never a message.
FileText readDefaultMemoryFile(const QString &engineHome);
// As writeHeartbeatChecklistFile, for the default memory.
void writeDefaultMemoryFile(const QString &engineHome, const QString &text);

// Moves the old default memory into memory/ once. When both exist the new
// one is kept and the old one is renamed to MEMORY.md.orphaned, or
// MEMORY.md.orphaned.<seconds since 1970> when that name is taken. Never
// throws and never overwrites a file; each outcome is one log line. `nowSecs`
// gives the seconds of the second set-aside name.
void migrateLegacyDefaultMemory(const QString &engineHome, qint64 nowSecs);

// A private pool of low-priority threads for this file work. Not Qt's global
// pool: the raster paint engine takes that one for its own work.
QThreadPool &agentEditorFilePool();

} // namespace vantor::app::agenteditor
