/*
 * Turns an entity registry and a list of facts into one script statement that assigns a graph of
 * nodes and links. The directory entry point reads both files and passes their bytes to
 * buildFromBytes, which loads the entities first, because each fact's ends are resolved through
 * their merge links. Facts then stream through in batches; each one kept adds a link and updates
 * the tallies of its two ends. Only after the last fact is the text written, with nodes sorted and
 * links in fact order. Nothing is shared between calls, as all working state is local to one
 * build.
 */
#include "MemoryAtlasGraphBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantor::MemoryAtlasGraphBuilder {

namespace {

// What the kept links say about one entity. The dated flag, not an empty firstSeen, tells that no
// date was met, since a fact may carry an empty date text.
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
    // With this rule 7 stays 7, while 0, -5, 2.5 and a text all give 1.
    const QJsonValue value = fact.value(key);
    if (!value.isDouble())
        return 1;
    // The lowest 64-bit value doubles as the mark for a number that does not fit a qint64 exactly,
    // so the branch below looks at it again as a double.
    const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
    qint64 count = exact;
    if (exact == std::numeric_limits<qint64>::min()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::floor(number) != number)
            return 1;
        // Only numbers outside the range, or the lowest value itself, get here, so the bound
        // merely tells huge from very negative: 1e19 becomes the maximum and -1e19 becomes 1.
        count = number >= 9.2e18 ? std::numeric_limits<qint64>::max() : 1;
    }
    return std::max<qint64>(count, 1);
}

// One link of the graph. Source and target are canonical ids found in the entity table; raw holds
// the relation when the fact has no raw relation text.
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

// A kept fact's key: its two canonical ends and its relation, by number.
struct FactKey
{
    quint32 head;
    quint32 relation;
    quint32 tail;
    bool operator==(const FactKey &) const = default;
};

// Mixes the three numbers with different factors and a shift, so that swapping head and tail
// normally changes the hash. A collision costs only time, because FactKey's equality decides what
// counts as a duplicate.
struct FactKeyHash
{
    size_t operator()(const FactKey &key) const noexcept
    {
        return (size_t(key.head) * 0x9E3779B97F4A7C15ULL) ^ (size_t(key.relation) << 21)
                ^ (size_t(key.tail) * 0xC2B2AE3D27D4EB4FULL);
    }
};

// One copy of each distinct text (relations, raw relations and dates repeat
// across a large memory), each with its number.
class TextPool
{
public:
    // Numbers run from 0 in order of first arrival and stay fixed, as no text is ever removed. The
    // returned QString shares its data with the pool's key, so repeated texts take up no further
    // character storage.
    std::pair<QString, quint32> intern(const QString &text)
    {
        const auto found = m_numbers.constFind(text);
        if (found != m_numbers.cend())
            return {found.key(), found.value()};
        const auto added = m_numbers.insert(text, quint32(m_numbers.size()));
        return {added.key(), added.value()};
    }

private:
    QHash<QString, quint32> m_numbers;
};

// JSON text of a string: quotes, backslashes and control characters escaped;
// everything else as it is.
void appendJsonText(QString &out, const QString &text)
{
    out += u'"';
    qsizetype plain = 0;
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = data[i].unicode();
        if (unit != u'"' && unit != u'\\' && unit >= 0x20)
            continue;
        // Copies the run of plain characters before this one in a single step; plain then marks
        // where the next run starts.
        out.append(data + plain, i - plain);
        plain = i + 1;
        if (unit == u'"' || unit == u'\\') {
            out += u'\\';
            out += QChar(unit);
        } else {
            static const char digits[] = "0123456789abcdef";
            out += QLatin1StringView("\\u00");
            out += QLatin1Char(digits[unit >> 4]);
            out += QLatin1Char(digits[unit & 0xF]);
        }
    }
    out.append(data + plain, size - plain);
    out += u'"';
}

// Writes the key and colon, with a comma first unless the object was just opened. Looking at the
// last character suffices because a finished value ends in a quote, digit, letter or closing
// bracket, never in an opening brace. The key is not escaped, so it must be plain text.
void appendJsonMember(QString &out, QLatin1StringView key)
{
    if (!out.endsWith(u'{'))
        out += u',';
    out += u'"';
    out += key;
    out += QLatin1StringView("\":");
}

// Keeps an absent text apart from an empty one: the first is written as null, the second as a pair
// of quotes.
void appendOptionalText(QString &out, const std::optional<QString> &text)
{
    if (text)
        appendJsonText(out, *text);
    else
        out += QLatin1StringView("null");
}

void appendTextArray(QString &out, const QStringList &texts)
{
    out += u'[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += u',';
        appendJsonText(out, texts.at(i));
    }
    out += u']';
}

// The elements of the JSON array in `bytes`, handed on in batches so that
// the whole array is never held as JSON values: each batch is parsed on its
// own, strictly, as the array of those elements. The scan only finds where
// elements end (outside strings, at depth zero); whatever it passes over is
// checked by the parse of its batch. False when the text is not one array
// of well-formed values, or `each` refused an element.
template<typename Each>
bool forEachArrayElement(const QByteArray &bytes, qsizetype batchElements, Each &&each)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype at = 0;
    while (at < size && isSpace(data[at]))
        ++at;
    if (at >= size || data[at] != '[')
        return false;
    ++at;

    // Wraps the bytes from the batch's first element up to, but not including, the comma or
    // bracket after its last one. Commas between its elements are part of that range, so the added
    // brackets make it a complete array.
    const auto parseBatch = [&](qsizetype from, qsizetype to, qsizetype count) {
        QByteArray batch;
        batch.reserve(to - from + 2);
        batch += '[';
        batch.append(data + from, to - from);
        batch += ']';
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(batch, &error);
        batch.clear();
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return false;
        const QJsonArray elements = document.array();
        // The parser and the scan must agree on the number of elements before any of them is
        // handed on.
        if (elements.size() != count)
            return false;
        for (const QJsonValue &element : elements) {
            if (!each(element))
                return false;
        }
        return true;
    };

    qsizetype batchStart = -1;
    qsizetype inBatch = 0;
    bool expectElement = true; // after "[" or ","
    // Stays true after a batch is flushed, so a trailing comma is still refused when it follows a
    // full batch, while a plain "[]" is accepted.
    bool sawElement = false;
    for (;;) {
        while (at < size && isSpace(data[at]))
            ++at;
        if (at >= size)
            return false;
        if (data[at] == ']') {
            // "[]" or the end after an element; never after a comma.
            if (expectElement && sawElement)
                return false;
            if (inBatch > 0 && !parseBatch(batchStart, at, inBatch))
                return false;
            ++at;
            break;
        }
        // Reached when an element was ended by a stray closing brace, as in "[1}": no comma
        // followed, so no further element may start.
        if (!expectElement)
            return false;
        // One element: up to the "," or "]" at depth zero outside strings.
        if (inBatch == 0)
            batchStart = at;
        // Braces and brackets share one counter, so a mismatched pair such as "{]" passes the scan
        // and is refused by the batch parse. Working on bytes is sound in UTF-8, where no byte of
        // a multi-byte character equals an ASCII quote, bracket or comma.
        int depth = 0;
        bool inString = false;
        for (; at < size; ++at) {
            const char c = data[at];
            if (inString) {
                // Skips the escaped byte, so that an escaped quote does not end the string. This
                // may step past the end of the data, which the check after the loop catches.
                if (c == '\\')
                    ++at;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        // The text ran out inside an element, for example in an unclosed string or object.
        if (at >= size || depth != 0)
            return false;
        sawElement = true;
        ++inBatch;
        if (data[at] == ',') {
            expectElement = true;
            if (inBatch >= batchElements) {
                if (!parseBatch(batchStart, at, inBatch))
                    return false;
                inBatch = 0;
            }
            ++at;
        } else {
            expectElement = false; // at the closing "]"
        }
    }
    // Only white space may follow the closing bracket; "[] x" is refused.
    while (at < size && isSpace(data[at]))
        ++at;
    return at == size;
}

// Holds a sum at the maximum instead of letting it wrap. That is the right edge only for operands
// that are not negative, which holds here because each support is at least 1.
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
    // Surrogates move up to 0xF800..0xFFFF and the units from 0xE000 move down to 0xD800..0xF7FF,
    // so no two units share a rank. U+FF5E gets 0xF75E, below the 0xF83D of the surrogate 0xD83D,
    // as its scalar value demands.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return uint(unit) + 0x2000;
    if (unit >= 0xE000)
        return uint(unit) - 0x800;
    return unit;
}

// A QSet has no dependable order, so sorting is what makes the written list the same for the same
// texts.
QStringList sortedTexts(QSet<QString> texts)
{
    QStringList list(texts.begin(), texts.end());
    std::sort(list.begin(), list.end(), scalarLess);
    return list;
}

} // namespace

bool scalarLess(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *x = reinterpret_cast<const char16_t *>(a.utf16());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.utf16());
    // The first differing unit decides; when one text is the start of the other, the shorter comes
    // first.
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
        // An id without an entry ends the walk and is returned as it is, so the result need not be
        // in the table; callers that need an entity must check.
        const auto entity = table.constFind(current);
        if (entity == table.cend())
            return current;
        const std::optional<QString> next = memberText(*entity, QLatin1StringView("merged_into"));
        if (!next || next->isEmpty())
            return current;
        // Guards against endless merge loops. With a merged into b and b into a, starting at a
        // visits a, then b, and returns a on meeting it again; starting at b returns b.
        if (visited.contains(current))
            return current;
        visited.insert(current);
        current = *next;
    }
}

// Only the folder itself can be Missing; once it exists, a file that is absent or cannot be read
// makes the result Invalid. Both files are read in full before any parsing starts.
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
    // readAll returns just the bytes it got, so a read that broke off shows only in error().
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
    // Can return at once, because the answer would be Invalid whatever the facts hold. A verdict
    // of Sparse could still be overruled, so the later ones wait.
    if (error.error != QJsonParseError::NoError)
        return BuildResult::invalid();

    // The registry's own verdict waits until the facts were checked: a bad
    // facts file makes the bundle invalid whatever the registry holds.
    std::optional<BuildResult> registryVerdict;
    EntityTable table;
    if (!registryDocument.isObject()) {
        registryVerdict = BuildResult::invalid();
    } else {
        const QJsonObject registry = registryDocument.object();
        // Without an "entities" member the top-level object itself is taken as the set of
        // entities.
        QJsonObject entitySet = registry;
        if (registry.contains(QLatin1StringView("entities"))) {
            const QJsonValue entities = registry.value(QLatin1StringView("entities"));
            if (entities.isObject())
                entitySet = entities.toObject();
            else
                registryVerdict = BuildResult::invalid();
        }
        if (!registryVerdict) {
            table.reserve(entitySet.size());
            for (auto it = entitySet.begin(); it != entitySet.end(); ++it) {
                // Members that are not objects are passed over, which matters for the flat form,
                // where other values may stand beside the entities.
                if (it.value().isObject())
                    table.insert(it.key(), it.value().toObject());
            }
            // An empty set is Sparse, but a set with members of which none is an object has the
            // wrong shape: {} gives Sparse and {"count": 3} gives Invalid.
            if (table.isEmpty())
                registryVerdict =
                        entitySet.isEmpty() ? BuildResult::sparse() : BuildResult::invalid();
        }
    }

    // Canonical ids are a function of the table alone, so each id is followed
    // once; each also gets a number for the facts' keys.
    QHash<QString, std::pair<QString, quint32>> canonicalCache;
    QHash<QString, quint32> canonicalNumbers;
    // Ids that merge into the same entity get the same number, so facts naming either one produce
    // equal keys. The pair is returned by value, since later inserts may move the cache's entries.
    const auto canonical = [&](const QString &id) -> std::pair<QString, quint32> {
        const auto known = canonicalCache.constFind(id);
        if (known != canonicalCache.cend())
            return *known;
        const QString answer = canonicalID(id, table);
        auto number = canonicalNumbers.constFind(answer);
        if (number == canonicalNumbers.cend())
            number = canonicalNumbers.insert(answer, quint32(canonicalNumbers.size()));
        const std::pair<QString, quint32> entry {answer, number.value()};
        canonicalCache.insert(id, entry);
        return entry;
    };
    std::unordered_set<FactKey, FactKeyHash> seenKeys;
    std::vector<GraphLinkRecord> links;
    QHash<QString, GraphNodeTally> tallies;
    QSet<QString> relations;
    TextPool relationPool;
    TextPool textPool;
    // Returns false only for an element that is not an object, which makes the whole build
    // Invalid. A fact that is merely unusable returns true and is skipped.
    const auto takeFact = [&](const QJsonValue &value) {
        if (!value.isObject())
            return false;
        // With a verdict already set, the walk goes on just to check the shape of the remaining
        // facts.
        if (registryVerdict)
            return true;
        const QJsonObject fact = value.toObject();
        const std::optional<QString> status = memberText(fact, QLatin1StringView("status"));
        if (!status || *status != QLatin1StringView("active"))
            return true;
        const std::optional<QString> head = memberText(fact, QLatin1StringView("head"));
        const std::optional<QString> tail = memberText(fact, QLatin1StringView("tail"));
        const std::optional<QString> relationText = memberText(fact, QLatin1StringView("relation"));
        if (!head || !tail || !relationText)
            return true;
        const auto [h, hNumber] = canonical(*head);
        const auto [t, tNumber] = canonical(*tail);
        // Compared after merging, so a fact between an entity and one merged into it is dropped as
        // a self-link. The table check ensures that each node written later has an entity behind
        // it.
        if (h == t || !table.contains(h) || !table.contains(t))
            return true;
        const auto [relation, relationNumber] = relationPool.intern(*relationText);
        // The first fact with a given head, relation and tail wins; later ones add neither support
        // nor dates. Direction counts, so the same relation from tail to head is a separate link.
        if (!seenKeys.insert(FactKey {hNumber, relationNumber, tNumber}).second)
            return true;

        const qint64 support = graphCount(fact, QLatin1StringView("support_count"));
        const qint64 sessions = graphCount(fact, QLatin1StringView("distinct_session_count"));
        std::optional<QString> date = memberText(fact, QLatin1StringView("event_date"));
        if (date)
            date = textPool.intern(*date).first;
        const std::optional<QString> raw = memberText(fact, QLatin1StringView("raw_relation"));
        links.push_back(GraphLinkRecord {h, t, relation,
                                         raw ? textPool.intern(*raw).first : relation, support,
                                         sessions, date});
        relations.insert(relation);

        // The two ends differ, so no entity is counted twice for one link. Degree counts links
        // rather than neighbours: two relations between the same pair give each end 2.
        for (const QString *end : {&h, &t}) {
            GraphNodeTally &tally = tallies[*end];
            tally.degree += 1;
            tally.support = saturatingAdd(tally.support, support);
            if (date) {
                // Dates are compared as text, so "10" counts as earlier than "9". The first date
                // sets both bounds, which is why the flag is raised only after both comparisons.
                if (!tally.dated || scalarLess(*date, tally.firstSeen))
                    tally.firstSeen = *date;
                if (!tally.dated || scalarLess(tally.lastSeen, *date))
                    tally.lastSeen = *date;
                tally.dated = true;
            }
        }
        return true;
    };
    // Batches small enough that only a sliver of the facts is ever held as
    // JSON values.
    constexpr qsizetype kFactsPerBatch = 2048;
    if (!forEachArrayElement(factsBytes, kFactsPerBatch, takeFact))
        return BuildResult::invalid();
    if (registryVerdict)
        return *registryVerdict;
    // Keys and numbers serve only to spot duplicates; the script refers to entities by their ids.
    seenKeys = {};
    canonicalCache.clear();
    canonicalNumbers.clear();
    // Facts may be well formed and still leave no link, for example when none is active.
    if (links.empty())
        return BuildResult::sparse();

    // Tallies exist only for the ends of kept links, so entities without a link do not become
    // nodes. Sorting replaces the hash's arbitrary order with a repeatable one.
    QStringList ids = tallies.keys();
    std::sort(ids.begin(), ids.end(), scalarLess);
    QSet<QString> types;

    // The script is written once, as the text it is handed on as: a large
    // memory's graph is never held a second time as JSON values or bytes.
    qsizetype estimate = 64 + bundle.size();
    for (const QString &id : std::as_const(ids))
        estimate += 2 * id.size() + 160;
    for (const GraphLinkRecord &link : links)
        estimate += link.source.size() + link.target.size() + link.relation.size() + link.raw.size()
                + 120;
    QString json;
    json.reserve(estimate);
    json += QLatin1StringView("window.QZT_GRAPH = ");

    // Nodes first into their own text, for the meta's type list before them.
    QString nodes;
    nodes.reserve(qsizetype(ids.size()) * 160);
    nodes += u'[';
    for (const QString &id : std::as_const(ids)) {
        // Always finds an entry, since a fact is kept only when both its ends are in the table.
        const QJsonObject entity = table.value(id);
        const GraphNodeTally &tally = tallies[id];
        QString type = memberText(entity, QLatin1StringView("entity_type")).value_or(QString());
        if (type.isEmpty())
            type = QStringLiteral("Unknown");
        QString label =
                memberText(entity, QLatin1StringView("canonical_label")).value_or(QString());
        if (label.isEmpty())
            label = id;
        // Added after the fallback, so that "Unknown" is also listed among the meta's types when a
        // node uses it.
        types.insert(type);
        // A length of 1 means that only the opening bracket has been written, so this is the first
        // node.
        if (nodes.size() > 1)
            nodes += u',';
        nodes += u'{';
        appendJsonMember(nodes, QLatin1StringView("id"));
        appendJsonText(nodes, id);
        appendJsonMember(nodes, QLatin1StringView("label"));
        appendJsonText(nodes, label);
        appendJsonMember(nodes, QLatin1StringView("type"));
        appendJsonText(nodes, type);
        appendJsonMember(nodes, QLatin1StringView("scope"));
        appendJsonText(nodes, memberText(entity, QLatin1StringView("scope")).value_or(QString()));
        appendJsonMember(nodes, QLatin1StringView("degree"));
        nodes += QString::number(tally.degree);
        appendJsonMember(nodes, QLatin1StringView("support"));
        nodes += QString::number(tally.support);
        appendJsonMember(nodes, QLatin1StringView("first_seen"));
        appendOptionalText(nodes, tally.dated ? std::optional(tally.firstSeen) : std::nullopt);
        appendJsonMember(nodes, QLatin1StringView("last_seen"));
        appendOptionalText(nodes, tally.dated ? std::optional(tally.lastSeen) : std::nullopt);
        nodes += u'}';
    }
    nodes += u']';
    tallies.clear();

    json += u'{';
    appendJsonMember(json, QLatin1StringView("meta"));
    json += u'{';
    appendJsonMember(json, QLatin1StringView("bundle"));
    appendJsonText(json, bundle);
    appendJsonMember(json, QLatin1StringView("nodes"));
    // This count and the one for links are the lengths of the arrays written below.
    json += QString::number(ids.size());
    appendJsonMember(json, QLatin1StringView("links"));
    json += QString::number(qsizetype(links.size()));
    appendJsonMember(json, QLatin1StringView("types"));
    appendTextArray(json, sortedTexts(std::move(types)));
    appendJsonMember(json, QLatin1StringView("relations"));
    appendTextArray(json, sortedTexts(std::move(relations)));
    json += u'}';
    appendJsonMember(json, QLatin1StringView("nodes"));
    json += nodes;
    // The nodes are part of json by now, so this second copy is released before the links are
    // added.
    nodes = QString();
    appendJsonMember(json, QLatin1StringView("links"));
    json += u'[';
    // A flag is needed here because json already holds the meta and the nodes, so its length says
    // nothing about the first link.
    bool first = true;
    for (const GraphLinkRecord &link : links) {
        if (!first)
            json += u',';
        first = false;
        json += u'{';
        appendJsonMember(json, QLatin1StringView("source"));
        appendJsonText(json, link.source);
        appendJsonMember(json, QLatin1StringView("target"));
        appendJsonText(json, link.target);
        appendJsonMember(json, QLatin1StringView("relation"));
        appendJsonText(json, link.relation);
        appendJsonMember(json, QLatin1StringView("raw"));
        appendJsonText(json, link.raw);
        appendJsonMember(json, QLatin1StringView("support"));
        json += QString::number(link.support);
        appendJsonMember(json, QLatin1StringView("sessions"));
        json += QString::number(link.sessions);
        appendJsonMember(json, QLatin1StringView("date"));
        // A fact without a date text is written with null, and has left the first and last dates
        // of its ends untouched.
        appendOptionalText(json, link.date);
        json += u'}';
    }
    // Closes the links array and the outer object; the semicolon then ends the assignment begun at
    // the top of the text.
    json += QLatin1StringView("]}");
    json += u';';
    return BuildResult::ready(std::move(json));
}

} // namespace vantor::MemoryAtlasGraphBuilder
