#include "engine/history/SessionFile.h"

#include "core/JsonInPlace.h"
#include "engine/history/Deliverables.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Thumbnails.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QMimeDatabase>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <deque>
#include <exception>
#include <type_traits>
#include <variant>
#include <vector>

namespace vantor {

namespace {

using json::DecodeError;

// A tool result's "content" reduced to one text; with `keep` false only
// checked, and nothing is returned.
std::optional<QString> readResultText(const std::optional<json::Value> &value, bool keep = true)
{
    if (!value)
        return std::nullopt;
    if (value->isString())
        return keep ? std::optional(value->toString()) : std::nullopt;
    const json::Array array = value->toArray();
    std::optional<QString> first;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const json::Reader nested = array.object(i);
        nested.string(u"type");
        const std::optional<json::Value> text = nested.optValue(u"text");
        if (!text)
            continue;
        if (!text->isString())
            text->toString(); // throws the type error
        if (keep && !first)
            first = text->toString();
    }
    return first;
}

// A string value that is checked but not kept.
void checkOptString(const json::Reader &reader, QStringView key)
{
    if (const auto value = reader.optValue(key); value && !value->isString())
        value->toString(); // throws the type error
}

enum class Detail { Full, Outline };

// The kinds of blocks and the roles: shared by every block and message that has them.
const QString knownBlockTypes[] = {QStringLiteral("text"), QStringLiteral("tool_use"),
                                   QStringLiteral("tool_result"), QStringLiteral("image"),
                                   QStringLiteral("file_ref")};
const QString knownRoles[] = {QStringLiteral("user"), QStringLiteral("assistant")};

// Reads into `block`, a new one, where it is kept: blocks are large.
void readBlock(const json::Reader &reader, Detail detail, ContentBlock &block)
{
    // clang-format off
    enum Key { Type, Text, Name, Id, Input, ToolUseId, Content, IsError, Source, FilePath,
               FileName, ByteSize };
    // clang-format on
    static const json::Keys keys {u"type",   u"text",      u"name",     u"id",
                                  u"input",  u"toolUseId", u"content",  u"isError",
                                  u"source", u"filePath",  u"filename", u"byteSize"};
    const json::Fields fields(reader, keys);
    const bool full = detail == Detail::Full;
    block.type = fields.string(Type, knownBlockTypes);
    block.text = fields.optString(Text);
    // Tool names repeat from call to call.
    block.name = fields.optSharedString(Name);
    block.id = fields.optString(Id);
    if (const auto input = fields.optObject(Input)) {
        if (full) {
            QMap<QString, QString> values;
            for (const auto &[key, value] : input->members())
                if (value.isString())
                    values.insert(json::fromSnakeCase(key), value.toString());
            block.inputArgs = std::move(values);
        }
    }
    block.toolUseId = fields.optString(ToolUseId);
    block.resultText = readResultText(fields.optValue(Content), full);
    block.isError = fields.optBool(IsError);
    if (const auto source = fields.optObject(Source)) {
        block.source = ContentBlock::ImageSource {source->string(u"type"),
                                                  source->optString(u"mediaType"), std::nullopt};
        if (full)
            block.source->data = source->optString(u"data");
        else
            checkOptString(*source, u"data");
    }
    block.filePath = fields.optString(FilePath);
    block.filename = fields.optString(FileName);
    block.byteSize = fields.optInt64(ByteSize);
}

RawMessage readMessage(const json::Reader &message, Detail detail)
{
    enum Key { Role, Content };
    static const json::Keys keys {u"role", u"content"};
    const json::Fields fields(message, keys);
    RawMessage raw;
    raw.role = fields.string(Role, knownRoles);
    const json::Value content = fields.value(Content);
    if (content.isString()) {
        raw.content = RawContent {content.toString()};
    } else {
        const json::Array blocks = content.toArray();
        QList<ContentBlock> list;
        list.reserve(blocks.size());
        for (qsizetype i = 0; i < blocks.size(); ++i)
            readBlock(blocks.object(i), detail, list.emplaceBack());
        raw.content = RawContent {std::move(list)};
    }
    return raw;
}

// Where a message's deliverable calls and tool results are, for the
// deliverables read back once the whole file is read.
struct OutlineMarks
{
    QStringList deliverableCalls;
    // A result's call and its block.
    QVarLengthArray<std::pair<QString, qsizetype>, 1> results;
};

// A message as the outline's reading threads hand it over.
struct OutlineRead
{
    OutlineMarks marks;
    OutlinedMessage message;
};

bool isAttachmentText(const QString &text);

// A message as readMessage reads it with Detail::Outline, but only what the
// outline takes of it is kept: its blocks are read one at a time into one
// ContentBlock, and none of them is kept.
OutlinedMessage readMessageOutline(const json::Reader &message, OutlineMarks &marks)
{
    enum Key { Role, Content };
    static const json::Keys keys {u"role", u"content"};
    const json::Fields fields(message, keys);
    OutlinedMessage outline;
    outline.role = fields.string(Role, knownRoles);
    outline.assistant = outline.role == u"assistant";
    outline.user = outline.role == u"user";
    const json::Value content = fields.value(Content);
    if (content.isString()) {
        outline.text = RawContent {content.toString()}.displayText();
        outline.nudge = outline.user && outline.text && isEngineNudge(*outline.text);
        return outline;
    }
    const json::Array blocks = content.toArray();
    ContentBlock block;
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        block = ContentBlock();
        readBlock(blocks.object(b), Detail::Outline, block);
        // As RawContent::displayText joins the texts.
        if (block.type == u"text" && block.text && !isAttachmentText(*block.text)) {
            if (outline.text)
                *outline.text += *block.text;
            else
                outline.text = block.text;
        }
        if (std::optional<ToolUseExtract> call = toolUseExtract(block)) {
            if (isDeliverableCall(block))
                marks.deliverableCalls.append(*block.id);
            outline.calls.append(std::move(*call));
        } else if (std::optional<ToolResultExtract> result = toolResultExtract(block)) {
            marks.results.append({result->toolUseId, b});
            outline.results.append(std::move(*result));
        }
    }
    outline.nudge = outline.user && outline.text && isEngineNudge(*outline.text);
    return outline;
}

MessageMeta readMeta(const json::Reader &reader)
{
    enum Key { Timestamp, SystemInjected, Annotations };
    static const json::Keys keys {u"timestamp", u"systemInjected", u"conversationAnnotations"};
    const json::Fields fields(reader, keys);
    MessageMeta meta;
    meta.timestamp = fields.optEngineDate(Timestamp);
    meta.systemInjected = fields.optBool(SystemInjected);
    if (const auto annotations = fields.optArray(Annotations))
        meta.conversationAnnotations =
                annotations->objects<ConversationAnnotation>(&ConversationAnnotation::read);
    return meta;
}

// Whether `key` could answer one of the meta's field names under the
// session-file key rule: that rule ignores case and underscores, so a key
// that differs from all three once both are dropped answers none of them.
bool mayNameMetaField(std::string_view key)
{
    static constexpr std::string_view fields[] = {"timestamp", "systeminjected",
                                                  "conversationannotations"};
    char folded[32];
    size_t n = 0;
    for (const char c : key) {
        if (c == '_')
            continue;
        if (n == sizeof folded)
            return false; // longer than any of them
        folded[n++] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    const std::string_view compact(folded, n);
    return std::find(std::begin(fields), std::end(fields), compact) != std::end(fields);
}

// The meta list, as `array.objects<MessageMeta>(&readMeta)` reads it. Most
// entries of a long file are a lone "timestamp": those are read straight
// from the document, without a reader per entry; any entry of another
// shape (another value type, a key that may answer a field by the key rule,
// a date that does not parse) goes through readMeta, which gives it the
// same value or the same error.
QList<MessageMeta> readMetaList(const json::Array &array)
{
    QList<MessageMeta> out;
    out.reserve(array.size());
    array.forEachFlatRecord(
            [&](qsizetype index, const json::Array::FlatMember *members, int count) {
                MessageMeta &meta = out.emplaceBack();
                bool plain = count >= 0;
                for (int m = 0; plain && m < count; ++m) {
                    const std::string_view key = members[m].key;
                    if (!mayNameMetaField(key))
                        continue; // ignored, as readMeta ignores it
                    plain = key == "timestamp" && !meta.timestamp;
                    if (plain)
                        meta.timestamp = json::tryParseEngineDate(members[m].text);
                    plain = plain && meta.timestamp;
                }
                if (!plain)
                    meta = readMeta(array.object(index));
                return true;
            });
    return out;
}

// The extension of a file name as a file manager shows it: after the last dot
// of the last path component, none for a leading dot.
QString pathExtension(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= slash + 1)
        return {};
    return name.mid(dot + 1);
}

QString mimeTypeForName(const QString &name)
{
    return Attachment::mimeTypeForExtension(pathExtension(name));
}

Attachment fileRefAttachment(QString filename, std::optional<QString> filePath, qint64 byteSize,
                             QString mimeType)
{
    Attachment attachment;
    attachment.id = json::newUuidString();
    attachment.kind = Attachment::Kind::fileRef;
    attachment.filename = std::move(filename);
    attachment.mimeType = std::move(mimeType);
    attachment.byteSize = byteSize;
    attachment.filePath = std::move(filePath);
    return attachment;
}

bool isSafeExtension(const QString &extension)
{
    if (extension.isEmpty())
        return false;
    bool onlyDots = true;
    for (const QChar c : extension) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                || (u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-';
        if (!allowed)
            return false;
        onlyDots = onlyDots && u == u'.';
    }
    return !onlyDots;
}

bool startsWithAny(const QString &text, std::initializer_list<QStringView> prefixes)
{
    for (const QStringView prefix : prefixes)
        if (text.startsWith(prefix))
            return true;
    return false;
}

// Texts the engine adds for attachments rather than the user's words.
bool isAttachmentText(const QString &text)
{
    return startsWithAny(text, {u"[File:", u"[User attached", u"[Error: unable to read file"})
            || text == u"[Attached files]";
}

const QString paragraphBreak = QStringLiteral("\n\n");

// A "[User attached" notice inside a plain-text message.
std::optional<Attachment> plainTextNotice(const QString &part)
{
    const qsizetype colon = part.indexOf(u": ", 14);
    if (colon < 0)
        return std::nullopt;
    const qsizetype open = part.indexOf(u" (", colon + 2);
    if (open < 0)
        return std::nullopt;
    const QString filename = part.mid(colon + 2, open - colon - 2);
    qint64 byteSize = 0;
    const qsizetype bytesEnd = part.indexOf(u" bytes)", open + 2);
    if (bytesEnd >= 0) {
        bool ok = false;
        const qint64 parsed = part.mid(open + 2, bytesEnd - open - 2).toLongLong(&ok);
        byteSize = ok ? parsed : 0;
    }
    std::optional<QString> filePath;
    const qsizetype at = part.indexOf(u"at path: ");
    if (at >= 0) {
        const qsizetype start = at + 9;
        qsizetype end = start;
        while (end < part.size() && part[end] != u' ' && part[end] != u']'
               && part[end] != QChar(0x2014))
            ++end;
        filePath = part.mid(start, end - start).trimmed();
    }
    return fileRefAttachment(filename, std::move(filePath), byteSize, mimeTypeForName(filename));
}

} // namespace

json::Reader camelCaseKeys(const json::Reader &object)
{
    return object.withKeyRule(json::KeyRule::FieldNames);
}

ContentBlock ContentBlock::read(const json::Reader &reader)
{
    ContentBlock block;
    readBlock(reader, Detail::Full, block);
    return block;
}

ContentBlock ContentBlock::readOutline(const json::Reader &reader)
{
    ContentBlock block;
    readBlock(reader, Detail::Outline, block);
    return block;
}

std::optional<Attachment> ContentBlock::attachment() const
{
    if (type == u"image") {
        if (!source || !source->data)
            return std::nullopt;
        const QString &data = *source->data;
        Attachment attachment;
        attachment.id = json::newUuidString();
        attachment.kind = Attachment::Kind::image;
        attachment.filename = QStringLiteral("image");
        attachment.mimeType = source->mediaType.value_or(QStringLiteral("image/png"));
        // An estimate from the Base64 length, also when the data is broken.
        attachment.byteSize = qint64(data.size()) * 3 / 4;
        const auto decoded = QByteArray::fromBase64Encoding(
                data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bool latin1 = true;
        for (const QChar c : data)
            latin1 = latin1 && c.unicode() < 0x80;
        if (decoded && latin1) {
            if (const auto thumbnail = ThumbnailGenerator::imageThumbnailData(
                        *decoded, AttachmentLimits::thumbnailMaxPixelSize))
                attachment.thumbnailData = QString::fromLatin1(thumbnail->toBase64());
            const QString extension = source->mediaType ? source->mediaType->section(u'/', -1)
                                                        : QStringLiteral("png");
            attachment.filePath =
                    writeTemporaryImage(*decoded, extension, source->mediaType.value_or(QString()));
        }
        return attachment;
    }
    if (type == u"text" && text) {
        if (text->startsWith(u"[File:")) {
            const qsizetype close = text->indexOf(u']');
            const QString head = close < 0 ? *text : text->left(close);
            const QString filename = head.mid(7);
            return fileRefAttachment(filename, std::nullopt, text->toUtf8().size(),
                                     mimeTypeForName(filename));
        }
        if (text->startsWith(u"[User attached")
            && !text->contains(u"the image is included inline below")) {
            const qsizetype colon = text->indexOf(u": ", 14);
            if (colon < 0)
                return std::nullopt;
            const qsizetype open = text->indexOf(u" (", colon + 2);
            if (open < 0)
                return std::nullopt;
            const QString filename = text->mid(colon + 2, open - colon - 2);
            std::optional<QString> filePath;
            const qsizetype at = text->indexOf(u"at path: ");
            if (at >= 0) {
                const qsizetype start = at + 9;
                qsizetype end = start;
                while (end < text->size() && (*text)[end] != u' ' && (*text)[end] != u']')
                    ++end;
                filePath = text->mid(start, end - start);
            }
            return fileRefAttachment(filename, std::move(filePath), 0, mimeTypeForName(filename));
        }
        return std::nullopt;
    }
    if (type == u"file_ref")
        return fileRefAttachment(filename.value_or(QStringLiteral("file")), filePath,
                                 byteSize.value_or(0), QStringLiteral("application/octet-stream"));
    return std::nullopt;
}

bool isDeliverableCall(const ContentBlock &block)
{
    return block.type == u"tool_use" && block.name == u"present_deliverable" && block.id;
}

bool isToolResult(const ContentBlock &block)
{
    return block.type == u"tool_result" && block.toolUseId;
}

std::optional<QString> RawContent::displayText() const
{
    if (const QList<ContentBlock> *list = blocks()) {
        std::optional<QString> joined;
        for (const ContentBlock &block : *list) {
            if (block.type != u"text" || !block.text || isAttachmentText(*block.text))
                continue;
            if (joined)
                *joined += *block.text;
            else
                joined = *block.text; // shared, not copied
        }
        return joined;
    }
    // Every attachment text starts with "[": text without one is kept whole.
    if (!text()->contains(u'[')) {
        const QString trimmed = text()->trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed;
    }
    const QStringList parts = text()->split(paragraphBreak);
    QStringList kept;
    for (const QString &part : parts)
        if (!isAttachmentText(part))
            kept.append(part);
    const QString joined = kept.join(paragraphBreak).trimmed();
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

std::optional<QList<Attachment>> RawContent::attachments() const
{
    QList<Attachment> out;
    if (const QList<ContentBlock> *list = blocks()) {
        for (const ContentBlock &block : *list)
            if (auto attachment = block.attachment())
                out.append(std::move(*attachment));
    } else {
        for (const QString &part : text()->split(paragraphBreak))
            if (part.startsWith(u"[User attached"))
                if (auto attachment = plainTextNotice(part))
                    out.append(std::move(*attachment));
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

namespace {

// A long file's messages are read in slices on a pool of their own, a few
// slices ahead of the one being handed over: reading the messages is most of
// an open's work, and it parallelises, while handing them over stays in file
// order on the calling thread. The pool's tasks never wait, so a caller on
// any other pool cannot starve it.
constexpr qsizetype kSliceMessages = 512;
constexpr int kSlicesAhead = 8;

QThreadPool &sliceReaderPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        created->setObjectName(QStringLiteral("vantor-session-slices"));
        return created;
    }();
    return *pool;
}

// Elements [begin, end) of an array read by `read`, or the error the first
// failing one threw.
template<typename T>
struct Slice
{
    QList<T> items;
    std::exception_ptr error;
};

template<typename T, typename Read>
Slice<T> readSlice(json::Array array, qsizetype begin, qsizetype end, const Read &read)
{
    // `array` is this slice's own copy: an array's reading position is not
    // shared between threads. It keeps the document alive while the slice
    // reads from a borrowed view of it (what is read is converted, none of
    // it kept): the slices on other threads share no counter with this one.
    const json::Array view = array.borrowed();
    Slice<T> slice;
    try {
        slice.items.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i)
            slice.items.append(read(i, view.object(i)));
    } catch (...) {
        slice.error = std::current_exception();
    }
    return slice;
}

// The slices of one array being read on the pool, a few ahead of the one
// taken; every one started is waited for before the reader goes away, since
// each holds the parsed document.
template<typename T, typename Read>
class SliceReader
{
public:
    // `starts`, when given, gets a copy of the array at the first element
    // of each slice as the slice starts.
    SliceReader(json::Array array, Read read, int ahead, std::vector<json::Array> *starts = nullptr)
        : m_array(std::move(array))
        , m_count(m_array.size())
        , m_read(std::move(read))
        , m_ahead(ahead)
        , m_starts(starts)
    {
        start();
    }
    ~SliceReader()
    {
        for (QFuture<Slice<T>> &slice : m_started)
            slice.waitForFinished();
    }
    SliceReader(const SliceReader &) = delete;
    SliceReader &operator=(const SliceReader &) = delete;

    bool atEnd() const { return m_started.empty(); }
    // The next slice in order; throws what reading it threw.
    QList<T> take()
    {
        Slice<T> slice = m_started.front().result();
        m_started.pop_front();
        if (slice.error)
            std::rethrow_exception(slice.error);
        start();
        return std::move(slice.items);
    }

private:
    void start()
    {
        while (m_next < m_count && qsizetype(m_started.size()) < m_ahead) {
            const qsizetype begin = m_next;
            const qsizetype end = std::min(m_count, begin + kSliceMessages);
            // The slice's copy starts where its reading position is: finding
            // an element walks the array from the last one found, and from
            // the start in a copy that never found one.
            (void)m_array.at(begin);
            if (m_starts)
                m_starts->push_back(m_array);
            m_started.push_back(QtConcurrent::run(&sliceReaderPool(),
                                                  [array = m_array, begin, end, read = m_read] {
                                                      return readSlice<T>(array, begin, end, read);
                                                  }));
            m_next = end;
        }
    }

    const json::Array m_array;
    const qsizetype m_count;
    const Read m_read;
    const int m_ahead;
    std::vector<json::Array> *const m_starts;
    qsizetype m_next = 0;
    std::deque<QFuture<Slice<T>>> m_started;
};

// Lets go of a long file's bytes on a thread of its own, at once: the
// parsed form no longer needs them, and what the messages are read into
// would otherwise come on top of them (the first open of a long file then
// peaked at over three times its size). Freeing them takes a millisecond
// or more, which the reading threads need not wait for.
void releaseElsewhere(QByteArray bytes)
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool; // never waited for at exit
        created->setMaxThreadCount(1);
        created->setObjectName(QStringLiteral("vantor-session-release"));
        return created;
    }();
    pool->start([bytes = std::move(bytes)]() mutable { bytes = QByteArray(); });
}

// The file's members but its messages: each message goes to
// `readOne(index, message)` (on the slices' threads for a long file), what it
// returns to `each(index, count, value, meta)` in file order; `begin(count)`
// comes before either. The parsed messages are handed back for later reads.
// The file's bytes are let go once parsed: on another thread with
// `releaseBytesElsewhere`, else at once.
template<typename Begin, typename Read, typename Each>
SessionFile decodeFile(QByteArray bytes, const Begin &begin, const Read &readOne, Each &&each,
                       json::Array *messagesOut = nullptr, bool releaseBytesElsewhere = false,
                       std::vector<json::Array> *startsOut = nullptr)
{
    using Value = std::invoke_result_t<const Read &, qsizetype, const json::Reader &>;
    const json::Reader reader = camelCaseKeys(json::parseObjectInPlace(bytes));
    if (releaseBytesElsewhere)
        releaseElsewhere(std::move(bytes));
    bytes = QByteArray();
    SessionFile file;
    file.id = reader.string(u"id");
    // A title that is there but no text (null, a number, a list) leaves the
    // file untitled; its messages are read all the same, as the list shows
    // the session untitled rather than not at all.
    const std::optional<json::Value> title = reader.optValue(u"title");
    file.title = reader.contains(u"title") && !(title && title->isString())
            ? QString()
            : reader.string(u"title");
    const json::Array messages = reader.array(u"messages");
    const qsizetype count = messages.size();
    if (count > 0)
        begin(count);

    // The meta is read first, so that each message meets its own; a fault in
    // it is still reported after one in the messages, as they come in the file.
    std::exception_ptr metaError;
    std::optional<json::Array> metaArray;
    try {
        metaArray = reader.optArray(u"messageMeta");
    } catch (const json::DecodeError &) {
        metaError = std::current_exception();
    }
    // A message with its entry of `meta`, which may be shorter.
    const auto handOver = [&](qsizetype i, Value &&value, const QList<MessageMeta> &meta) {
        if (!metaError)
            each(i, count, std::move(value), i < meta.size() ? &meta.at(i) : nullptr);
    };
    const auto readMetaWhole = [&] {
        try {
            if (metaArray)
                file.messageMeta = readMetaList(*metaArray);
        } catch (const json::DecodeError &) {
            metaError = std::current_exception();
        }
    };
    static const QList<MessageMeta> none;
    if (count < 2 * kSliceMessages) {
        readMetaWhole();
        const QList<MessageMeta> &meta = file.messageMeta ? *file.messageMeta : none;
        for (qsizetype i = 0; i < count; ++i) {
            const json::Reader message = messages.object(i);
            if (startsOut && i % kSliceMessages == 0)
                startsOut->push_back(messages);
            handOver(i, readOne(i, message), meta);
        }
    } else {
        // The messages' slices start first; the meta, a small part of the
        // work, is read here meanwhile, and each message is handed over as
        // its slice comes in.
        SliceReader<Value, Read> messageSlices(messages, readOne, kSlicesAhead, startsOut);
        readMetaWhole();
        const QList<MessageMeta> &meta = file.messageMeta ? *file.messageMeta : none;
        qsizetype index = 0;
        while (!messageSlices.atEnd()) {
            QList<Value> taken = messageSlices.take();
            for (Value &value : taken) {
                handOver(index, std::move(value), meta);
                ++index;
            }
        }
    }
    if (metaError)
        std::rethrow_exception(metaError);
    file.createdAt = reader.optEngineDate(u"createdAt");
    file.updatedAt = reader.optEngineDate(u"updatedAt");
    if (messagesOut)
        *messagesOut = messages;
    return file;
}

} // namespace

SessionFile SessionFile::decode(QByteArray bytes)
{
    QList<RawMessage> messages;
    SessionFile file = decodeFile(
            std::move(bytes), [&](qsizetype count) { messages.reserve(count); },
            [](qsizetype, const json::Reader &message) {
                return readMessage(message, Detail::Full);
            },
            [&](qsizetype, qsizetype, RawMessage &&message, const MessageMeta *) {
                messages.append(std::move(message));
            });
    file.messages = std::move(messages);
    return file;
}

SessionFileOutline SessionFileOutline::decode(QByteArray bytes, const MessageSink &sink)
{
    // Deliverables are read back from the results of their calls, wherever
    // in the file they are: each message's are noted where it is read, and
    // gathered in file order.
    QSet<QString> deliverableCalls;
    struct Result
    {
        QString toolUseId;
        qsizetype message = 0;
        qsizetype block = 0;
    };
    QList<Result> results;
    SessionFileOutline outline;
    outline.m_file = decodeFile(
            std::move(bytes),
            [&](qsizetype count) {
                if (sink.begin)
                    sink.begin(count);
            },
            [](qsizetype, const json::Reader &reader) {
                OutlineRead read;
                read.message = readMessageOutline(reader, read.marks);
                return read;
            },
            [&](qsizetype i, qsizetype, OutlineRead &&read, const MessageMeta *meta) {
                for (const QString &id : std::as_const(read.marks.deliverableCalls))
                    deliverableCalls.insert(id);
                for (auto &[toolUseId, block] : read.marks.results)
                    results.append({std::move(toolUseId), i, block});
                if (sink.each)
                    sink.each(i, std::move(read.message), meta);
            },
            &outline.m_messages, true, &outline.m_starts);
    if (deliverableCalls.isEmpty())
        return outline;
    for (const Result &result : std::as_const(results))
        if (deliverableCalls.contains(result.toolUseId))
            outline.m_deliverableResults.append(
                    ContentBlock::read(outline.m_messages.object(result.message)
                                               .array(u"content")
                                               .object(result.block)));
    return outline;
}

QHash<qsizetype, RawMessage> SessionFileOutline::messages(QList<qsizetype> indices) const
{
    // In file order: the parsed array is walked once.
    std::sort(indices.begin(), indices.end());
    QHash<qsizetype, RawMessage> out;
    out.reserve(indices.size());
    // Each walk starts from the nearest start before it, unless the last
    // element found is nearer.
    json::Array walker = m_messages;
    qsizetype at = -1;
    for (const qsizetype index : std::as_const(indices)) {
        if (out.contains(index))
            continue;
        const size_t start = size_t(std::max<qsizetype>(index, 0) / kSliceMessages);
        if (start < m_starts.size() && qsizetype(start) * kSliceMessages > at)
            walker = m_starts[start];
        out.insert(index, readMessage(walker.object(index), Detail::Full));
        at = index;
    }
    return out;
}

QString temporaryImageFolder()
{
    return platform::Paths::cacheDir() + QStringLiteral("/quillmar-images");
}

std::optional<QString> writeTemporaryImage(const QByteArray &bytes, const QString &extension,
                                           const QString &mimeType)
{
    QString suffix = extension;
    if (!isSafeExtension(suffix)) {
        suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
        if (!isSafeExtension(suffix))
            suffix = QStringLiteral("bin");
    }
    const QString folder = temporaryImageFolder();
    if (!platform::Paths::ensurePrivateDir(folder))
        return std::nullopt;
    const QString name = QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString path = folder + u'/' + name + u'.' + suffix;
    // Named by content: a file already there holds these very bytes.
    const QFileInfo existing(path);
    if (existing.isFile() && existing.size() == bytes.size())
        return path;
    if (platform::tryWriteFileAtomically(path, bytes,
                                         QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    return path;
}

bool isEngineNudge(const QString &text)
{
    static const QStringView phrases[] = {
            u"You've used ",
            u"You've called ",
            u"You've completed ",
            u"You have called ",
            u"You described ",
            u"Your previous ",
            u"Multiple approaches have failed",
            u"Do not poll or wait in loops",
            u"Stop retrying",
            u"STOP.",
    };
    const QStringView head = QStringView(text).left(80);
    for (const QStringView phrase : phrases)
        if (head.startsWith(phrase))
            return true;
    return false;
}

} // namespace vantor
