/*
 * Turns the engine's JSON for sessions, search hits and message turns into plain value types, and
 * writes most of them back. A fromJson first passes its input through engineReader with pairs of
 * snake_case and camelCase names and then asks for the snake_case ones, while toJson writes
 * snake_case only. The session list has a tolerant path: a row that fails to decode is mended on a
 * copy and decoded again, and dropped only when that fails too. The count of rows received is kept
 * apart from the rows decoded, because paging depends on it. The one state shared between calls is
 * the set of ids whose mending was already logged.
 */
#include "engine/records/DaemonSession.h"

#include "engine/records/EngineJson.h"
#include "platform/Log.h"

#include <QMutex>
#include <QSet>

namespace vantor {

VANTOR_DEFINE_LOG(lcSessionList, "engine.sessions")

namespace {

// A row the engine stored with a title that is no text (null, a number, a
// list) or a message count that is no number has the rest of a session: it
// is listed untitled (the empty title, which the list shows as such) and with
// the count its text gives, or none. The fields mended, by their names.
QStringList mendTitleAndCount(QJsonObject &row)
{
    QStringList mended;
    // Only a title that is present is replaced; an absent one stays absent and is not reported as
    // mended.
    if (row.contains(u"title") && !row.value(u"title").isString()) {
        row.insert(u"title"_qs, QString());
        mended << u"title"_qs;
    }
    // Both spellings are looked at because this works on the raw object, before engineReader has
    // dealt with the names. A value that is already a JSON number is left alone, even a negative
    // or fractional one.
    for (const QString &key : {u"msg_count"_qs, u"msgCount"_qs}) {
        const QJsonValue count = row.value(key);
        if (!row.contains(key) || count.isDouble())
            continue;
        bool number = false;
        const qint64 parsed = count.isString() ? count.toString().trimmed().toLongLong(&number) : 0;
        // A text such as " 12 " gives 12. "-3", "12.5", null and true all give 0, since toLongLong
        // either fails, is not tried, or yields a negative number.
        row.insert(key, number && parsed >= 0 ? parsed : 0);
        mended << key;
    }
    return mended;
}

// Whether the mending of session `id` is to be logged: once a run, as the
// list is read again on every refresh. At most a few thousand ids are kept.
bool firstMending(const QString &id)
{
    static QMutex lock;
    static QSet<QString> noted;
    // The lock spans both the lookup and the insert, so of two threads mending the same session
    // only one gets true.
    const QMutexLocker locker(&lock);
    if (noted.contains(id))
        return false;
    // The whole set is emptied at the limit instead of dropping single ids, so a session noted
    // before that can be logged once more afterwards.
    if (noted.size() >= 4096)
        noted.clear();
    noted.insert(id);
    return true;
}

// One row of the session list. A row whose title or message count cannot be
// read is listed as untitled; one the engine stored without a creation date
// (an older engine's, or a damaged one) is dated by its last change; a row
// that cannot be read even so is logged and left out, so that it never hides
// the others.
std::optional<DaemonSession> listedSession(const json::Array &list, qsizetype index)
{
    // A readable row takes this path alone and is never copied or mended.
    try {
        return DaemonSession::fromJson(list.object(index));
    } catch (const json::DecodeError &error) {
        try {
            // The mending changes this copy, not the list. Asking for the row again can throw as
            // the first attempt did; the outer of the two inner handlers then catches it and the
            // row is skipped.
            QJsonObject row = list.object(index).toQJson();
            QStringList mended = mendTitleAndCount(row);
            std::optional<DaemonSession> session;
            try {
                // First retry, with only the title and count mended. The creation date is touched
                // only if this fails too, so a good date is never replaced because of a bad title.
                session = DaemonSession::fromJson(json::Reader(row));
            } catch (const json::DecodeError &) {
                const QJsonValue updated = row.value(u"updated_at");
                // The rethrow lands in the handler of the enclosing try, not in the caller:
                // without a text to take the date from, the row is skipped.
                if (!updated.isString())
                    throw;
                // This also overwrites a created_at that is present but damaged. If the borrowed
                // text is no readable date, or another field is at fault, the next decode throws
                // and the row is skipped.
                row.insert(u"created_at"_qs, updated);
                session = DaemonSession::fromJson(json::Reader(row));
                mended << u"created_at"_qs;
            }
            // The id is known only now that a decode has succeeded. The message logged is that of
            // the first failure, which says what was wrong with the row as sent.
            if (firstMending(session->id))
                qCWarning(lcSessionList).noquote()
                        << "session" << session->id << "listed with its unreadable"
                        << mended.join(u", ") << "mended:" << error.message();
            return session;
        } catch (const json::DecodeError &) {
        }
        // Reached only when mending did not help. Unlike a mended row, a skipped one is logged on
        // every reading, as there may be no id to remember it by.
        qCWarning(lcSessionList).noquote()
                << "skipping an unreadable session of the list:" << error.message();
        return std::nullopt;
    }
}

} // namespace

using engine::engineDateValue;
using engine::engineReader;

// The id, title, creation date and message count are required, and a DecodeError from them reaches
// the caller; listedSession relies on that to start its mending. The other fields stay empty when
// absent, so that "not sent" can be told from false or an empty text.
DaemonSession DaemonSession::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"created_at", u"createdAt"},
                                         {u"updated_at", u"updatedAt"},
                                         {u"msg_count", u"msgCount"},
                                         {u"schedule_id", u"scheduleId"},
                                         {u"in_progress", u"inProgress"},
                                         {u"project_id", u"projectId"}});
    DaemonSession s;
    s.id = r.string(u"id");
    s.title = r.string(u"title");
    s.cwd = r.optString(u"cwd");
    s.createdAt = r.engineDate(u"created_at");
    s.updatedAt = r.optEngineDate(u"updated_at");
    s.msgCount = r.int64(u"msg_count");
    s.source = r.optString(u"source");
    s.scheduleId = r.optString(u"schedule_id");
    s.inProgress = r.optBool(u"in_progress");
    s.pinned = r.optBool(u"pinned");
    s.favorite = r.optBool(u"favorite");
    s.kind = r.optString(u"kind");
    s.agent = r.optString(u"agent");
    s.projectId = r.optString(u"project_id");
    return s;
}

// Writes the same snake_case names that fromJson asks for. Optional fields without a value are
// left out, not written as null or false, so reading the object back keeps the difference.
QJsonObject DaemonSession::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"title", title);
    json::insertIfPresent(o, u"cwd", cwd);
    o.insert(u"created_at", engineDateValue(createdAt));
    if (updatedAt)
        o.insert(u"updated_at", engineDateValue(*updatedAt));
    o.insert(u"msg_count", msgCount);
    json::insertIfPresent(o, u"source", source);
    json::insertIfPresent(o, u"schedule_id", scheduleId);
    json::insertIfPresent(o, u"in_progress", inProgress);
    json::insertIfPresent(o, u"pinned", pinned);
    json::insertIfPresent(o, u"favorite", favorite);
    json::insertIfPresent(o, u"kind", kind);
    json::insertIfPresent(o, u"agent", agent);
    json::insertIfPresent(o, u"project_id", projectId);
    return o;
}

// Like the other "with" methods, returns a changed copy and leaves this session as it was, so
// lists that hold the old value are not affected.
DaemonSession DaemonSession::withTitle(const QString &newTitle) const
{
    DaemonSession copy = *this;
    copy.title = newTitle;
    return copy;
}

DaemonSession DaemonSession::withPinned(bool value) const
{
    DaemonSession copy = *this;
    copy.pinned = value;
    return copy;
}

DaemonSession DaemonSession::withFavorite(bool value) const
{
    DaemonSession copy = *this;
    copy.favorite = value;
    return copy;
}

DaemonSession DaemonSession::withInProgress(bool value) const
{
    DaemonSession copy = *this;
    copy.inProgress = value;
    return copy;
}

// An empty optional is a valid argument: it takes the session out of its project, and toJson then
// omits the key.
DaemonSession DaemonSession::withProjectId(const std::optional<QString> &value) const
{
    DaemonSession copy = *this;
    copy.projectId = value;
    return copy;
}

DaemonSession DaemonSession::withTitleAndMessageCount(const QString &newTitle, qint64 count) const
{
    DaemonSession copy = *this;
    copy.title = newTitle;
    copy.msgCount = count;
    return copy;
}

DaemonSessionProject DaemonSessionProject::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in, {{u"updated_at", u"updatedAt"}, {u"session_count", u"sessionCount"}});
    // The values are matched to the struct's fields by position, so their order must follow the
    // declaration.
    return {r.string(u"cwd"), r.engineDate(u"updated_at"), r.int64(u"session_count")};
}

QJsonObject DaemonSessionProject::toJson() const
{
    return {{u"cwd"_qs, cwd},
            {u"updated_at"_qs, engineDateValue(updatedAt)},
            {u"session_count"_qs, sessionCount}};
}

SessionsResponse SessionsResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"has_more", u"hasMore"}});
    SessionsResponse response;
    const json::Array list = r.array(u"sessions");
    // Taken before any row is dropped. With 50 rows sent and 2 unreadable, received is 50 and
    // sessions holds 48; an offset advanced by 48 would fetch two rows again.
    response.received = list.size();
    response.sessions.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (std::optional<DaemonSession> session = listedSession(list, i))
            response.sessions.append(std::move(*session));
    }
    response.projects = r.optReadableObjectList<DaemonSessionProject>(
            u"projects", &DaemonSessionProject::fromJson, u"session folder");
    response.total = r.optInt64(u"total");
    response.hasMore = r.optBool(u"has_more");
    return response;
}

SessionPage SessionsResponse::page() const
{
    // A missing total falls back to the rows received, not the rows decoded, so skipped sessions
    // still count. The order of the values must follow the fields of SessionPage.
    return {sessions, projects.value_or(QList<DaemonSessionProject>()), total.value_or(received),
            hasMore.value_or(false), received};
}

DaemonSessionDetail DaemonSessionDetail::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in, {{u"project_id", u"projectId"}, {u"work_plan", u"workPlan"}});
    DaemonSessionDetail detail;
    detail.id = r.string(u"id");
    detail.cwd = r.optString(u"cwd");
    detail.projectId = r.optString(u"project_id");
    // A session without a plan leaves workPlan empty; a plan that is sent is decoded as part of
    // the detail.
    if (const auto plan = r.optObject(u"work_plan"))
        detail.workPlan = DaemonWorkPlan::fromJson(*plan);
    return detail;
}

SearchResult SearchResult::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"session_id", u"sessionId"},
                                         {u"session_title", u"sessionTitle"},
                                         {u"msg_index", u"msgIndex"},
                                         {u"updated_at", u"updatedAt"}});
    SearchResult hit;
    hit.sessionId = r.string(u"session_id");
    hit.sessionTitle = r.string(u"session_title");
    hit.cwd = r.optString(u"cwd");
    hit.snippet = r.string(u"snippet");
    hit.msgIndex = r.int64(u"msg_index");
    hit.updatedAt = r.optEngineDate(u"updated_at");
    hit.agent = r.optString(u"agent");
    return hit;
}

// Keeps the order of the input: hits of sessions A, B, A, C give the first A, then B and C. Which
// hit speaks for a session therefore depends on how the results are sorted beforehand.
QList<SearchResult> SearchResult::firstOfEachSession(const QList<SearchResult> &results)
{
    QSet<QString> seen;
    QList<SearchResult> first;
    for (const SearchResult &result : results) {
        if (seen.contains(result.sessionId))
            continue;
        seen.insert(result.sessionId);
        first.append(result);
    }
    return first;
}

QJsonObject SearchResult::toJson() const
{
    QJsonObject o;
    o.insert(u"session_id", sessionId);
    o.insert(u"session_title", sessionTitle);
    json::insertIfPresent(o, u"cwd", cwd);
    o.insert(u"snippet", snippet);
    o.insert(u"msg_index", msgIndex);
    if (updatedAt)
        o.insert(u"updated_at", engineDateValue(*updatedAt));
    json::insertIfPresent(o, u"agent", agent);
    return o;
}

SearchResponse SearchResponse::fromJson(const json::Reader &r)
{
    return {r.readableObjectList<SearchResult>(u"results", &SearchResult::fromJson, u"search hit")};
}

DaemonDeliverableReceipt DaemonDeliverableReceipt::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"byte_size", u"byteSize"}});
    return {r.string(u"id"),       r.string(u"path"),    r.string(u"filename"),
            r.optString(u"title"), r.optString(u"mime"), r.int64(u"byte_size")};
}

QJsonObject DaemonDeliverableReceipt::toJson() const
{
    QJsonObject o {{u"id"_qs, id}, {u"path"_qs, path}, {u"filename"_qs, filename}};
    json::insertIfPresent(o, u"title", title);
    json::insertIfPresent(o, u"mime", mime);
    o.insert(u"byte_size", byteSize);
    return o;
}

bool MessageReply::isPartial() const
{
    if (partial)
        return *partial;
    // An absent failure code compares unequal to the text, so a reply with neither field counts as
    // complete. A reply with partial false and the code "iteration_limit" is complete as well,
    // because the explicit flag has already returned.
    return failureCode == u"iteration_limit"_qs;
}

MessageReply MessageReply::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in, {{u"session_id", u"sessionId"}, {u"failure_code", u"failureCode"}});
    MessageReply m;
    m.reply = r.string(u"reply");
    m.sessionId = r.string(u"session_id");
    m.agent = r.optString(u"agent");
    if (const auto usage = r.optObject(u"usage")) {
        // The usage record reads field names; the engine's rule matches its snake_case keys.
        m.usage = UsageInfo::read(*usage);
    }
    m.partial = r.optBool(u"partial");
    m.failureCode = r.optString(u"failure_code");
    m.deliverables = r.optObjectList<DaemonDeliverableReceipt>(u"deliverables",
                                                               &DaemonDeliverableReceipt::fromJson);
    return m;
}

QJsonObject MessageReply::toJson() const
{
    QJsonObject o {{u"reply"_qs, reply}, {u"session_id"_qs, sessionId}};
    json::insertIfPresent(o, u"agent", agent);
    if (usage) {
        const UsageInfo &u = *usage;
        // The four totals are written whenever there is usage, even at zero; the model and the
        // cache counts only when they have a value.
        QJsonObject written {{u"input_tokens"_qs, u.inputTokens},
                             {u"output_tokens"_qs, u.outputTokens},
                             {u"total_tokens"_qs, u.totalTokens},
                             {u"cost_usd"_qs, u.costUsd}};
        json::insertIfPresent(written, u"model", u.model);
        json::insertIfPresent(written, u"cache_read_tokens", u.cacheReadTokens);
        json::insertIfPresent(written, u"cache_write_tokens", u.cacheWriteTokens);
        o.insert(u"usage", written);
    }
    json::insertIfPresent(o, u"partial", partial);
    json::insertIfPresent(o, u"failure_code", failureCode);
    // An empty list is written as an empty array, while an absent one leaves the key out, so the
    // two stay distinct.
    if (deliverables) {
        QJsonArray list;
        for (const auto &receipt : *deliverables)
            list.append(receipt.toJson());
        o.insert(u"deliverables", list);
    }
    return o;
}

} // namespace vantor
