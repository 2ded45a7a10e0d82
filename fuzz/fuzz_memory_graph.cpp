// The engine's memory files as the atlas reads them: written by the engine's
// memory component, possibly cut off mid-write. Input: the registry's bytes,
// a line holding only "---", then the facts' bytes (no line: empty facts).
//
// Checked: the build never throws or crashes; a ready graph is the script
// prefix, a JSON object with "meta", "nodes" and "links", and ";"; every link
// joins two listed nodes, and the node and link counts match "meta". The
// facts, read in batches, are judged as the whole file would be: facts that
// are not one array of objects make the bundle invalid, and facts that are
// leave an invalid verdict to the registry alone.
#include "FuzzInput.h"

#include "engine/memory/MemoryAtlasGraphBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using vantor::MemoryAtlasGraphBuilder::BuildResult;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = vantor::fuzz::bytes(data, size);
    const qsizetype cut = input.indexOf("\n---\n");
    const QByteArray registry = cut < 0 ? input : input.left(cut);
    const QByteArray facts = cut < 0 ? QByteArray() : input.mid(cut + 5);
    const BuildResult result =
            vantor::MemoryAtlasGraphBuilder::buildFromBytes(registry, facts, QStringLiteral("b"));
    QJsonParseError error;
    const QJsonDocument whole = QJsonDocument::fromJson(facts, &error);
    bool factsWellFormed = error.error == QJsonParseError::NoError && whole.isArray();
    for (const QJsonValue &fact : whole.array())
        factsWellFormed = factsWellFormed && fact.isObject();
    if (!factsWellFormed && result.kind != BuildResult::Kind::Invalid)
        __builtin_trap();
    if (factsWellFormed && result.kind == BuildResult::Kind::Invalid
        && vantor::MemoryAtlasGraphBuilder::buildFromBytes(registry, "[]", QStringLiteral("b")).kind
                != BuildResult::Kind::Invalid)
        __builtin_trap();
    if (result.kind != BuildResult::Kind::Ready) {
        if (!result.dataScript.isEmpty() || result.kind == BuildResult::Kind::Missing)
            __builtin_trap();
        return 0;
    }
    const QString prefix = QStringLiteral("window.QZT_GRAPH = ");
    if (!result.dataScript.startsWith(prefix) || !result.dataScript.endsWith(u';'))
        __builtin_trap();
    const QString body =
            result.dataScript.mid(prefix.size(), result.dataScript.size() - prefix.size() - 1);
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (!document.isObject())
        __builtin_trap();
    const QJsonObject graph = document.object();
    const QJsonArray nodes = graph.value(QLatin1StringView("nodes")).toArray();
    const QJsonArray links = graph.value(QLatin1StringView("links")).toArray();
    const QJsonObject meta = graph.value(QLatin1StringView("meta")).toObject();
    if (links.isEmpty() || meta.value(QLatin1StringView("nodes")).toInteger() != nodes.size()
        || meta.value(QLatin1StringView("links")).toInteger() != links.size())
        __builtin_trap();
    QSet<QString> ids;
    for (const QJsonValue &node : nodes)
        ids.insert(node.toObject().value(QLatin1StringView("id")).toString());
    for (const QJsonValue &value : links) {
        const QJsonObject link = value.toObject();
        const QString source = link.value(QLatin1StringView("source")).toString();
        const QString target = link.value(QLatin1StringView("target")).toString();
        if (source == target || !ids.contains(source) || !ids.contains(target)
            || link.value(QLatin1StringView("support")).toInteger() < 1)
            __builtin_trap();
    }
    return 0;
}
