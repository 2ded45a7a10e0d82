// The markdown views loaded with real content: no warnings, the blocks laid
// out, the copy button and the citations list behaving.

#include "design/markdown/CitationListModel.h"
#include "design/markdown/MarkdownSupport.h"
#include "design/markdown/TextFitting.h"

#include "support/InlineQml.h"
#include "support/WarningCollector.h"
#include <QClipboard>
#include <QGuiApplication>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Renders markdown through inline QML on one shared engine and reads the results back as
// properties and as the tree of child items. A helper creates each item and another walks its
// descendants, so a test compares what was drawn with the source it passed in. The warning
// collector is emptied before a test runs and has to be empty after it, so a QML warning fails a
// test whose own checks passed. The column width and truncation tests skip QML and call the C++
// functions directly.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;

class TestMarkdownViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;

    // The caller owns the result, so the item is destroyed when the test function returns, before
    // cleanup() looks at the collected warnings. Callers check for null before they use it.
    std::unique_ptr<QQuickItem> create(const QString &qml)
    {
        return std::unique_ptr<QQuickItem>(test::createInlineItem(*m_engine, qml, nullptr));
    }

    // Collects descendants depth first, a parent before its children and siblings in childItems()
    // order, which is why callers can compare the result with an ordered list. The root itself is
    // not included.
    static QList<QQuickItem *> itemsOfType(QQuickItem *root, const char *className)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *child : root->childItems()) {
            // A prefix is compared because the engine appends a generated suffix to the class name
            // of a type declared in QML, so an exact match on such a type would fail.
            if (QString::fromLatin1(child->metaObject()->className())
                        .startsWith(QLatin1String(className)))
                found.append(child);
            // The descent goes on below a match too, so an item nested in another of the same type
            // is still found.
            found.append(itemsOfType(child, className));
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before the engine exists, so that messages from setting up the engine and its
        // imports are not missed.
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    // Qt Test runs this before each test function and before each data row, so warnings of one row
    // are not charged to the next.
    void init() { vantor::test::WarningCollector::clear(); }
    // Runs after each data row as well, and a failed check here fails the row that has just run.
    // The collected text becomes the failure message.
    void cleanup()
    {
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void rendererLaysOutEveryKind()
    {
        // The doubled backslashes leave \n in the QML source, where the QML string literal turns
        // it into a line break. The eight blocks are heading, paragraph, code, quote, bullet list,
        // ordered list, table and rule.
        auto item = create(
                QString::fromUtf16(u"\n"
                                   u"import QtQuick\n"
                                   u"import Vantor.Design\n"
                                   u"MarkdownBlockRenderer {\n"
                                   u"    width: 400\n"
                                   u"    markdown: \"# Title\\n\\npara "
                                   u"**b**\\n\\n```js\\nx()\\n```\\n\\n> q\\n\\n- a\\n- b\\n\\n3. "
                                   u"c\\n7. d\\n\\n| h | i |\\n|---|---|\\n| 1 | 2 |\\n\\n---\"\n"
                                   u"}\n"));
        QVERIFY(item);
        // The height may turn positive only once the event loop has run, so it is polled. The
        // children are inspected after that.
        QTRY_VERIFY_WITH_TIMEOUT(item->height() > 0, 20000);
        // Eight blocks, eight loaders with a view each.
        int loaded = 0;
        // Looks at direct children only, so a loader inside a block's view would not add to the
        // count. A loader without an item adds 0, which makes a block without a view show up as a
        // total below 8.
        for (QQuickItem *child : item->childItems()) {
            if (QString::fromLatin1(child->metaObject()->className()).startsWith(u"QQuickLoader"))
                loaded += child->property("item").value<QObject *>() ? 1 : 0;
        }
        QCOMPARE(loaded, 8);
        // The ordered markers keep the written numbers.
        QStringList texts;
        // The source numbers its items 3 and 7. A list that counted on from its first number would
        // show "4." instead of "7." and fail here.
        for (QQuickItem *t : itemsOfType(item.get(), "QQuickText"))
            texts.append(t->property("text").toString());
        QVERIFY2(texts.contains(u"3."_qs) && texts.contains(u"7."_qs),
                 qPrintable(texts.join(u'|')));
    }

    // What the renderer draws for each kind: the texts of its text items in
    // tree order, markup stripped. A short table row is filled with empty
    // cells.
    void rendererDrawsEachKind_data()
    {
        // The markdown goes into a QML string literal, so rows write line breaks as \\n and must
        // not contain a double quote.
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("paragraph") << u"para **b**"_qs << QStringList {u"para b"_qs};
        QTest::newRow("heading") << u"### Title"_qs << QStringList {u"Title"_qs};
        QTest::newRow("code with language")
                << u"```js\\nx()\\n```"_qs << QStringList {u"js"_qs, u"Copy"_qs, u"x()"_qs};
        // The language label is still there as a text item when the fence names no language. It is
        // just empty, so the list keeps three entries.
        QTest::newRow("code without language")
                << u"```\\ny\\n```"_qs << QStringList {QString(), u"Copy"_qs, u"y"_qs};
        // Two quoted lines form one paragraph in one text item, with the line break reduced to a
        // space.
        QTest::newRow("quote") << u"> q\\n> r"_qs << QStringList {u"q r"_qs};
        QTest::newRow("bullets") << u"- a\\n- *b*"_qs
                                 << QStringList {u"\u2022"_qs, u"a"_qs, u"\u2022"_qs, u"b"_qs};
        QTest::newRow("ordered") << u"3. c\\n7. d"_qs
                                 << QStringList {u"3."_qs, u"c"_qs, u"7."_qs, u"d"_qs};
        // Three rows of two columns give six text items. The last row has one cell, so its second
        // is the empty string at the end.
        QTest::newRow("table") << u"| h | i |\\n|---|---|\\n| 1 | 2 |\\n| 3 |"_qs
                               << QStringList {u"h"_qs, u"i"_qs, u"1"_qs,
                                               u"2"_qs, u"3"_qs, QString()};
        // A rule has no text at all, so for this row the wait for a positive height is what shows
        // that something was laid out.
        QTest::newRow("rule") << u"---"_qs << QStringList {};
    }

    void rendererDrawsEachKind()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, texts);
        auto item = create(u"import Vantor.Design\nMarkdownBlockRenderer { width: 400\n"
                           u"    markdown: \"%1\" }\n"_qs.arg(markdown));
        QVERIFY(item);
        QTRY_VERIFY_WITH_TIMEOUT(item->height() > 0, 20000);
        QStringList drawn;
        for (QQuickItem *t : itemsOfType(item.get(), "")) {
            // inherits() follows the base classes, so a QML type built on Text counts as well,
            // although its own class name does not begin with QQuickText.
            if (!t->inherits("QQuickText"))
                continue;
            QString text = t->property("text").toString();
            // Tags become spaces rather than nothing, so words parted only by a tag do not run
            // together. The surplus goes in simplified(): "para <b>b</b>" ends as "para b".
            text.replace(QRegularExpression(u"<[^>]*>"_qs), u" "_qs);
            drawn.append(text.simplified());
        }
        // The whole lists are compared, so a missing, extra or reordered text fails, and the
        // message shows what was drawn.
        QVERIFY2(drawn == texts, qPrintable(drawn.join(u'|')));
    }

    void emptyRendererDrawsNothing()
    {
        auto item = create(u"import Vantor.Design\nMarkdownBlockRenderer { width: 100 }"_qs);
        QVERIFY(item);
        QCOMPARE(item->height(), 0.0);
    }

    // Mixes a literal tag with real markdown in one string: the tag must come out escaped while
    // **b** still becomes a bold element, so escaping the finished output would fail as well.
    void markdownTextNeverPassesInputMarkup()
    {
        auto item = create(
                QString::fromUtf16(u"\n"
                                   u"import Vantor.Design\n"
                                   u"MarkdownText { content: \"<img src=x onerror=1> **b**\" }\n"));
        QVERIFY(item);
        const QString text = item->property("text").toString();
        QVERIFY(!text.contains(u"<img"_qs));
        QVERIFY(text.contains(u"&lt;img"_qs));
        QVERIFY(text.contains(u"<b>b</b>"_qs));
        // A plain string handed over as "preparsed" is not trusted as markup.
        item->setProperty("preparsed", u"<img src=x>"_qs);
        QVERIFY(!item->property("text").toString().contains(u"<img"_qs));
    }

    void copyButtonCopiesAndResets()
    {
        auto item = create(
                QString::fromUtf16(u"\n"
                                   u"import Vantor.Design\n"
                                   u"CodeBlockCopyButton { code: \"line 1\\n  line 2\" }\n"));
        QVERIFY(item);
        // Puts a known other text on the clipboard first, so the comparison below can pass only if
        // copy() replaced it.
        QGuiApplication::clipboard()->setText(u"before"_qs);
        QMetaObject::invokeMethod(item.get(), "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), u"line 1\n  line 2"_qs);
        QVERIFY(item->property("copied").toBool());
        // A second click while the feedback shows does not extend it: the
        // feedback does not change (its 1.5 s run starts only on a change),
        // and it ends once, no sooner than 1.5 s after the first click.
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        // The spy starts after the first copy has already set the flag, so it counts later changes
        // only: none for the second copy, one for the reset.
        QSignalSpy changes(item.get(), SIGNAL(copiedChanged()));
        QMetaObject::invokeMethod(item.get(), "copy");
        QCOMPARE(changes.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!item->property("copied").toBool(), 10000);
        // The timer starts a little after the feedback did, so it can read slightly under 1.5 s.
        // The limit of 1400 ms leaves room for that.
        QVERIFY(sinceFirst.elapsed() >= 1400);
        QCOMPARE(changes.size(), 1);
    }

    void citationsLabelAndToggle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << u"0 Sources"_qs;
        QTest::newRow("one") << 1 << u"1 Source"_qs;
        QTest::newRow("two") << 2 << u"2 Sources"_qs;
    }
    void citationsLabelAndToggle()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QList<ParsedCitation> citations;
        QStringList links;
        for (int i = 1; i <= count; ++i) {
            citations.append(
                    {i, u"Title "_qs + QString::number(i), QUrl(u"https://e.example/"_qs)});
            // arg() replaces both %1 markers with the same number, so i = 2 gives "[2] Title 2".
            links.append(u"[%1] Title %1"_qs.arg(i));
        }
        // Declared before the item, which gets just a pointer to it. Locals are destroyed in
        // reverse order, so the model outlives the item.
        CitationListModel model;
        model.setRows(citations);
        auto item = create(u"import Vantor.Design\nCitationsDisclosureGroup { width: 300 }"_qs);
        QVERIFY(item);
        item->setProperty("citations", QVariant::fromValue(&model));
        QStringList texts;
        // The group is still collapsed here, and the link texts are expected all the same:
        // collapsing does not remove their items from the tree.
        for (QQuickItem *t : itemsOfType(item.get(), "QQuickText"))
            texts.append(t->property("text").toString());
        QVERIFY2(texts.contains(label), qPrintable(texts.join(u'|')));
        for (const QString &link : std::as_const(links))
            QVERIFY2(texts.contains(link), qPrintable(texts.join(u'|')));
        // The label reads as its text, each link as its line.
        QStringList names;
        for (QQuickItem *c : itemsOfType(item.get(), "VdClickable"))
            names.append(c->property("accessibleName").toString());
        // An exact comparison, so the label has to come first, the links follow in citation order,
        // and no other clickable may appear in the group.
        QCOMPARE(names, QStringList {label} + links);
        QVERIFY(!item->property("isExpanded").toBool());
        QMetaObject::invokeMethod(item.get(), "toggle");
        QVERIFY(item->property("isExpanded").toBool());
        QMetaObject::invokeMethod(item.get(), "toggle");
        QVERIFY(!item->property("isExpanded").toBool());
    }
    void columnWidthsFill_data()
    {
        QTest::addColumn<QList<qreal>>("natural");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<QList<qreal>>("expected");
        // The natural widths take 30 of 100. The remaining 70 is split into 35 for each column,
        // giving 45 and 55.
        QTest::newRow("room to spare is shared equally")
                << QList<qreal> {10, 20} << qreal(100) << QList<qreal> {45, 55};
        // An equal share would be 70. The first column needs just 10 and keeps it, and the other
        // two split the remaining 200.
        QTest::newRow("narrow columns keep their width")
                << QList<qreal> {10, 200, 300} << qreal(210) << QList<qreal> {10, 100, 100};
        QTest::newRow("all too wide share equally")
                << QList<qreal> {300, 200} << qreal(100) << QList<qreal> {50, 50};
        QTest::newRow("no room") << QList<qreal> {10, 10} << qreal(0) << QList<qreal> {0, 0};
        QTest::newRow("no columns") << QList<qreal> {} << qreal(50) << QList<qreal> {};
    }
    void columnWidthsFill()
    {
        QFETCH(QList<qreal>, natural);
        QFETCH(qreal, available);
        QFETCH(QList<qreal>, expected);
        QCOMPARE(fitColumnWidths(natural, available), expected);
    }

    void truncationEndsInEllipsisWithinTheLimit()
    {
        const QFont font = QGuiApplication::font();
        StyledText text = parseInlineMarkdown(QString(u"word "_qs).repeated(40)
                                              + u"**bold tail that goes on and on**"_qs);
        const StyledText cut = truncatedToLines(text, font, 150, 2);
        // Checks the premise: if the full text fitted into two lines, it would come back unchanged
        // and the ellipsis check would mean nothing.
        QVERIFY(styledLineCount(text, font, 150) > 2);
        QVERIFY(styledLineCount(cut, font, 150) <= 2);
        const QString plain = cut.plainText();
        QVERIFY(plain.endsWith(u'\u2026'));
        // Without the ellipsis, and any space left before it, the cut text must be a prefix of the
        // original, so nothing was dropped from the middle.
        QVERIFY(text.plainText().startsWith(plain.chopped(1).trimmed()));
        // Text that fits, no limit and no width all leave the text alone.
        const StyledText shortText = parseInlineMarkdown(u"a **b**"_qs);
        QCOMPARE(truncatedToLines(shortText, font, 150, 2), shortText);
        QCOMPARE(truncatedToLines(text, font, 150, 0), text);
        QCOMPARE(truncatedToLines(text, font, 0, 2), text);

        // Cutting inside a styled run keeps its style; a character made of
        // several code units is never cut in two.
        const StyledText bold = parseInlineMarkdown(
                u"**"_qs + QString(u"bold "_qs).repeated(60).trimmed() + u"**"_qs);
        const StyledText boldCut = truncatedToLines(bold, font, 150, 1);
        QVERIFY(!boldCut.runs.isEmpty());
        // The last run is where the cut ends, so it must still be Strong.
        QVERIFY(boldCut.runs.last().has(InlineStyle::Strong));
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");
        const StyledText emoji = StyledText::plain(family.repeated(80));
        const QString emojiCut = truncatedToLines(emoji, font, 150, 1).plainText().chopped(1);
        // An empty result would pass the remainder check below, since 0 is a multiple of any
        // length.
        QVERIFY(!emojiCut.isEmpty());
        // The text is one sequence repeated, so a length that is no multiple of the sequence means
        // the cut fell inside one.
        QCOMPARE(emojiCut.size() % family.size(), 0);
    }

    void viewsApplyLimitsAndContentWidths()
    {
        const QString words = QString(u"word "_qs).repeated(50);
        auto text = create(u"import Vantor.Design\nMarkdownText { width: 120; maximumLines: 2; "
                           u"content: \"%1\" }\n"_qs.arg(words));
        QVERIFY(text);
        QVERIFY(text->property("text").toString().contains(u'\u2026'));
        QVERIFY(text->property("lineCount").toInt() <= 2);

        const QString source = u"| n | description |\\n|---|---|\\n| 1 | %1|"_qs.arg(
                QString(u"long "_qs).repeated(60));
        auto renderer = create(u"import Vantor.Design\nMarkdownBlockRenderer { width: 400\n"
                               u"    markdown: \"%1\" }\n"_qs.arg(source));
        QVERIFY(renderer);
        const QList<QQuickItem *> tables = itemsOfType(renderer.get(), "MarkdownTable");
        QCOMPARE(tables.size(), 1);
        QQuickItem *table = tables[0];
        const QVariantList widths = table->property("columnWidths").toList();
        QCOMPARE(widths.size(), 2);
        // Half of 400 would be 200, so a width under 60 shows that the short column kept near its
        // content while the long one took the rest.
        QVERIFY(widths[0].toReal() < 60);
        QCOMPARE(widths[0].toReal() + widths[1].toReal(), 400.0);
    }
};

QTEST_MAIN(TestMarkdownViews)
#include "tst_markdown_views.moc"
