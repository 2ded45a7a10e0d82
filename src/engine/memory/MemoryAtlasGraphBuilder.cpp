#include "MemoryAtlasGraphBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vantor::MemoryAtlasGraphBuilder {

namespace {

struct GraphNodeTally
{
    qint64 degree = 0;
    qint64 support = 0;
    bool dated = false;
    QString firstSeen;
    QString lastSeen;
};

// A member read as text, or nothing when it is absent or of another type.
std::optional<QString> memberText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A count the engine wrote: a whole JSON number, else 1; never below 1. A
// number past the 64-bit range is held at its edge rather than wrapped.
qint64 graphCount(const QJsonObject &fact, QLatin1StringView key)
{
    const QJsonValue value = fact.value(key);
    if (!value.isDouble())
        return 1;
    const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
    qint64 count = exact;
    if (exact == std::numeric_limits<qint64>::min()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::floor(number) != number)
            return 1;
        count = number >= 9.2e18 ? std::numeric_limits<qint64>::max() : 1;
    }
    return std::max<qint64>(count, 1);
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::numeric_limits<qint64>::max();
    return sum;
}

// The code units of a text put in scalar order: surrogates above the rest of
// the basic plane.
inline uint scalarRank(char16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return uint(unit) + 0x2000;
    if (unit >= 0xE000)
        return uint(unit) - 0x800;
    return unit;
}

QJsonArray sortedTexts(QSet<QString> texts)
{
    QStringList list(texts.begin(), texts.end());
    std::sort(list.begin(), list.end(), scalarLess);
    QJsonArray out;
    for (const QString &text : std::as_const(list))
        out.append(text);
    return out;
}

} // namespace

bool scalarLess(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *x = reinterpret_cast<const char16_t *>(a.utf16());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.utf16());
    for (qsizetype i = 0; i < common; ++i) {
        if (x[i] != y[i])
            return scalarRank(x[i]) < scalarRank(y[i]);
    }
    return a.size() < b.size();
}

QString canonicalID(const QString &id, const EntityTable &table)
{
    QString current = id;
    QSet<QString> visited;
    for (;;) {
        const auto entity = table.constFind(current);
        if (entity == table.cend())
            return current;
        const std::optional<QString> next = memberText(*entity, QLatin1StringView("merged_into"));
        if (!next || next->isEmpty())
            return current;
        if (visited.contains(current))
            return current;
        visited.insert(current);
        current = *next;
    }
}

BuildResult build(const QUrl &directory)
{
    const QString path = directory.isLocalFile() ? directory.toLocalFile() : directory.path();
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir())
        return BuildResult::missing();
    const QString registryPath = folder.filePath() + QStringLiteral("/entity_registry.json");
    const QString factsPath = folder.filePath() + QStringLiteral("/fact_view.json");
    if (!QFileInfo::exists(registryPath) || !QFileInfo::exists(factsPath))
        return BuildResult::invalid();
    QFile registry(registryPath);
    if (!registry.open(QIODevice::ReadOnly))
        return BuildResult::invalid();
    const QByteArray registryBytes = registry.readAll();
    if (registry.error() != QFileDevice::NoError)
        return BuildResult::invalid();
    QFile facts(factsPath);
    if (!facts.open(QIODevice::ReadOnly))
        return BuildResult::invalid();
    const QByteArray factsBytes = facts.readAll();
    if (facts.error() != QFileDevice::NoError)
        return BuildResult::invalid();
    // The bundle is the directory's own name, also when the URL ends in "/".
    const QString bundle = QFileInfo(QDir::cleanPath(path)).fileName();
    return buildFromBytes(registryBytes, factsBytes, bundle);
}

BuildResult buildFromBytes(const QByteArray &registryBytes, const QByteArray &factsBytes,
                           const QString &bundle)
{
    QJsonParseError error;
    const QJsonDocument registryDocument = QJsonDocument::fromJson(registryBytes, &error);
    if (error.error != QJsonParseError::NoError)
        return BuildResult::invalid();
    const QJsonDocument factsDocument = QJsonDocument::fromJson(factsBytes, &error);
    if (error.error != QJsonParseError::NoError)
        return BuildResult::invalid();
    if (!factsDocument.isArray() || !registryDocument.isObject())
        return BuildResult::invalid();
    const QJsonArray facts = factsDocument.array();
    for (const QJsonValue &fact : facts) {
        if (!fact.isObject())
            return BuildResult::invalid();
    }

    const QJsonObject registry = registryDocument.object();
    QJsonObject entitySet = registry;
    if (registry.contains(QLatin1StringView("entities"))) {
        const QJsonValue entities = registry.value(QLatin1StringView("entities"));
        if (!entities.isObject())
            return BuildResult::invalid();
        entitySet = entities.toObject();
    }
    EntityTable table;
    table.reserve(entitySet.size());
    for (auto it = entitySet.begin(); it != entitySet.end(); ++it) {
        if (it.value().isObject())
            table.insert(it.key(), it.value().toObject());
    }
    if (table.isEmpty())
        return entitySet.isEmpty() ? BuildResult::sparse() : BuildResult::invalid();

    // Canonical ids are a function of the table alone, so each id is followed once.
    QHash<QString, QString> canonicalCache;
    const auto canonical = [&](const QString &id) -> QString {
        const auto known = canonicalCache.constFind(id);
        if (known != canonicalCache.cend())
            return *known;
        QString answer = canonicalID(id, table);
        canonicalCache.insert(id, answer);
        return answer;
    };

    QSet<QString> seenKeys;
    QJsonArray links;
    QHash<QString, GraphNodeTally> tallies;
    QSet<QString> relations;
    const QString separator(QChar(0x1F));
    for (const QJsonValue &value : facts) {
        const QJsonObject fact = value.toObject();
        const std::optional<QString> status = memberText(fact, QLatin1StringView("status"));
        if (!status || *status != QLatin1StringView("active"))
            continue;
        const std::optional<QString> head = memberText(fact, QLatin1StringView("head"));
        const std::optional<QString> tail = memberText(fact, QLatin1StringView("tail"));
        const std::optional<QString> relation = memberText(fact, QLatin1StringView("relation"));
        if (!head || !tail || !relation)
            continue;
        const QString h = canonical(*head);
        const QString t = canonical(*tail);
        if (h == t || !table.contains(h) || !table.contains(t))
            continue;
        const QString key = h + separator + *relation + separator + t;
        if (seenKeys.contains(key))
            continue;
        seenKeys.insert(key);

        const qint64 support = graphCount(fact, QLatin1StringView("support_count"));
        const qint64 sessions = graphCount(fact, QLatin1StringView("distinct_session_count"));
        const std::optional<QString> date = memberText(fact, QLatin1StringView("event_date"));
        QJsonObject link;
        link.insert(QLatin1StringView("source"), h);
        link.insert(QLatin1StringView("target"), t);
        link.insert(QLatin1StringView("relation"), *relation);
        link.insert(QLatin1StringView("raw"),
                    memberText(fact, QLatin1StringView("raw_relation")).value_or(*relation));
        link.insert(QLatin1StringView("support"), support);
        link.insert(QLatin1StringView("sessions"), sessions);
        link.insert(QLatin1StringView("date"), date ? QJsonValue(*date) : QJsonValue());
        links.append(link);
        relations.insert(*relation);

        for (const QString *end : {&h, &t}) {
            GraphNodeTally &tally = tallies[*end];
            tally.degree += 1;
            tally.support = saturatingAdd(tally.support, support);
            if (date) {
                if (!tally.dated || scalarLess(*date, tally.firstSeen))
                    tally.firstSeen = *date;
                if (!tally.dated || scalarLess(tally.lastSeen, *date))
                    tally.lastSeen = *date;
                tally.dated = true;
            }
        }
    }
    if (links.isEmpty())
        return BuildResult::sparse();

    QStringList ids = tallies.keys();
    std::sort(ids.begin(), ids.end(), scalarLess);
    QJsonArray nodes;
    QSet<QString> types;
    for (const QString &id : std::as_const(ids)) {
        const QJsonObject entity = table.value(id);
        const GraphNodeTally &tally = tallies[id];
        QString type = memberText(entity, QLatin1StringView("entity_type")).value_or(QString());
        if (type.isEmpty())
            type = QStringLiteral("Unknown");
        QString label =
                memberText(entity, QLatin1StringView("canonical_label")).value_or(QString());
        if (label.isEmpty())
            label = id;
        types.insert(type);
        QJsonObject node;
        node.insert(QLatin1StringView("id"), id);
        node.insert(QLatin1StringView("label"), label);
        node.insert(QLatin1StringView("type"), type);
        node.insert(QLatin1StringView("scope"),
                    memberText(entity, QLatin1StringView("scope")).value_or(QString()));
        node.insert(QLatin1StringView("degree"), tally.degree);
        node.insert(QLatin1StringView("support"), tally.support);
        node.insert(QLatin1StringView("first_seen"),
                    tally.dated ? QJsonValue(tally.firstSeen) : QJsonValue());
        node.insert(QLatin1StringView("last_seen"),
                    tally.dated ? QJsonValue(tally.lastSeen) : QJsonValue());
        nodes.append(node);
    }

    QJsonObject meta;
    meta.insert(QLatin1StringView("bundle"), bundle);
    meta.insert(QLatin1StringView("nodes"), qint64(nodes.size()));
    meta.insert(QLatin1StringView("links"), qint64(links.size()));
    meta.insert(QLatin1StringView("types"), sortedTexts(std::move(types)));
    meta.insert(QLatin1StringView("relations"), sortedTexts(std::move(relations)));

    QJsonObject graph;
    graph.insert(QLatin1StringView("meta"), meta);
    graph.insert(QLatin1StringView("nodes"), nodes);
    graph.insert(QLatin1StringView("links"), links);
    const QByteArray json = QJsonDocument(graph).toJson(QJsonDocument::Compact);
    if (json.isEmpty())
        return BuildResult::invalid();
    return BuildResult::ready(QStringLiteral("window.QZT_GRAPH = ") + QString::fromUtf8(json)
                              + QStringLiteral(";"));
}

} // namespace vantor::MemoryAtlasGraphBuilder
