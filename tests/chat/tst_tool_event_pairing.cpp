/*
 * Feeds short sequences of tool start and end events to ToolEventPairing and compares the rows
 * that result as text. run() applies the events in order to one growing list, then describe()
 * turns each snapshot into a line with bars between its fields, and each table row pairs a
 * sequence with the lines it must give. Two further tests cover the ids of unmatched ends and the
 * lookup of the open row an end belongs to. Each test builds its own list, so none depends on
 * another.
 */
#include "chat/planners/ToolEventPairing.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vantor;

namespace {

// The arguments of one apply() call, without the list. Table rows fill it by position, so the
// member order must stay as it is; {} in a row leaves an optional absent.
struct Event
{
    QString name;
    ToolRunStatus status = ToolRunStatus::running;
    std::optional<double> elapsed;
    bool isError = false;
    // Absent and empty are different inputs here: the rows below expect an empty text to be stored
    // by a start, but not to overwrite anything when an end carries it.
    std::optional<QString> args;
    std::optional<QString> preview;
    std::optional<QString> toolUseId;
};

// The id comes before the args in the parameters, the reverse of their order in Event, because
// most rows that pass anything pass only an id.
Event start(const QString &name, std::optional<QString> toolUseId = std::nullopt,
            std::optional<QString> args = std::nullopt)
{
    return {name,         ToolRunStatus::running, std::nullopt, false, std::move(args),
            std::nullopt, std::move(toolUseId)};
}

// Gives a completed end without error, args or preview. Rows that need a denied end, an error or
// an output write the Event out instead.
Event end(const QString &name, std::optional<QString> toolUseId = std::nullopt,
          std::optional<double> elapsed = std::nullopt)
{
    return {name,         ToolRunStatus::completed, elapsed, false, std::nullopt,
            std::nullopt, std::move(toolUseId)};
}

QString optText(const std::optional<QString> &text)
{
    return text ? QString(u'\'' + *text + u'\'') : QStringLiteral("-");
}

// "id|name|status|elapsed|isError|args|preview|toolUseId"; absent fields read
// "-", present texts are quoted so an empty text stays visible. An orphan's
// random UUID is checked for its form and then written as "*".
QString describe(const ToolEntrySnapshot &e)
{
    // Only upper-case hex in the 8-4-4-4-12 form passes; braces or lower case make the id
    // malformed. Static, so the pattern is built once for all rows.
    static const QRegularExpression orphan(QStringLiteral(
            "^(.*)#orphan-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QString id = e.id;
    // Numbered ids such as "bash#0" skip this block and are compared literally.
    if (id.contains(u"#orphan-")) {
        const auto match = orphan.match(id);
        // The prefix has to be compared before the id is rewritten, since the rewritten id takes
        // its prefix from the name and would hide a wrong one. The text returned has no bars, so
        // it equals no expected row and the failure shows the id.
        if (!match.hasMatch() || match.captured(1) != e.name)
            return QStringLiteral("malformed orphan id ") + id;
        id = QString(e.name + u"#orphan-*");
    }
    // QString::number() writes a double with up to six significant digits, so 1.0 reads "1" and
    // 0.25 reads "0.25".
    return QStringList {id,
                        e.name,
                        toolRunStatusText(e.status),
                        e.elapsed ? QString::number(*e.elapsed) : QStringLiteral("-"),
                        e.isError ? QStringLiteral("1") : QStringLiteral("0"),
                        optText(e.args),
                        optText(e.preview),
                        optText(e.toolUseId)}
            .join(u'|');
}

QStringList run(const QList<Event> &events)
{
    QList<ToolEntrySnapshot> entries;
    // The list is carried from event to event: an end can match only what the earlier events left
    // open.
    for (const Event &ev : events)
        ToolEventPairing::apply(entries, ev.name, ev.status, ev.elapsed, ev.isError, ev.args,
                                ev.preview, ev.toolUseId);
    QStringList out;
    for (const auto &e : entries)
        out.append(describe(e));
    return out;
}

} // namespace

// Lets the event list be a test data column. The macro has to stand at global scope, hence its
// place after the anonymous namespace.
Q_DECLARE_METATYPE(QList<Event>)

class TestToolEventPairing : public QObject
{
    Q_OBJECT

private slots:
    void pairing_data();
    void pairing();
    void orphanIdsAreUnique();
    void openEntryIndex_data();
    void openEntryIndex();
};

void TestToolEventPairing::pairing_data()
{
    QTest::addColumn<QList<Event>>("events");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first start") << QList<Event> {start("bash")}
                                 << QStringList {"bash#0|bash|running|-|0|-|-|-"};
    // The number is the row's index in the whole list, not a count per tool: the first bash is 1
    // because read holds 0.
    QTest::newRow("numbered by list position across tools")
            << QList<Event> {start("read"), start("bash"), start("bash")}
            << QStringList {"read#0|read|running|-|0|-|-|-", "bash#1|bash|running|-|0|-|-|-",
                            "bash#2|bash|running|-|0|-|-|-"};
    QTest::newRow("start keeps what it is given")
            << QList<Event> {{"grep", ToolRunStatus::running, 0.5, true, "", "p", ""}}
            << QStringList {"grep#0|grep|running|0.5|1|''|'p'|''"};
    // The first end closes row 0, so for the second one row 1 is the first still open.
    QTest::newRow("ends by name close the first open row first")
            << QList<Event> {start("bash"), start("bash"), end("bash", {}, 1), end("bash", {}, 2)}
            << QStringList {"bash#0|bash|completed|1|0|-|-|-", "bash#1|bash|completed|2|0|-|-|-"};
    QTest::newRow("end by id picks its row, not the first of the name")
            << QList<Event> {start("bash", "t1"), start("bash", "t2"), end("bash", "t2", 3)}
            << QStringList {"bash#0|bash|running|-|0|-|-|'t1'",
                            "bash#1|bash|completed|3|0|-|-|'t2'"};
    // The first end closes the t1 row. The second finds t1 only on a completed row, so it adds a
    // row instead of changing the finished one.
    QTest::newRow("id matching only a finished row makes an orphan")
            << QList<Event> {start("bash", "t1"), end("bash", "t1", 1), end("bash", "t1", 2)}
            << QStringList {"bash#0|bash|completed|1|0|-|-|'t1'",
                            "bash#orphan-*|bash|completed|2|0|-|-|'t1'"};
    QTest::newRow("unknown id does not fall back to the name")
            << QList<Event> {start("bash"), end("bash", "t9", 1)}
            << QStringList {"bash#0|bash|running|-|0|-|-|-",
                            "bash#orphan-*|bash|completed|1|0|-|-|'t9'"};
    QTest::newRow("end on an empty list is an orphan with the event's fields")
            << QList<Event> {{"web", ToolRunStatus::denied, 2.5, true, "a", "p", std::nullopt}}
            << QStringList {"web#orphan-*|web|denied|2.5|1|'a'|'p'|-"};
    // For the search an empty id counts as none, yet it is stored: the last field reads '' and not
    // "-".
    QTest::newRow("empty id pairs by name and becomes the row's id")
            << QList<Event> {start("bash"), end("bash", "", 1)}
            << QStringList {"bash#0|bash|completed|1|0|-|-|''"};
    QTest::newRow("end by name keeps the row's own id")
            << QList<Event> {start("bash", "t1"), end("bash", std::nullopt, 1)}
            << QStringList {"bash#0|bash|completed|1|0|-|-|'t1'"};
    QTest::newRow("row's empty id is kept")
            << QList<Event> {start("bash", ""), end("bash", std::nullopt)}
            << QStringList {"bash#0|bash|completed|-|0|-|-|''"};
    QTest::newRow("end without elapsed keeps the row's")
            << QList<Event> {{"bash", ToolRunStatus::running, 0.25, false, {}, {}, {}}, end("bash")}
            << QStringList {"bash#0|bash|completed|0.25|0|-|-|-"};
    QTest::newRow("end with elapsed replaces it")
            << QList<Event> {{"bash", ToolRunStatus::running, 0.25, false, {}, {}, {}},
                             end("bash", {}, 4)}
            << QStringList {"bash#0|bash|completed|4|0|-|-|-"};
    // Tool a ends with absent texts and tool b with empty ones; both must keep 'x' and 'y'.
    QTest::newRow("absent or empty args and preview keep the start's")
            << QList<Event> {{"a", ToolRunStatus::running, {}, false, "x", "y", {}},
                             {"b", ToolRunStatus::running, {}, false, "x", "y", {}},
                             {"a", ToolRunStatus::completed, {}, false, {}, {}, {}},
                             {"b", ToolRunStatus::completed, {}, false, "", "", {}}}
            << QStringList {"a#0|a|completed|-|0|'x'|'y'|-", "b#1|b|completed|-|0|'x'|'y'|-"};
    QTest::newRow("args and preview of the end replace the start's")
            << QList<Event> {{"a", ToolRunStatus::running, {}, false, "x", {}, {}},
                             {"a", ToolRunStatus::completed, {}, false, "x2", "out", {}}}
            << QStringList {"a#0|a|completed|-|0|'x2'|'out'|-"};
    // Unlike args and preview, the flag has no absent state, so the end's value is taken in both
    // directions.
    QTest::newRow("error flag follows the end, also when false")
            << QList<Event> {{"a", ToolRunStatus::running, {}, true, {}, {}, {}},
                             {"b", ToolRunStatus::running, {}, false, {}, {}, {}},
                             {"a", ToolRunStatus::completed, {}, false, {}, {}, {}},
                             {"b", ToolRunStatus::completed, {}, true, {}, {}, {}}}
            << QStringList {"a#0|a|completed|-|0|-|-|-", "b#1|b|completed|-|1|-|-|-"};
    QTest::newRow("denied closes like completed")
            << QList<Event> {start("bash", "t1"),
                             {"bash", ToolRunStatus::denied, {}, false, {}, {}, "t1"}}
            << QStringList {"bash#0|bash|denied|-|0|-|-|'t1'"};
    QTest::newRow("end of another tool's name is an orphan")
            << QList<Event> {start("read"), end("bash")}
            << QStringList {"read#0|read|running|-|0|-|-|-",
                            "bash#orphan-*|bash|completed|-|0|-|-|-"};
    // The orphan holds index 0 although its id shows no number, so the next start becomes bash#1.
    QTest::newRow("numbering counts orphan rows too")
            << QList<Event> {end("bash"), start("bash")}
            << QStringList {"bash#orphan-*|bash|completed|-|0|-|-|-",
                            "bash#1|bash|running|-|0|-|-|-"};
}

void TestToolEventPairing::pairing()
{
    QFETCH(QList<Event>, events);
    QFETCH(QStringList, rows);
    QCOMPARE(run(events), rows);
}

void TestToolEventPairing::orphanIdsAreUnique()
{
    QList<ToolEntrySnapshot> entries;
    // An orphan is added as completed, so no later end can pair with it and 50 calls give 50 rows.
    // A repeated id would make the set smaller.
    for (int i = 0; i < 50; ++i)
        ToolEventPairing::apply(entries, QStringLiteral("bash"), ToolRunStatus::completed,
                                std::nullopt, false, std::nullopt, std::nullopt, std::nullopt);
    QSet<QString> ids;
    for (const auto &e : entries)
        ids.insert(e.id);
    QCOMPARE(ids.size(), 50);
}

void TestToolEventPairing::openEntryIndex_data()
{
    QTest::addColumn<std::optional<QString>>("toolUseId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected"); // -1: none

    // A non-empty id decides alone: row 2 is found although the name asked for is "read".
    QTest::newRow("by id") << std::optional<QString>("t2") << "read" << 2;
    // Row 0 has the name too, but it is completed and is passed over.
    QTest::newRow("by name, first open") << std::optional<QString>() << "bash" << 1;
    QTest::newRow("empty id goes by name") << std::optional<QString>("") << "bash" << 1;
    // Rows 1 and 2 are open bash rows, yet an id that matches no open row ends the search without
    // trying the name.
    QTest::newRow("id of a finished row") << std::optional<QString>("t0") << "bash" << -1;
    QTest::newRow("no open row of the name") << std::optional<QString>() << "web" << -1;
}

void TestToolEventPairing::openEntryIndex()
{
    QFETCH(std::optional<QString>, toolUseId);
    QFETCH(QString, name);
    QFETCH(int, expected);
    const QList<ToolEntrySnapshot> entries {
            {"bash#0", "bash", ToolRunStatus::completed, {}, false, {}, {}, "t0"},
            {"bash#1", "bash", ToolRunStatus::running, {}, false, {}, {}, "t1"},
            {"bash#2", "bash", ToolRunStatus::running, {}, false, {}, {}, "t2"},
    };
    const auto index = ToolEventPairing::openEntryIndex(toolUseId, entries, name);
    // The cast gives both sides the type int, which QCOMPARE needs, and -1 can stand for "none"
    // because no index is negative.
    QCOMPARE(index ? int(*index) : -1, expected);
}

QTEST_GUILESS_MAIN(TestToolEventPairing)
#include "tst_tool_event_pairing.moc"
