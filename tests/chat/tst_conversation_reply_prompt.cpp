/*
 * Checks the text format that carries replies to quoted passages in front of a chat message, in
 * both directions. compose and composeFromAnchors write an XML block followed by a blank line and
 * the message; stripReplies takes the block off again, and parseAnnotations reads the quotes and
 * comments out of it. The two readers work on the same prompt but follow different rules:
 * stripping goes by the opening and closing tags alone, while parsing needs well-formed XML.
 * Tables of rows feed most tests, and one example is written out in full.
 */
#include "chat/transcript/ConversationReplyPrompt.h"

#include <QTest>

using namespace vantor;
namespace Prompt = vantor::ConversationReplyPrompt;

namespace {

using Annotations = QList<ConversationAnnotation>;

// Only the quoted passage and the reply vary; the ids and the range are fixed fillers that never
// show up in the expected prompt.
MessageTextAnchor anchor(const QString &selected, std::optional<QString> reply)
{
    return {QStringLiteral("a"), QStringLiteral("m"), selected, 0, 4, std::move(reply)};
}

// Puts the replies between the tags exactly as given, without escaping, so that rows can also hold
// broken or unusual XML.
QString block(const QStringList &replies)
{
    return QString(u"<vantor_replies>\n" + replies.join(u'\n') + u"\n</vantor_replies>");
}

} // namespace

// Lets the list be used as a table column and be fetched by QFETCH. It has to stand outside any
// namespace and before the first use of the type in addColumn.
Q_DECLARE_METATYPE(Annotations)

class TestConversationReplyPrompt : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix, so the two must be renamed
    // together.
    void workedExample();
    void composeLayout_data();
    void composeLayout();
    void roundTrip_data();
    void roundTrip();
    void strip_data();
    void strip();
    void parse_data();
    void parse();
};

void TestConversationReplyPrompt::workedExample()
{
    // The second anchor has no reply. It still gets an empty comment element, and reading it back
    // gives an empty string, so a missing reply and an empty one look the same afterwards.
    const QString prompt =
            Prompt::composeFromAnchors(QStringLiteral("Looks good"),
                                       {anchor(QStringLiteral("a < b & c"), QStringLiteral("why?")),
                                        anchor(QStringLiteral("step 2"), std::nullopt)});
    const QStringList lines {
            "<vantor_replies>",
            "<reply index=\"1\">",
            "<quote>a &lt; b &amp; c</quote>",
            "<comment>why?</comment>",
            "</reply>",
            "<reply index=\"2\">",
            "<quote>step 2</quote>",
            "<comment></comment>",
            "</reply>",
            "</vantor_replies>",
            "",
            "Looks good",
    };
    QCOMPARE(prompt, lines.join(u'\n'));
    // The twelve lines hold 187 characters and are joined by 11 line breaks, which makes 198.
    QCOMPARE(prompt.size(), 198);
    QCOMPARE(Prompt::stripReplies(prompt), QStringLiteral("Looks good"));
    QCOMPARE(Prompt::parseAnnotations(prompt),
             Annotations({{"a < b & c", "why?"}, {"step 2", ""}}));
}

void TestConversationReplyPrompt::composeLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Annotations>("annotations");
    QTest::addColumn<QString>("prompt");

    // Without annotations no block is written and the text comes back unchanged.
    QTest::newRow("no annotations") << "hello" << Annotations {} << "hello";
    QTest::newRow("no annotations, empty text") << "" << Annotations {} << "";
    // The blank line after the block is written even when no message follows it, so the prompt
    // ends in two line breaks.
    QTest::newRow("empty text")
            << "" << Annotations {{"q", ""}}
            << QString(block({"<reply index=\"1\">\n<quote>q</quote>\n<comment></comment>\n"
                              "</reply>"})
                       + u"\n\n");
    // "&" first, so the entities made for "<" and ">" are not escaped again;
    // quotes, tabs and line breaks pass as they are.
    QTest::newRow("escaping order")
            << "t" << Annotations {{"&lt; <b> \"x\" 'y'\t\r\n", "a>b&"}}
            << QString(block({"<reply index=\"1\">\n<quote>&amp;lt; &lt;b&gt; \"x\" 'y'\t\r\n"
                              "</quote>\n<comment>a&gt;b&amp;</comment>\n</reply>"})
                       + u"\n\nt");
    // The message text is never escaped.
    QTest::newRow("text unescaped")
            << "a < b & </vantor_replies>" << Annotations {{"q", "c"}}
            << QString(block({"<reply index=\"1\">\n<quote>q</quote>\n<comment>c</comment>\n"
                              "</reply>"})
                       + u"\n\na < b & </vantor_replies>");
}

// Compares the whole string, so a change in spacing or line breaks fails here even if the prompt
// could still be read back.
void TestConversationReplyPrompt::composeLayout()
{
    QFETCH(QString, text);
    QFETCH(Annotations, annotations);
    QFETCH(QString, prompt);
    QCOMPARE(Prompt::compose(text, annotations), prompt);
}

// The expected annotations have a column of their own because the way back is not exact: carriage
// returns change, empty annotations vanish, and a forbidden character loses the whole list.
void TestConversationReplyPrompt::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Annotations>("annotations");
    QTest::addColumn<Annotations>("parsed");
    QTest::addColumn<QString>("stripped");

    // Ten replies bring the first index with two digits and show that the order is kept, with 10
    // after 9 and not after 1.
    Annotations ten;
    for (int i = 1; i <= 10; ++i)
        ten.append({QString::number(i), {}});
    QTest::newRow("ten replies") << "x" << ten << ten << "x";
    QTest::newRow("entities come back as written")
            << "x" << Annotations {{"&lt; already", "5 > 3 & 2 < 4"}}
            << Annotations {{"&lt; already", "5 > 3 & 2 < 4"}} << "x";
    // Escaping turns the tag in the passage into &lt;/vantor_replies&gt;, so the search for the
    // closing tag does not stop inside the quote.
    QTest::newRow("closing tag inside a passage")
            << "after" << Annotations {{"</vantor_replies> inside", ""}}
            << Annotations {{"</vantor_replies> inside", ""}} << "after";
    QTest::newRow("tabs, line feeds, non-ASCII and spaces kept")
            << "x" << Annotations {{"  a\tb\nc  ", " 日本 \U0001F600 "}}
            << Annotations {{"  a\tb\nc  ", " 日本 \U0001F600 "}} << "x";
    // XML reads a carriage return as a line feed.
    QTest::newRow("carriage return")
            << "x" << Annotations {{"a\r\nb\rc", ""}} << Annotations {{"a\nb\nc", ""}} << "x";
    // Only an annotation with both parts empty is dropped; one that has a comment but no quote is
    // kept.
    QTest::newRow("empty quote and comment dropped")
            << "x" << Annotations {{"", ""}, {"", "only a comment"}}
            << Annotations {{"", "only a comment"}} << "x";
    // Stripping trims the ends of the message once a block has been removed, but leaves the line
    // breaks inside it alone.
    QTest::newRow("message trimmed, inner lines kept")
            << "\n\n  one\n\ntwo  \n"
            << Annotations {{"q", ""}} << Annotations {{"q", ""}} << "one\n\ntwo";
    // U+0001 is not allowed in XML: parse fails as a whole, strip still works.
    QTest::newRow("character XML forbids")
            << "msg" << Annotations {{"ok", ""}, {"bad \u0001", ""}} << Annotations {} << "msg";
}

void TestConversationReplyPrompt::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(Annotations, annotations);
    QFETCH(Annotations, parsed);
    QFETCH(QString, stripped);
    const QString prompt = Prompt::compose(text, annotations);
    QCOMPARE(Prompt::parseAnnotations(prompt), parsed);
    QCOMPARE(Prompt::stripReplies(prompt), stripped);
}

// A block counts only if the text starts with the opening tag, in exact letter case, and a closing
// tag follows. In all other cases the text is returned as it is, and even the spaces at its ends
// are kept.
void TestConversationReplyPrompt::strip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("no block, untrimmed") << "  plain text \n"
                                         << "  plain text \n";
    QTest::newRow("leading space") << " <vantor_replies>\n</vantor_replies>\n\nx"
                                   << " <vantor_replies>\n</vantor_replies>\n\nx";
    QTest::newRow("leading line break") << "\n<vantor_replies></vantor_replies>x"
                                        << "\n<vantor_replies></vantor_replies>x";
    QTest::newRow("never closed") << "<vantor_replies>\n<reply>\n\nx"
                                  << "<vantor_replies>\n<reply>\n\nx";
    QTest::newRow("other letter case") << "<Vantor_replies></vantor_replies>x"
                                       << "<Vantor_replies></vantor_replies>x";
    // Typed by the user, but it has the form of a block: treated as one.
    QTest::newRow("typed block") << "<vantor_replies>anything</vantor_replies> rest"
                                 << "rest";
    // The search takes the first closing tag, so a later one is ordinary message text and stays.
    QTest::newRow("first closing tag ends it")
            << "<vantor_replies></vantor_replies>a</vantor_replies>b"
            << "a</vantor_replies>b";
    // The reply element is never closed, which parsing would refuse, but stripping does not look
    // at what lies between the tags.
    QTest::newRow("not well-formed") << "<vantor_replies><reply></vantor_replies>\n\nkept"
                                     << "kept";
}

void TestConversationReplyPrompt::strip()
{
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    QCOMPARE(Prompt::stripReplies(text), stripped);
}

// Input that cannot be read gives an empty list, never an error or a partial result.
void TestConversationReplyPrompt::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Annotations>("parsed");

    QTest::newRow("no block") << "hello" << Annotations {};
    QTest::newRow("leading space")
            << " " + block({"<reply><quote>q</quote></reply>"}) << Annotations {};
    QTest::newRow("never closed") << "<vantor_replies><reply><quote>q</quote></reply>"
                                  << Annotations {};
    // The quote itself is complete, but the open reply element breaks the document, so nothing of
    // it is returned.
    QTest::newRow("not well-formed")
            << "<vantor_replies><reply><quote>q</quote></vantor_replies>" << Annotations {};
    // XML predefines only five entities, and nbsp is not one of them, so it makes the whole block
    // unreadable.
    QTest::newRow("undeclared entity")
            << block({"<reply><quote>&nbsp;</quote></reply>"}) << Annotations {};
    // Order of the document, not of the index attribute; a missing comment
    // element reads as an empty comment; numeric references are decoded.
    QTest::newRow("document order")
            << block({"<reply index=\"2\"><quote>second</quote></reply>",
                      "<reply index=\"1\"><comment>&#x41;&#66;</comment></reply>"})
            << Annotations {{"second", ""}, {"", "AB"}};
    // Text after a nested element that closed belongs to no element.
    QTest::newRow("text after nested element")
            << block({"<reply><quote>a<b/>c</quote></reply>"}) << Annotations {{"a", ""}};
    // The text before and after the section is joined, so a and b give ab, while the section's own
    // content is left out.
    QTest::newRow("cdata contributes nothing")
            << block({"<reply><quote>a<![CDATA[<x>]]>b</quote></reply>"})
            << Annotations {{"ab", ""}};
    QTest::newRow("comments and instructions ignored")
            << block({"<reply><!-- note --><quote>q<?pi x?></quote></reply>"})
            << Annotations {{"q", ""}};
}

void TestConversationReplyPrompt::parse()
{
    QFETCH(QString, text);
    QFETCH(Annotations, parsed);
    QCOMPARE(Prompt::parseAnnotations(text), parsed);
}

// No application object is created, so tests added here cannot rely on an event loop or timers.
QTEST_APPLESS_MAIN(TestConversationReplyPrompt)
#include "tst_conversation_reply_prompt.moc"
