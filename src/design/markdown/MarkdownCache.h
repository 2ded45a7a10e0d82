#pragma once

#include "design/markdown/ParsedMarkdown.h"
#include "platform/Error.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

namespace vantor {

struct MessageCacheEntry
{
    QString id;      // the caller's key, normally a message id
    QString content; // the markdown text of that message
};

// prepare() was called from a thread other than the cache's own.
class MarkdownCacheThreadError : public Error
{
public:
    MarkdownCacheThreadError();
};

// Parsed markdown per message, bounded to maxEntries after each batch. Lives
// on the GUI thread; batches are parsed on the thread pool, never here.
class MarkdownCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxEntries = 500;

    explicit MarkdownCache(QObject *parent = nullptr);

    std::optional<ParsedMarkdown> parsed(const QString &id) const;
    void invalidate(const QString &id);

    // Returns once the entries this call had to parse are stored. Ids already
    // cached are not parsed again (until invalidated) and count as newest;
    // ids another batch is parsing are left to that batch. A call from any
    // thread but the cache's own is refused with MarkdownCacheThreadError
    // (in every build), before it touches anything.
    QCoro::Task<> prepare(QList<MessageCacheEntry> entries);

    qsizetype size() const { return m_cache.size(); }
    const QStringList &insertionOrder() const { return m_insertionOrder; }
    bool isInFlight(const QString &id) const { return m_inFlight.contains(id); }

private:
    void store(const QString &id, ParsedMarkdown parsed);
    void evictIfNeeded();

    QHash<QString, ParsedMarkdown> m_cache;
    QStringList m_insertionOrder;
    // In-flight ids with the generation their batch started under.
    QHash<QString, quint64> m_inFlight;
    // Bumped by invalidate: a batch that started under an older generation
    // must neither store its (stale) result nor clear a newer batch's mark.
    QHash<QString, quint64> m_generation;
};

} // namespace vantor
