/*
 * Feeds reply texts to SourcesParser and checks how it splits a trailing list of sources from the
 * body and which citations it reads from that list. The parse rows go through the whole split,
 * while the entries rows hand a bare section to parseEntries, so a failure in the second set
 * points at the entry rules alone. The remaining tests time both calls on long repetitive input.
 * Rows share two links and two helpers, one building expected citations and one printing lists,
 * and no state passes between tests.
 */
#include "design/markdown/SourcesParser.h"
#include "support/TimeBudget.h"

#include <QElapsedTimer>
#include <QTest>

using namespace vantor;

// addColumn and QFETCH find a column's type through Qt's meta type system, so the list type is
// declared to it here, at global scope.
Q_DECLARE_METATYPE(QList<vantor::ParsedCitation>)

namespace {

// One https and one http link, so rows that use both also show that either scheme is accepted; the
// query in the second has to survive too.
const QString l1 = u"https://a.example/one"_qs;
const QString l2 = u"http://b.example/two?x=1"_qs;

ParsedCitation cite(qint64 id, const QString &title, const QString &url)
{
    return {id, title, QUrl(url)};
}

QString dump(const QList<ParsedCitation> &list)
{
    QStringList out;
    for (const auto &c : list)
        out.append(u'[' + QString::number(c.id) + u"] " + c.title + u" <" + c.url.toString()
                   + u'>');
    return out.join(u" | "_qs);
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once for each row,
// so renaming one means renaming the other.
class TestMarkdownSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<ParsedCitation>>("citations");
        using C = QList<ParsedCitation>;
        // The first entry has a hyphen tail and the second has none. The expected titles are plain
        // "Alpha" and "Beta", so the tail must not leak into a citation.
        const QString entries = u"[1] Alpha (" + l1 + u") - first\n[2] Beta (" + l2 + u")";
        const C both {cite(1, u"Alpha"_qs, l1), cite(2, u"Beta"_qs, l2)};

        // Without a section the reply comes back untouched, outer spaces and line breaks included;
        // compare the row on trimming below, where a section was split off.
        QTest::newRow("no section") << u"  Just text.\n\n"_qs << u"  Just text.\n\n"_qs << C {};
        QTest::newRow("rule and heading go with the section")
                << u"Answer.\n\n---\n## Sources\n" + entries << u"Answer."_qs << both;
        // The blank line parts the rule from the heading, so the cut falls at the heading.
        // Trimming then takes line breaks only, which leaves "---" at the end of the body.
        QTest::newRow("blank line after rule: heading pattern, rule stays in body")
                << u"Answer.\n\n---\n\n## Sources\n" + entries << u"Answer.\n\n---"_qs << both;
        QTest::newRow("four hyphens stay in body")
                << u"Answer.\n----\n## Sources\n" + entries << u"Answer.\n----"_qs << both;
        QTest::newRow("level 1 lower case singular")
                << u"A\n# source\n" + entries << u"A"_qs << both;
        QTest::newRow("level 2 upper case") << u"A\n## REFERENCES\n" + entries << u"A"_qs << both;
        QTest::newRow("bold label with colon")
                << u"A\n**Citation**:\n" + entries << u"A"_qs << both;
        // From here to the CRLF row are near misses: the expected body is the whole input and the
        // citation list is empty.
        QTest::newRow("three hashes are no section")
                << u"A\n### Sources\n" + entries << u"A\n### Sources\n" + entries << C {};
        QTest::newRow("colon after heading word is no section")
                << u"A\n## Sources:\n" + entries << u"A\n## Sources:\n" + entries << C {};
        QTest::newRow("colon inside bold is no section")
                << u"A\n**Sources:**\n" + entries << u"A\n**Sources:**\n" + entries << C {};
        QTest::newRow("bare word is no section")
                << u"A\nSources\n" + entries << u"A\nSources\n" + entries << C {};
        QTest::newRow("heading on first line is no section")
                << u"## Sources\n" + entries << u"## Sources\n" + entries << C {};
        QTest::newRow("crlf defeats the patterns")
                << u"A\r\n## Sources\r\n" + entries << u"A\r\n## Sources\r\n" + entries << C {};
        // The cut is made at the first heading. "middle" and the second heading then lie inside
        // the section, where they are passed over as they form no entry.
        QTest::newRow("early heading takes the rest")
                << u"A\n## References\nmiddle\n## Sources\n" + entries << u"A"_qs << both;
        // A rule directly above a heading is preferred over a plain heading, even one that comes
        // earlier. Entry 9 therefore stays in the body as text and yields no citation.
        QTest::newRow("rule pattern wins over an earlier heading")
                << u"A\n## Resources\n[9] Early (" + l1 + u")\nmore\n---\n## Sources\n" + entries
                << u"A\n## Resources\n[9] Early (" + l1 + u")\nmore"_qs << both;
        QTest::newRow("body keeps spaces, trims line breaks")
                << u"\n\n  A  \n\n## Sources\n" + entries << u"  A  "_qs << both;

        // Mended: the section stays when nothing in it can be shown.
        QTest::newRow("heading without entries stays in body")
                << u"A\n## Resources\n- https://x.example\nprose"_qs
                << u"A\n## Resources\n- https://x.example\nprose"_qs << C {};
        // Mended: one entry per "[n]", and a trailing line break loses nothing.
        QTest::newRow("entries without hyphen tails")
                << u"A\n## Sources\n[1] A (" + l1 + u")\n[2] B (" + l2 + u")" << u"A"_qs
                << C {cite(1, u"A"_qs, l1), cite(2, u"B"_qs, l2)};
        QTest::newRow("trailing line break keeps last entry")
                << u"A\n## Sources\n[1] A (" + l1 + u")\n[2] B (" + l2 + u")\n\n"
                << u"A"_qs << C {cite(1, u"A"_qs, l1), cite(2, u"B"_qs, l2)};
        // The line break inside the title is turned into a single space.
        QTest::newRow("wrapped entry reads as one") << u"A\n## Sources\n[1] Long\ntitle (" + l1
                        + u")"_qs << u"A"_qs << C {cite(1, u"Long title"_qs, l1)};
        QTest::newRow("link with white space is refused, next entry survives")
                << u"A\n## Sources\n[1] A (https://x.example/a b)\n[2] B (" + l2 + u")" << u"A"_qs
                << C {cite(2, u"B"_qs, l2)};
    }

    void parse()
    {
        QFETCH(QString, reply);
        QFETCH(QString, body);
        QFETCH(QList<ParsedCitation>, citations);
        const auto result = SourcesParser::parse(reply);
        QCOMPARE(result.body, body);
        QVERIFY2(result.citations == citations,
                 qPrintable(u"got " + dump(result.citations) + u"\nexpected " + dump(citations)));
    }

    void entries_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QList<ParsedCitation>>("citations");
        using C = QList<ParsedCitation>;
        QTest::newRow("hyphen tails") << u"[1] A (" + l1 + u") - x\n[2] B (" + l2 + u") - y"
                                      << C {cite(1, u"A"_qs, l1), cite(2, u"B"_qs, l2)};
        QTest::newRow("first number wins even when its link is refused")
                << u"[1] A (https://[zz])\n[1] B (" + l2 + u")\n[1] C (" + l1 + u")" << C {};
        QTest::newRow("duplicate number dropped")
                << u"[1] A (" + l1 + u")\n[1] B (" + l2 + u")" << C {cite(1, u"A"_qs, l1)};
        QTest::newRow("ellipsis with space")
                << u"[1] Deep dive ... (" + l1 + u")" << C {cite(1, u"Deep dive"_qs, l1)};
        QTest::newRow("ellipsis") << u"[1] Deep dive... (" + l1 + u")"
                                  << C {cite(1, u"Deep dive"_qs, l1)};
        // Removing the ellipsis leaves no title, so the link's own text stands in for it.
        QTest::newRow("only ellipsis becomes the link")
                << u"[1] ... (" + l1 + u")" << C {cite(1, l1, l1)};
        QTest::newRow("other scheme") << u"[1] A (ftp://x.example/a)"_qs << C {};
        // QUrl turns schemes into lower case, so a test of the parsed URL's scheme would let this
        // through; the row holds the parser to the text as written.
        QTest::newRow("capital scheme") << u"[1] A (HTTPS://x.example/a)"_qs << C {};
        QTest::newRow("javascript") << u"[1] A (javascript://x.example/%0Aalert(1))"_qs << C {};
        // The first number is one above the largest qint64 and its entry is dropped; the second is
        // exactly that maximum and is kept.
        QTest::newRow("number too large")
                << u"[9223372036854775808] A (" + l1 + u")\n[9223372036854775807] B (" + l2 + u")"
                << C {cite(9223372036854775807LL, u"B"_qs, l2)};
        QTest::newRow("non-ascii digits") << u"[١] A (" + l1 + u")" << C {};
        // The link runs to the last closing parenthesis, so the inner pair in "a_(b)" stays part
        // of it.
        QTest::newRow("parentheses inside link")
                << u"[1] Wiki (https://w.example/a_(b))"_qs
                << C {cite(1, u"Wiki"_qs, u"https://w.example/a_(b)"_qs)};
        // After the link an entry may end or go on with a hyphen tail. Other text voids that entry
        // but not the one on the next line.
        QTest::newRow("text after link without hyphen")
                << u"[1] A (" + l1 + u") extra\n[2] B (" + l2 + u")" << C {cite(2, u"B"_qs, l2)};
        // The title is surrounded by no-break, ideographic and em spaces, which trimming must
        // remove as it does ASCII blanks.
        QTest::newRow("unicode spaces around title")
                << u"[3]\u00a0\u3000Alpha\u2003 (" + l1 + u")" << C {cite(3, u"Alpha"_qs, l1)};
    }

    void entries()
    {
        QFETCH(QString, section);
        QFETCH(QList<ParsedCitation>, citations);
        const auto result = SourcesParser::parseEntries(section);
        QVERIFY2(result == citations,
                 qPrintable(u"got " + dump(result) + u"\nexpected " + dump(citations)));
    }

    // Hostile sections must not make the patterns backtrack for ever.
    void hostileInputFinishesQuickly_data()
    {
        QTest::addColumn<QString>("text");
        // Counted in characters; each repeated unit is divided by its own length, so "[1]" occurs
        // 34133 times and these rows stay near 102400 characters.
        const int size = 100 * 1024;
        QTest::newRow("parentheses") << QString(size, u'(');
        QTest::newRow("numbers") << QString(u"[1]"_qs).repeated(size / 3);
        QTest::newRow("numbers and parentheses") << QString(u"[1] ("_qs).repeated(size / 5);
        QTest::newRow("open link") << u"[1] a (http://"_qs + QString(size, u'(');
        QTest::newRow("links without close")
                << QString(u"[7] t (https://x.example "_qs).repeated(size / 25);
        QTest::newRow("title runs") << u"[1] "_qs + QString(u"( "_qs).repeated(size / 2);
        QTest::newRow("digits without bracket") << u"[1] ["_qs + QString(size, u'1');
        QTest::newRow("blanks after a number") << u"[1]"_qs + QString(100000, u' ');
        QTest::newRow("line breaks after a number") << u"[1]"_qs + QString(100000, u'\n');
    }

    void hostileInputFinishesQuickly()
    {
        QFETCH(QString, text);
        QElapsedTimer timer;
        timer.start();
        // Results are discarded, as only the time matters. One timer covers all three calls, so
        // the bound applies to their sum.
        SourcesParser::parseEntries(text);
        SourcesParser::parse(u"A\n## Sources\n" + text);
        // Here the long text also stands before the section, so the search for the rule and
        // heading has to get past it first.
        SourcesParser::parse(text + u"\n---\n## Sources\n" + text);
        // Bounded for a loaded machine: a pattern that backtracks on 100 KiB
        // takes far longer than this.
        QVERIFY2(timer.elapsed() < 5000 * vantor::test::timeBudgetFactor,
                 qPrintable(QString::number(timer.elapsed()) + u" ms"));
    }

    // A long run of blanks or line breaks after a number is read in one pass,
    // and a well-formed entry after it is still found.
    void blankRunsAfterANumberStayLinear_data()
    {
        QTest::addColumn<QChar>("blank");
        QTest::newRow("blanks") << QChar(u' ');
        QTest::newRow("line breaks") << QChar(u'\n');
    }

    void blankRunsAfterANumberStayLinear()
    {
        QFETCH(QChar, blank);
        const QString link = u"https://a.example/x"_qs;
        // Number 1 has neither title nor link, only the run of blanks, and must give way to entry
        // 2 even when both share a line.
        const QString section = u"[1]"_qs + QString(100000, blank) + u"[2] Found (" + link + u")";
        // The best of three runs, so a busy machine does not decide.
        qint64 best = std::numeric_limits<qint64>::max();
        QList<ParsedCitation> result;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            result = SourcesParser::parseEntries(section);
            best = std::min(best, timer.elapsed());
        }
        // Reading the run again from each of its 100000 positions would cost about five billion
        // steps, far beyond this bound, while a single pass fits.
        QVERIFY2(best < 10, qPrintable(QString::number(best) + u" ms"));
        QCOMPARE(result, (QList<ParsedCitation> {{2, u"Found"_qs, QUrl(link)}}));
    }
};

// The parser is called directly and needs no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestMarkdownSources)
#include "tst_markdown_sources.moc"
