#include "engine/history/SessionHistory.h"

#include "core/JsonInPlace.h"
#include "engine/history/SessionScope.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent>

#include <qcorofuture.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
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
        const qint64 read = file.read(bytes.data(), expected);
        if (read < 0)
            throw SessionFileError(path, file.errorString());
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
    std::optional<QString> preview;
    bool isError = false;
    std::optional<QDateTime> timestamp;
    ExtractOrigin origin;
};

// For a transcript converted from a file outline: where the details of each
// tool entry come from (call, then result; a result origin of -1 when the
// call has none), block by block in transcript order.
using ToolOrigins = QList<QList<std::pair<ExtractOrigin, ExtractOrigin>>>;

const QString toolBlockIdPrefix = QStringLiteral("session-toolblock-");

// The origins of the block with `id`, converted from the same file.
const QList<std::pair<ExtractOrigin, ExtractOrigin>> &originsOf(const ToolOrigins &origins,
                                                                const QString &id)
{
    static const QList<std::pair<ExtractOrigin, ExtractOrigin>> none;
    bool ok = false;
    const qsizetype number = QStringView(id).mid(toolBlockIdPrefix.size()).toLongLong(&ok);
    if (!ok || !id.startsWith(toolBlockIdPrefix) || number < 1 || number > origins.size())
        return none;
    return origins[number - 1];
}

std::optional<double> toolCallElapsed(const PendingCall &call, const PendingResult *result)
{
    if (!result || !call.timestamp || !result->timestamp)
        return std::nullopt;
    const qint64 ms = call.timestamp->msecsTo(*result->timestamp);
    if (ms < 0)
        return std::nullopt;
    return double(ms) / 1000.0;
}

// Merged where they are: the list is compacted in place, since the messages
// are large to move.
QList<SessionMessage> mergeAssistantTexts(QList<SessionMessage> messages)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        SessionMessage &m = messages[i];
        if (kept > 0) {
            SessionMessage &last = messages[kept - 1];
            if (last.role == m.role && m.role == u"assistant" && !last.toolBlock && !m.toolBlock) {
                last.content = last.content + QStringLiteral("\n\n") + m.content;
                if (m.timestamp)
                    last.timestamp = m.timestamp;
                if (m.rawIndex)
                    last.rawIndexEnd = m.rawIndex;
                if (!last.attachments)
                    last.attachments = m.attachments;
                last.conversationAnnotations.reset();
                continue;
            }
        }
        if (kept != i)
            messages[kept] = std::move(m);
        ++kept;
    }
    messages.resize(kept);
    return messages;
}

QList<SessionMessage> convert(const SessionFile &file, const QDateTime &now, ToolOrigins *origins);

// Fills the details that a transcript converted from the outline leaves out
// (attachments, tool arguments and result previews) into `messages`, from the
// fully decoded raw messages they came from.
void fillDetails(QList<SessionMessage> &messages, const SessionFileOutline &outline,
                 const ToolOrigins &origins)
{
    QList<qsizetype> needed;
    for (const SessionMessage &message : std::as_const(messages)) {
        if (message.toolBlock) {
            for (const auto &[call, result] : originsOf(origins, message.toolBlock->id)) {
                needed.append(call.rawIndex);
                if (result.rawIndex >= 0)
                    needed.append(result.rawIndex);
            }
        } else if (message.role == u"user" && message.rawIndex) {
            needed.append(*message.rawIndex);
        }
    }
    const QHash<qsizetype, RawMessage> raw = outline.messages(needed);
    for (SessionMessage &message : messages) {
        if (message.toolBlock) {
            const auto &entries = originsOf(origins, message.toolBlock->id);
            for (qsizetype k = 0; k < entries.size() && k < message.toolBlock->tools.size(); ++k) {
                const auto &[call, result] = entries[k];
                ToolEntrySnapshot &entry = message.toolBlock->tools[k];
                entry.args = toolUseExtracts(raw.value(call.rawIndex).content)
                                     .value(call.extract)
                                     .argsSummary;
                if (result.rawIndex >= 0)
                    entry.preview = toolResultExtracts(raw.value(result.rawIndex).content)
                                            .value(result.extract)
                                            .preview;
            }
        } else if (message.role == u"user" && message.rawIndex) {
            message.attachments = raw.value(*message.rawIndex).content.attachments();
        }
    }
}

SessionHistory::LoadResult readAndConvert(const QString &path, const SessionFileFingerprint &first,
                                          const SessionHistory::WindowArguments &window,
                                          const std::function<void(const QString &)> &observer)
{
    QByteArray bytes = readWholeFile(path);
    if (observer)
        observer(path);
    const SessionFileOutline outline = SessionFileOutline::decode(std::move(bytes));
    const SessionFile &file = outline.file();
    const SessionFileFingerprint second = SessionHistory::fileFingerprint(path);

    SessionHistory::LoadResult result;
    result.createdAt = file.createdAt;
    result.updatedAt = file.updatedAt;
    if (first == second)
        result.fingerprint = first;
    if (file.messages.isEmpty())
        return result;

    // The whole transcript's outline gives the count, the window and the
    // anchors; only the window is completed from the file.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ToolOrigins origins;
    const QList<SessionMessage> transcript = convert(file, now, &origins);
    result.totalCount = transcript.size();
    const auto [start, end] = transcriptWindow(transcript, window);
    result.messages = transcript.mid(start, end - start);
    fillDetails(result.messages, outline, origins);
    if (window.includeDeliverables) {
        result.deliverables = reloadedDeliverables(file, now);
        result.deliverableAnchors = buildDeliverableAnchors(transcript);
    }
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
        return reader.loadMessagesBlocking(sessionID, agentName, window);
    };
    QCoro::Task<LoadResult> running = onWorker<LoadResult>(QThreadPool::globalInstance(), work);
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
    return convert(file, now, nullptr);
}

namespace {

// The conversion; with `origins` the file is an outline: attachments are left
// out and where each tool entry's details sit is recorded instead.
QList<SessionMessage> convert(const SessionFile &file, const QDateTime &now, ToolOrigins *origins)
{
    QList<SessionMessage> out;
    out.reserve(file.messages.size());
    QList<PendingCall> calls;
    QHash<QString, PendingResult> results;
    std::optional<QDateTime> groupStart;
    int blockCounter = 0;

    const auto flush = [&](const std::optional<QDateTime> &endCandidate) {
        if (calls.isEmpty())
            return;
        ToolBlockSnapshot block;
        for (qsizetype k = 0; k < calls.size(); ++k) {
            const PendingCall &call = calls[k];
            const auto found = results.constFind(call.extract.id);
            const PendingResult *result = found == results.constEnd() ? nullptr : &*found;
            ToolEntrySnapshot entry;
            entry.id = call.extract.id + u'#' + QString::number(k);
            entry.name = call.extract.name;
            entry.status = !result    ? ToolRunStatus::running
                    : result->isError ? ToolRunStatus::denied
                                      : ToolRunStatus::completed;
            entry.elapsed = toolCallElapsed(call, result);
            entry.isError = result && result->isError;
            entry.args = call.extract.argsSummary;
            entry.preview = result ? result->preview : std::nullopt;
            entry.toolUseId = call.extract.id;
            block.tools.append(std::move(entry));
        }
        ++blockCounter;
        block.id = toolBlockIdPrefix + QString::number(blockCounter);
        if (origins) {
            auto &entries = origins->emplaceBack();
            for (const PendingCall &call : std::as_const(calls)) {
                const auto found = results.constFind(call.extract.id);
                entries.append({call.origin,
                                found == results.constEnd() ? ExtractOrigin() : found->origin});
            }
        }
        block.startedAt = groupStart.value_or(now);
        block.endedAt = endCandidate ? endCandidate : groupStart;
        // Built in place: a message is large to move.
        SessionMessage &message = out.emplaceBack();
        message.role = QStringLiteral("assistant");
        message.timestamp = groupStart;
        message.toolBlock = std::move(block);
        calls.clear();
        results.clear();
        groupStart.reset();
    };

    const qsizetype metaCount = file.messageMeta ? file.messageMeta->size() : 0;
    for (qsizetype j = 0; j < file.messages.size(); ++j) {
        const RawMessage &raw = file.messages[j];
        const MessageMeta *meta = j < metaCount ? &file.messageMeta->at(j) : nullptr;
        const std::optional<QDateTime> ts = meta ? meta->timestamp : std::nullopt;
        if (meta && meta->systemInjected.value_or(false))
            continue;
        if (raw.role == u"assistant") {
            const QList<ToolUseExtract> extracts = toolUseExtracts(raw.content);
            const auto text = raw.content.displayText();
            if (text && !text->isEmpty()) {
                flush(ts);
                SessionMessage &message = out.emplaceBack();
                message.role = QStringLiteral("assistant");
                message.content = *text;
                message.timestamp = ts;
                message.rawIndex = j;
            }
            for (qsizetype e = 0; e < extracts.size(); ++e) {
                const ToolUseExtract &extract = extracts[e];
                if (extract.name == u"set_work_plan")
                    continue;
                if (!groupStart)
                    groupStart = ts;
                calls.append(PendingCall {extract, ts, {j, e}});
            }
            continue;
        }
        const auto text = raw.content.displayText();
        if (raw.role == u"user" && (!meta || !meta->systemInjected) && text && isEngineNudge(*text))
            continue;
        const QList<ToolResultExtract> resultExtracts = toolResultExtracts(raw.content);
        for (qsizetype e = 0; e < resultExtracts.size(); ++e) {
            const ToolResultExtract &extract = resultExtracts[e];
            results.insert(extract.toolUseId,
                           PendingResult {extract.preview, extract.isError, ts, {j, e}});
        }
        if (!text || text->isEmpty())
            continue;
        flush(ts);
        SessionMessage &message = out.emplaceBack();
        message.role = QStringLiteral("user");
        message.content = *text;
        message.timestamp = ts;
        message.rawIndex = j;
        if (!origins)
            message.attachments = raw.content.attachments();
        if (meta)
            message.conversationAnnotations = meta->conversationAnnotations;
    }
    flush(std::nullopt);
    return mergeAssistantTexts(std::move(out));
}

} // namespace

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
    const qint64 n = transcript.size();
    qint64 start = 0;
    qint64 end = n;
    const auto anchorStart = [&]() -> qint64 {
        for (qsizetype i = 0; i < transcript.size(); ++i)
            if (transcriptAnchorID(transcript[i], i) == *window.anchorID)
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

} // namespace vantor
