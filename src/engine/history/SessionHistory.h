#pragma once

#include "engine/history/Deliverables.h"
#include "engine/history/SessionFile.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <functional>
#include <optional>

namespace vantor {

// A session id or agent name that cannot name a file inside the engine's home.
class SessionPathError : public Error
{
public:
    enum class Case { invalidSessionID, invalidAgentName, outsideEngineHome };

    SessionPathError(Case kind, QString value);

    Case kind() const { return m_case; }
    const QString &value() const { return m_value; }

private:
    Case m_case;
    QString m_value;
};

// The file system refused: a missing file, one that cannot be read, a folder
// that cannot be listed.
class SessionFileError : public Error
{
public:
    SessionFileError(QString path, QString reason);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Read-only access to the session files the engine keeps in its home folder:
//   <home>/sessions/<id>.json                for sessions without an agent
//   <home>/agents/<agent>/sessions/<id>.json for an agent's sessions
// Nothing is cached; every call reads the disk afresh. Ids and agent names
// reach this class from deep links, notifications and engine data, so every
// one is checked before it becomes part of a path.
class SessionHistory
{
public:
    // What part of a transcript a load returns.
    struct WindowArguments
    {
        // How many messages the window holds at most, counted back from its
        // end; 0 or less: no limit.
        qint64 limit = 0;
        // How many of the newest messages are left out (0 or more).
        qint64 excludingNewest = 0;
        // The window starts here and runs to the transcript's end.
        std::optional<qint64> fromIndex;
        // The window starts at the message with this anchor id.
        std::optional<QString> anchorID;
        bool includeDeliverables = false;
    };

    struct LoadResult
    {
        QList<SessionMessage> messages;
        // Messages of the whole converted transcript, whatever the window.
        qint64 totalCount = 0;
        std::optional<QDateTime> createdAt;
        std::optional<QDateTime> updatedAt;
        QList<ReloadedDeliverable> deliverables;
        QHash<QString, QString> deliverableAnchors;
        // Absent when the file changed while it was read.
        std::optional<SessionFileFingerprint> fingerprint;
    };

    // `engineHome` empty: the engine's default home (~/.morvane).
    explicit SessionHistory(QString engineHome = {});

    const QString &engineHome() const { return m_home; }

    // The agent whose folder holds the session; absent for the default folder.
    // Throws SessionScopeResolutionError or SessionFileError.
    std::optional<QString> resolveScope(const QString &sessionID) const;

    // Loads a window of the transcript; the reading and conversion run on a
    // worker thread. Throws SessionPathError, SessionFileError or
    // json::DecodeError.
    QCoro::Task<LoadResult> loadMessages(QString sessionID, std::optional<QString> agentName,
                                         WindowArguments window) const;
    // The same on the calling thread.
    LoadResult loadMessagesBlocking(const QString &sessionID,
                                    const std::optional<QString> &agentName,
                                    const WindowArguments &window) const;

    // Throws SessionPathError or SessionFileError.
    SessionFileFingerprint fingerprint(const QString &sessionID,
                                       const std::optional<QString> &agentName) const;

    // resolveScope and fingerprint on the reader's own serial worker, so the
    // caller's thread never waits for the file system. Same errors.
    QCoro::Task<std::optional<QString>> resolveScopeInBackground(QString sessionID) const;
    QCoro::Task<SessionFileFingerprint>
    fingerprintInBackground(QString sessionID, std::optional<QString> agentName) const;

    // Throws SessionPathError for an id or agent name that is no plain file name.
    QString sessionFilePath(const QString &sessionID,
                            const std::optional<QString> &agentName) const;
    QUrl sessionFileURL(const QString &sessionID, const std::optional<QString> &agentName) const
    {
        return QUrl::fromLocalFile(sessionFilePath(sessionID, agentName));
    }

    // The deliverables alone; any failure gives an empty list.
    QList<ReloadedDeliverable> loadDeliverables(const QString &sessionID,
                                                const std::optional<QString> &agentName) const;

    // False for "", ".", ".." and any text with "/", "\" or NUL.
    static bool isValidSessionID(const QString &id);
    // Throws SessionFileError.
    static SessionFileFingerprint fileFingerprint(const QString &path);

    // Called on the reading thread right after the file's bytes were read.
    // Tests use it to change the file in the middle of a load.
    void setReadObserver(std::function<void(const QString &path)> observer)
    {
        m_readObserver = std::move(observer);
    }

private:
    // Throws SessionPathError when `path` resolves outside the home folder.
    void requireInsideHome(const QString &path) const;
    bool isCandidate(const QString &path) const;

    QString m_home;
    std::function<void(const QString &)> m_readObserver;
};

// The transcript of a decoded file: engine-injected messages and nudges left
// out, tool calls grouped with their results into tool blocks, consecutive
// assistant texts merged. `now` stands in for a group without any time.
QList<SessionMessage> convertTranscript(const SessionFile &file, const QDateTime &now);

// The anchor id of a transcript message at `position`.
QString transcriptAnchorID(const SessionMessage &message, qsizetype position);

// [start, end) of the window `window` asks for.
std::pair<qsizetype, qsizetype> transcriptWindow(const QList<SessionMessage> &transcript,
                                                 const SessionHistory::WindowArguments &window);

} // namespace vantor
