/*
 * Feeds small JSON bundles to the graph builder and checks the kind of result and the JSON inside
 * the finished script. Some cases go through build(), which reads two files from a directory,
 * others through buildFromBytes(), which takes the same content from memory. The helpers write
 * facts as text and strip a script back to its JSON object, so that the checks can look at nodes
 * and links. canonicalID() and scalarLess() are also called on their own.
 */
#include "engine/memory/MemoryAtlasGraphBuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace Graph = vantor::MemoryAtlasGraphBuilder;
using Kind = Graph::BuildResult::Kind;

// Lets resultKinds_data() use Kind as the type of a test data column. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Kind)

namespace {

// A text that stands for "no such file".
const QByteArray noFile = QByteArrayLiteral("<none>");

// Writes the bytes as given, so broken JSON reaches the builder unchanged. The marker leaves the
// file out altogether, which is not the same as an empty file.
void writeBundleFile(const QString &path, const QByteArray &bytes)
{
    if (bytes == noFile)
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The graph document inside a ready script.
QJsonObject graphOf(const Graph::BuildResult &result)
{
    // A script is this prefix, the JSON and one semicolon. Anything else, a result that is not
    // ready included, gives an empty object in which later lookups find nothing.
    const QString prefix = QStringLiteral("window.QZT_GRAPH = ");
    if (!result.isReady() || !result.dataScript.startsWith(prefix)
        || !result.dataScript.endsWith(u';'))
        return {};
    // The prefix takes 19 characters and the semicolon one, so a script of 119 characters has a
    // body of 99.
    const QString body =
            result.dataScript.mid(prefix.size(), result.dataScript.size() - prefix.size() - 1);
    return QJsonDocument::fromJson(body.toUtf8()).object();
}

// Writes one active fact as text, without escaping anything. The extra part lands right before the
// closing brace, so it has to start with its own comma, as in ,"support_count":3.
QByteArray fact(const char *head, const char *tail, const char *relation, const char *extra = "")
{
    return QByteArray("{\"status\":\"active\",\"head\":\"") + head + "\",\"tail\":\"" + tail
            + "\",\"relation\":\"" + relation + '"' + extra + '}';
}

// Elements are joined as they are, so a raw 7 can be put among the facts to spoil the array.
Graph::BuildResult buildBytes(const QByteArray &registry, const QList<QByteArray> &facts)
{
    return Graph::buildFromBytes(registry, '[' + facts.join(',') + ']', QStringLiteral("b1"));
}

} // namespace

// A slot ending in _data fills the rows for the slot it is named after, which then runs once per
// row. The other slots run once.
class TestMemoryAtlasGraphBuilder : public QObject
{
    Q_OBJECT

private slots:
    // The rows draw the line between two outcomes: input of the wrong shape is Invalid, while
    // well-formed input that leaves no link is Sparse. One link is enough for Ready.
    void resultKinds_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QByteArray>("facts");
        QTest::addColumn<Kind>("expected");
        const QByteArray ab = "{\"a\":{},\"b\":{}}";
        const QByteArray abFact = "[" + fact("a", "b", "r") + "]";
        QTest::newRow("no facts file") << ab << noFile << Kind::Invalid;
        QTest::newRow("no registry file") << noFile << abFact << Kind::Invalid;
        // An empty registry is Sparse, but one that has members and no object among them, such as
        // {"version":3}, is Invalid. Entities may sit at the top level or under "entities", which
        // must then be an object.
        QTest::newRow("registry {}") << QByteArray("{}") << abFact << Kind::Sparse;
        QTest::newRow("entities {}") << QByteArray("{\"entities\":{}}") << abFact << Kind::Sparse;
        QTest::newRow("entities array")
                << QByteArray("{\"entities\":[]}") << abFact << Kind::Invalid;
        QTest::newRow("only a version") << QByteArray("{\"version\":3}") << abFact << Kind::Invalid;
        QTest::newRow("registry array") << QByteArray("[]") << abFact << Kind::Invalid;
        QTest::newRow("registry not json") << QByteArray("{\"a\":") << abFact << Kind::Invalid;
        QTest::newRow("facts object") << ab << QByteArray("{}") << Kind::Invalid;
        QTest::newRow("facts cut off") << ab << abFact.chopped(1) << Kind::Invalid;
        // One element that is not an object makes the whole array Invalid, whereas a fact with
        // unusable values, as in the rows further down, is just left out.
        QTest::newRow("number among facts")
                << ab << "[" + fact("a", "b", "r") + ",1]" << Kind::Invalid;
        QTest::newRow("empty facts") << ab << QByteArray("[]") << Kind::Sparse;
        // The status must be exactly "active". The three facts fail by a capital letter, by
        // another word and by having no status, and the replace() calls touch nothing but the
        // status.
        QTest::newRow("inactive, other case, no status")
                << ab
                << "[" + fact("a", "b", "r").replace("active", "Active") + ","
                        + fact("a", "b", "r").replace("active", "retired")
                        + ",{\"head\":\"a\",\"tail\":\"b\",\"relation\":\"r\"}]"
                << Kind::Sparse;
        QTest::newRow("self-referring") << ab << "[" + fact("a", "a", "r") + "]" << Kind::Sparse;
        QTest::newRow("outside the table") << ab << "[" + fact("a", "z", "r") + "]" << Kind::Sparse;
        // The merge turns a into b, so the fact runs from b to b and is dropped as self-referring.
        // In the next row a becomes z, which is not in the table.
        QTest::newRow("head merged into tail")
                << QByteArray("{\"a\":{\"merged_into\":\"b\"},\"b\":{}}") << abFact << Kind::Sparse;
        QTest::newRow("merged into a stranger")
                << QByteArray("{\"a\":{\"merged_into\":\"z\"},\"b\":{}}") << abFact << Kind::Sparse;
        QTest::newRow("relation not text")
                << ab
                << QByteArray(
                           "[{\"status\":\"active\",\"head\":\"a\",\"tail\":\"b\",\"relation\":1}]")
                << Kind::Sparse;
        QTest::newRow("entities without member") << ab << abFact << Kind::Ready;
        QTest::newRow("non-object entity dropped")
                << QByteArray("{\"a\":{},\"b\":{},\"v\":3}") << abFact << Kind::Ready;
    }

    // Goes through real files because a row may leave one out. Each row gets a new directory, so
    // nothing remains from the row before.
    void resultKinds()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QByteArray, facts);
        QFETCH(Kind, expected);
        QTemporaryDir dir;
        writeBundleFile(dir.filePath(QStringLiteral("entity_registry.json")), registry);
        writeBundleFile(dir.filePath(QStringLiteral("fact_view.json")), facts);
        QCOMPARE(Graph::build(QUrl::fromLocalFile(dir.path())).kind, expected);
    }

    // A path that does not exist and a path to a plain file are both missing. An existing
    // directory that lacks one of its files is Invalid instead, as resultKinds() checks.
    void missingDirectory()
    {
        QTemporaryDir dir;
        QCOMPARE(Graph::build(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone")))),
                 Graph::BuildResult::missing());
        const QString file = dir.filePath(QStringLiteral("plain"));
        writeBundleFile(file, "{}");
        QCOMPARE(Graph::build(QUrl::fromLocalFile(file)), Graph::BuildResult::missing());
    }

    void wholeGraph()
    {
        QTemporaryDir dir;
        const QString bundle = dir.filePath(QStringLiteral("bundle-7"));
        QVERIFY(QDir().mkpath(bundle));
        writeBundleFile(bundle + QStringLiteral("/entity_registry.json"),
                        "{\"p1\":{\"entity_type\":\"Person\",\"canonical_label\":\"Ann\"},\"o1\":{"
                        "\"entity_type\":\"Org\"}}");
        writeBundleFile(bundle + QStringLiteral("/fact_view.json"),
                        "["
                                + fact("p1", "o1", "works_at",
                                       ",\"support_count\":3,\"event_date\":\"2026-01-02\"")
                                + "]");
        // The link is resolved before the build, and the bundle's name in the graph comes from the
        // resolved path: bundle-7, not current.
        QVERIFY(QFile::link(bundle, dir.filePath(QStringLiteral("current"))));
        const Graph::BuildResult result = Graph::build(
                QUrl::fromLocalFile(QDir(dir.filePath(QStringLiteral("current"))).canonicalPath()));
        QVERIFY(result.isReady());
        const QJsonObject graph = graphOf(result);
        // Comparing parsed objects ignores blanks and member order, but array order counts: o1
        // precedes p1 although the fact names p1 first. The text also fixes the fallbacks: the
        // label is the ID, the scope is empty, raw repeats the relation and sessions is 1.
        const QJsonObject expected =
                QJsonDocument::fromJson(
                        "{\n"
                        "            \"meta\": "
                        "{\"bundle\":\"bundle-7\",\"nodes\":2,\"links\":1,\"types\":[\"Org\","
                        "\"Person\"],\"relations\":[\"works_at\"]},\n"
                        "            \"nodes\": [\n"
                        "                "
                        "{\"id\":\"o1\",\"label\":\"o1\",\"type\":\"Org\",\"scope\":\"\","
                        "\"degree\":1,\"support\":3,\n"
                        "                 "
                        "\"first_seen\":\"2026-01-02\",\"last_seen\":\"2026-01-02\"},\n"
                        "                "
                        "{\"id\":\"p1\",\"label\":\"Ann\",\"type\":\"Person\",\"scope\":\"\","
                        "\"degree\":1,\"support\":3,\n"
                        "                 "
                        "\"first_seen\":\"2026-01-02\",\"last_seen\":\"2026-01-02\"}],\n"
                        "            \"links\": "
                        "[{\"source\":\"p1\",\"target\":\"o1\",\"relation\":\"works_at\",\"raw\":"
                        "\"works_at\",\n"
                        "                       "
                        "\"support\":3,\"sessions\":1,\"date\":\"2026-01-02\"}]}")
                        .object();
        QCOMPARE(graph, expected);
        // Compact: nothing but the prefix's own blanks.
        QCOMPARE(result.dataScript.count(u' '), 2);
    }

    void canonicalIDs_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        const QByteArray chain =
                "{\"a\":{\"merged_into\":\"b\"},\"b\":{\"merged_into\":\"c\"},\"c\":{}}";
        // The expected IDs are those of a walk that ends at the first ID it meets twice: a, b, a
        // gives a; b, a, b gives b; and x, a, b, a gives a, not x.
        const QByteArray cycle = "{\"a\":{\"merged_into\":\"b\"},\"b\":{\"merged_into\":\"a\"},"
                                 "\"x\":{\"merged_into\":\"a\"}}";
        QTest::newRow("chain from a") << chain << "a"
                                      << "c";
        QTest::newRow("chain from b") << chain << "b"
                                      << "c";
        QTest::newRow("chain end") << chain << "c"
                                   << "c";
        QTest::newRow("cycle a") << cycle << "a"
                                 << "a";
        QTest::newRow("cycle b") << cycle << "b"
                                 << "b";
        QTest::newRow("into a cycle") << cycle << "x"
                                      << "a";
        QTest::newRow("stranger") << chain << "z"
                                  << "z";
        QTest::newRow("empty merge") << QByteArray("{\"a\":{\"merged_into\":\"\"}}") << "a"
                                     << "a";
        // The table holds an entry named 7 on purpose: if the number were read as text, the result
        // would be 7 instead of a.
        QTest::newRow("merge not text") << QByteArray("{\"a\":{\"merged_into\":7},\"7\":{}}") << "a"
                                        << "a";
    }

    void canonicalIDs()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        Graph::EntityTable table;
        const QJsonObject object = QJsonDocument::fromJson(registry).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            table.insert(it.key(), it.value().toObject());
        QCOMPARE(Graph::canonicalID(id, table), expected);
    }

    // Each end of the cycle resolves to itself, so the fact keeps two distinct ends. If both
    // became one ID, the fact would refer to itself and no graph would be left.
    void cycleKeepsBothEnds()
    {
        const QJsonObject graph =
                graphOf(buildBytes("{\"a\":{\"merged_into\":\"b\"},\"b\":{\"merged_into\":\"a\"}}",
                                   {fact("a", "b", "r")}));
        const QJsonArray nodes = graph.value(QLatin1StringView("nodes")).toArray();
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes.at(0).toObject().value(QLatin1StringView("id")).toString(), u"a");
        QCOMPARE(nodes.at(1).toObject().value(QLatin1StringView("id")).toString(), u"b");
    }

    // Duplicates are judged after merging, by source, target and relation. In the second fact a
    // becomes c, so it repeats the first and is dropped together with its support of 9 and its
    // older date. The last two facts differ in relation or direction and stay.
    void duplicatesKeepTheFirst()
    {
        const QJsonObject graph =
                graphOf(buildBytes("{\"a\":{\"merged_into\":\"c\"},\"c\":{},\"b\":{}}",
                                   {fact("c", "b", "r",
                                         ",\"raw_relation\":\"first\",\"support_count\":2,\"event_"
                                         "date\":\"2026-03-01\""),
                                    fact("a", "b", "r",
                                         ",\"raw_relation\":\"second\",\"support_count\":9,\"event_"
                                         "date\":\"2020-01-01\""),
                                    fact("c", "b", "s"), fact("b", "c", "r")}));
        const QJsonArray links = graph.value(QLatin1StringView("links")).toArray();
        QCOMPARE(links.size(), 3);
        const QJsonObject first = links.at(0).toObject();
        QCOMPARE(first.value(QLatin1StringView("raw")).toString(), u"first");
        QCOMPARE(first.value(QLatin1StringView("support")).toInteger(), 2);
        // Links keep the order of the facts; sorted by source, the one from b would come first.
        QCOMPARE(links.at(2).toObject().value(QLatin1StringView("source")).toString(), u"b");
        // Nodes are sorted by ID, so c follows b. Its degree counts links both ways, and its
        // support is 2 + 1 + 1 = 4, because a fact without a count weighs 1.
        const QJsonObject c = graph.value(QLatin1StringView("nodes")).toArray().at(1).toObject();
        QCOMPARE(c.value(QLatin1StringView("id")).toString(), u"c");
        QCOMPARE(c.value(QLatin1StringView("degree")).toInteger(), 3);
        QCOMPARE(c.value(QLatin1StringView("support")).toInteger(), 4);
        QCOMPARE(c.value(QLatin1StringView("first_seen")).toString(), u"2026-03-01");
        QCOMPARE(graph.value(QLatin1StringView("meta"))
                         .toObject()
                         .value(QLatin1StringView("relations")),
                 QJsonArray({QStringLiteral("r"), QStringLiteral("s")}));
    }

    // A count must be a whole JSON number of at least 1, or it falls back to 1. So 4.0 passes as
    // 4, while 1e30 exceeds 64 bits and is clamped to the largest value.
    void counts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("zero") << QByteArray("0") << qint64(1);
        QTest::newRow("negative") << QByteArray("-3") << qint64(1);
        QTest::newRow("text") << QByteArray("\"5\"") << qint64(1);
        QTest::newRow("fraction") << QByteArray("2.5") << qint64(1);
        QTest::newRow("whole as float") << QByteArray("4.0") << qint64(4);
        QTest::newRow("plain") << QByteArray("7") << qint64(7);
        QTest::newRow("huge") << QByteArray("1e30") << std::numeric_limits<qint64>::max();
    }

    void counts()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        // Both counts get the same text, since they follow the same rule. This array has to
        // outlive the call below, which takes a bare pointer into it.
        const QByteArray extra =
                ",\"support_count\":" + value + ",\"distinct_session_count\":" + value;
        const QJsonObject graph = graphOf(
                buildBytes("{\"a\":{},\"b\":{}}", {fact("a", "b", "r", extra.constData())}));
        const QJsonObject link = graph.value(QLatin1StringView("links")).toArray().at(0).toObject();
        QCOMPARE(link.value(QLatin1StringView("support")).toInteger(), expected);
        QCOMPARE(link.value(QLatin1StringView("sessions")).toInteger(), expected);
    }

    void supportSumsSaturate()
    {
        // This is the largest qint64, and a takes part in both facts. A sum that wrapped around
        // would come out as -2. The opposite directions keep the second fact from being dropped as
        // a duplicate.
        const char *big = ",\"support_count\":9223372036854775807";
        const QJsonObject graph = graphOf(buildBytes(
                "{\"a\":{},\"b\":{}}", {fact("a", "b", "r", big), fact("b", "a", "r", big)}));
        const QJsonObject a = graph.value(QLatin1StringView("nodes")).toArray().at(0).toObject();
        QCOMPARE(a.value(QLatin1StringView("support")).toInteger(),
                 std::numeric_limits<qint64>::max());
    }

    void datesAndDefaults()
    {
        const QJsonObject graph = graphOf(buildBytes(
                "{\"a\":{\"scope\":\"work\"},\"b\":{\"canonical_label\":\"\",\"entity_type\":\"\"},"
                "\"c\":{},\"lonely\":{}}",
                {fact("a", "b", "r", ",\"event_date\":\"2026-05-01\""),
                 fact("a", "b", "s", ",\"event_date\":\"\""),
                 fact("a", "b", "t", ",\"event_date\":\"2026-06-01\""), fact("b", "c", "r")}));
        const QJsonArray nodes = graph.value(QLatin1StringView("nodes")).toArray();
        // The entity lonely has no link and so gets no node.
        QCOMPARE(nodes.size(), 3);
        const QJsonObject a = nodes.at(0).toObject();
        // An empty date is still text and sorts before the others, so the second fact sets
        // first_seen and the third sets last_seen. The isString() check is needed because
        // toString() gives an empty string for null too.
        QCOMPARE(a.value(QLatin1StringView("first_seen")).toString(), u"");
        QVERIFY(a.value(QLatin1StringView("first_seen")).isString());
        QCOMPARE(a.value(QLatin1StringView("last_seen")).toString(), u"2026-06-01");
        QCOMPARE(a.value(QLatin1StringView("scope")).toString(), u"work");
        const QJsonObject b = nodes.at(1).toObject();
        QCOMPARE(b.value(QLatin1StringView("label")).toString(), u"b");
        QCOMPARE(b.value(QLatin1StringView("type")).toString(), u"Unknown");
        const QJsonObject c = nodes.at(2).toObject();
        // The only fact that touches c has no date at all, which gives null and not an empty
        // string.
        QVERIFY(c.value(QLatin1StringView("first_seen")).isNull());
        QVERIFY(c.value(QLatin1StringView("last_seen")).isNull());
        const QJsonArray links = graph.value(QLatin1StringView("links")).toArray();
        QVERIFY(links.at(3).toObject().value(QLatin1StringView("date")).isNull());
        QCOMPARE(
                graph.value(QLatin1StringView("meta")).toObject().value(QLatin1StringView("types")),
                QJsonArray({QStringLiteral("Unknown")}));
    }

    // The facts are read in batches: what the array holds decides, not
    // where a batch ends; text that only looks like structure stays text.
    void factsArrayShapes_data()
    {
        QTest::addColumn<QByteArray>("facts");
        QTest::addColumn<int>("kind");
        const QByteArray good = fact("a", "b", "r");
        const int ready = int(Graph::BuildResult::Kind::Ready);
        const int invalid = int(Graph::BuildResult::Kind::Invalid);
        const int sparse = int(Graph::BuildResult::Kind::Sparse);
        QTest::newRow("empty") << QByteArray(" [ ] ") << sparse;
        QTest::newRow("spaced") << "\n[ " + good + " ,\t" + good + " ]\n" << ready;
        QTest::newRow("trailing comma") << "[" + good + ",]" << invalid;
        QTest::newRow("leading comma") << "[," + good + "]" << invalid;
        QTest::newRow("double comma") << "[" + good + ",," + good + "]" << invalid;
        // Blanks may follow the closing bracket, as in the spaced row, but neither text nor a
        // second array may.
        QTest::newRow("text after") << "[" + good + "] x" << invalid;
        QTest::newRow("second array") << "[" + good + "][]" << invalid;
        QTest::newRow("unclosed") << "[" + good << invalid;
        QTest::newRow("object") << QByteArray("{}") << invalid;
        QTest::newRow("stray brace") << "[" + good + "}]" << invalid;
        QTest::newRow("nested number") << "[" + good + ",[1]]" << invalid;
        // The note holds brackets, braces and an escaped quote. A scan that lost track of the
        // string or of the backslash would take them for structure.
        QTest::newRow("brackets in text")
                << "[" + fact("a", "b", "r", ",\"note\":\"],[{\\\"}\"") + "]" << ready;
        QTest::newRow("bad text inside")
                << "[" + fact("a", "b", "r", ",\"n\":tru") + "]" << invalid;
    }

    void factsArrayShapes()
    {
        QFETCH(QByteArray, facts);
        QFETCH(int, kind);
        const QByteArray registry = "{\"a\":{\"entity_type\":\"T\"},\"b\":{\"entity_type\":\"T\"}}";
        QCOMPARE(int(Graph::buildFromBytes(registry, facts, QStringLiteral("b1")).kind), kind);
    }

    // Across many batches: a duplicate far from its first is still dropped,
    // and one bad element anywhere spoils the whole file.
    void factsAcrossBatches()
    {
        const QByteArray registry = "{\"a\":{\"entity_type\":\"T\"},\"b\":{\"entity_type\":\"T\"},"
                                    "\"c\":{\"entity_type\":\"T\"}}";
        QList<QByteArray> facts;
        facts << fact("a", "b", "first", ",\"support_count\":2");
        // The filler collapses into one link but puts 5000 elements between the first fact and its
        // duplicate. With the first and last facts that makes 3 links, and the support stays 2
        // because the late 9 is dropped.
        for (int i = 0; i < 5000; ++i)
            facts << fact("b", "c", "filler");
        facts << fact("a", "b", "first", ",\"support_count\":9");
        facts << fact("a", "c", "last");
        const QJsonObject graph = graphOf(buildBytes(registry, facts));
        QCOMPARE(graph.value(u"meta"_qs).toObject().value(u"links"_qs).toInt(), 3);
        const QJsonArray links = graph.value(u"links"_qs).toArray();
        QCOMPARE(links.at(0).toObject().value(u"support"_qs).toInt(), 2);
        QCOMPARE(links.at(2).toObject().value(u"relation"_qs).toString(), u"last"_qs);

        // Position 4500 lies within the filler, so there are well-formed facts on both sides of
        // the number.
        facts.insert(4500, "7");
        QCOMPARE(buildBytes(registry, facts).kind, Graph::BuildResult::Kind::Invalid);
    }

    void scalarOrder()
    {
        // U+FF21 sorts before an astral letter, though its UTF-16 unit is larger.
        QVERIFY(Graph::scalarLess(QStringLiteral("\uFF21"), QString::fromUcs4(U"\U0001F600")));
        // The astral character is stored as the units D83D and DE00. Compared by unit, D83D is
        // below FF21 and would come first; compared by code point, 1F600 is the larger.
        QVERIFY(!Graph::scalarLess(QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uFF21")));
        QVERIFY(Graph::scalarLess(QStringLiteral("a"), QStringLiteral("ab")));
        // Equal strings must not be less than each other, or the function could not serve as a
        // sort order.
        QVERIFY(!Graph::scalarLess(QStringLiteral("a"), QStringLiteral("a")));
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The .moc file is included here because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMemoryAtlasGraphBuilder)
#include "tst_memory_atlas_graph_builder.moc"
