#pragma once

#include "core/ChatContent.h"
#include "core/Json.h"
#include "engine/records/DaemonWorkPlan.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One session (conversation or task) of the engine's session list.
struct DaemonSession
{
    QString id;
    QString title;
    std::optional<QString> cwd;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    qint64 msgCount = 0;
    std::optional<QString> source;
    std::optional<QString> scheduleId;
    // The three flags keep "absent" apart from false.
    std::optional<bool> inProgress;
    std::optional<bool> pinned;
    std::optional<bool> favorite;
    std::optional<QString> kind;
    std::optional<QString> agent;
    std::optional<QString> projectId;

    static DaemonSession fromJson(const json::Reader &reader);
    QJsonObject toJson() const;

    DaemonSession withTitle(const QString &newTitle) const;
    DaemonSession withPinned(bool value) const;
    DaemonSession withFavorite(bool value) const;
    DaemonSession withInProgress(bool value) const;
    DaemonSession withProjectId(const std::optional<QString> &value) const;
    DaemonSession withTitleAndMessageCount(const QString &newTitle, qint64 count) const;
};

// The sessions of one working folder, summarised.
struct DaemonSessionProject
{
    QString cwd;
    QDateTime updatedAt;
    qint64 sessionCount = 0;

    static DaemonSessionProject fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const DaemonSessionProject &) const = default;
};

// One page of the session list; every field always holds a value.
struct SessionPage
{
    QList<DaemonSession> sessions;
    QList<DaemonSessionProject> projects;
    qint64 total = 0;
    bool hasMore = false;
    // How many sessions the engine sent, also those that could not be read
    // and are not in `sessions` (-1: as many as there are there). The next
    // page's offset counts them: it is the engine's.
    qint64 received = -1;

    qint64 receivedCount() const { return received < 0 ? sessions.size() : received; }
};

// The object the session-list routes answer with.
struct SessionsResponse
{
    QList<DaemonSession> sessions;
    // The sessions the engine sent, read or not.
    qsizetype received = 0;
    std::optional<QList<DaemonSessionProject>> projects;
    std::optional<qint64> total;
    std::optional<bool> hasMore;

    static SessionsResponse fromJson(const json::Reader &reader);
    // Missing projects give none, a missing total the number of sessions
    // received, a missing "has_more" false.
    SessionPage page() const;
};

// The header of one session's detail.
struct DaemonSessionDetail
{
    QString id;
    std::optional<QString> cwd;
    std::optional<QString> projectId;
    std::optional<DaemonWorkPlan> workPlan;

    static DaemonSessionDetail fromJson(const json::Reader &reader);
};

// One hit of a search through session messages.
struct SearchResult
{
    QString sessionId;
    QString sessionTitle;
    std::optional<QString> cwd;
    QString snippet;
    qint64 msgIndex = 0;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> agent;

    // "<session id>-<message index>": two hits in one message share it.
    QString id() const { return sessionId + u'-' + QString::number(msgIndex); }

    static SearchResult fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    // The engine answers one hit per matching message: the first hit of each
    // session, in order, speaks for the whole session.
    static QList<SearchResult> firstOfEachSession(const QList<SearchResult> &results);
};

struct SearchResponse
{
    QList<SearchResult> results;
    static SearchResponse fromJson(const json::Reader &reader);
};

// The receipt of one file an agent delivered during a turn.
struct DaemonDeliverableReceipt
{
    QString id;
    QString path;
    QString filename;
    std::optional<QString> title;
    std::optional<QString> mime;
    qint64 byteSize = 0;

    static DaemonDeliverableReceipt fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const DaemonDeliverableReceipt &) const = default;
};

// The outcome of one message turn.
struct MessageReply
{
    QString reply;
    QString sessionId;
    std::optional<QString> agent;
    std::optional<UsageInfo> usage;
    std::optional<bool> partial;
    std::optional<QString> failureCode;
    std::optional<QList<DaemonDeliverableReceipt>> deliverables;

    // An explicit "partial" wins; otherwise only the iteration limit makes a
    // reply partial.
    bool isPartial() const;

    static MessageReply fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

} // namespace vantor
