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

struct GraphLinkRecord
{
    QString source;
    QString target;
    QString relation;
    QString raw;
    qint64 support = 1;
    qint64 sessions = 1;
    std::optional<QString> date;
};

// JSON text of a string: quotes, backslashes and control characters escaped;
// everything else as UTF-8.
void appendJsonText(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u00";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonMember(QByteArray &out, const char *key)
{
    if (!out.endsWith('{'))
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void appendOptionalText(QByteArray &out, const std::optional<QString> &text)
{
    if (text)
        appendJsonText(out, *text);
    else
        out += "null";
}

void appendTextArray(QByteArray &out, const QJsonArray &texts)
{
    out += '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += ',';
        appendJsonText(out, texts.at(i).toString());
    }
    out += ']';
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
    std::vector<GraphLinkRecord> links;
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
        links.push_back(GraphLinkRecord {
                h, t, *relation,
                memberText(fact, QLatin1StringView("raw_relation")).value_or(*relation), support,
                sessions, date});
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
    if (links.empty())
        return BuildResult::sparse();

    QStringList ids = tallies.keys();
    std::sort(ids.begin(), ids.end(), scalarLess);
    QSet<QString> types;
    QByteArray nodes = "[";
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
        if (nodes.size() > 1)
            nodes += ',';
        nodes += '{';
        appendJsonMember(nodes, "id");
        appendJsonText(nodes, id);
        appendJsonMember(nodes, "label");
        appendJsonText(nodes, label);
        appendJsonMember(nodes, "type");
        appendJsonText(nodes, type);
        appendJsonMember(nodes, "scope");
        appendJsonText(nodes, memberText(entity, QLatin1StringView("scope")).value_or(QString()));
        appendJsonMember(nodes, "degree");
        nodes += QByteArray::number(tally.degree);
        appendJsonMember(nodes, "support");
        nodes += QByteArray::number(tally.support);
        appendJsonMember(nodes, "first_seen");
        appendOptionalText(nodes, tally.dated ? std::optional(tally.firstSeen) : std::nullopt);
        appendJsonMember(nodes, "last_seen");
        appendOptionalText(nodes, tally.dated ? std::optional(tally.lastSeen) : std::nullopt);
        nodes += '}';
    }
    nodes += ']';

    // The document is written here rather than through QJsonDocument: a
    // large memory's links would otherwise be held twice over as JSON values.
    QByteArray json = "{";
    appendJsonMember(json, "meta");
    json += '{';
    appendJsonMember(json, "bundle");
    appendJsonText(json, bundle);
    appendJsonMember(json, "nodes");
    json += QByteArray::number(ids.size());
    appendJsonMember(json, "links");
    json += QByteArray::number(qsizetype(links.size()));
    appendJsonMember(json, "types");
    appendTextArray(json, sortedTexts(std::move(types)));
    appendJsonMember(json, "relations");
    appendTextArray(json, sortedTexts(std::move(relations)));
    json += '}';
    appendJsonMember(json, "nodes");
    json += nodes;
    nodes.clear();
    appendJsonMember(json, "links");
    json += '[';
    bool first = true;
    for (const GraphLinkRecord &link : links) {
        if (!first)
            json += ',';
        first = false;
        json += '{';
        appendJsonMember(json, "source");
        appendJsonText(json, link.source);
        appendJsonMember(json, "target");
        appendJsonText(json, link.target);
        appendJsonMember(json, "relation");
        appendJsonText(json, link.relation);
        appendJsonMember(json, "raw");
        appendJsonText(json, link.raw);
        appendJsonMember(json, "support");
        json += QByteArray::number(link.support);
        appendJsonMember(json, "sessions");
        json += QByteArray::number(link.sessions);
        appendJsonMember(json, "date");
        appendOptionalText(json, link.date);
        json += '}';
    }
    json += "]}";
    return BuildResult::ready(QStringLiteral("window.QZT_GRAPH = ") + QString::fromUtf8(json)
                              + QStringLiteral(";"));
}

} // namespace vantor::MemoryAtlasGraphBuilder
