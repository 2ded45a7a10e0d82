// The native markdown block view: stacking and fitting, per-kind frames,
// lists, tables, the caches by key, redraws by width, links and theme
// changes.
#include "chat/messagelist/MarkdownBlocksView.h"
#include "platform/AppNotifications.h"
#include "support/QueuedWork.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;

namespace {

using B = ParsedMarkdownBlock;

// Runs the real parser, so a test that uses it depends on how the text splits into blocks as well
// as on the view.
QList<B> blocksOf(const QString &markdown)
{
    return ParsedMarkdown::parse(markdown).blocks;
}

// Skips the parser: the text is taken as it stands, and each call gives exactly one paragraph.
B paragraphBlock(const QString &text)
{
    return B {B::Paragraph {StyledText::plain(text)}};
}

QStringList frameTexts(const QList<MarkdownBlocksView::Frame> &frames)
{
    QStringList texts;
    for (const auto &frame : frames)
        texts << frame.text;
    return texts;
}

} // namespace

// The tests ask the view for numbers and frames instead of drawn pixels. Most of them compare
// frames with heights the view measured itself, so they hold for whatever font the machine has;
// fixed figures appear just for insets, gaps and counts.
class TestMarkdownBlocksView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fittingAndStacking()
    {
        MarkdownBlocksView view;
        // A view without blocks reports a height of 1, not 0.
        QCOMPARE(view.fittingHeight(300), 1.0);
        view.setBlocks({paragraphBlock(u"first paragraph"_qs),
                        paragraphBlock(u"a second paragraph that is long enough to wrap at a "
                                       u"narrow width of the view for sure"_qs)});
        const double first = view.measureBlock(0, 200);
        const double second = view.measureBlock(1, 200);
        // The second text has to wrap at 200, otherwise both heights would be the same and the
        // sums below would not show which block was counted where.
        QVERIFY(second > first);
        // Blocks stand 8 apart and nothing follows the last one, so two blocks bring a single gap.
        QCOMPARE(view.fittingHeight(200), first + 8 + second);
        QCOMPARE(view.blockTops(200), (QList<double> {0, first + 8}));
        const auto frames = view.frames(200);
        // A paragraph yields one frame, so frame 1 belongs to the second block. Its text starts
        // right at the block's top, with no inset.
        QCOMPARE(frames.at(1).rect.y(), first + 8);
        // Without a width the view measures at 400.
        QCOMPARE(view.fittingHeight(), view.fittingHeight(400));
    }

    void kindOffsets_data()
    {
        // The view holds one block whose top is 0, so textX and textY are also the insets within
        // the block. extraHeight is what the block measures beyond its text: H1 has 4 above and 4
        // extra, so nothing is left below the text, while code has 22 above and 30 extra, which
        // leaves 8 below.
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("textX");
        QTest::addColumn<double>("textY");
        QTest::addColumn<double>("extraHeight");
        QTest::newRow("H1") << u"# Title"_qs << u"h0"_qs << 0.0 << 4.0 << 4.0;
        QTest::newRow("H3") << u"### Title"_qs << u"h0"_qs << 0.0 << 2.0 << 2.0;
        QTest::newRow("H9 as H6") << u"###### Title"_qs << u"h0"_qs << 0.0 << 2.0 << 2.0;
        QTest::newRow("code") << u"```\nx = 1\n```"_qs << u"code0"_qs << 10.0 << 22.0 << 30.0;
        // The same figures as without a language: the room for the label is kept above the code
        // either way, so the code does not move when a language is named.
        QTest::newRow("code with language")
                << u"```js\nx = 1\n```"_qs << u"code0"_qs << 10.0 << 22.0 << 30.0;
        // The text starts at the block's top, so all 4 of the extra height lie below it.
        QTest::newRow("quote") << u"> quoted"_qs << u"bq0"_qs << 11.0 << 0.0 << 4.0;
    }
    void kindOffsets()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, key);
        QFETCH(double, textX);
        QFETCH(double, textY);
        QFETCH(double, extraHeight);
        MarkdownBlocksView view;
        view.setBlocks(blocksOf(markdown));
        const auto frames = view.frames(300);
        // Searched by key, not by position, because a code block with a language puts its label's
        // frame before the code's.
        const auto it = std::find_if(frames.begin(), frames.end(),
                                     [&](const auto &f) { return f.key == key; });
        // Has to come before the iterator is read: on failure QVERIFY leaves the function.
        QVERIFY(it != frames.end());
        QCOMPARE(it->rect.x(), textX);
        QCOMPARE(it->rect.y(), textY);
        QCOMPARE(view.measureBlock(0, 300), it->rect.height() + extraHeight);
    }

    void codeLabelOnlyWithLanguage()
    {
        MarkdownBlocksView view;
        // The block is built by hand to give an exactly empty language; the code then has the only
        // frame.
        view.setBlocks({B {B::CodeBlock {QString(), u"x"_qs}}});
        QVERIFY(!view.frames(300).isEmpty());
        QCOMPARE(view.frames(300).size(), 1);
        view.setBlocks({B {B::CodeBlock {u"js"_qs, u"x"_qs}}});
        QCOMPARE(view.frames(300).size(), 2);
        // The label comes first and sits at y 6, above the code, whose text starts at 22.
        QCOMPARE(view.frames(300).first().rect.topLeft(), QPointF(10, 6));
    }

    void lists()
    {
        MarkdownBlocksView view;
        QString bullets;
        // One item more than the 30 a list shows.
        for (int i = 0; i < 31; ++i)
            bullets += u"- item %1\n"_qs.arg(i);
        view.setBlocks(blocksOf(bullets));
        QStringList texts = frameTexts(view.frames(300));
        // The 31st item has no mark of its own; the closing line that counts the rest takes its
        // place.
        QCOMPARE(texts.count(u"•"_qs), 30);
        QCOMPARE(texts.last(), u"1 more items…"_qs);

        // Items are numbered from 0, so "item 30" is the 31st. Cutting from there to the end
        // leaves exactly 30, the largest list that needs no closing line.
        bullets.chop(bullets.size() - bullets.lastIndexOf(u"- item 30"_qs));
        view.setBlocks(blocksOf(bullets));
        texts = frameTexts(view.frames(300));
        QCOMPARE(texts.count(u"•"_qs), 30);
        QVERIFY(!texts.last().contains(u"more items"_qs));

        // Numbering goes on from the number in the source, here 3, and does not restart at 1.
        view.setBlocks(blocksOf(u"3. c\n4. d\n5. e"_qs));
        const auto frames = view.frames(300);
        QCOMPARE(frameTexts(frames),
                 (QStringList {u"3."_qs, u"c"_qs, u"4."_qs, u"d"_qs, u"5."_qs, u"e"_qs}));
        // Marks and texts alternate, so the odd frames are the item texts; they start at x 26, to
        // the right of the marks.
        QCOMPARE(frames.at(1).rect.x(), 26.0);
        // Items stand 4 apart, the mark's own height not counted.
        QCOMPARE(frames.at(3).rect.y(), frames.at(1).rect.bottom() + 4);
    }

    void tableGeometry()
    {
        const double row = MarkdownBlocksView::tableRowHeight();
        QCOMPARE(MarkdownBlocksView::tableHeight(0, row), row + 0.5);
        // Three body rows and the header make four rows. The header adds 0.5 as it does without
        // rows, and the two gaps between three body rows add 0.5 each, which is the 1.0.
        QCOMPARE(MarkdownBlocksView::tableHeight(3, row), row * 4 + 0.5 + 1.0);
        // Columns that fit share the spare width evenly: 200 - (50 + 30) = 120, so each gains 60.
        QCOMPARE(MarkdownBlocksView::tableColumnWidths({50, 30}, 200), (QList<double> {110, 90}));
        // Columns that are too wide shrink in proportion: 300 + 100 = 400 is twice the room, so
        // both are halved.
        QCOMPARE(MarkdownBlocksView::tableColumnWidths({300, 100}, 200), (QList<double> {150, 50}));

        MarkdownBlocksView view;
        B::Table table;
        table.header = {StyledText::plain(u"a"_qs), StyledText::plain(u"b"_qs),
                        StyledText::plain(u"c"_qs)};
        // Rows of uneven length: the header sets three columns, the first row has five cells and
        // the second has one.
        table.rows = {{StyledText::plain(u"1"_qs), StyledText::plain(u"2"_qs),
                       StyledText::plain(u"3"_qs), StyledText::plain(u"4"_qs),
                       StyledText::plain(u"5"_qs)},
                      {StyledText::plain(u"only"_qs)}};
        view.setBlocks({B {table}});
        QCOMPARE(view.measureBlock(0, 300), MarkdownBlocksView::tableHeight(2, row));
        // Cells past the header's columns are dropped, so "4" and "5" are absent, and the cells
        // the short row lacks get no frame: 3 + 3 + 1 = 7.
        QCOMPARE(frameTexts(view.frames(300)),
                 (QStringList {u"a"_qs, u"b"_qs, u"c"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"only"_qs}));
        // Cells are clipped to their own cell.
        for (const auto &frame : view.frames(300))
            QVERIFY(frame.clip && frame.clip->height() == row);

        // No header means no columns, so the table takes no height and gives no frames, although
        // its rows are still there.
        table.header.clear();
        view.setBlocks({B {table}});
        QCOMPARE(view.measureBlock(0, 300), 0.0);
        QVERIFY(view.frames(300).isEmpty());
    }

    void cachesAndRedraws()
    {
        MarkdownBlocksView view;
        QList<B> blocks;
        for (int i = 0; i < 20; ++i)
            blocks << paragraphBlock(u"paragraph number %1 with a few words in it"_qs.arg(i));
        view.setBlocks(blocks);
        view.fittingHeight(300);
        // layoutsCreated counts over the view's whole life and does not fall when a cache is
        // emptied, so the checks below compare with this value.
        const qsizetype made = view.layoutsCreated();
        QCOMPARE(made, 20);
        // Another width lays the cached texts out again; it builds none.
        view.fittingHeight(280);
        QCOMPARE(view.layoutsCreated(), made);

        // The same list again keeps the caches; another empties them (and
        // measuring it builds its texts anew).
        view.setBlocks(blocks);
        QCOMPARE(view.layoutsCreated(), made);
        blocks.removeLast();
        view.setBlocks(blocks);
        // Nothing was measured by the test since setBlocks, yet 19 texts are cached: setting a
        // different list measures it at once. All 19 are built again, the unchanged ones too,
        // because the whole cache was emptied.
        QCOMPARE(view.cachedTextCount(), 19);
        QCOMPARE(view.layoutsCreated(), made + 19);

        view.setSize(QSizeF(300, 100));
        // Read after setSize, so that a repaint caused by the first sizing is not counted.
        const qsizetype repaints = view.repaintRequests();
        // A step of 0.4 asks for no redraw. Going on to 301.4 is a full 1.0 more and asks for
        // exactly one.
        view.setWidth(300.4);
        QCOMPARE(view.repaintRequests(), repaints);
        view.setWidth(301.4);
        QCOMPARE(view.repaintRequests(), repaints + 1);
    }

    void themeChangeEmptiesCaches()
    {
        MarkdownBlocksView view;
        view.setBlocks({paragraphBlock(u"x"_qs)});
        view.fittingHeight(200);
        const qsizetype made = view.layoutsCreated();
        const qsizetype repaints = view.repaintRequests();
        Q_EMIT platform::AppNotifications::shared().vdThemeDidChange();
        // The change reaches the view through the event queue, so its effect has to be waited for
        // and cannot be checked right after the signal.
        QTRY_VERIFY_WITH_TIMEOUT(view.repaintRequests() > repaints, 20000);
        test::runQueuedWork();
        QCOMPARE(view.cachedTextCount(), 0);
        view.fittingHeight(200);
        // The text is built again when it is next measured; until then the cache stays empty.
        QCOMPARE(view.layoutsCreated(), made + 1);

        // A view gone before the queued change is delivered is not reached.
        auto *gone = new MarkdownBlocksView;
        gone->setBlocks({paragraphBlock(u"x"_qs)});
        Q_EMIT platform::AppNotifications::shared().vdThemeDidChange();
        // Deleted before control returns to the event loop, so the change is still waiting when
        // its receiver goes. The wait below runs the loop; the test passes if nothing is called on
        // the deleted view.
        delete gone;
        QTest::qWait(10);
    }

    void links()
    {
        MarkdownBlocksView view;
        view.setBlocks(blocksOf(u"[web](https://example.org) and [mail](mailto:a@b.c)\n\n"
                                u"```\n[web](https://example.org)\n```"_qs));
        // Sized to the same width as the frames asked for below, so that points taken from those
        // frames are right for linkAt.
        view.setSize(QSizeF(400, view.fittingHeight(400)));
        const auto frames = view.frames(400);
        // A few pixels into the first line, which begins with the word "web".
        const QPointF onWeb = frames.first().rect.topLeft() + QPointF(8, 6);
        QCOMPARE(view.linkAt(onWeb), std::optional<QUrl>(QUrl(u"https://example.org"_qs)));
        // In the gap below the paragraph, in the code block, past the text.
        QCOMPARE(view.linkAt(QPointF(8, frames.first().rect.bottom() + 3)), std::nullopt);
        // The block holds the same link source as the paragraph, but in code it is literal text.
        QCOMPARE(view.linkAt(frames.last().rect.topLeft() + QPointF(8, 6)), std::nullopt);
        QCOMPARE(view.linkAt(QPointF(390, 6)), std::nullopt);

        QSignalSpy activated(&view, &MarkdownBlocksView::linkActivated);
        // A click on the mail link does nothing: only web links open.
        std::optional<QPointF> onMail;
        // Where the second link starts depends on the font, so the line is scanned in steps of 2.
        // linkAt does report the mail link; it is the click that ignores it.
        for (double x = 0; x < 400 && !onMail; x += 2) {
            const QPointF at = frames.first().rect.topLeft() + QPointF(x, 6);
            const auto link = view.linkAt(at);
            if (link && link->scheme() == u"mailto")
                onMail = at;
        }
        // onMail is dereferenced from here on, so it must hold a point.
        QVERIFY(onMail);

        // The pointer: a hand over the web link, the arrow over the mail
        // link, in the code block, in the gap, and once it leaves.
        const auto cursorAt = [&view](QPointF at) {
            // Sent straight to the view, which is in no window here, so the real pointer plays no
            // part.
            QHoverEvent move(QEvent::HoverMove, at, at, at);
            QCoreApplication::sendEvent(&view, &move);
            return view.cursor().shape();
        };
        QCOMPARE(cursorAt(onWeb), Qt::PointingHandCursor);
        QCOMPARE(cursorAt(*onMail), Qt::ArrowCursor);
        // Back to the hand before each further place is tried; otherwise an arrow left over from
        // the step before would pass for a change.
        QCOMPARE(cursorAt(onWeb), Qt::PointingHandCursor);
        QCOMPARE(cursorAt(frames.last().rect.topLeft() + QPointF(8, 6)), Qt::ArrowCursor);
        QCOMPARE(cursorAt(onWeb), Qt::PointingHandCursor);
        QCOMPARE(cursorAt(QPointF(8, frames.first().rect.bottom() + 3)), Qt::ArrowCursor);
        cursorAt(onWeb);
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), onWeb);
        QCoreApplication::sendEvent(&view, &leave);
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);

        QMouseEvent press(QEvent::MouseButtonPress, *onMail, *onMail, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, *onMail, *onMail, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        // The press is left unaccepted, so it stays free for other handlers. The release is sent
        // all the same, to show that it does not open the link either.
        QVERIFY(!press.isAccepted());
        QCoreApplication::sendEvent(&view, &release);
        QCOMPARE(activated.size(), 0);
    }
};

QTEST_MAIN(TestMarkdownBlocksView)
#include "tst_markdown_blocks_view.moc"
