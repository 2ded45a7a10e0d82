#pragma once

#include "core/ChatContent.h"
#include "core/Json.h"
#include "core/Message.h"
#include "core/ToolBlocks.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVarLengthArray>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vantor {

// The engine's own record of a session: one JSON object in UTF-8 under its
// home folder. Read only; the application never writes these files.
//
// Reading rules: keys are converted from snake_case to camelCase before they
// are matched (so "message_meta" and "messageMeta" both match); unknown keys
// are ignored; an optional value that is missing or null is absent; a missing
// required key or any value of the wrong type fails the whole file. Dates
// follow the engine date rule (json::parseEngineDate).

// One element of a message's "content" array.
struct ContentBlock
{
    // The "source" of an image block.
    struct ImageSource
    {
        QString type;
        std::optional<QString> mediaType;
        // Standard Base64.
        std::optional<QString> data;
        bool operator==(const ImageSource &) const = default;
    };

    QString type;
    std::optional<QString> text;
    std::optional<QString> name;
    std::optional<QString> id;
    // Members of "input" whose value is a string, under their converted names,
    // in name order. Other members are dropped; "input" itself must be an object.
    std::optional<QMap<QString, QString>> inputArgs;
    std::optional<QString> toolUseId;
    // A tool result's "content": the string itself, or the text of the first
    // nested block that has one.
    std::optional<QString> resultText;
    std::optional<bool> isError;
    std::optional<ImageSource> source;
    std::optional<QString> filePath;
    std::optional<QString> filename;
    std::optional<qint64> byteSize;

    static ContentBlock read(const json::Reader &reader);
    // As read, but the large values (a result's "content", an image's
    // "data", the members of "input") are only checked, not kept.
    static ContentBlock readOutline(const json::Reader &reader);

    // The attachment this block describes, if any: an inline image (written to
    // the private image folder), a "[File:" text, a "[User attached" notice or
    // a file reference. Never fails; every attachment gets a new id.
    std::optional<Attachment> attachment() const;

    bool operator==(const ContentBlock &) const = default;
};

// A "present_deliverable" call with an id: its result describes a file.
bool isDeliverableCall(const ContentBlock &block);
// A tool result that names its call.
bool isToolResult(const ContentBlock &block);

// A message's "content": a string or an array of blocks.
struct RawContent
{
    std::variant<QString, QList<ContentBlock>> value;

    bool isText() const { return std::holds_alternative<QString>(value); }
    const QString *text() const { return std::get_if<QString>(&value); }
    const QList<ContentBlock> *blocks() const { return std::get_if<QList<ContentBlock>>(&value); }

    // The text a transcript shows: attachment notices and file texts are left
    // out. Absent when nothing remains.
    std::optional<QString> displayText() const;
    // The attachments the content carries; absent when there are none.
    std::optional<QList<Attachment>> attachments() const;

    bool operator==(const RawContent &) const = default;
};

struct RawMessage
{
    QString role;
    RawContent content;
    bool operator==(const RawMessage &) const = default;
};

struct MessageMeta
{
    std::optional<QDateTime> timestamp;
    std::optional<bool> systemInjected;
    std::optional<QList<ConversationAnnotation>> conversationAnnotations;
    bool operator==(const MessageMeta &) const = default;
};

struct SessionFile
{
    QString id;
    QString title;
    // The position of a message here is its raw index.
    QList<RawMessage> messages;
    // Parallel to `messages`; may be shorter or longer.
    std::optional<QList<MessageMeta>> messageMeta;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws json::DecodeError; no partial file is ever returned. The bytes
    // are let go as soon as they are parsed.
    static SessionFile decode(QByteArray bytes);
};

// One tool call of a stored message, summarised on one line.
struct ToolUseExtract
{
    QString id;
    QString name;
    std::optional<QString> argsSummary;
    bool operator==(const ToolUseExtract &) const = default;
};

// One tool result of a stored message.
struct ToolResultExtract
{
    QString toolUseId;
    std::optional<QString> preview;
    bool isError = false;
    bool operator==(const ToolResultExtract &) const = default;
};

// What opening a session takes of one message as it is read (with
// ContentBlock::readOutline): its role, the text a transcript shows
// (RawContent::displayText), and the extracts of its blocks in block
// order, whatever its role: tool calls (toolUseExtract) and tool results
// (toolResultExtract), neither with what the outline leaves out (arguments,
// result texts).
struct OutlinedMessage
{
    QString role;
    // Whether the role is "assistant" or "user", and whether a user's text
    // is an engine nudge (isEngineNudge).
    bool assistant = false;
    bool user = false;
    bool nudge = false;
    std::optional<QString> text;
    // Held inline: most messages have at most one of either.
    QVarLengthArray<ToolUseExtract, 1> calls;
    QVarLengthArray<ToolResultExtract, 1> results;
};

// A session file decoded for opening it: every value is checked exactly as
// SessionFile::decode checks it, but the messages are handed over one by one
// as they are read instead of being kept, and their large values (tool
// results, image data, tool inputs) stay in the parsed document, decoded only
// for the messages asked for. So opening a long session converts the whole
// transcript's outline as the file is read, and only the shown window in full.
class SessionFileOutline
{
public:
    // Where the messages go. `begin` comes first, once, with their number
    // (not for a file without messages). `each` then comes for every index
    // in file order, on the calling thread, with the message's outline (read
    // on the reading threads) and its meta (null where the meta list is
    // absent or shorter); once the file has failed, it comes no more. Each
    // may be empty.
    struct MessageSink
    {
        std::function<void(qsizetype count)> begin;
        std::function<void(qsizetype index, OutlinedMessage &&message, const MessageMeta *meta)>
                each;
    };

    // Every message is read with ContentBlock::readOutline and handed to
    // `sink`. Throws json::DecodeError, as SessionFile::decode does.
    static SessionFileOutline decode(QByteArray bytes, const MessageSink &sink);

    // The file's members but its messages, which are left empty.
    const SessionFile &file() const { return m_file; }
    qsizetype messageCount() const { return m_messages.size(); }
    // The messages at `indices`, fully decoded.
    QHash<qsizetype, RawMessage> messages(QList<qsizetype> indices) const;
    // The results of the file's "present_deliverable" calls, wherever in the
    // file they are, read whole, in file order.
    const QList<ContentBlock> &deliverableResults() const { return m_deliverableResults; }

private:
    SessionFile m_file;
    json::Array m_messages;
    // Copies of m_messages already at every 512th element, as the reading
    // left them: finding an element walks the array from an earlier one
    // found, and a window at the end of a long file would otherwise walk
    // all of it.
    std::vector<json::Array> m_starts;
    QList<ContentBlock> m_deliverableResults;
};

// The same key matching for any object read under the session-file rules:
// keys match by their field name (json::fromSnakeCase; a snake_case key wins).
json::Reader camelCaseKeys(const json::Reader &object);

// One message of a stored transcript.
struct SessionMessage
{
    QString role;
    QString content;
    std::optional<QDateTime> timestamp;
    // Raw index of the first and of the last raw message it was built from.
    std::optional<qint64> rawIndex;
    std::optional<qint64> rawIndexEnd;
    std::optional<QList<Attachment>> attachments;
    std::optional<QList<ConversationAnnotation>> conversationAnnotations;
    std::optional<ToolBlockSnapshot> toolBlock;

    bool operator==(const SessionMessage &) const = default;
};

// Tells whether a session file changed since it was last read.
struct SessionFileFingerprint
{
    QDateTime modificationDate;
    qint64 byteCount = 0;
    bool operator==(const SessionFileFingerprint &) const = default;
};

// Writes the bytes of an inline image into the private image folder (inside
// the application's cache folder, mode 0700, files 0600) under the SHA-256 of
// the bytes, once: a file already there is reused. `extension` comes from the
// session file; one with characters outside [A-Za-z0-9.+-] is replaced by the
// preferred suffix of `mimeType`. Returns the path, or none when the write fails.
std::optional<QString> writeTemporaryImage(const QByteArray &bytes, const QString &extension,
                                           const QString &mimeType = {});
// The folder writeTemporaryImage uses.
QString temporaryImageFolder();

// Whether a user text is one of the engine's own nudges (exact phrases at the
// very beginning of the first 80 characters; nothing trimmed).
bool isEngineNudge(const QString &text);

} // namespace vantor
