/*
 * Checks that a JSON app policy decodes to the right snapshot or fails with the right error, and
 * that valid policies and requests can be built. Small helpers turn single-quoted text into JSON
 * and flatten a decode into one string, so success and both error types compare the same way. One
 * group of tests holds exact expected outcomes. Another runs the decoder and a reference decoder
 * from the test support code over the same bytes and asks only that the two strings match. The
 * remaining tests cover identifier storage, field values, wire texts and the request factories.
 */
#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/computeruse/StrictJSONScanner.h"
#include "support/AppPolicyReference.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vantor;

namespace {

using PolicyError = ComputerUseAppPolicyWireError;

// JSON written with single quotes, to keep the tables readable.
QByteArray policyJs(const char *text)
{
    // Each single quote is replaced, so a text passed here cannot contain a real apostrophe.
    // Double quotes already present pass through unchanged, which lets callers hand in finished
    // JSON too.
    return QByteArray(text).replace('\'', '"');
}

// How a decode ended: "ok", "json:<message>", "<case>[:payload]" or
// "reader" for the JSON reader's own failure.
QString policyOutcome(const QByteArray &bytes)
{
    // Only the two error types below are turned into text; an exception of another type leaves
    // this helper and ends the test.
    try {
        (void)decodeAppPolicySnapshot(bytes);
        return u"ok"_qs;
    } catch (const PolicyError &error) {
        switch (error.kind()) {
        case PolicyError::Kind::InvalidJSON:
            return u"json:"_qs + error.text();
        case PolicyError::Kind::UnsupportedSchemaVersion:
            return u"unsupportedSchemaVersion:"_qs + QString::number(error.schemaVersion());
        case PolicyError::Kind::InvalidBundleID:
            return u"invalidBundleID:"_qs + error.text();
        case PolicyError::Kind::DuplicateBundleID:
            return u"duplicateBundleID:"_qs + error.text();
        case PolicyError::Kind::UnsortedEntries:
            return u"unsortedEntries"_qs;
        case PolicyError::Kind::InvalidBuiltInDecision:
            return u"invalidBuiltInDecision"_qs;
        }
    } catch (const json::DecodeError &) {
        return u"reader"_qs;
    }
    // Reached only when the error's kind matches none of the cases above. The empty string equals
    // no expected outcome in the table, so such a kind fails its row.
    return {};
}

// A read's whole result: every field, or the error's type and full text.
template<typename Decode>
QString fullOutcome(const QByteArray &bytes, Decode &&decode)
{
    // The decoder is a parameter so that the tested one and the reference one are described by the
    // same code; a difference between two results then comes from the decoders and not from the
    // formatting.
    try {
        const ComputerUseAppPolicySnapshot snapshot = decode(bytes);
        // Schema 1, revision 3 and one entry give "ok 1 3 a.b/ask/user"; an empty list gives just
        // "ok 1 3".
        QString out = u"ok %1 %2"_qs.arg(snapshot.schemaVersion).arg(snapshot.revision);
        for (const auto &entry : snapshot.entries)
            out += u' ' + entry.bundleID + u'/' + wireText(entry.decision) + u'/'
                    + wireText(entry.source);
        return out;
    } catch (const PolicyError &error) {
        // The kind's number is included so that two kinds with equal messages still differ. The
        // message is appended after arg() has run, so a percent sign inside it is not taken for a
        // placeholder.
        return u"policy %1: "_qs.arg(int(error.kind())) + error.message();
    } catch (const json::DecodeError &error) {
        return u"reader: "_qs + error.message();
    }
}

// Puts the entries into an otherwise valid policy whose revision is 3, so a row's outcome depends
// on the entries or the schema alone. The entries go through policyJs as a C string: they end at
// the first zero byte, and their single quotes become double quotes.
QByteArray policyWith(const char *entries, int schema = 1)
{
    return policyJs("{'schema_version':") + QByteArray::number(schema)
            + policyJs(",'revision':3,'entries':[") + policyJs(entries) + "]}";
}

} // namespace

// QTest runs each private slot as a test, and a slot with the suffix _data fills the table for the
// slot of the same name. The class has no fields, so no test depends on what another left behind.
class TestComputerUseAppPolicy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bundleIDs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        // The tag is cut to 40 characters to keep reports short, while the value is passed whole.
        // Both long identifiers below therefore appear under a tag of forty letters a.
        const auto row = [](const QString &id, bool valid) {
            QTest::newRow(qPrintable(id.left(40))) << id << valid;
        };
        // A label may be all digits or contain a hyphen inside it, and two labels are enough.
        for (const char *id : {"a.b", "0.9", "com.ex-ample", "com.example.mail"})
            row(QString::fromUtf8(id), true);
        // These cover upper case, white space at either end, a single label, an empty label in the
        // middle, at the front and at the end, a hyphen at a label's edge, an underscore and a
        // letter outside ASCII.
        for (const char *id : {"", "Com.a", " com.a", "com.a ", "com.a\n", "com", "com..a",
                               ".com.a", "com.a.", "com.-a", "com.a-", "com.a_b", "com.\xc3\xa9"})
            row(QString::fromUtf8(id), false);
        const QString label(63, u'a');
        // Four labels of 63 characters and three dots make 4 * 63 + 3 = 255. The extra character
        // in the rejected row makes the whole 256 long and its last label 64.
        const QString at255 = label + u'.' + label + u'.' + label + u'.' + QString(63, u'b');
        QCOMPARE(at255.size(), 255);
        row(at255, true);
        row(at255 + u'c', false);
    }
    void bundleIDs()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(isValidAppPolicyBundleID(id), valid);
    }

    // Every pre-scan text, the member-set message and each rule, in the
    // order the read applies them.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outcome");
        const auto row = [](const char *name, const QByteArray &bytes, const QString &outcome) {
            QTest::newRow(name) << bytes << outcome;
        };
        row("empty", "", u"json:missing JSON value"_qs);
        row("white space", "  ", u"json:missing JSON value"_qs);
        row("duplicate", policyJs("{'a':1,'a':2}"), u"json:duplicate JSON object member: a"_qs);
        // This entry also has the wrong members, yet the repeat is what gets reported: the scan
        // for repeats covers the whole document before member names are checked.
        row("duplicate nested before member set", policyWith("{'x':{'b':1,'b':1}}"),
            u"json:duplicate JSON object member: b"_qs);
        row("duplicate by escape", policyJs("{'a':1,'\\u0061':2}"),
            u"json:duplicate JSON object member: a"_qs);
        // The first name is the single character U+00E9, the second is e followed by the combining
        // accent U+0301. They are equal once normalized to NFC, and the message shows the composed
        // form.
        row("duplicate in NFC", "{\"\xc3\xa9\":1,\"e\xcc\x81\":2}",
            u"json:duplicate JSON object member: \u00e9"_qs);
        // Names count as repeated only within one object. The scan accepts this document, and the
        // reader then rejects it because the top level is an array.
        row("same name, two objects", policyJs("[{'a':1},{'a':1}]"), u"reader"_qs);
        // After a comma the scan expects another member name, so the closing brace is reported as
        // a bad name. In an array the same slip is reported as a bad value.
        row("comma before brace", policyJs("{'a':1,}"), u"json:object member must be a string"_qs);
        row("comma before bracket", "[1,]", u"json:invalid primitive"_qs);
        row("array separator", "[1 2]", u"json:invalid array separator"_qs);
        row("object separator", policyJs("{'a':1 'b':2}"), u"json:invalid object separator"_qs);
        row("colon", policyJs("{'a' 1}"), u"json:object member missing ':'"_qs);
        row("raw tab", "[\"a\tb\"]", u"json:unescaped control byte"_qs);
        row("bad escape", "[\"\\q\"]", u"json:invalid string"_qs);
        // After a backslash the tab is judged as an escape character, so this gives a different
        // message from the bare tab two rows up.
        row("escaped raw tab", "[\"\\\t\"]", u"json:invalid string"_qs);
        row("unterminated", "[\"ab", u"json:unterminated string"_qs);
        // The input ends right after the backslash. That counts as a string without an end, not as
        // a bad escape.
        row("unterminated after backslash", "[\"ab\\", u"json:unterminated string"_qs);
        // A leading byte-order mark is not skipped, and the object after it is reported as
        // trailing data.
        row("byte-order mark", "\xef\xbb\xbf{\"a\":1}", u"json:trailing JSON data"_qs);
        row("second value", policyWith("") + "{}", u"json:trailing JSON data"_qs);
        // The brackets are never closed, but the depth limit is reached before the end of the
        // input and decides the message.
        row("too deep", QByteArray(600, '['), u"json:JSON nested too deeply"_qs);
        // Bare tokens are the reader's to judge.
        row("misspelt literal", policyJs("{'schema_version':1,'revision':3,'entries':tru}"),
            u"reader"_qs);
        row("two decimal points", policyJs("{'schema_version':1.2.3,'revision':3,'entries':[]}"),
            u"reader"_qs);
        row("not an object", "[]", u"reader"_qs);
        // A decision that is a string but not a known word is a reader failure, not a policy
        // error.
        row("unknown decision",
            policyWith("{'bundle_id':'a.b','decision':'allow','source':'user'}"), u"reader"_qs);
        row("null revision", policyJs("{'schema_version':1,'revision':null,'entries':[]}"),
            u"reader"_qs);
        // The message lists names in sorted order and in camel case, although the document spells
        // them with underscores.
        row("no members", "{}",
            u"json:snapshot keys differ: expected [\"entries\", \"revision\", \"schemaVersion\"], got []"_qs);
        row("extra member", policyJs("{'schema_version':1,'revision':3,'entries':[],'x':1}"),
            u"json:snapshot keys differ: expected [\"entries\", \"revision\", \"schemaVersion\"], "
            "got [\"entries\", \"revision\", \"schemaVersion\", \"x\"]"_qs);
        row("entry without source", policyWith("{'bundle_id':'a.b','decision':'ask'}"),
            u"json:entry keys differ: expected [\"bundleId\", \"decision\", \"source\"], got "
            "[\"bundleId\", \"decision\"]"_qs);
        // The number of members is right here, so a check that only counted them would let this
        // entry through.
        row("entry, three members, one renamed",
            policyWith("{'bundle_id':'a.b','decision':'ask','sourc':'user'}"),
            u"json:entry keys differ: expected [\"bundleId\", \"decision\", \"source\"], got "
            "[\"bundleId\", \"decision\", \"sourc\"]"_qs);
        row("entry, four members",
            policyWith("{'bundle_id':'a.b','decision':'ask','source':'user','x':1}"),
            u"json:entry keys differ: expected [\"bundleId\", \"decision\", \"source\"], got "
            "[\"bundleId\", \"decision\", \"source\", \"x\"]"_qs);
        // Both the member names and the decision are wrong. The names are reported, so they are
        // checked before any value is interpreted.
        row("entry, renamed member and a bad decision",
            policyWith("{'bundle_id':'a.b','decision':'allow','sourc':'user'}"),
            u"json:entry keys differ: expected [\"bundleId\", \"decision\", \"source\"], got "
            "[\"bundleId\", \"decision\", \"sourc\"]"_qs);
        row("schema 2", policyWith("{'bundle_id':'a.b','decision':'ask','source':'user'}", 2),
            u"unsupportedSchemaVersion:2"_qs);
        // With a valid entry, schema 2 is reported as unsupported; with an invalid identifier the
        // identifier is reported instead. Entries are therefore judged before the schema version.
        row("schema 2, invalid id",
            policyWith("{'bundle_id':'Com.Example','decision':'ask','source':'user'}", 2),
            u"invalidBundleID:Com.Example"_qs);
        row("invalid id",
            policyWith("{'bundle_id':'Com.Example','decision':'ask','source':'user'}"),
            u"invalidBundleID:Com.Example"_qs);
        row("built-in ask", policyWith("{'bundle_id':'a.b','decision':'ask','source':'built_in'}"),
            u"invalidBuiltInDecision"_qs);
        row("user ask", policyWith("{'bundle_id':'a.b','decision':'ask','source':'user'}"),
            u"ok"_qs);
        // Order is by character code: the hyphen is 0x2D and the dot 0x2E, so com.a-b comes before
        // com.a.b. The row "out of order" below swaps the same pair.
        row("hyphen before dot",
            policyWith("{'bundle_id':'com.a-b','decision':'ask','source':'user'},"
                       "{'bundle_id':'com.a.b','decision':'ask','source':'user'}"),
            u"ok"_qs);
        row("prefix first",
            policyWith("{'bundle_id':'com.a','decision':'ask','source':'user'},"
                       "{'bundle_id':'com.a.b','decision':'ask','source':'user'}"),
            u"ok"_qs);
        row("out of order",
            policyWith("{'bundle_id':'com.a.b','decision':'ask','source':'user'},"
                       "{'bundle_id':'com.a-b','decision':'ask','source':'user'}"),
            u"unsortedEntries"_qs);
        // Equal neighbours are reported as a duplicate rather than as unsorted, even though their
        // decisions differ.
        row("repeat",
            policyWith("{'bundle_id':'a.b','decision':'ask','source':'user'},"
                       "{'bundle_id':'a.b','decision':'blocked','source':'user'}"),
            u"duplicateBundleID:a.b"_qs);
        row("empty list", policyWith(""), u"ok"_qs);
        row("trailing white space", policyWith("") + " \r\n\t", u"ok"_qs);
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, outcome);
        QCOMPARE(policyOutcome(bytes), outcome);
    }

    // The reader's own failures name the first member that fails, in the
    // order bundle id, decision, source.
    void readerErrors_data()
    {
        QTest::addColumn<QByteArray>("entry");
        // The kind travels as a plain int, so a mismatch prints two numbers.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("member");
        using Kind = json::DecodeError::Kind;
        // Both members are bad and fail in different ways, so the kind and the name together show
        // that the decision is read first. An unknown word gives DataCorrupted, while a value of
        // the wrong JSON type gives TypeMismatch.
        QTest::newRow("bad decision, then a source of the wrong type")
                << policyJs("{'bundle_id':'a.b','decision':'allow','source':5}")
                << int(Kind::DataCorrupted) << u"decision"_qs;
        QTest::newRow("source of the wrong type")
                << policyJs("{'bundle_id':'a.b','decision':'ask','source':5}")
                << int(Kind::TypeMismatch) << u"source"_qs;
        QTest::newRow("unknown source")
                << policyJs("{'bundle_id':'a.b','decision':'ask','source':'x'}")
                << int(Kind::DataCorrupted) << u"source"_qs;
        // The decision is invalid as well, but the null identifier comes first in the reading
        // order and is the one named.
        QTest::newRow("null bundle id")
                << policyJs("{'bundle_id':null,'decision':'allow','source':'user'}")
                << int(Kind::ValueNotFound) << u"bundle_id"_qs;
    }
    void readerErrors()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, kind);
        QFETCH(QString, member);
        // All but the entry is valid, so a failure can come only from the entry.
        const QByteArray bytes =
                policyJs("{'schema_version':1,'revision':3,'entries':[") + entry + "]}";
        try {
            (void)decodeAppPolicySnapshot(bytes);
            // This runs when decoding succeeds. Only the reader's error is caught below, so a
            // policy error leaves the slot instead of passing for a reader failure.
            QFAIL("decoded");
        } catch (const json::DecodeError &error) {
            QCOMPARE(int(error.kind()), kind);
            // Only the end of the path is compared, so the way it spells the steps down to the
            // entry is left open.
            QVERIFY2(error.path().endsWith(member), qPrintable(error.path()));
        }
    }

    // The engine's own form is taken straight from the parsed document and a
    // parsed document is pre-scanned on its parsed form; each near miss of
    // that form must read exactly as the pre-scan of the bytes followed by
    // the reader member by member does.
    void readsAsTheGeneralPath_data()
    {
        // The table has no expected column because the reference decoder supplies the expected
        // result at run time.
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char *name, const QByteArray &bytes) {
            QTest::newRow(name) << bytes;
        };
        // The three entries are in order and use each allowed pair of decision and source: blocked
        // by user, blocked as built-in, and ask by user.
        const char *plain = "{'bundle_id':'a.b','decision':'blocked','source':'user'},"
                            "{'bundle_id':'c.d','decision':'blocked','source':'built_in'},"
                            "{'bundle_id':'e.f','decision':'ask','source':'user'}";
        row("engine form", policyWith(plain));
        row("members in another order",
            policyJs("{'entries':[{'source':'user','decision':'ask','bundle_id':'a.b'}],"
                     "'revision':0,'schema_version':1}"));
        row("field-name spellings",
            policyJs("{'schemaVersion':1,'REVISION':2,'entries':[{'bundleId':'a.b',"
                     "'Decision':'ask','source':'user'}]}"));
        // Both names are spellings of one field but differ as bytes, and the entry has no source,
        // so the count of members is still three.
        row("snake and camel of one name",
            policyWith("{'bundle_id':'a.b','bundleId':'c.d','decision':'ask'}"));
        // The escape stands for the letter a, so the identifier's text is not present as it stands
        // in the bytes and cannot simply be copied from them.
        row("escaped identifier",
            policyWith("{'bundle_id':'\\u0061.b','decision':'ask','source':'user'}"));
        // This row and the next two place repeats before, after and inside the entries, because
        // with several repeats the document order decides which one is reported.
        row("repeat at the top after the entries",
            policyJs("{'schema_version':1,'entries':[],'revision':1,'entries':[]}"));
        row("repeat at the top before a nested repeat",
            policyJs("{'revision':1,'revision':2,'entries':[{'a':'x','a':'y'}]}"));
        row("repeat in an entry before one at the top",
            policyJs("{'entries':[{'a':'x','a':'y'}],'revision':1,'revision':2}"));
        row("repeat in an entry",
            policyWith("{'bundle_id':'a.b','decision':'ask','decision':'ask','source':'user'}"));
        row("repeat in the second entry",
            policyWith("{'bundle_id':'a.b','decision':'ask','source':'user'},"
                       "{'bundle_id':'c.d','source':'user','source':'user'}"));
        row("repeat in NFC in an entry",
            "{\"entries\":[{\"\xc3\xa9\":\"x\",\"e\xcc\x81\":\"y\"}]}");
        // The bytes e2 84 aa are U+212A, the Kelvin sign, which NFC turns into a plain K. The two
        // names are therefore equal although one of them is pure ASCII.
        row("Kelvin sign and K in an entry",
            "{\"entries\":[{\"K\":\"x\",\"\xe2\x84\xaa\":\"y\"}]}");
        row("Kelvin sign and K at the top", "{\"\xe2\x84\xaa\":1,\"K\":2}");
        row("repeat under a non-string member",
            policyWith("{'bundle_id':'a.b','decision':{'x':1,'x':2},'source':'user'}"));
        // The number 5 makes the first entry unlike the engine's form. The repeat in the entry
        // after it must still be found.
        row("repeat after a non-flat entry",
            policyWith("{'bundle_id':5,'decision':'ask','source':'user'},{'a':'x','a':'x'}"));
        row("repeat in a nested object at the top",
            policyJs("{'schema_version':1,'revision':1,'entries':[],'x':{'a':1,'a':2}}"));
        // The first and the ninth member share a name with seven others between them, so comparing
        // neighbours alone would not find the repeat.
        row("nine string members, one repeated",
            policyWith("{'a':'1','b':'1','c':'1','d':'1','e':'1','f':'1','g':'1','h':'1',"
                       "'a':'1'}"));
        // The brackets are balanced, so depth is the only syntax problem, and it lies under an
        // extra member rather than in the entries.
        row("deep beside the entries",
            policyJs("{'schema_version':1,'revision':1,'entries':[],'x':") + QByteArray(600, '[')
                    + QByteArray(600, ']') + "}");
        row("deep, then a repeat",
            policyJs("{'x':") + QByteArray(600, '[') + QByteArray(600, ']') + policyJs(",'x':1}"));
        row("schema 1.0", policyJs("{'schema_version':1.0,'revision':1,'entries':[]}"));
        row("schema 2", policyWith(plain, 2));
        row("negative revision", policyJs("{'schema_version':1,'revision':-1,'entries':[]}"));
        // This is 2^64 - 1, the largest value the unsigned 64-bit revision can hold but beyond a
        // signed one. The next row is one higher and fits neither.
        row("revision past int64",
            policyJs("{'schema_version':1,'revision':18446744073709551615,'entries':[]}"));
        row("revision past uint64",
            policyJs("{'schema_version':1,'revision':18446744073709551616,'entries':[]}"));
        row("entries an object", policyJs("{'schema_version':1,'revision':1,'entries':{}}"));
        row("entry a string", policyWith("'a.b'"));
        row("entry empty", policyWith("{}"));
        row("unknown decision", policyWith("{'bundle_id':'a.b','decision':'Ask','source':'user'}"));
        row("built-in ask", policyWith("{'bundle_id':'a.b','decision':'ask','source':'built_in'}"));
        row("invalid id, second entry",
            policyWith("{'bundle_id':'a.b','decision':'ask','source':'user'},"
                       "{'bundle_id':'c.d.','decision':'ask','source':'user'}"));
        row("out of order",
            policyWith("{'bundle_id':'c.d','decision':'ask','source':'user'},"
                       "{'bundle_id':'a.b','decision':'ask','source':'user'}"));
        row("repeated id",
            policyWith("{'bundle_id':'a.b','decision':'ask','source':'user'},"
                       "{'bundle_id':'a.b','decision':'ask','source':'user'}"));
        // Identifiers sort as text, not by number: app1 is a prefix of app10, and app10 precedes
        // app9 because the character 1 is below 9.
        row("prefix and longer",
            policyWith("{'bundle_id':'com.example.app1','decision':'ask','source':'user'},"
                       "{'bundle_id':'com.example.app10','decision':'ask','source':'user'},"
                       "{'bundle_id':'com.example.app9','decision':'ask','source':'user'}"));
        row("longer first",
            policyWith("{'bundle_id':'com.example.app10','decision':'ask','source':'user'},"
                       "{'bundle_id':'com.example.app1','decision':'ask','source':'user'}"));
        // The byte 0xff does not occur in valid UTF-8. The next row is ASCII throughout, but its
        // escape names half of a surrogate pair.
        row("invalid UTF-8 in an identifier",
            policyWith("{'bundle_id':'a.\xff','decision':'ask','source':'user'}"));
        row("lone surrogate escape",
            policyWith("{'bundle_id':'a.\\udc00','decision':'ask','source':'user'}"));
        row("raw control byte",
            policyWith("{'bundle_id':'a.\x01','decision':'ask','source':'user'}"));
        row("trailing data", policyWith(plain) + "x");
        // The top level has the wrong type and the object inside repeats a name, so the order of
        // the two checks shows in the result.
        row("not an object", policyJs("[{'a':1,'a':2}]"));
        row("misspelt literal", policyJs("{'schema_version':1,'revision':tru,'entries':[]}"));
    }
    void readsAsTheGeneralPath()
    {
        QFETCH(QByteArray, bytes);
        // This settles only that the two agree; the exact texts are fixed by the table for
        // decode().
        QCOMPARE(fullOutcome(bytes, decodeAppPolicySnapshot),
                 fullOutcome(bytes, vantor::test::referenceAppPolicyDecode));
    }

    // Identifiers are judged straight from the document in the engine's
    // form: every length around the vector widths, each position replaced
    // by each kind of byte, must be judged as isValidAppPolicyBundleID
    // judges the text.
    void identifiersFromTheDocument()
    {
        // The slash and the colon lie just outside 0 to 9, and the backquote and the opening brace
        // just outside a to z, so a range check that is off by one shows up. The accented letter
        // comes as a six-byte escape and as two raw bytes, so the length in the document differs
        // from that of the text.
        const QList<QByteArray> replacements {".", "-", "A", "/", "_",       ":",       "`",
                                              "{", " ", "0", "z", "\\u00e9", "\xc3\xa9"};
        int checked = 0;
        for (int n = 1; n <= 40; ++n) {
            // "aaa.aaa..." of length n, with a dot every fourth byte.
            QByteArray base(n, 'a');
            // Stopping before n - 1 keeps a dot from being the last character. For n = 4 the base
            // is "aaaa", a single label and so invalid; for n = 5 it is "aaa.a", which is valid.
            for (int i = 3; i < n - 1; i += 4)
                base[i] = '.';
            QList<QByteArray> ids {base};
            // Each length gives the base and 13 variants per position, so 1 + 13n identifiers.
            // Over lengths 1 to 40 that is 40 + 13 * 820 = 10700, which is why the check at the
            // end can ask for more than 10000.
            for (int p = 0; p < n; ++p)
                for (const QByteArray &r : replacements)
                    ids.append(base.left(p) + r + base.mid(p + 1));
            for (const QByteArray &id : ids) {
                const QByteArray bytes =
                        policyJs("{'schema_version':1,'revision':1,'entries':[{'bundle_id':'") + id
                        + policyJs("','decision':'ask','source':'user'}]}");
                // The expected text comes from the general JSON parser, which resolves escapes, so
                // the validity check sees the same characters that a decoded identifier would
                // hold.
                const QString text =
                        json::parseObject(bytes).array(u"entries").object(0).string(u"bundle_id");
                const QString expected = isValidAppPolicyBundleID(text)
                        ? QString(u"ok 1 1 "_qs + text + u"/ask/user"_qs)
                        : u"policy %1: "_qs.arg(int(PolicyError::Kind::InvalidBundleID))
                                + PolicyError::invalidBundleID(text).message();
                QCOMPARE(fullOutcome(bytes, decodeAppPolicySnapshot), expected);
                ++checked;
            }
        }
        // Guards against the loops being cut down by a later change and the test passing with
        // little compared.
        QVERIFY(checked > 10000);
    }

    // The order of two identifiers is judged straight from the document
    // eight bytes at a time: pairs that share a prefix of every length up to
    // past three words and then differ, either way, or where one is the
    // prefix of the other, read as the member-by-member reader reads them.
    void orderOfIdentifiers()
    {
        // The stated return type forces a finished QByteArray. Where Qt's string builder is
        // switched on, a deduced type could be an expression that still refers to temporaries.
        const auto entry = [](const QByteArray &id) -> QByteArray {
            return "{\"bundle_id\":\"" + id + "\",\"decision\":\"ask\",\"source\":\"user\"}";
        };
        int checked = 0;
        // The prefix is 2 to 28 bytes long, so the first difference falls at each offset within an
        // eight-byte word and also beyond 24 bytes.
        for (int shared = 0; shared <= 26; ++shared) {
            // "a.aaa...": the dot keeps every identifier valid.
            QByteArray prefix = "a." + QByteArray(shared, 'a');
            // The pair bz and c must be decided by its first byte, although z is greater than c;
            // words loaded in little-endian order would compare it the wrong way round. With no
            // shared letters, "-b" or an empty ending directly after the dot makes an invalid
            // identifier, and both decoders must agree on that as well.
            for (const auto &[first, second] :
                 QList<std::pair<QByteArray, QByteArray>> {{"b", "c"},
                                                           {"c", "b"},
                                                           {"b", "b"},
                                                           {"", "b"},
                                                           {"b", ""},
                                                           {"bz", "c"},
                                                           {"c", "bz"},
                                                           {"9", "a"},
                                                           {"-b", "b"},
                                                           {"b", "-b"}}) {
                for (int tail = 0; tail <= 9; tail += 3) {
                    const QByteArray rest(tail, 'q');
                    // An empty ending gets no tail, so that identifier stays a true prefix of the
                    // other. Equal tails on both sides otherwise place more bytes after the
                    // difference, which must not affect the order.
                    const QByteArray a = prefix + first + (first.isEmpty() ? "" : rest);
                    const QByteArray b = prefix + second + (second.isEmpty() ? "" : rest);
                    const QByteArray bytes =
                            policyWith(QByteArray(entry(a) + "," + entry(b)).constData());
                    QCOMPARE(fullOutcome(bytes, decodeAppPolicySnapshot),
                             fullOutcome(bytes, vantor::test::referenceAppPolicyDecode));
                    ++checked;
                }
            }
        }
        // There are 27 prefixes, 10 pairs and 4 tails, so 1080 comparisons.
        QVERIFY(checked > 1000);
    }

    // Random policies of valid and invalid identifiers in random order read
    // alike both ways.
    void randomPoliciesReadAlike()
    {
        // The fixed seed yields the same sequence of numbers on each run, so a failing round can
        // be repeated.
        QRandomGenerator random(118);
        const char alphabet[] = "ab0-.A";
        // A round has 0 to 5 entries with identifiers of 1 to 20 characters, so empty lists,
        // single labels and misplaced dots or hyphens all come up without being written out.
        for (int round = 0; round < 300; ++round) {
            QByteArray entries;
            const int count = random.bounded(6);
            for (int i = 0; i < count; ++i) {
                QByteArray id;
                const int length = 1 + random.bounded(20);
                // The size of the array includes the terminating zero. Subtracting one leaves 6,
                // and the index runs from 0 to 5.
                for (int k = 0; k < length; ++k)
                    id += alphabet[random.bounded(int(sizeof alphabet) - 1)];
                if (i > 0)
                    entries += ',';
                // About one entry in four is built-in, and half of those ask, so the rule against
                // a built-in entry that asks is exercised too.
                entries += "{\"bundle_id\":\"" + id + "\",\"decision\":\""
                        + (random.bounded(2) ? "ask" : "blocked") + "\",\"source\":\""
                        + (random.bounded(4) ? "user" : "built_in") + "\"}";
            }
            const QByteArray bytes = policyWith(entries.constData());
            QCOMPARE(fullOutcome(bytes, decodeAppPolicySnapshot),
                     fullOutcome(bytes, vantor::test::referenceAppPolicyDecode));
        }
    }

    // The identifiers of one policy share their storage: each must still
    // behave as a text of its own, terminated, changed without touching the
    // others, and outliving the snapshot it came from. A policy that stops
    // being plain halfway, with identifiers already made, must let them go
    // (the sanitizers of the checking build see a leak or a double free).
    void identifiersShareStorageSafely()
    {
        const QByteArray bytes = policyWith(
                "{'bundle_id':'a.b','decision':'blocked','source':'user'},"
                "{'bundle_id':'com.example.longer-name','decision':'ask','source':'user'},"
                "{'bundle_id':'e.f','decision':'blocked','source':'built_in'}");
        const QStringList ids {u"a.b"_qs, u"com.example.longer-name"_qs, u"e.f"_qs};
        QString kept;
        {
            ComputerUseAppPolicySnapshot snapshot = decodeAppPolicySnapshot(bytes);
            QCOMPARE(snapshot.entries.size(), 3);
            for (qsizetype i = 0; i < ids.size(); ++i) {
                // Binding to const matters: indexing through a non-const string could detach it
                // and give it storage of its own before the checks look at it.
                const QString &id = snapshot.entries[i].bundleID;
                QCOMPARE(id, ids[i]);
                // The index size() is one past the last character, where the terminator must
                // stand. In shared storage that place lies between two identifiers, so a
                // neighbour's text must not begin there.
                QCOMPARE(id.utf16()[id.size()], u'\0');
            }
            // The first identifier grows well past its own length and the third is changed in
            // place. If either wrote into the shared block, a neighbour would change, which the
            // comparisons below would show.
            snapshot.entries[0].bundleID.append(u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"_qs);
            snapshot.entries[2].bundleID[0] = u'x';
            QCOMPARE(snapshot.entries[0].bundleID, u"a.bzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"_qs);
            QCOMPARE(snapshot.entries[1].bundleID, ids[1]);
            QCOMPARE(snapshot.entries[2].bundleID, u"x.f"_qs);
            // This copy is taken from the middle of the shared storage and read after the snapshot
            // is gone, so it has to keep that storage alive by itself.
            kept = snapshot.entries[1].bundleID;
        }
        QCOMPARE(kept, ids[1]);
        // The only holder left may grow in place; what it grows over is no
        // longer anyone's.
        kept.append(QString(300, u'q'));
        QCOMPARE(kept, ids[1] + QString(300, u'q'));

        // Each policy leaves the plain form only after at least one identifier has been read: by
        // an escaped underscore in a member name, by an entry out of order, and by an upper-case
        // letter.
        for (const char *entries : {"{'bundle_id':'a.b','decision':'ask','source':'user'},"
                                    "{'bundle_id':'c.d','decision':'ask','source':'user'},"
                                    "{'bundle\\u005fid':'e.f','decision':'ask','source':'user'}",
                                    "{'bundle_id':'a.b','decision':'ask','source':'user'},"
                                    "{'bundle_id':'e.f','decision':'ask','source':'user'},"
                                    "{'bundle_id':'c.d','decision':'ask','source':'user'}",
                                    "{'bundle_id':'a.b','decision':'ask','source':'user'},"
                                    "{'bundle_id':'C.d','decision':'ask','source':'user'}"}) {
            const QByteArray policy = policyWith(entries);
            QCOMPARE(fullOutcome(policy, decodeAppPolicySnapshot),
                     fullOutcome(policy, vantor::test::referenceAppPolicyDecode));
        }
        // The tightest document the engine could write: no byte to spare.
        const QByteArray tight = R"({"schema_version":1,"revision":0,"entries":[)"
                                 R"({"bundle_id":"a.b","decision":"ask","source":"user"},)"
                                 R"({"bundle_id":"c.d","decision":"ask","source":"user"}]})";
        // The expected text is written out here rather than taken from the reference, so this
        // shortest form is tied to a definite result.
        QCOMPARE(fullOutcome(tight, decodeAppPolicySnapshot),
                 u"ok 1 0 a.b/ask/user c.d/ask/user"_qs);
    }

    void decodesEveryField()
    {
        const auto snapshot = decodeAppPolicySnapshot(
                policyWith("{'bundle_id':'a.b','decision':'blocked','source':'user'},"
                           "{'bundle_id':'c.d','decision':'blocked','source':'built_in'},"
                           "{'bundle_id':'e.f','decision':'ask','source':'user'}"));
        // The casts give both sides of the comparison the field's own type, which QCOMPARE needs
        // to match them.
        QCOMPARE(snapshot.schemaVersion, qint64(1));
        QCOMPARE(snapshot.revision, quint64(3));
        using D = ComputerUseAppPolicyDecision;
        using S = ComputerUseAppPolicySource;
        const QList<ComputerUseAppPolicyEntry> expected {{u"a.b"_qs, D::Blocked, S::User},
                                                         {u"c.d"_qs, D::Blocked, S::BuiltIn},
                                                         {u"e.f"_qs, D::Ask, S::User}};
        QCOMPARE(snapshot.entries, expected);
    }

    void wireTexts()
    {
        QCOMPARE(appPolicyDecisionFromWire(u"blocked"), ComputerUseAppPolicyDecision::Blocked);
        QCOMPARE(appPolicySourceFromWire(u"built_in"), ComputerUseAppPolicySource::BuiltIn);
        // Wire words must match exactly, in case and without surrounding spaces. An unknown word
        // gives an empty result and not an exception.
        QVERIFY(!appPolicyDecisionFromWire(u"Blocked"));
        QVERIFY(!appPolicySourceFromWire(u" user"));
        QCOMPARE(wireText(ComputerUseAppPolicySource::BuiltIn), u"built_in"_qs);
    }

    void requests()
    {
        const auto update = ComputerUseAppPolicyUpdateRequest::make(
                u"com.example.mail"_qs, ComputerUseAppPolicyDecision::Blocked);
        // The comparison is byte for byte, so it fixes the order of the members and the absence of
        // white space as well as the values.
        QCOMPARE(update.toJson(),
                 policyJs("{'schema_version':1,'bundle_id':'com.example.mail','decision':'blocked'"
                          "}"));
        QCOMPARE(ComputerUseAppPolicyRevokeRequest::make(u"a.b"_qs).toJson(),
                 policyJs("{'schema_version':1,'bundle_id':'a.b'}"));
        // One label is not a valid identifier, so the factory must throw, and no request with such
        // an identifier comes into being.
        try {
            (void)ComputerUseAppPolicyRevokeRequest::make(u"com"_qs);
            QFAIL("an invalid identifier made a request");
        } catch (const PolicyError &error) {
            QCOMPARE(error, PolicyError::invalidBundleID(u"com"_qs));
        }
        // A built-in entry may block but not ask. The factory enforces the same rule as decoding
        // and reports it with the same error.
        try {
            (void)ComputerUseAppPolicyEntry::make(u"a.b"_qs, ComputerUseAppPolicyDecision::Ask,
                                                  ComputerUseAppPolicySource::BuiltIn);
            QFAIL("a built-in entry that asks was made");
        } catch (const PolicyError &error) {
            QCOMPARE(error, PolicyError::invalidBuiltInDecision());
        }
    }
};

// The guiless main creates only a QCoreApplication, so the tests run without a display. The
// include after it is needed because a class with Q_OBJECT is defined in a source file, and its
// meta-object code must be compiled here.
QTEST_GUILESS_MAIN(TestComputerUseAppPolicy)
#include "tst_computer_use_app_policy.moc"
