#include "design/markdown/MarkdownBlockListModel.h"
#include "design/markdown/MarkdownCache.h"
#include "design/markdown/MarkdownSupport.h"
#include "platform/WorkerPool.h"
#include "support/HeldWorkers.h"
#include "support/TimeBudget.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <qcorotask.h>

#include <memory>

using namespace vantor;

Q_DECLARE_METATYPE(QList<vantor::StyledRun>)

namespace {

StyledRun run(const QString &text, unsigned styles = 0, const QString &link = QString())
{
    return {text, styles, link};
}
constexpr unsigned strong = unsigned(InlineStyle::Strong);
constexpr unsigned em = unsigned(InlineStyle::Emphasis);
constexpr unsigned code = unsigned(InlineStyle::Code);
constexpr unsigned strike = unsigned(InlineStyle::Strikethrough);

QString dump(const QList<StyledRun> &runs)
{
    QStringList out;
    for (const auto &r : runs)
        out.append(u'{' + r.text + u'|' + QString::number(r.styles) + u'|' + r.link + u'}');
    return out.join(u' ');
}

QList<MessageCacheEntry> entries(int from, int count, const QString &prefix = u"m"_qs)
{
    QList<MessageCacheEntry> list;
    for (int i = from; i < from + count; ++i)
        list.append({prefix + QString::number(i), u"text " + QString::number(i)});
    return list;
}

void prepare(MarkdownCache &cache, QList<MessageCacheEntry> list)
{
    QCoro::waitFor(cache.prepare(std::move(list)));
}

// Large enough that its parse is still running when prepare() first
// suspends, so the tests can look at the in-flight state.
QString slowText()
{
    static const QString text = QString(u"plain words "_qs).repeated(200000);
    return text;
}

QString plainOf(const MarkdownCache &cache, const QString &id)
{
    const auto parsed = cache.parsed(id);
    return parsed ? parsed->inlineAttributed().plainText() : u"<absent>"_qs;
}

} // namespace

class TestMarkdownCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inlineStyling_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<StyledRun>>("runs");
        using R = QList<StyledRun>;
        QTest::newRow("strong") << u"a **b** c"_qs
                                << R {run(u"a "_qs), run(u"b"_qs, strong), run(u" c"_qs)};
        QTest::newRow("emphasis both markers")
                << u"*a* _b_"_qs << R {run(u"a"_qs, em), run(u" "_qs), run(u"b"_qs, em)};
        QTest::newRow("nested") << u"**a _b_**"_qs
                                << R {run(u"a "_qs, strong), run(u"b"_qs, strong | em)};
        QTest::newRow("code keeps markers literal")
                << u"`**x**` y"_qs << R {run(u"**x**"_qs, code), run(u" y"_qs)};
        QTest::newRow("double backtick code") << u"`` a`b ``"_qs << R {run(u"a`b"_qs, code)};
        QTest::newRow("strikethrough") << u"~~no~~"_qs << R {run(u"no"_qs, strike)};
        QTest::newRow("link") << u"see [the **docs**](https://d.example/x)"_qs
                              << R {run(u"see "_qs), run(u"the "_qs, 0, u"https://d.example/x"_qs),
                                    run(u"docs"_qs, strong, u"https://d.example/x"_qs)};
        QTest::newRow("autolink") << u"<https://a.example>"_qs
                                  << R {run(u"https://a.example"_qs, 0, u"https://a.example"_qs)};
        QTest::newRow("escapes") << u"\\*a\\* \\[b]"_qs << R {run(u"*a* [b]"_qs)};
        QTest::newRow("whitespace and block syntax stay")
                << u"# h\n  - a   b\n"_qs << R {run(u"# h\n  - a   b\n"_qs)};
        QTest::newRow("unmatched markers literal")
                << u"a * b ** c ` d [e"_qs << R {run(u"a * b ** c ` d [e"_qs)};
        QTest::newRow("intraword underscore")
                << u"snake_case_name"_qs << R {run(u"snake_case_name"_qs)};
        QTest::newRow("html stays text")
                << u"<b>x</b><img src=y>"_qs << R {run(u"<b>x</b><img src=y>"_qs)};
        QTest::newRow("unpaired surrogate falls back to plain")
                << (u"**a** "_qs + QChar(0xD800)) << R {run(u"**a** "_qs + QChar(0xD800))};
    }

    void inlineStyling()
    {
        QFETCH(QString, text);
        QFETCH(QList<StyledRun>, runs);
        const StyledText styled = parseInlineMarkdown(text);
        QVERIFY2(styled.runs == runs,
                 qPrintable(u"got " + dump(styled.runs) + u"\nexpected " + dump(runs)));
    }

    // The view's markup carries no tag or entity from the input.
    void markupEscapesInput()
    {
        const QString markup = styledTextMarkup(parseInlineMarkdown(
                u"<script>&amp; \"q\" 'a' [x](https://e.example/?a=1&b='c') **<i>**\nnext"_qs));
        QVERIFY(!markup.contains(u"<script>"_qs));
        QVERIFY(markup.contains(u"&lt;script&gt;&amp;amp; &quot;q&quot; &#39;a&#39;"_qs));
        QVERIFY(markup.contains(u"<a href=\"https://e.example/?a=1&amp;b=&#39;c&#39;\">x</a>"_qs));
        // A destination that would break out of the attribute is no link.
        const QString quoted =
                styledTextMarkup(parseInlineMarkdown(u"[x](https://e.example/\"><b>)"_qs));
        QVERIFY(!quoted.contains(u"<a "_qs));
        QVERIFY(!quoted.contains(u"<b>"_qs));
        QVERIFY(markup.contains(u"<b>&lt;i&gt;</b><br>next"_qs));
        // Links with other schemes are shown as text, not as anchors.
        const QString js = styledTextMarkup(parseInlineMarkdown(u"[x](javascript:alert(1))"_qs));
        QVERIFY(!js.contains(u"<a "_qs));
        QVERIFY(js.contains(u">x<"_qs));
    }

    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << u"https://a.example/x"_qs << true;
        QTest::newRow("http") << u"http://a.example"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("no host") << u"https:///x"_qs << false;
        QTest::newRow("relative") << u"/x"_qs << false;
    }
    void links()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(isOpenableLink(url), openable);
    }

    void hostileInlineInputIsFast()
    {
        // A quarter of a mebibyte: read in one pass it is done in a fraction
        // of the bound even on a loaded machine, while any pass that goes
        // back over the text for each marker takes far longer.
        const int size = 1 << 18;
        for (const QString &unit :
             {u"*a"_qs, u"["_qs, u"`"_qs, u"_a "_qs, u"**"_qs, u"[a](<"_qs, u"*_~~"_qs}) {
            const QString text = unit.repeated(size / unit.size());
            QElapsedTimer timer;
            timer.start();
            parseInlineMarkdown(text);
            QVERIFY2(timer.elapsed() < 5000 * vantor::test::timeBudgetFactor,
                     qPrintable(unit + u": " + QString::number(timer.elapsed())));
        }
    }

    void parsedMarkdown()
    {
        const auto parsed = ParsedMarkdown::parse(u"> a\n> **b**\n\nplain"_qs);
        QCOMPARE(parsed.blocks.size(), 2);
        const auto *quote = std::get_if<ParsedMarkdownBlock::Blockquote>(&parsed.blocks[0].value);
        QVERIFY(quote);
        QCOMPARE(quote->text.runs, (QList<StyledRun> {run(u"a\n"_qs), run(u"b"_qs, strong)}));
        QVERIFY(parsed.hasBlockStructure());
        QCOMPARE(parsed.inlineAttributed().plainText(), u"> a\n> b\n\nplain"_qs);
        QVERIFY(!ParsedMarkdown::parse(u"a\n\nb"_qs).hasBlockStructure());
        QVERIFY(!ParsedMarkdown::parse(QString()).hasBlockStructure());
    }

    void emptyAndKnownBatchesStartNothing()
    {
        MarkdownCache cache;
        prepare(cache, {});
        QCOMPARE(cache.size(), 0);
        prepare(cache, entries(0, 3));
        QCOMPARE(cache.insertionOrder(), (QStringList {u"m0"_qs, u"m1"_qs, u"m2"_qs}));
        // Asked again: no parse, but the ids move to the newest end.
        auto task = cache.prepare({{u"m0"_qs, u"changed"_qs}});
        QVERIFY(task.isReady());
        QCOMPARE(cache.insertionOrder(), (QStringList {u"m1"_qs, u"m2"_qs, u"m0"_qs}));
        QCOMPARE(plainOf(cache, u"m0"_qs), u"text 0"_qs);
    }

    void parsesOffTheGuiThread()
    {
        // The parse must not run on the calling thread: the call returns at
        // once and the entry appears only after the event loop ran.
        MarkdownCache cache;
        auto task = cache.prepare({{u"m0"_qs, slowText()}});
        QVERIFY(!task.isReady());
        QVERIFY(cache.isInFlight(u"m0"_qs));
        QVERIFY(!cache.parsed(u"m0"_qs));
        QCoro::waitFor(std::move(task));
        QCOMPARE(plainOf(cache, u"m0"_qs), slowText());
        QVERIFY(!cache.isInFlight(u"m0"_qs));
    }

    void concurrentPrepareParsesOnce()
    {
        MarkdownCache cache;
        auto first = cache.prepare(entries(0, 1));
        auto second = cache.prepare({{u"m0"_qs, u"other"_qs}});
        QVERIFY(second.isReady()); // left to the first batch
        QCoro::waitFor(std::move(first));
        QCOMPARE(plainOf(cache, u"m0"_qs), u"text 0"_qs);
    }

    void invalidateThenPrepareStoresNewContent()
    {
        MarkdownCache cache;
        prepare(cache, entries(0, 1));
        cache.invalidate(u"m0"_qs);
        QVERIFY(!cache.parsed(u"m0"_qs));
        QVERIFY(cache.insertionOrder().isEmpty());
        prepare(cache, {{u"m0"_qs, u"new"_qs}});
        QCOMPARE(plainOf(cache, u"m0"_qs), u"new"_qs);
        cache.invalidate(u"unknown"_qs); // changes nothing
        QCOMPARE(cache.size(), 1);
    }

    // A batch that finishes after its id was invalidated must not store the
    // old text, nor clear the mark of the batch that parses the new text.
    void staleBatchIsDropped()
    {
        MarkdownCache cache;
        // The pool is held busy while the stale batch is queued, so it cannot
        // finish before it is invalidated however the threads are scheduled;
        // it is slow, so it then completes after the fresh one.
        QThreadPool &pool = platform::workerPool();
        const int threads = pool.maxThreadCount();
        QSemaphore gate;
        QSemaphore busy;
        QSemaphore left;
        for (int i = 0; i < threads; ++i)
            pool.start([&] {
                busy.release();
                gate.acquire();
                left.release();
            });
        // The semaphores live on this frame: every holder lets go of them
        // before it ends (the gate opened first, on a failure too).
        auto drain = qScopeGuard([&] { left.acquire(threads); });
        auto reopen = qScopeGuard([&] { gate.release(threads); });
        busy.acquire(threads);
        auto stale = cache.prepare({{u"r"_qs, u"old "_qs + slowText()}});
        QVERIFY(!stale.isReady());
        cache.invalidate(u"r"_qs);
        QVERIFY(!cache.isInFlight(u"r"_qs));
        reopen.dismiss();
        gate.release(threads);
        auto fresh = cache.prepare({{u"r"_qs, u"new"_qs}});
        QCoro::waitFor(std::move(fresh));
        QCOMPARE(plainOf(cache, u"r"_qs), u"new"_qs);
        QCoro::waitFor(std::move(stale));
        QCOMPARE(plainOf(cache, u"r"_qs), u"new"_qs);
        // Re-preparing is not blocked by a stale entry.
        cache.invalidate(u"r"_qs);
        prepare(cache, {{u"r"_qs, u"newer"_qs}});
        QCOMPARE(plainOf(cache, u"r"_qs), u"newer"_qs);
    }

    void staleBatchAloneStoresNothing()
    {
        MarkdownCache cache;
        auto stale = cache.prepare({{u"r"_qs, u"old "_qs + slowText()}, {u"s"_qs, u"kept"_qs}});
        cache.invalidate(u"r"_qs);
        QCoro::waitFor(std::move(stale));
        QVERIFY(!cache.parsed(u"r"_qs));
        QCOMPARE(plainOf(cache, u"s"_qs), u"kept"_qs);
        prepare(cache, {{u"r"_qs, u"new"_qs}});
        QCOMPARE(plainOf(cache, u"r"_qs), u"new"_qs);
    }

    void boundAndEvictionOrder()
    {
        MarkdownCache cache;
        prepare(cache, entries(0, 500));
        QCOMPARE(cache.size(), 500);
        // parsed() does not refresh: the oldest still goes first.
        QVERIFY(cache.parsed(u"m0"_qs));
        prepare(cache, entries(500, 1));
        QCOMPARE(cache.size(), 500);
        QVERIFY(!cache.parsed(u"m0"_qs));
        // Preparing an old id again refreshes it; the next new id evicts the
        // next oldest instead.
        prepare(cache, entries(1, 1));
        prepare(cache, entries(501, 1));
        QVERIFY(cache.parsed(u"m1"_qs));
        QVERIFY(!cache.parsed(u"m2"_qs));
        QCOMPARE(cache.insertionOrder().size(), 500);
    }

    void oversizedBatchKeepsItsLast500()
    {
        MarkdownCache cache;
        prepare(cache, entries(0, 600));
        QCOMPARE(cache.size(), 500);
        QVERIFY(!cache.parsed(u"m99"_qs));
        QVERIFY(cache.parsed(u"m100"_qs));
        QVERIFY(cache.parsed(u"m599"_qs));
    }

    void callFromAnotherThreadIsRefused()
    {
        MarkdownCache cache;
        bool refused = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            // The refusal happens before the first suspension, so this
            // completes on the worker without an event loop.
            [](MarkdownCache &cache, bool &refused) -> QCoro::Task<> {
                try {
                    co_await cache.prepare(entries(0, 3));
                } catch (const MarkdownCacheThreadError &) {
                    refused = true;
                }
            }(cache, refused);
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QVERIFY(refused);
        QCOMPARE(cache.size(), 0);
        QVERIFY(!cache.isInFlight(u"m0"_qs));
        // Its own thread still works.
        prepare(cache, entries(0, 1));
        QCOMPARE(cache.size(), 1);
    }

    // A cache gone while its batch is out on the worker: the batch still
    // ends, and its task with it, without a failure; the worker pool then
    // serves the next cache as before.
    void cacheDestroyedWhileParsing()
    {
        auto *cache = new MarkdownCache;
        // Held on the busy workers, the batch is still out when it is looked at.
        test::HeldWorkers workers(platform::workerPool());
        auto task = cache->prepare(entries(0, 50));
        QVERIFY(cache->isInFlight(u"m0"_qs));
        QVERIFY(!task.isReady());
        bool gone = false;
        connect(cache, &QObject::destroyed, this, [&gone] { gone = true; });
        delete cache;
        QVERIFY(gone);
        workers.release();
        // Returns once the task has ended, and rethrows what it failed with.
        QCoro::waitFor(std::move(task));

        MarkdownCache next;
        prepare(next, entries(0, 50));
        QCOMPARE(next.size(), 50);
        QVERIFY(next.parsed(u"m49"_qs));
    }

    void blockModelGivesEveryBlockItsFields()
    {
        MarkdownSupport support;
        MarkdownBlockListModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &MarkdownBlockListModel::markdownChanged);
        model.setMarkdown(
                u"## T\n3. a\n7. b\n```py\nx\n```\n- u\n\n| h | i |\n|---|---|\n| 1 | 2 |"_qs);
        QCOMPARE(changed.size(), 1);
        model.setMarkdown(model.markdown());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.rowCount(), 5);
        const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
        using M = MarkdownBlockListModel;
        const QStringList kinds {u"heading"_qs, u"orderedList"_qs, u"codeBlock"_qs,
                                 u"bulletList"_qs, u"table"_qs};
        for (int row = 0; row < kinds.size(); ++row)
            QCOMPARE(at(row, M::KindRole).toString(), kinds[row]);
        QCOMPARE(at(0, M::LevelRole).toInt(), 2);
        QVERIFY(support.markup(at(0, M::TextRole)).contains(u">T<"_qs));
        // The numbers as written, never renumbered.
        QCOMPARE(at(1, M::ItemNumbersRole).toStringList(), (QStringList {u"3"_qs, u"7"_qs}));
        QCOMPARE(at(1, M::ItemsRole).toList().size(), 2);
        QVERIFY(support.markup(at(1, M::ItemsRole).toList()[1]).contains(u"b"_qs));
        QCOMPARE(at(2, M::LanguageRole).toString(), u"py"_qs);
        QCOMPARE(at(2, M::CodeRole).toString(), u"x"_qs);
        QCOMPARE(at(3, M::ItemsRole).toList().size(), 1);
        const auto table = at(4, M::TableRole).value<MarkdownTableCells>();
        QCOMPARE(table.columnCount(), 2);
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.cellCount(0), 2);
        QVERIFY(support.markup(table.cell(0, 1)).contains(u"2"_qs));
        QVERIFY(support.markup(table.headerCell(0)).contains(u"h"_qs));
        // Outside the table an empty text, not a crash.
        QCOMPARE(table.cell(3, 9).value<StyledText>(), StyledText());
        // Fields a kind does not have read as empty values of their type.
        QCOMPARE(at(0, M::CodeRole).toString(), QString());
        QCOMPARE(at(2, M::TableRole).value<MarkdownTableCells>().columnCount(), 0);

        model.setMarkdown(QString());
        QCOMPARE(model.rowCount(), 0);
        // Only our own styled values turn into markup; a string does not.
        QCOMPARE(support.markup(u"<b>x</b>"_qs), QString());
    }
};

QTEST_MAIN(TestMarkdownCache)
#include "tst_markdown_cache.moc"
