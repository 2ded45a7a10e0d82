#pragma once

#include "platform/RedactedLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantor {

// Why the engine does not run, in enough detail for the window to say it in
// the user's words and offer the right action.
struct EngineStartFailure
{
    enum class Kind {
        none,
        // No executable in any of `searched`.
        notFound,
        // The port is held by another user's program (`port`).
        portHeldByOtherUser,
        // The port is held by a program of this user that is not the
        // engine (`port`, `program` when it can be seen).
        portHeldByProgram,
        // The engine ended right after its start (`exitStatus`, `errorLines`).
        exitedAtStart,
        // Every launch attempt started but never answered.
        notResponding,
        // The system refused to start the executable.
        failedToStart,
        // Crash restarts reached their limit (`errorLines` of the last one).
        restartLimit,
        // The engine did not stop for a configuration restart.
        configRestart,
    };

    Kind kind = Kind::none;
    int port = 0;
    QString program;
    QStringList searched;
    // With exitedAtStart, and with restartLimit when the last engine ended
    // by itself: its exit status, -1 when a signal ended it.
    bool exited = false;
    int exitStatus = 0;
    QStringList errorLines;

    bool operator==(const EngineStartFailure &) const = default;
};

// The last lines a process wrote to standard error, kept as they arrive with
// their secrets cut (platform::redactSecrets, as in the application's log):
// they are logged and shown in the window. At most `maxLines` lines of at
// most `maxLineLength` bytes each, so an engine that writes without end costs
// a fixed amount of memory.
class ErrorTail
{
public:
    static constexpr int maxLines = 20;
    static constexpr qsizetype maxLineLength = 500;

    void append(const QByteArray &bytes);
    // The kept lines, oldest first, an unfinished last line included.
    QStringList lines() const;

private:
    QStringList m_lines;
    // A line past its length is shown cut without a mark.
    platform::RedactedLines m_redacted {maxLineLength, {}};
};

} // namespace vantor
