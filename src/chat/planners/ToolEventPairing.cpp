/*
 * Keeps a turn's tool rows in step with the events reported for them: apply appends a row for a
 * start, and for an end asks openEntryIndex which running row to update in place. Rows are not
 * removed or reordered here.
 */
#include "chat/planners/ToolEventPairing.h"

#include "core/Json.h"

namespace vantor::ToolEventPairing {

namespace {

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

std::optional<qsizetype> openEntryIndex(const std::optional<QString> &toolUseId,
                                        const QList<ToolEntrySnapshot> &entries,
                                        const QString &name)
{
    // The oldest row wins: with bash#0 and bash#1 both running, an end for bash without an id
    // closes bash#0, the next one bash#1.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ToolEntrySnapshot &entry = entries.at(i);
        if (entry.status != ToolRunStatus::running)
            continue;
        // A row that has no id does not equal an id with text, so such an event passes it over
        // even when the names agree.
        if (hasText(toolUseId) ? entry.toolUseId == toolUseId : entry.name == name)
            return i;
    }
    return std::nullopt;
}

void apply(QList<ToolEntrySnapshot> &entries, const QString &name, ToolRunStatus status,
           std::optional<double> elapsed, bool isError, const std::optional<QString> &args,
           const std::optional<QString> &preview, const std::optional<QString> &toolUseId)
{
    if (status == ToolRunStatus::running) {
        entries.append({QString(name + u'#' + QString::number(entries.size())), name, status,
                        elapsed, isError, args, preview, toolUseId});
        return;
    }

    const auto index = openEntryIndex(toolUseId, entries, name);
    if (!index) {
        entries.append({QString(name + u"#orphan-" + json::newUuidString()), name, status, elapsed,
                        isError, args, preview, toolUseId});
        return;
    }

    ToolEntrySnapshot &entry = entries[*index];
    entry.status = status;
    entry.isError = isError;
    // An end without a time leaves the one the row already has.
    if (elapsed)
        entry.elapsed = elapsed;
    if (hasText(args))
        entry.args = args;
    if (hasText(preview))
        entry.preview = preview;
    if (!entry.toolUseId)
        entry.toolUseId = toolUseId;
}

} // namespace vantor::ToolEventPairing
