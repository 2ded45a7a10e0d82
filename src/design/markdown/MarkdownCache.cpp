#include "design/markdown/MarkdownCache.h"
#include "platform/WorkerPool.h"

#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace vantor {

MarkdownCacheThreadError::MarkdownCacheThreadError()
    : Error(QStringLiteral("The markdown cache is used from another thread than its own"))
{
}

MarkdownCache::MarkdownCache(QObject *parent)
    : QObject(parent)
{
}

std::optional<ParsedMarkdown> MarkdownCache::parsed(const QString &id) const
{
    const auto it = m_cache.constFind(id);
    if (it == m_cache.cend())
        return std::nullopt;
    return *it;
}

void MarkdownCache::invalidate(const QString &id)
{
    const bool known = m_cache.remove(id) | (m_inFlight.remove(id) > 0);
    m_insertionOrder.removeAll(id);
    if (known)
        ++m_generation[id];
}

QCoro::Task<> MarkdownCache::prepare(QList<MessageCacheEntry> entries)
{
    // The tables have no lock: another thread's call would race the GUI
    // thread's, so it is refused outright, also in release builds.
    if (QThread::currentThread() != thread())
        throw MarkdownCacheThreadError();

    // Ids asked for again count as the newest.
    QSet<QString> hits;
    for (const MessageCacheEntry &entry : std::as_const(entries)) {
        if (m_cache.contains(entry.id))
            hits.insert(entry.id);
    }
    if (!hits.isEmpty()) {
        m_insertionOrder.removeIf([&](const QString &id) { return hits.contains(id); });
        for (const QString &id : std::as_const(hits))
            m_insertionOrder.append(id);
    }

    QList<MessageCacheEntry> selected;
    for (const MessageCacheEntry &entry : std::as_const(entries)) {
        if (!m_cache.contains(entry.id) && !m_inFlight.contains(entry.id))
            selected.append(entry);
    }
    // Duplicates of a new id were all selected above; mark after selecting.
    if (selected.isEmpty())
        co_return;
    QHash<QString, quint64> started;
    for (const MessageCacheEntry &entry : std::as_const(selected)) {
        const quint64 generation = m_generation.value(entry.id);
        m_inFlight.insert(entry.id, generation);
        started.insert(entry.id, generation);
    }

    using Result = QList<std::pair<QString, ParsedMarkdown>>;
    QFuture<Result> future = QtConcurrent::run(&platform::workerPool(), [selected]() {
        Result result;
        result.reserve(selected.size());
        for (const MessageCacheEntry &entry : selected)
            result.append({entry.id, ParsedMarkdown::parse(entry.content)});
        return result;
    });
    QPointer<MarkdownCache> self(this);
    const Result result = co_await future;
    if (!self)
        co_return;

    auto current = [&](const QString &id) { return m_generation.value(id) == started.value(id); };
    for (auto it = started.cbegin(); it != started.cend(); ++it) {
        const auto mark = m_inFlight.constFind(it.key());
        if (mark != m_inFlight.cend() && *mark == it.value())
            m_inFlight.erase(mark);
    }
    for (const auto &[id, parsed] : result) {
        // Invalidated while parsing: the text has changed, keep the slot free
        // for the batch that parses the new text.
        if (current(id))
            store(id, parsed);
    }
    evictIfNeeded();
}

void MarkdownCache::store(const QString &id, ParsedMarkdown parsed)
{
    // An id is in the order exactly while it is cached, so only a replaced
    // entry has a place to leave: a batch of new ids stays linear.
    const bool replaced = m_cache.contains(id);
    m_cache.insert(id, std::move(parsed));
    if (replaced)
        m_insertionOrder.removeAll(id);
    m_insertionOrder.append(id);
}

void MarkdownCache::evictIfNeeded()
{
    if (m_insertionOrder.size() > m_cache.size())
        m_insertionOrder.removeIf([&](const QString &id) { return !m_cache.contains(id); });
    qsizetype excess = m_cache.size() - maxEntries;
    qsizetype taken = 0;
    while (excess > 0 && taken < m_insertionOrder.size()) {
        if (m_cache.remove(m_insertionOrder.at(taken++)))
            --excess;
    }
    m_insertionOrder.remove(0, taken);
}

} // namespace vantor
