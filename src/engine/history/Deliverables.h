#pragma once

#include "core/SessionResources.h"
#include "engine/history/SessionFile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantor {

// A file an agent delivered ("present_deliverable"), read back from a session file.
struct ReloadedDeliverable
{
    SessionResource resource;
    // The id of the call that delivered it.
    QString toolUseID;
    bool operator==(const ReloadedDeliverable &) const = default;
};

// The description of one delivered file inside a tool result's text.
struct ParsedDeliverable
{
    QString id;
    QString path;
    QString filename;
    std::optional<QString> title;
    std::optional<QString> mime;
    std::optional<qint64> byteSize;

    // Session-file reading rules; throws json::DecodeError.
    static ParsedDeliverable read(const json::Reader &reader);
};

// ToolUseExtract and ToolResultExtract come with SessionFile.h.

// The input member that summarises a call of `toolName`, if the tool has one.
std::optional<QString> summaryArgumentKey(const QString &toolName);

// Tool calls and results of one message; none for plain-text content.
QList<ToolUseExtract> toolUseExtracts(const RawContent &content);
QList<ToolResultExtract> toolResultExtracts(const RawContent &content);
// The same for one block: none when the block is not one.
std::optional<ToolUseExtract> toolUseExtract(const ContentBlock &block);
std::optional<ToolResultExtract> toolResultExtract(const ContentBlock &block);

// Line feeds become spaces, surrounding blanks go, and more than 200
// characters are cut to 200 followed by "…".
QString oneLineSummary(const QString &text);

// The deliverables of a file, in the order of their results; the first result
// that delivers an id wins. `now` stamps them when the file carries no date.
QList<ReloadedDeliverable> reloadedDeliverables(const SessionFile &file, const QDateTime &now);
// The same from the results of the file's "present_deliverable" calls alone,
// in file order; `file` gives only the dates.
QList<ReloadedDeliverable> reloadedDeliverables(const QList<ContentBlock> &results,
                                                const SessionFile &file, const QDateTime &now);

// Tool-use id -> the raw index of the assistant reply the call belongs to, or
// the id of the call's own tool block when no reply follows it.
QHash<QString, QString> buildDeliverableAnchors(const QList<SessionMessage> &messages);

// The same map built from a transcript's messages handed over newest first:
// assistant replies (not tool blocks) and tool blocks; other messages are
// left out.
class DeliverableAnchors
{
public:
    void addReply(const QString &content, qint64 rawIndex);
    void addToolBlock(const ToolBlockSnapshot &block);
    // The same by parts, for a block not built: what its calls anchor to
    // (`blockID()` is asked only when no reply follows the block), then
    // each call.
    QString toolBlockAnchor(const std::function<QString()> &blockID);
    void addToolUse(const QString &toolUseId, const QString &anchor)
    {
        m_anchors.insert(toolUseId, anchor);
    }
    // Room for `calls` tool calls.
    void reserve(qsizetype calls) { m_anchors.reserve(calls); }
    QHash<QString, QString> take() { return std::move(m_anchors); }

private:
    QHash<QString, QString> m_anchors;
    // The raw index of the reply the calls seen next belong to, and its text
    // once one of them needed it.
    std::optional<qint64> m_reply;
    QString m_replyText;
};

} // namespace vantor
