/*
 * Converts tool-call blocks to and from JSON, with the progress of cloud work nested inside them.
 * Reading and writing mirror each other: a block hands its entries and its cloud progress to their
 * own read and toJson, and the progress does the same for its agent rows. The caller's date form
 * is passed down through each level that holds dates, so a record has to be written and read with
 * the same form. Fields are filled into a local value that is returned at the end, so a read that
 * throws yields no half-filled record.
 */
#include "core/ToolBlocks.h"

#include <algorithm>

namespace vantor {

using json::DateForm;
using json::DecodeError;
using json::Reader;

QString toolRunStatusText(ToolRunStatus status)
{
    switch (status) {
    case ToolRunStatus::running:
        return QStringLiteral("running");
    case ToolRunStatus::completed:
        return QStringLiteral("completed");
    case ToolRunStatus::denied:
        return QStringLiteral("denied");
    }
    // Reached only by a value outside the three enumerators. The empty text it gives is refused by
    // toolRunStatusFromText, so such an entry could be written but not read back.
    return {};
}

// The inverse of toolRunStatusText: the words in both must stay the same, or saved entries stop
// reading.
std::optional<ToolRunStatus> toolRunStatusFromText(QStringView text)
{
    if (text == u"running")
        return ToolRunStatus::running;
    if (text == u"completed")
        return ToolRunStatus::completed;
    if (text == u"denied")
        return ToolRunStatus::denied;
    return std::nullopt;
}

ToolEntrySnapshot ToolEntrySnapshot::read(const Reader &reader)
{
    ToolEntrySnapshot e;
    e.id = reader.string(u"id");
    e.name = reader.string(u"name");
    const QString status = reader.string(u"status");
    const auto parsed = toolRunStatusFromText(status);
    // An unknown word is an error instead of falling back to the field's default, which would show
    // the call as running. The raw text is kept in `status` so that the message can quote it.
    if (!parsed)
        throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(u"status"),
                          QStringLiteral("unknown tool status \"%1\"").arg(status));
    e.status = *parsed;
    e.elapsed = reader.optNumber(u"elapsed");
    e.isError = reader.boolean(u"isError");
    e.args = reader.optString(u"args");
    e.preview = reader.optString(u"preview");
    e.toolUseId = reader.optString(u"toolUseId");
    return e;
}

QJsonObject ToolEntrySnapshot::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"name", name);
    o.insert(u"status", toolRunStatusText(status));
    json::insertIfPresent(o, u"elapsed", elapsed);
    o.insert(u"isError", isError);
    json::insertIfPresent(o, u"args", args);
    json::insertIfPresent(o, u"preview", preview);
    json::insertIfPresent(o, u"toolUseId", toolUseId);
    return o;
}

CloudAgentRow CloudAgentRow::read(const Reader &reader, DateForm dates)
{
    CloudAgentRow r;
    r.id = reader.string(u"id");
    r.status = reader.string(u"status");
    r.message = reader.string(u"message");
    r.startedAt = reader.date(u"startedAt", dates);
    r.lastUpdate = reader.date(u"lastUpdate", dates);
    return r;
}

QJsonObject CloudAgentRow::toJson(DateForm dates) const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"status", status);
    o.insert(u"message", message);
    o.insert(u"startedAt", json::fromDate(startedAt, dates));
    o.insert(u"lastUpdate", json::fromDate(lastUpdate, dates));
    return o;
}

CloudProgressSnapshot CloudProgressSnapshot::read(const Reader &reader, DateForm dates)
{
    CloudProgressSnapshot p;
    // The lambda carries the date form along, because the list reader hands its callback nothing
    // but a Reader.
    p.agents = reader.optObjectList<CloudAgentRow>(u"agents", [dates](const Reader &r) {
                         return CloudAgentRow::read(r, dates);
                     }).value_or(QList<CloudAgentRow>());
    p.taskCompleted = reader.optInt64(u"taskCompleted");
    p.taskTotal = reader.optInt64(u"taskTotal");
    p.planType = reader.optString(u"planType");
    p.planContent = reader.optString(u"planContent");
    p.planNeedsReview = reader.optBool(u"planNeedsReview");
    p.activityLine = reader.optString(u"activityLine");
    return p;
}

QJsonObject CloudProgressSnapshot::toJson(DateForm dates) const
{
    QJsonObject o;
    QJsonArray rows;
    for (const CloudAgentRow &row : agents)
        rows.append(row.toJson(dates));
    // Written even when empty, so a record read without "agents" comes back out with an empty
    // array.
    o.insert(u"agents", rows);
    json::insertIfPresent(o, u"taskCompleted", taskCompleted);
    json::insertIfPresent(o, u"taskTotal", taskTotal);
    json::insertIfPresent(o, u"planType", planType);
    json::insertIfPresent(o, u"planContent", planContent);
    json::insertIfPresent(o, u"planNeedsReview", planNeedsReview);
    json::insertIfPresent(o, u"activityLine", activityLine);
    return o;
}

double ToolBlockSnapshot::totalElapsed() const
{
    double total = 0;
    for (const ToolEntrySnapshot &entry : tools) {
        // Entries of 1.5, none and 2 add up to 3.5; a block with no timed entry gives 0, and a
        // single NaN makes the whole sum NaN.
        if (entry.elapsed)
            total += *entry.elapsed;
    }
    return total;
}

bool ToolBlockSnapshot::operator==(const ToolBlockSnapshot &other) const
{
    // With both end iterators given, std::equal also compares the lengths: two entries against
    // three is false, with no read past the shorter list. The fields are listed by hand, so a new
    // one has to be added here to count.
    return id == other.id
            && std::equal(tools.cbegin(), tools.cend(), other.tools.cbegin(), other.tools.cend())
            && startedAt == other.startedAt && endedAt == other.endedAt
            && cloudProgress == other.cloudProgress;
}

ToolBlockSnapshot ToolBlockSnapshot::read(const Reader &reader, DateForm dates)
{
    ToolBlockSnapshot b;
    b.id = reader.string(u"id");
    // Entries hold no dates, so their reader is passed directly, without the date form.
    b.tools = reader.objectList<ToolEntrySnapshot>(u"tools", &ToolEntrySnapshot::read);
    b.startedAt = reader.date(u"startedAt", dates);
    b.endedAt = reader.optDate(u"endedAt", dates);
    // Without the object the optional stays unset, which differs from progress that has no agents:
    // the two compare unequal.
    if (const auto progress = reader.optObject(u"cloudProgress"))
        b.cloudProgress = CloudProgressSnapshot::read(*progress, dates);
    return b;
}

QJsonObject ToolBlockSnapshot::toJson(DateForm dates) const
{
    QJsonObject o;
    o.insert(u"id", id);
    QJsonArray entries;
    for (const ToolEntrySnapshot &entry : tools)
        entries.append(entry.toJson());
    o.insert(u"tools", entries);
    o.insert(u"startedAt", json::fromDate(startedAt, dates));
    // The key is left out while the block runs, since its absence is what makes isInProgress true
    // after reading back.
    if (endedAt)
        o.insert(u"endedAt", json::fromDate(*endedAt, dates));
    if (cloudProgress)
        o.insert(u"cloudProgress", cloudProgress->toJson(dates));
    return o;
}

} // namespace vantor
