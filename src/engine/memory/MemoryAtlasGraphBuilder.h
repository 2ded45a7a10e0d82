#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace vantor::MemoryAtlasGraphBuilder {

// What one build of a memory bundle gives the atlas page.
struct BuildResult
{
    enum class Kind {
        Ready,   // a graph with at least one link; dataScript is the page's script
        Missing, // the memory directory is absent or not a directory
        Sparse,  // well-formed files that yield no graph
        Invalid, // a file absent, unreadable, not JSON or of the wrong shape
    };

    Kind kind = Kind::Invalid;
    QString dataScript;

    static BuildResult ready(QString script) { return {Kind::Ready, std::move(script)}; }
    static BuildResult missing() { return {Kind::Missing, {}}; }
    static BuildResult sparse() { return {Kind::Sparse, {}}; }
    static BuildResult invalid() { return {Kind::Invalid, {}}; }

    bool isReady() const { return kind == Kind::Ready; }
    friend bool operator==(const BuildResult &, const BuildResult &) = default;
};

// The entities by id, as read from "entity_registry.json".
using EntityTable = QHash<QString, QJsonObject>;

// Reads "entity_registry.json" and "fact_view.json" from the directory (a
// file URL, links already resolved) and builds the graph script. Pure: reads
// the two files on every call, writes nothing, throws nothing, any thread.
BuildResult build(const QUrl &directory);

// The same build over the two files' bytes; `bundle` is the directory's name.
BuildResult buildFromBytes(const QByteArray &registry, const QByteArray &facts,
                           const QString &bundle);

// The id an entity ends at when its "merged_into" links are followed; a cycle
// stops at the first id reached a second time.
QString canonicalID(const QString &id, const EntityTable &table);

// Ascending order of Unicode scalar values (QString's own order compares
// UTF-16 units, which puts U+E000..U+FFFF after the astral planes).
bool scalarLess(const QString &a, const QString &b);

} // namespace vantor::MemoryAtlasGraphBuilder
