// The configuration patch: setting and removing members by key path, alone
// and as a list of operations, on objects and on values of every other kind.

#include "engine/agents/AgentConfigCoordinator.h"

#include <QTest>

using namespace vantor;
using Op = AgentConfigPatchOperation;

namespace {

JSONValue jv(const char *text)
{
    return JSONValue::parse(QByteArrayView(text));
}

// The empty text needs its own case: splitting it would give a list with one empty key, which is
// another path than the empty one.
QStringList pathOf(const char *dotted)
{
    const QString text = QString::fromUtf8(dotted);
    return text.isEmpty() ? QStringList() : text.split(u'.');
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the anonymous
// namespace closes. The rows store these types in test columns, and QFETCH gets them back by the
// same type.
Q_DECLARE_METATYPE(JSONValue)
Q_DECLARE_METATYPE(QList<vantor::AgentConfigPatchOperation>)

class TestAgentConfigPatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Setting makes whatever the path needs: a missing branch, or a value on the way that is not
    // an object, becomes an object, and the other members beside the path are kept.
    void setValue_data()
    {
        QTest::addColumn<JSONValue>("container");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<JSONValue>("value");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("one key on an empty object")
                << jv("{}") << pathOf("cwd") << JSONValue(u"/w"_qs) << jv(R"({"cwd":"/w"})");
        QTest::newRow("a key replaces its earlier value")
                << jv(R"({"cwd":"/a","x":1})") << pathOf("cwd") << JSONValue(u"/w"_qs)
                << jv(R"({"cwd":"/w","x":1})");
        // The path a.b needs an object at a, so the text x is dropped for {"b":1}, while c beside
        // it stays.
        QTest::newRow("a string on the way becomes an object")
                << jv(R"({"a":"x","c":2})") << pathOf("a.b") << JSONValue(1)
                << jv(R"({"a":{"b":1},"c":2})");
        QTest::newRow("an existing branch keeps its other members")
                << jv(R"({"agent":{"model":"m","language":"en"}})") << pathOf("agent.model")
                << JSONValue(u"n"_qs) << jv(R"({"agent":{"language":"en","model":"n"}})");
        QTest::newRow("a missing branch is made")
                << jv(R"({"z":true})") << pathOf("a.b.c") << JSONValue(u"v"_qs)
                << jv(R"({"a":{"b":{"c":"v"}},"z":true})");
        // With no key to follow, the value takes the place of the whole container, whatever kind
        // that was.
        QTest::newRow("an empty path on an object")
                << jv(R"({"a":1})") << QStringList() << JSONValue(5) << JSONValue(5);
        QTest::newRow("an empty path on null")
                << JSONValue() << QStringList() << JSONValue(5) << JSONValue(5);
        QTest::newRow("an empty path on an array")
                << jv("[1,2]") << QStringList() << jv(R"({"k":1})") << jv(R"({"k":1})");
        QTest::newRow("on null") << JSONValue() << pathOf("cwd") << JSONValue(u"/w"_qs)
                                 << jv(R"({"cwd":"/w"})");
        QTest::newRow("on an array")
                << jv("[1]") << pathOf("cwd") << JSONValue(u"/w"_qs) << jv(R"({"cwd":"/w"})");
        QTest::newRow("on a number")
                << JSONValue(3) << pathOf("a.b") << JSONValue(false) << jv(R"({"a":{"b":false}})");
        // The part 0 is an object key like any other, so the list under watch gives way to {"0":1}
        // and its entry is lost.
        QTest::newRow("an array on the way is not indexed")
                << jv(R"({"watch":[{"path":"/a"}]})") << pathOf("watch.0") << JSONValue(1)
                << jv(R"({"watch":{"0":1}})");
        // Setting null keeps the member with a null value; taking a member out is the work of
        // removeValue.
        QTest::newRow("a null value is stored")
                << jv("{}") << pathOf("cwd") << JSONValue() << jv(R"({"cwd":null})");
    }

    void setValue()
    {
        QFETCH(JSONValue, container);
        QFETCH(QStringList, path);
        QFETCH(JSONValue, value);
        QFETCH(JSONValue, expected);
        const JSONValue before = container;
        const JSONValue result = AgentConfigPatch::setValue(value, path, container);
        // The bytes are compared before the values, so that a mismatch shows the two JSON texts in
        // the failure message.
        QCOMPARE(result.toJsonBytes(), expected.toJsonBytes());
        QVERIFY(result == expected);
        // Pure: the container given is not touched.
        QVERIFY(container == before);
    }

    // Removing creates and converts nothing: when the path meets a missing key or a value that is
    // not an object, the container comes back as it was.
    void removeValue_data()
    {
        QTest::addColumn<JSONValue>("container");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("a present key")
                << jv(R"({"cwd":"/w","x":1})") << pathOf("cwd") << jv(R"({"x":1})");
        QTest::newRow("an absent key") << jv(R"({"x":1})") << pathOf("cwd") << jv(R"({"x":1})");
        QTest::newRow("a number on the way")
                << jv(R"({"a":3})") << pathOf("a.b") << jv(R"({"a":3})");
        // The parent stays as an empty object, so removing a.b does not remove a as well.
        QTest::newRow("the only nested key leaves its object")
                << jv(R"({"a":{"b":1}})") << pathOf("a.b") << jv(R"({"a":{}})");
        QTest::newRow("a nested key among others")
                << jv(R"({"agent":{"model":"m","language":"en"},"z":1})")
                << pathOf("agent.language") << jv(R"({"agent":{"model":"m"},"z":1})");
        QTest::newRow("a missing branch")
                << jv(R"({"z":1})") << pathOf("a.b.c") << jv(R"({"z":1})");
        QTest::newRow("an empty object, two keys") << jv("{}") << pathOf("a.b") << jv("{}");
        // An empty path removes nothing, whereas setValue with an empty path replaces everything.
        QTest::newRow("an empty path") << jv(R"({"a":1})") << QStringList() << jv(R"({"a":1})");
        // Null stays null here, while setting a key on null turns it into an object.
        QTest::newRow("from null") << JSONValue() << pathOf("cwd") << JSONValue();
        QTest::newRow("from an array") << jv("[1]") << pathOf("cwd") << jv("[1]");
        QTest::newRow("from a string") << JSONValue(u"s"_qs) << pathOf("a") << JSONValue(u"s"_qs);
    }

    void removeValue()
    {
        QFETCH(JSONValue, container);
        QFETCH(QStringList, path);
        QFETCH(JSONValue, expected);
        const JSONValue result = AgentConfigPatch::removeValue(path, container);
        QCOMPARE(result.toJsonBytes(), expected.toJsonBytes());
    }

    // Operations run in list order, each on the result of the one before. Two rows hold the same
    // set and remove in opposite order and end in {} and {"x":1}.
    void apply_data()
    {
        QTest::addColumn<JSONValue>("config");
        QTest::addColumn<QList<Op>>("operations");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("no operations")
                << jv(R"({"a":[1,{"b":2}]})") << QList<Op>() << jv(R"({"a":[1,{"b":2}]})");
        QTest::newRow("no operations on a non-object") << jv("[1]") << QList<Op>() << jv("[1]");
        QTest::newRow("set, then remove")
                << jv("{}") << QList<Op> {Op::set({u"x"_qs}, JSONValue(1)), Op::remove({u"x"_qs})}
                << jv("{}");
        QTest::newRow("remove, then set")
                << jv("{}") << QList<Op> {Op::remove({u"x"_qs}), Op::set({u"x"_qs}, JSONValue(1))}
                << jv(R"({"x":1})");
        // The first set turns the text old into {"model_tier":"large"}, the second adds language
        // beside it, the remove takes model_tier out again, and the last set adds cwd. The
        // non-ASCII value must also come through unchanged.
        QTest::newRow("each sees the ones before")
                << jv(R"({"agent":"old"})")
                << QList<Op> {Op::set({u"agent"_qs, u"model_tier"_qs}, JSONValue(u"large"_qs)),
                              Op::set({u"agent"_qs, u"language"_qs}, JSONValue(u"日本語"_qs)),
                              Op::remove({u"agent"_qs, u"model_tier"_qs}),
                              Op::set({u"cwd"_qs}, JSONValue(u"/w"_qs))}
                << jv(R"({"agent":{"language":"日本語"},"cwd":"/w"})");
    }

    void apply()
    {
        QFETCH(JSONValue, config);
        QFETCH(QList<Op>, operations);
        QFETCH(JSONValue, expected);
        QCOMPARE(AgentConfigPatch::apply(operations, config).toJsonBytes(), expected.toJsonBytes());
    }
};

// No application object is made, as the patch functions run without an event loop.
QTEST_APPLESS_MAIN(TestAgentConfigPatch)
#include "tst_agent_config_patch.moc"
