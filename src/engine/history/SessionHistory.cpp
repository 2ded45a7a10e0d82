#include "engine/history/SessionHistory.h"

#include "core/WindowProbe.h"

#include "core/JsonInPlace.h"
#include "engine/history/SessionScope.h"
#include "platform/PageWarming.h"
#include "platform/Paths.h"
#include "platform/WorkerPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>

#include <qcorofuture.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <span>
#include <sys/stat.h>

namespace vantor {

namespace {

QString pathErrorText(SessionPathError::Case kind, const QString &value)
{
    switch (kind) {
    case SessionPathError::Case::invalidSessionID:
        return QStringLiteral("Invalid session ID: ") + value;
    case SessionPathError::Case::invalidAgentName:
        return QStringLiteral("Invalid agent name: ") + value;
    case SessionPathError::Case::outsideEngineHome:
        return QStringLiteral("Session file lies outside the engine home: ") + value;
    }
    return {};
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::filesystem::path toFsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromFsName(const std::filesystem::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.filename().string()));
}

// Files from this size on are read in pieces at once (platform::readInPieces).
constexpr qint64 kReadInPiecesBytes = qint64(4) << 20;

// The file's bytes, with the spare room after them that lets the JSON
// reader parse them where they are (json::kParsePadding): a large session
// file is then never held twice.
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SessionFileError(path, file.errorString());
    QByteArray bytes;
    const qint64 expected = file.size();
    if (expected > 0 && expected < std::numeric_limits<qsizetype>::max() - json::kParsePadding) {
        bytes.reserve(qsizetype(expected) + json::kParsePadding);
        bytes.resize(qsizetype(expected));
        qint64 read = 0;
        if (expected >= kReadInPiecesBytes) {
            // Fresh pages fault in as the bytes are copied in: pieces of a
            // long file are read on several threads at once.
            int error = 0;
            read = platform::readInPieces(platform::workerPool(), file.handle(), bytes.data(),
                                          expected, 3, error);
            if (read < 0)
                throw SessionFileError(path, errnoText(error));
            if (!file.seek(read))
                throw SessionFileError(path, file.errorString());
        } else {
            read = file.read(bytes.data(), expected);
            if (read < 0)
                throw SessionFileError(path, file.errorString());
        }
        bytes.resize(qsizetype(read));
    }
    // A file that grew meanwhile is read to its end (then parsed from a copy).
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SessionFileError(path, file.errorString());
    return bytes;
}

// Where a message's details sit in the file: the raw message and the
// position in its list of extracts.
struct ExtractOrigin
{
    qsizetype rawIndex = -1;
    qsizetype extract = -1;
};

struct PendingCall
{
    ToolUseExtract extract;
    std::optional<QDateTime> timestamp;
    ExtractOrigin origin;
};

struct PendingResult
{
    QString toolUseId;
    std::optional<QString> preview;
    bool isError = false;
    std::optional<QDateTime> timestamp;
    ExtractOrigin origin;
};

std::optional<double> toolCallElapsed(const PendingCall &call, const PendingResult *result)
{
    if (!result || !call.timestamp || !result->timestamp)
        return std::nullopt;
    const qint64 ms = call.timestamp->msecsTo(*result->timestamp);
    if (ms < 0)
        return std::nullopt;
    return double(ms) / 1000.0;
}

// One call of a converted tool block, with what its result said and where
// both sit in the file (the latter for an outline only; a result origin of
// -1 when the call has none).
struct ToolCall
{
    ToolUseExtract extract;
    std::optional<QString> preview;
    std::optional<double> elapsed;
    ToolRunStatus status = ToolRunStatus::running;
    bool isError = false;
    ExtractOrigin callAt;
    ExtractOrigin resultAt;
};

// A transcript converted from a file's raw messages, added in order:
// engine-injected messages and nudges left out, tool calls grouped with their
// results into tool blocks, consecutive assistant texts merged. The count, the
// window and the anchors of a long session need every message, while only the
// window is shown: messages are kept in a compact form and built on request.
class Transcript
{
public:
    // With `outline` the messages are outlines: attachments are left out and
    // where each tool entry's details sit is recorded instead.
    Transcript(QDateTime now, bool outline);

    // What the transcript takes of one raw message, worked out from it
    // alone: on any thread, for the messages of a long file at once.
    struct Digest
    {
        bool assistant = false;
        bool user = false;
        // The text it shows, and for a user's whether it is an engine nudge.
        std::optional<QString> text;
        bool nudge = false;
        // Its calls (an assistant's) or its results (any other), in block order.
        QVarLengthArray<ToolUseExtract, 1> calls;
        QVarLengthArray<ToolResultExtract, 1> results;
    };
    static Digest digest(const RawMessage &raw);
    // The same from the message's outline, taken over.
    static Digest digest(OutlinedMessage &&message);

    void reserve(qsizetype rawCount) { m_entries.reserve(rawCount); }
    // The raw message at index `j`, with its meta if it has one.
    void add(qsizetype j, const RawMessage &raw, const MessageMeta *meta)
    {
        add(j, digest(raw), meta, &raw.content);
    }
    // The same from its digest; an outline's (which has no attachments).
    void add(qsizetype j, Digest &&digest, const MessageMeta *meta)
    {
        add(j, std::move(digest), meta, nullptr);
    }
    // Ends the last tool group; call once every message is added.
    void finish() { flush(std::nullopt); }

    qsizetype size() const { return m_entries.size(); }
    SessionMessage message(qsizetype position) const;
    // transcriptAnchorID of the message at `position`.
    QString anchorID(qsizetype position) const;
    // The calls of the message's tool block; none for another message.
    std::span<const ToolCall> toolCalls(qsizetype position) const;
    QHash<QString, QString> deliverableAnchors() const;

private:
    struct Entry
    {
        QString content;
        std::optional<QDateTime> timestamp;
        // Raw indices of the first and last raw message; -1 for a tool block.
        qint64 rawIndex = -1;
        qint64 rawIndexEnd = -1;
        // Position in m_blocks, for a tool block.
        qsizetype block = -1;
        // A user message: its meta's annotations and its attachments.
        std::optional<QList<ConversationAnnotation>> annotations;
        std::optional<QList<Attachment>> attachments;
        bool user = false;
    };
    // A tool block: its calls are m_calls[first, first + count).
    struct Block
    {
        qsizetype first = 0;
        qsizetype count = 0;
        QDateTime startedAt;
        std::optional<QDateTime> endedAt;
    };

    // `content`, the raw message's, gives a full transcript's attachments.
    void add(qsizetype j, Digest &&digest, const MessageMeta *meta, const RawContent *content);
    void flush(const std::optional<QDateTime> &endCandidate);
    const PendingResult *pendingResult(const QString &toolUseId);
    static QString blockID(qsizetype block);
    ToolBlockSnapshot toolBlock(qsizetype block) const;

    const QDateTime m_now;
    const bool m_outline;
    QList<Entry> m_entries;
    QList<Block> m_blocks;
    QList<ToolCall> m_calls;
    // The tool group being gathered: its calls, and the results seen so far
    // (the latest result for an id wins), indexed once there are many.
    QList<PendingCall> m_pendingCalls;
    QList<PendingResult> m_pendingResults;
    QHash<QString, qsizetype> m_resultIndex;
    std::optional<QDateTime> m_groupStart;
};

Transcript::Transcript(QDateTime now, bool outline)
    : m_now(std::move(now))
    , m_outline(outline)
{
}

const PendingResult *Transcript::pendingResult(const QString &toolUseId)
{
    // Groups are small: a search from the newest result is cheaper than a
    // table, which large groups still get.
    constexpr qsizetype kSearched = 16;
    if (m_pendingResults.size() <= kSearched) {
        for (auto it = m_pendingResults.crbegin(); it != m_pendingResults.crend(); ++it)
            if (it->toolUseId == toolUseId)
                return &*it;
        return nullptr;
    }
    if (m_resultIndex.isEmpty())
        for (qsizetype i = 0; i < m_pendingResults.size(); ++i)
            m_resultIndex.insert(m_pendingResults[i].toolUseId, i);
    const auto found = m_resultIndex.constFind(toolUseId);
    return found == m_resultIndex.constEnd() ? nullptr : &m_pendingResults[*found];
}

void Transcript::flush(const std::optional<QDateTime> &endCandidate)
{
    if (m_pendingCalls.isEmpty())
        return;
    Block block;
    block.first = m_calls.size();
    block.count = m_pendingCalls.size();
    for (PendingCall &call : m_pendingCalls) {
        const PendingResult *result = pendingResult(call.extract.id);
        ToolCall &done = m_calls.emplaceBack();
        done.status = !result     ? ToolRunStatus::running
                : result->isError ? ToolRunStatus::denied
                                  : ToolRunStatus::completed;
        done.elapsed = toolCallElapsed(call, result);
        done.isError = result && result->isError;
        done.extract = std::move(call.extract);
        if (result) {
            done.preview = result->preview;
            done.resultAt = result->origin;
        }
        done.callAt = call.origin;
    }
    block.startedAt = m_groupStart.value_or(m_now);
    block.endedAt = endCandidate ? endCandidate : m_groupStart;
    Entry &entry = m_entries.emplaceBack();
    entry.timestamp = m_groupStart;
    entry.block = m_blocks.size();
    m_blocks.append(std::move(block));
    m_pendingCalls.clear();
    m_pendingResults.clear();
    m_resultIndex.clear();
    m_groupStart.reset();
}

Transcript::Digest Transcript::digest(const RawMessage &raw)
{
    Digest digest;
    digest.assistant = raw.role == u"assistant";
    digest.user = raw.role == u"user";
    digest.text = raw.content.displayText();
    digest.nudge = digest.user && digest.text && isEngineNudge(*digest.text);
    if (const QList<ContentBlock> *blocks = raw.content.blocks()) {
        for (const ContentBlock &block : *blocks) {
            if (digest.assistant) {
                if (std::optional<ToolUseExtract> extract = toolUseExtract(block))
                    digest.calls.append(std::move(*extract));
            } else if (std::optional<ToolResultExtract> extract = toolResultExtract(block)) {
                digest.results.append(std::move(*extract));
            }
        }
    }
    return digest;
}

Transcript::Digest Transcript::digest(OutlinedMessage &&message)
{
    Digest digest;
    digest.assistant = message.assistant;
    digest.user = message.user;
    digest.text = std::move(message.text);
    digest.nudge = message.nudge;
    if (digest.assistant)
        digest.calls = std::move(message.calls);
    else
        digest.results = std::move(message.results);
    return digest;
}

void Transcript::add(qsizetype j, Digest &&digest, const MessageMeta *meta,
                     const RawContent *content)
{
    const std::optional<QDateTime> ts = meta ? meta->timestamp : std::nullopt;
    if (meta && meta->systemInjected.value_or(false))
        return;
    std::optional<QString> &text = digest.text;
    if (digest.assistant) {
        if (text && !text->isEmpty()) {
            flush(ts);
            Entry *last = m_entries.isEmpty() ? nullptr : &m_entries.last();
            if (last && !last->user && last->block < 0) {
                // Consecutive assistant texts are one message.
                last->content = last->content + QStringLiteral("\n\n") + *text;
                if (ts)
                    last->timestamp = ts;
                last->rawIndexEnd = j;
            } else {
                Entry &entry = m_entries.emplaceBack();
                entry.content = std::move(*text);
                entry.timestamp = ts;
                entry.rawIndex = j;
            }
        }
        // `e` counts the message's calls as toolUseExtracts lists them.
        qsizetype e = 0;
        for (ToolUseExtract &extract : digest.calls) {
            if (extract.name != u"set_work_plan") {
                if (!m_groupStart)
                    m_groupStart = ts;
                m_pendingCalls.append(PendingCall {std::move(extract), ts, {j, e}});
            }
            ++e;
        }
        return;
    }
    if (digest.nudge && (!meta || !meta->systemInjected))
        return;
    qsizetype e = 0;
    for (ToolResultExtract &extract : digest.results) {
        m_pendingResults.append(PendingResult {std::move(extract.toolUseId),
                                               std::move(extract.preview),
                                               extract.isError,
                                               ts,
                                               {j, e}});
        ++e;
    }
    m_resultIndex.clear();
    if (!text || text->isEmpty())
        return;
    flush(ts);
    Entry &entry = m_entries.emplaceBack();
    entry.user = true;
    entry.content = std::move(*text);
    entry.timestamp = ts;
    entry.rawIndex = j;
    if (meta)
        entry.annotations = meta->conversationAnnotations;
    if (!m_outline && content)
        entry.attachments = content->attachments();
}

QString Transcript::blockID(qsizetype block)
{
    return QStringLiteral("session-toolblock-") + QString::number(block + 1);
}

ToolBlockSnapshot Transcript::toolBlock(qsizetype b) const
{
    const Block &block = m_blocks[b];
    ToolBlockSnapshot snapshot;
    snapshot.id = blockID(b);
    snapshot.tools.reserve(block.count);
    for (qsizetype k = 0; k < block.count; ++k) {
        const ToolCall &call = m_calls[block.first + k];
        ToolEntrySnapshot &entry = snapshot.tools.emplaceBack();
        entry.id = call.extract.id + u'#' + QString::number(k);
        entry.name = call.extract.name;
        entry.status = call.status;
        entry.elapsed = call.elapsed;
        entry.isError = call.isError;
        entry.args = call.extract.argsSummary;
        entry.preview = call.preview;
        entry.toolUseId = call.extract.id;
    }
    snapshot.startedAt = block.startedAt;
    snapshot.endedAt = block.endedAt;
    return snapshot;
}

SessionMessage Transcript::message(qsizetype position) const
{
    const Entry &entry = m_entries[position];
    SessionMessage message;
    message.role = entry.user ? QStringLiteral("user") : QStringLiteral("assistant");
    message.timestamp = entry.timestamp;
    if (entry.block >= 0) {
        message.toolBlock = toolBlock(entry.block);
        return message;
    }
    message.content = entry.content;
    message.rawIndex = entry.rawIndex;
    if (entry.rawIndexEnd >= 0)
        message.rawIndexEnd = entry.rawIndexEnd;
    message.attachments = entry.attachments;
    message.conversationAnnotations = entry.annotations;
    return message;
}

QString Transcript::anchorID(qsizetype position) const
{
    const Entry &entry = m_entries[position];
    if (entry.block >= 0)
        return blockID(entry.block);
    return QString::number(entry.rawIndexEnd >= 0 ? entry.rawIndexEnd : entry.rawIndex);
}

std::span<const ToolCall> Transcript::toolCalls(qsizetype position) const
{
    const qsizetype b = m_entries[position].block;
    if (b < 0)
        return {};
    const Block &block = m_blocks[b];
    return std::span<const ToolCall>(m_calls.constData() + block.first, size_t(block.count));
}

QHash<QString, QString> Transcript::deliverableAnchors() const
{
    DeliverableAnchors anchors;
    anchors.reserve(m_calls.size());
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->block >= 0) {
            const QString anchor = anchors.toolBlockAnchor([&] { return blockID(it->block); });
            for (const ToolCall &call : toolCalls(m_entries.crend() - it - 1))
                anchors.addToolUse(call.extract.id, anchor);
        } else if (!it->user) {
            anchors.addReply(it->content, it->rawIndex);
        }
    }
    return anchors.take();
}

// Fills the details that a transcript converted from the outline leaves out
// (attachments, tool arguments and result previews) into `messages`, the
// transcript's messages from `start` on, from the fully decoded raw messages
// they came from.
void fillDetails(QList<SessionMessage> &messages, qsizetype start,
                 const SessionFileOutline &outline, const Transcript &transcript)
{
    QList<qsizetype> needed;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const SessionMessage &message = messages[i];
        if (message.toolBlock) {
            for (const ToolCall &call : transcript.toolCalls(start + i)) {
                needed.append(call.callAt.rawIndex);
                if (call.resultAt.rawIndex >= 0)
                    needed.append(call.resultAt.rawIndex);
            }
        } else if (message.role == u"user" && message.rawIndex) {
            needed.append(*message.rawIndex);
        }
    }
    const QHash<qsizetype, RawMessage> raw = outline.messages(needed);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        SessionMessage &message = messages[i];
        if (message.toolBlock) {
            const std::span<const ToolCall> calls = transcript.toolCalls(start + i);
            for (qsizetype k = 0;
                 k < qsizetype(calls.size()) && k < message.toolBlock->tools.size(); ++k) {
                const ToolCall &call = calls[size_t(k)];
                ToolEntrySnapshot &entry = message.toolBlock->tools[k];
                entry.args = toolUseExtracts(raw.value(call.callAt.rawIndex).content)
                                     .value(call.callAt.extract)
                                     .argsSummary;
                if (call.resultAt.rawIndex >= 0)
                    entry.preview = toolResultExtracts(raw.value(call.resultAt.rawIndex).content)
                                            .value(call.resultAt.extract)
                                            .preview;
            }
        } else if (message.role == u"user" && message.rawIndex) {
            message.attachments = raw.value(*message.rawIndex).content.attachments();
        }
    }
}

// [start, end) of `window` in a transcript of `count` messages whose anchor
// ids `anchorAt` gives.
template<typename AnchorAt>
std::pair<qsizetype, qsizetype> windowOf(qsizetype count, AnchorAt &&anchorAt,
                                         const SessionHistory::WindowArguments &window)
{
    const qint64 n = count;
    qint64 start = 0;
    qint64 end = n;
    const auto anchorStart = [&]() -> qint64 {
        for (qsizetype i = 0; i < count; ++i)
            if (anchorAt(i) == *window.anchorID)
                return std::min<qint64>(i, end);
        return end;
    };
    if (!window.fromIndex) {
        end = std::max<qint64>(0, n - std::max<qint64>(0, window.excludingNewest));
        if (window.anchorID)
            start = anchorStart();
        else
            start = window.limit >= 1 ? std::max<qint64>(0, end - window.limit) : 0;
    } else {
        end = n;
        if (window.anchorID)
            start = anchorStart();
        else
            start = std::min<qint64>(n, std::max<qint64>(0, *window.fromIndex));
    }
    if (start > end)
        start = end;
    return {qsizetype(start), qsizetype(end)};
}

// What a conversion holds besides its result: the file's parsed document
// (in the outline) and the transcript.
struct Conversion
{
    explicit Conversion(QDateTime now)
        : transcript(std::move(now), true)
    {
    }
    Transcript transcript;
    std::optional<SessionFileOutline> outline;
};

// Lets go of a conversion on a thread of its own, a moment after the read.
// Freeing a long file's buffers takes several milliseconds, and while the
// kernel unmaps them the process's other threads wait for each mapping they
// make: done at once, it held the GUI thread for some 13 ms of a 55 MB
// conversation's open, just when it shows the window read. At most
// kMaxWaiting conversions wait; one more frees the oldest at once.
class DeferredRelease
{
public:
    static constexpr std::chrono::milliseconds kDelay {250};
    static constexpr std::size_t kMaxWaiting = 2;

    static DeferredRelease &shared()
    {
        static auto *release = new DeferredRelease; // never waited for at exit
        return *release;
    }

    void hold(std::unique_ptr<Conversion> conversion)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(conversion));
        }
        m_arrived.notify_all();
        const auto due = std::chrono::steady_clock::now() + kDelay;
        // One thread takes them in order: each task frees the oldest.
        m_thread.start([this, due] { releaseOldest(due); });
    }

private:
    DeferredRelease() { m_thread.setMaxThreadCount(1); }

    void releaseOldest(std::chrono::steady_clock::time_point due)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_until(lock, due, [this] { return m_waiting.size() > kMaxWaiting; });
        std::unique_ptr<Conversion> oldest = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        oldest.reset();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::unique_ptr<Conversion>> m_waiting;
    QThreadPool m_thread;
};

// Transcripts from this many messages on have their deliverable anchors
// gathered beside the window's completion.
constexpr qsizetype kAnchorsElsewhere = 2000;

void releaseLater(std::unique_ptr<Conversion> conversion)
{
    DeferredRelease::shared().hold(std::move(conversion));
}

SessionHistory::LoadResult readAndConvert(const QString &path, const SessionFileFingerprint &first,
                                          const SessionHistory::WindowArguments &window,
                                          const std::function<void(const QString &)> &observer)
{
    QByteArray bytes = readWholeFile(path);
    if (observer)
        observer(path);
    // The whole transcript's outline, converted as the file is read, gives the
    // count, the window and the anchors; only the window is completed from
    // the file.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto conversion = std::make_unique<Conversion>(now);
    Transcript &transcript = conversion->transcript;
    // Each message's outline is read on the reading threads; the
    // transcript takes them in file order.
    SessionFileOutline::MessageSink sink;
    sink.begin = [&](qsizetype count) { transcript.reserve(count); };
    sink.each = [&](qsizetype j, OutlinedMessage &&message, const MessageMeta *meta) {
        transcript.add(j, Transcript::digest(std::move(message)), meta);
    };
    const SessionFileOutline &outline =
            conversion->outline.emplace(SessionFileOutline::decode(std::move(bytes), sink));
    transcript.finish();
    const SessionFile &file = outline.file();
    const SessionFileFingerprint second = SessionHistory::fileFingerprint(path);

    SessionHistory::LoadResult result;
    result.createdAt = file.createdAt;
    result.updatedAt = file.updatedAt;
    if (first == second)
        result.fingerprint = first;
    if (outline.messageCount() == 0)
        return result;

    result.totalCount = transcript.size();
    // A long transcript's deliverable anchors are gathered on another thread
    // while the window is completed here; the transcript stays until they are in.
    QFuture<QHash<QString, QString>> anchors;
    const bool anchorsElsewhere =
            window.includeDeliverables && transcript.size() >= kAnchorsElsewhere;
    if (anchorsElsewhere)
        anchors = QtConcurrent::run(&platform::workerPool(),
                                    [&transcript] { return transcript.deliverableAnchors(); });
    const auto anchorsIn = qScopeGuard([&] { anchors.waitForFinished(); });
    const auto [start, end] = windowOf(
            transcript.size(), [&](qsizetype i) { return transcript.anchorID(i); }, window);
    result.messages.reserve(end - start);
    for (qsizetype i = start; i < end; ++i)
        result.messages.append(transcript.message(i));
    fillDetails(result.messages, start, outline, transcript);
    if (window.includeDeliverables) {
        result.deliverables = reloadedDeliverables(outline.deliverableResults(), file, now);
        result.deliverableAnchors =
                anchorsElsewhere ? anchors.result() : transcript.deliverableAnchors();
    }
    releaseLater(std::move(conversion));
    return result;
}

} // namespace

SessionPathError::SessionPathError(Case kind, QString value)
    : Error(pathErrorText(kind, value))
    , m_case(kind)
    , m_value(std::move(value))
{
}

SessionFileError::SessionFileError(QString path, QString reason)
    : Error(QStringLiteral("Cannot read %1: %2").arg(path, reason))
    , m_path(std::move(path))
{
}

SessionHistory::SessionHistory(QString engineHome)
    : m_home(engineHome.isEmpty() ? platform::Paths::engineHome() : QDir::cleanPath(engineHome))
{
}

bool SessionHistory::isValidSessionID(const QString &id)
{
    if (id.isEmpty() || id == u"." || id == u"..")
        return false;
    return !id.contains(u'/') && !id.contains(u'\\') && !id.contains(QChar(0));
}

QString SessionHistory::sessionFilePath(const QString &sessionID,
                                        const std::optional<QString> &agentName) const
{
    if (!isValidSessionID(sessionID))
        throw SessionPathError(SessionPathError::Case::invalidSessionID, sessionID);
    const QString name = sessionID + QStringLiteral(".json");
    if (!agentName || agentName->isEmpty())
        return m_home + QStringLiteral("/sessions/") + name;
    // An agent name follows the same rule: one plain path component.
    if (!isValidSessionID(*agentName))
        throw SessionPathError(SessionPathError::Case::invalidAgentName, *agentName);
    return m_home + QStringLiteral("/agents/") + *agentName + QStringLiteral("/sessions/") + name;
}

void SessionHistory::requireInsideHome(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const QString home = QFileInfo(m_home).canonicalFilePath();
    const QString resolved = info.canonicalFilePath();
    if (home.isEmpty() || !resolved.startsWith(home + u'/'))
        throw SessionPathError(SessionPathError::Case::outsideEngineHome, path);
}

bool SessionHistory::isCandidate(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    try {
        requireInsideHome(path);
    } catch (const SessionPathError &) {
        return false;
    }
    return true;
}

std::optional<QString> SessionHistory::resolveScope(const QString &sessionID) const
{
    if (!isValidSessionID(sessionID))
        throw SessionScopeResolutionError(SessionScopeResolutionError::Case::invalidSessionID,
                                          sessionID);
    const QString fileName = sessionID + QStringLiteral(".json");
    // Absent stands for the default folder.
    QList<std::optional<QString>> candidates;
    if (isCandidate(m_home + QStringLiteral("/sessions/") + fileName))
        candidates.append(std::nullopt);

    const QString agentsPath = m_home + QStringLiteral("/agents");
    if (QFileInfo::exists(agentsPath)) {
        std::error_code error;
        std::filesystem::directory_iterator it(toFsPath(agentsPath), error);
        if (error)
            throw SessionFileError(agentsPath, QString::fromStdString(error.message()));
        for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (error)
                throw SessionFileError(agentsPath, QString::fromStdString(error.message()));
            const QString name = fromFsName(it->path());
            if (name.startsWith(u'.') || name == u"_builtin")
                continue;
            // A link is not an agent folder.
            std::error_code statusError;
            const auto status = it->symlink_status(statusError);
            if (statusError || status.type() != std::filesystem::file_type::directory)
                continue;
            if (isCandidate(agentsPath + u'/' + name + QStringLiteral("/sessions/") + fileName))
                candidates.append(name);
        }
        if (error)
            throw SessionFileError(agentsPath, QString::fromStdString(error.message()));
    }
    if (candidates.isEmpty())
        throw SessionScopeResolutionError(SessionScopeResolutionError::Case::notFound, sessionID);
    if (candidates.size() > 1)
        throw SessionScopeResolutionError(SessionScopeResolutionError::Case::ambiguous, sessionID);
    return candidates.first();
}

SessionFileFingerprint SessionHistory::fileFingerprint(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        throw SessionFileError(path, errnoText(errno));
    SessionFileFingerprint fingerprint;
    fingerprint.modificationDate = QDateTime::fromMSecsSinceEpoch(
            qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, Qt::UTC);
    fingerprint.byteCount = qint64(info.st_size);
    return fingerprint;
}

SessionFileFingerprint SessionHistory::fingerprint(const QString &sessionID,
                                                   const std::optional<QString> &agentName) const
{
    const QString path = sessionFilePath(sessionID, agentName);
    requireInsideHome(path);
    return fileFingerprint(path);
}

namespace {

// One worker for the reader's small file-system questions, taken in order.
QThreadPool &serialReaderPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(1);
        return created;
    }();
    return *pool;
}

// Runs `work` on `pool`. Exceptions do not cross QFuture unless they derive
// from QException, so the worker hands them back as values.
template<typename Result, typename Work>
QCoro::Task<Result> onWorker(QThreadPool *pool, Work work)
{
    struct Outcome
    {
        std::optional<Result> result;
        std::exception_ptr error;
    };
    QFuture<Outcome> future = QtConcurrent::run(pool, [work]() {
        Outcome outcome;
        try {
            outcome.result = work();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.result);
}

} // namespace

SessionHistory::LoadResult
SessionHistory::loadMessagesBlocking(const QString &sessionID,
                                     const std::optional<QString> &agentName,
                                     const WindowArguments &window) const
{
    const QString path = sessionFilePath(sessionID, agentName);
    requireInsideHome(path);
    const SessionFileFingerprint first = fileFingerprint(path);
    return readAndConvert(path, first, window, m_readObserver);
}

QCoro::Task<SessionHistory::LoadResult>
SessionHistory::loadMessages(QString sessionID, std::optional<QString> agentName,
                             WindowArguments window) const
{
    // Every file-system step, the path checks included, runs on the worker.
    // The work and the task are named: GCC 12 mishandles temporaries with
    // destructors inside a co_await expression.
    const SessionHistory reader(*this);
    auto work = [reader, sessionID, agentName, window]() {
        windowprobe::mark("history-worker-begin", sessionID.toUtf8());
        LoadResult result = reader.loadMessagesBlocking(sessionID, agentName, window);
        windowprobe::mark("history-worker-end", sessionID.toUtf8());
        return result;
    };
    QCoro::Task<LoadResult> running = onWorker<LoadResult>(&platform::workerPool(), work);
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<QString>>
SessionHistory::resolveScopeInBackground(QString sessionID) const
{
    const SessionHistory reader(*this);
    auto work = [reader, sessionID]() { return reader.resolveScope(sessionID); };
    QCoro::Task<std::optional<QString>> running =
            onWorker<std::optional<QString>>(&serialReaderPool(), work);
    co_return co_await std::move(running);
}

QCoro::Task<SessionFileFingerprint>
SessionHistory::fingerprintInBackground(QString sessionID, std::optional<QString> agentName) const
{
    const SessionHistory reader(*this);
    auto work = [reader, sessionID, agentName]() {
        return reader.fingerprint(sessionID, agentName);
    };
    QCoro::Task<SessionFileFingerprint> running =
            onWorker<SessionFileFingerprint>(&serialReaderPool(), work);
    co_return co_await std::move(running);
}

QList<ReloadedDeliverable>
SessionHistory::loadDeliverables(const QString &sessionID,
                                 const std::optional<QString> &agentName) const
{
    try {
        const QString path = sessionFilePath(sessionID, agentName);
        requireInsideHome(path);
        return reloadedDeliverables(SessionFile::decode(readWholeFile(path)),
                                    QDateTime::currentDateTimeUtc());
    } catch (const Error &) {
        return {};
    }
}

QList<SessionMessage> convertTranscript(const SessionFile &file, const QDateTime &now)
{
    Transcript transcript(now, false);
    transcript.reserve(file.messages.size());
    const qsizetype metaCount = file.messageMeta ? file.messageMeta->size() : 0;
    for (qsizetype j = 0; j < file.messages.size(); ++j)
        transcript.add(j, file.messages[j], j < metaCount ? &file.messageMeta->at(j) : nullptr);
    transcript.finish();
    QList<SessionMessage> out;
    out.reserve(transcript.size());
    for (qsizetype i = 0; i < transcript.size(); ++i)
        out.append(transcript.message(i));
    return out;
}

QString transcriptAnchorID(const SessionMessage &message, qsizetype position)
{
    if (message.toolBlock)
        return message.toolBlock->id;
    if (message.rawIndexEnd)
        return QString::number(*message.rawIndexEnd);
    if (message.rawIndex)
        return QString::number(*message.rawIndex);
    return QString::number(position);
}

std::pair<qsizetype, qsizetype> transcriptWindow(const QList<SessionMessage> &transcript,
                                                 const SessionHistory::WindowArguments &window)
{
    return windowOf(
            transcript.size(), [&](qsizetype i) { return transcriptAnchorID(transcript[i], i); },
            window);
}

} // namespace vantor
