/*
 * Keeps composer drafts in a hash with a recency list and saves the whole set as one JSON file.
 * Construction loads the file, then starts a thread for delayed writes; each change updates memory
 * under the state lock and schedules a flush, which replaces the one still waiting. A generation
 * number tells a delayed flush that a newer change or a synchronous flush has overtaken it, and a
 * second lock lets one writer at the file at a time. Unreadable files are set aside before
 * anything is written over them. The process-wide store is made on first use and is written at
 * quit through its own function.
 */
#include "core/DraftStorage.h"
#include "core/Json.h"

#include "core/Text.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

VANTOR_DEFINE_LOG(lcDrafts, "drafts")

namespace vantor {

using platform::LogLine;

namespace ComposerDraftKey {

QString pendingNewTask()
{
    return QStringLiteral("pending:new-task");
}

QString session(const QString &sessionID)
{
    return QStringLiteral("session:") + sessionID;
}

// A session id wins over an agent choice. An empty id counts as none, so an empty id with
// `agentChosen` set gives the new-task key.
std::optional<QString> resolve(bool agentChosen, const std::optional<QString> &agentName,
                               const std::optional<QString> &sessionID)
{
    if (sessionID && !sessionID->isEmpty())
        return session(*sessionID);
    if (agentChosen || (agentName && !agentName->isEmpty()))
        return pendingNewTask();
    return std::nullopt;
}

bool carriesDraft(const std::optional<QString> &oldKey, const std::optional<QString> &newKey)
{
    // A move from the new-task key to a session key gives false, as does a change between two
    // sessions.
    return !oldKey && newKey && *newKey == pendingNewTask();
}

} // namespace ComposerDraftKey

namespace {

// Must stay equal to the text pendingNewTask() returns: the migration stores under this constant,
// and the composer's key comes from that function. It also begins with the legacy prefix, so
// prefix searches have to exclude it.
const QString kNewTaskKey = QStringLiteral("pending:new-task");
const QString kLegacyPrefix = QStringLiteral("pending:");
const QString kLegacyDefault = QStringLiteral("pending:default");

// QHash iteration order can differ between runs; sorting makes the choice of drafts below
// repeatable.
void sortByCodePoint(QStringList &keys)
{
    std::sort(keys.begin(), keys.end(), text::codePointLess);
}

// A draft longer than the bound: the application's bound is far above what
// one message holds, so this is a file written elsewhere or a quit that took
// back dozens of full messages into one conversation's draft.
void logCut(const QString &key, const QString &whole)
{
    qCWarning(lcDrafts).noquote() << LogLine(QStringLiteral("drafts"),
                                             QStringLiteral("draft cut to the bound"))
                                             .kv(u"key", key)
                                             .kv(u"length", qint64(whole.size()))
                                             .text();
}

} // namespace

// Held through a shared pointer so that a delayed flush can refer to it weakly, without reaching
// back to the DraftStorage object.
struct DraftStorage::Shared
{
    QString path;
    qint64 maxEntries = 0;
    qint64 maxLength = 0;

    // stateLock guards the entries, their order and the flush bookkeeping; fileLock serialises
    // writers. performFlush takes stateLock while holding fileLock, so taking them nested the
    // other way round could deadlock.
    mutable QMutex stateLock;
    QMutex fileLock;
    // `entries` and `lruOrder` hold the same keys, and a change to one must be matched in the
    // other. An empty text is not stored; it means the key is absent.
    QHash<QString, QString> entries;
    QStringList lruOrder; // most recently written first
    // The cancel flag of the latest scheduled flush, shared with its timer; true means it must not
    // run.
    std::shared_ptr<std::atomic_bool> pendingFlushItem;
    // Raised by each scheduled flush and each synchronous one; a delayed flush is current only
    // while its own number still equals this.
    quint64 flushGeneration = 0;

    // Set when the file on disk could be neither read nor kept aside: writing
    // would destroy drafts the store never saw.
    bool writesBlocked = false;
    std::atomic<quint64> writes {0};

    // Under stateLock. Returns the keys whose drafts went past the bound.
    QStringList touch(const QString &key)
    {
        // With a bound of 2 and the order b, a, touching c gives c, b, a and lets a go. With a
        // bound of 0 the key just written is itself evicted.
        lruOrder.removeAll(key);
        lruOrder.prepend(key);
        QStringList evicted;
        while (qint64(lruOrder.size()) > maxEntries) {
            evicted.append(lruOrder.takeLast());
            entries.remove(evicted.last());
        }
        return evicted;
    }

    void performFlush(std::optional<quint64> expectedGeneration);
    void load(const std::function<QDateTime()> &clock);
    bool keepAside(const std::function<QDateTime()> &clock, bool keepOriginal);
};

// Without an expected generation this is the synchronous flush, which retires the waiting one;
// with it, the delayed flush, which gives up once overtaken.
void DraftStorage::Shared::performFlush(std::optional<quint64> expectedGeneration)
{
    QHash<QString, QString> snapshot;
    {
        QMutexLocker state(&stateLock);
        if (!expectedGeneration) {
            if (pendingFlushItem) {
                pendingFlushItem->store(true);
                pendingFlushItem.reset();
            }
            ++flushGeneration;
        } else if (*expectedGeneration != flushGeneration) {
            return;
        }
        // The copy lets JSON encoding and disk work go on without the state lock, so typing is not
        // held up by a slow write.
        snapshot = entries;
    }

    QMutexLocker file(&fileLock);
    // Waiting for the file lock may have taken a while. If generation 4 took its snapshot and
    // flushNow() then made it 5, writing 4 now could put older drafts over newer ones.
    if (expectedGeneration) {
        QMutexLocker state(&stateLock);
        if (*expectedGeneration != flushGeneration)
            return;
    }
    // An empty path keeps the drafts in memory only (no private folder).
    if (writesBlocked || path.isEmpty())
        return;

    QJsonObject object;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);

    // Drafts are the user's own words: readable by the owner only.
    if (const auto failure = platform::tryWriteFileAtomically(
                path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // A failed write is not retried by itself. The drafts stay in memory, and the next change
        // or flushNow() writes the full set again.
        qCWarning(lcDrafts).noquote()
                << LogLine(QStringLiteral("drafts"), QStringLiteral("write failed"))
                           .kv(u"reason", *failure)
                           .text();
        return;
    }
    ++writes;
}

// Keeps an unreadable drafts file as "<name>.corrupt-<time>" next to it. With
// `keepOriginal` the file is copied (its readable drafts stay in place until
// the next write), otherwise moved. Returns false when neither works.
bool DraftStorage::Shared::keepAside(const std::function<QDateTime()> &clock, bool keepOriginal)
{
    const QDateTime now = clock ? clock() : QDateTime::currentDateTimeUtc();
    const QString base = path + QStringLiteral(".corrupt-")
            + now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // A second copy within the same second gets "-2", the next "-3", so an earlier copy is not
    // overwritten.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + u'-' + QString::number(n);

    bool kept = keepOriginal ? QFile::copy(path, aside) : QFile::rename(path, aside);
    // If the preferred way fails, the other is tried. Either leaves the old bytes under the new
    // name, which is what matters before the next write replaces the original.
    if (!kept)
        kept = keepOriginal ? QFile::rename(path, aside) : QFile::copy(path, aside);
    if (kept) {
        qCWarning(lcDrafts).noquote()
                << LogLine(QStringLiteral("drafts"), QStringLiteral("unreadable drafts kept aside"))
                           .kv(u"path", aside)
                           .text();
    }
    return kept;
}

// Runs in the constructor before the flush thread exists, so it takes no lock. An empty path does
// not exist as a file and ends it at once.
void DraftStorage::Shared::load(const std::function<QDateTime()> &clock)
{
    if (!QFileInfo::exists(path))
        return;

    // The store then starts empty. If the file cannot be set aside, writing stays off for this
    // store's lifetime so that the file on disk survives.
    const auto unreadable = [&](const QString &reason) {
        qCWarning(lcDrafts).noquote()
                << LogLine(QStringLiteral("drafts"), QStringLiteral("cannot read drafts file"))
                           .kv(u"reason", reason)
                           .text();
        if (!keepAside(clock, false)) {
            writesBlocked = true;
            qCWarning(lcDrafts).noquote()
                    << LogLine(QStringLiteral("drafts"),
                               QStringLiteral("drafts file left untouched; drafts are not saved"))
                               .kv(u"path", path)
                               .text();
        }
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QList<std::pair<QString, json::Value>> members;
    try {
        const json::Value document = json::parseValue(bytes);
        if (!document.isObject()) {
            unreadable(QStringLiteral("not an object"));
            return;
        }
        members = document.toObject().members();
    } catch (const json::DecodeError &error) {
        unreadable(error.detail());
        return;
    }

    QHash<QString, QString> texts;
    qint64 skipped = 0;
    for (const auto &[key, value] : members) {
        if (value.isString())
            texts.insert(key, value.toString());
        else
            ++skipped;
    }
    if (skipped > 0) {
        qCWarning(lcDrafts).noquote() << LogLine(QStringLiteral("drafts"),
                                                 QStringLiteral("skipped values that are not text"))
                                                 .kv(u"count", skipped)
                                                 .text();
        // The next write would contain only the text values, so the full file is copied first; if
        // that fails, writes are blocked.
        if (!keepAside(clock, true))
            writesBlocked = true;
    }

    // The file carries no order of use, so code point order stands in for it. The front counts as
    // most recent: after loading "session:a" and "session:b", b is let go before a.
    QStringList keys = texts.keys();
    sortByCodePoint(keys);
    if (qint64(keys.size()) > maxEntries) {
        // Not a file this store wrote (it never holds more).
        qCWarning(lcDrafts).noquote() << LogLine(QStringLiteral("drafts"),
                                                 QStringLiteral("drafts past the bound left out"))
                                                 .kv(u"count", qint64(keys.size()) - maxEntries)
                                                 .text();
        keys = keys.mid(0, maxEntries);
    }
    for (const QString &key : std::as_const(keys)) {
        const QString whole = texts.value(key);
        // The bound counts graphemes while size() counts UTF-16 units; a smaller size therefore
        // shows that something was cut, not by how many characters. Loading schedules no write, so
        // the file keeps the whole text until the next flush.
        const QString text = text::leftGraphemes(whole, maxLength);
        if (text.size() < whole.size())
            logCut(key, whole);
        if (text.isEmpty())
            continue;
        entries.insert(key, text);
        lruOrder.append(key);
    }
}

DraftStorage::Configuration DraftStorage::Configuration::standard()
{
    Configuration config;
    config.maxLengthPerEntry = appMaxLengthPerEntry;
    // Never a shared folder: without the private data folder the drafts stay
    // in memory for this run.
    const QString folder = platform::Paths::appDataDir();
    if (platform::Paths::ensurePrivateDir(folder)) {
        config.fileURL = QUrl::fromLocalFile(folder + QStringLiteral("/drafts.json"));
    } else {
        qCWarning(lcDrafts).noquote()
                << LogLine(QStringLiteral("drafts"),
                           QStringLiteral("no private data folder; drafts are kept in memory"))
                           .kv(u"path", folder)
                           .text();
    }
    return config;
}

namespace {

// Kept apart from the function's static so that the quit path can see whether a store exists
// without creating one.
std::atomic<DraftStorage *> g_appDraftStorage {nullptr};

} // namespace

DraftStorage &appDraftStorage()
{
    // Made once, also when first used from two threads at once; never replaced.
    static DraftStorage *const store = [] {
        // Never deleted, so its destructor does not run at exit; a change still waiting for its
        // delay reaches the disk then only through flushAppDraftStorage().
        auto *created = new DraftStorage(DraftStorage::Configuration::standard());
        created->migrateLegacyPendingDrafts();
        // A window without a conversation keeps its draft for this run only.
        created->removeDraft(QStringLiteral("transient:_no-session"));
        g_appDraftStorage.store(created);
        return created;
    }();
    return *store;
}

void flushAppDraftStorage()
{
    if (DraftStorage *store = g_appDraftStorage.load())
        store->flushNow();
}

DraftStorage::DraftStorage(Configuration config)
    : m_config(std::move(config))
    , m_shared(std::make_shared<Shared>())
{
    m_shared->path = m_config.fileURL.toLocalFile();
    m_shared->maxEntries = std::max<qint64>(0, m_config.maxEntries);
    m_shared->maxLength = std::max<qint64>(0, m_config.maxLengthPerEntry);
    // Must come before the thread starts, because load() changes the shared state unlocked.
    m_shared->load(m_config.clock);

    m_flushThread = new QThread;
    m_flushThread->setObjectName(QStringLiteral("run.morvane.quillmar.DraftStorage.flush"));
    m_flushContext = new QObject;
    // Timers created with this object as context fire on the flush thread. It has no parent, since
    // Qt refuses to move an object that has one.
    m_flushContext->moveToThread(m_flushThread);
    m_flushThread->start(QThread::LowPriority);
}

DraftStorage::~DraftStorage()
{
    // Delayed flushes that have not come due are dropped, as after release.
    m_flushThread->quit();
    m_flushThread->wait();
    // wait() has let a flush already under way finish, and the thread has stopped, so its object
    // can be deleted from here. Callers who need the last changes on disk call flushNow() first.
    delete m_flushContext;
    delete m_flushThread;
}

QString DraftStorage::draft(const QString &key) const
{
    QMutexLocker state(&m_shared->stateLock);
    return m_shared->entries.value(key);
}

QHash<QString, QString> DraftStorage::allDrafts() const
{
    QMutexLocker state(&m_shared->stateLock);
    return m_shared->entries;
}

QStringList DraftStorage::setDraft(const QString &text, const QString &key)
{
    const QString stored = text::leftGraphemes(text, m_shared->maxLength);
    if (stored.size() < text.size())
        logCut(key, text);
    QStringList evicted;
    {
        QMutexLocker state(&m_shared->stateLock);
        if (!stored.isEmpty()) {
            // Storing the same text again neither schedules a write nor moves the key forward in
            // the order; recency follows real changes.
            const auto it = m_shared->entries.constFind(key);
            if (it != m_shared->entries.cend() && *it == stored)
                return {};
            m_shared->entries.insert(key, stored);
            evicted = m_shared->touch(key);
        } else {
            if (m_shared->entries.remove(key) == 0)
                return {};
            m_shared->lruOrder.removeAll(key);
        }
    }
    for (const QString &gone : std::as_const(evicted)) {
        qCWarning(lcDrafts).noquote()
                << LogLine(QStringLiteral("drafts"), QStringLiteral("oldest draft let go"))
                           .kv(u"key", gone)
                           .text();
    }
    // Called after the state lock is released, because scheduleFlush() takes it again and QMutex
    // is not recursive by default.
    scheduleFlush();
    return evicted;
}

void DraftStorage::removeDraft(const QString &key)
{
    {
        QMutexLocker state(&m_shared->stateLock);
        if (m_shared->entries.remove(key) == 0)
            return;
        m_shared->lruOrder.removeAll(key);
    }
    scheduleFlush();
}

void DraftStorage::scheduleFlush()
{
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    quint64 generation = 0;
    {
        QMutexLocker state(&m_shared->stateLock);
        // Cancelling the waiting flush restarts the delay, so a run of quick changes ends in one
        // write after the last of them.
        if (m_shared->pendingFlushItem)
            m_shared->pendingFlushItem->store(true);
        generation = ++m_shared->flushGeneration;
        m_shared->pendingFlushItem = cancelled;
    }

    // 0.5 s becomes 500 ms. Negative delays become 0, very large ones the largest int, and NaN or
    // infinity 0.
    const double ms = m_config.debounce * 1000.0;
    const int delayMs = std::isfinite(ms)
            ? int(std::clamp<double>(std::round(ms), 0, std::numeric_limits<int>::max()))
            : 0;
    std::weak_ptr<Shared> weak = m_shared;
    QObject *context = m_flushContext;
    // The timer has to be started on the thread that owns the context, so its creation is queued
    // there; the delay begins once that thread handles the call.
    QMetaObject::invokeMethod(
            context,
            [context, delayMs, cancelled, weak, generation] {
                QTimer::singleShot(delayMs, context, [cancelled, weak, generation] {
                    // The flag stops a superseded flush cheaply. One that passes this test just
                    // before being cancelled is still caught by the generation checks in
                    // performFlush.
                    if (cancelled->load())
                        return;
                    if (const auto shared = weak.lock())
                        shared->performFlush(generation);
                });
            },
            Qt::QueuedConnection);
}

void DraftStorage::flushNow()
{
    m_shared->performFlush(std::nullopt);
}

void DraftStorage::migrateLegacyPendingDrafts()
{
    // An existing new-task draft wins, and the legacy drafts then stay as they are.
    if (!draft(kNewTaskKey).isEmpty())
        return;
    const QHash<QString, QString> snapshot = allDrafts();

    QStringList candidates;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        if (it.key().startsWith(kLegacyPrefix) && it.key() != kNewTaskKey)
            candidates.append(it.key());
    }

    std::optional<QString> chosen;
    // "pending:default" is preferred when it has text; otherwise the first non-empty key in code
    // point order is taken, such as "pending:a" before "pending:b". Other legacy drafts are left
    // in place.
    if (candidates.contains(kLegacyDefault) && !snapshot.value(kLegacyDefault).isEmpty()) {
        chosen = kLegacyDefault;
    } else {
        sortByCodePoint(candidates);
        for (const QString &key : std::as_const(candidates)) {
            if (!snapshot.value(key).isEmpty()) {
                chosen = key;
                break;
            }
        }
    }
    if (!chosen)
        return;
    // The text comes from the snapshot, so it survives even if storing the new key evicts the old
    // one. The old key is removed second, so the text is never absent from the store in between.
    setDraft(snapshot.value(*chosen), kNewTaskKey);
    setDraft(QString(), *chosen);
}

quint64 DraftStorage::writeCount() const
{
    // Counts completed file writes; failed, overtaken and memory-only flushes do not raise it.
    return m_shared->writes.load();
}

} // namespace vantor
