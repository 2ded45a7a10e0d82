#include "app/dashboard/DashboardActivity.h"
#include "app/dashboard/DashboardActivityText.h"

#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

using Item = DashboardActivityItem;
const QDateTime kBase(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);

Item item(const QString &id, DashboardEventType type, int secondsAfterBase,
          std::optional<QString> approval = {})
{
    Item out;
    out.id = id;
    out.type = type;
    out.timestamp = kBase.addSecs(secondsAfterBase);
    out.approvalRequestID = std::move(approval);
    return out;
}

QStringList ids(const QList<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out << i.id;
    return out;
}

} // namespace

class TestDashboardActivity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventTypeRawValues()
    {
        // Every type, once, in declaration order, each read back from its
        // raw value.
        const QList<DashboardEventType> &all = dashboardeventtype::allCases();
        for (int i = 0; i <= int(DashboardEventType::inProgress); ++i)
            QCOMPARE(all.value(i, DashboardEventType::awaitingApproval), DashboardEventType(i));
        QCOMPARE(all.size(), int(DashboardEventType::inProgress) + 1);
        for (DashboardEventType type : all)
            QCOMPARE(dashboardeventtype::fromRawValue(dashboardeventtype::rawValue(type)), type);
        QCOMPARE(dashboardeventtype::fromRawValue(u"inProgress"), DashboardEventType::inProgress);
        QVERIFY(!dashboardeventtype::fromRawValue(u"InProgress"));
        QVERIFY(!dashboardeventtype::fromRawValue(u"in_progress"));
        QVERIFY(!dashboardeventtype::fromRawValue(u""));
    }

    // What a row reads of its entry: the id, the icon and the colour as the
    // theme's token.
    void viewProperties_data()
    {
        QTest::addColumn<DashboardTint>("tint");
        QTest::addColumn<QString>("token");
        QTest::newRow("accent") << DashboardTint::accent << u"vdAccent"_qs;
        QTest::newRow("success") << DashboardTint::success << u"vdSuccess"_qs;
        QTest::newRow("warning") << DashboardTint::warning << u"vdWarning"_qs;
        QTest::newRow("destructive") << DashboardTint::destructive << u"vdDestructive"_qs;
        QTest::newRow("info") << DashboardTint::info << u"vdInfo"_qs;
    }
    void viewProperties()
    {
        QFETCH(DashboardTint, tint);
        QFETCH(QString, token);
        Item entry = item(u"n"_qs, DashboardEventType::partial, 5, u"req"_qs);
        entry.icon = u"xmark.circle"_qs;
        entry.color = tint;
        const QMetaObject &meta = Item::staticMetaObject;
        const auto read = [&](const char *name) {
            const int index = meta.indexOfProperty(name);
            return index < 0 ? QVariant() : meta.property(index).readOnGadget(&entry);
        };
        QCOMPARE(read("id").toString(), u"n"_qs);
        QCOMPARE(read("icon").toString(), u"xmark.circle"_qs);
        QCOMPARE(read("color").toString(), token);
        QCOMPARE(themeTokenName(tint), token);
    }

    void sections()
    {
        const QList<Item> items {
                item(u"b"_qs, DashboardEventType::failed, 10),
                item(u"a"_qs, DashboardEventType::awaitingApproval, 10),
                item(u"newest"_qs, DashboardEventType::failed, 20),
                item(u"in"_qs, DashboardEventType::inbound, 30),
                item(u"run"_qs, DashboardEventType::inProgress, 0),
                item(u"p"_qs, DashboardEventType::partial, 1),
                item(u"c"_qs, DashboardEventType::completed, 2),
        };
        const DashboardActivitySections all = DashboardActivitySections::make(items, 100);
        // Later first; equal times by ascending id.
        QCOMPARE(ids(all.attention), (QStringList {u"newest"_qs, u"a"_qs, u"b"_qs}));
        QCOMPARE(ids(all.active), QStringList {u"run"_qs});
        QCOMPARE(ids(all.results), (QStringList {u"c"_qs, u"p"_qs}));
        // Inbound entries are in no lane.
        QCOMPARE(all.attention.size() + all.active.size() + all.results.size(), 6);

        const DashboardActivitySections two = DashboardActivitySections::make(items, 2);
        QCOMPARE(ids(two.attention), (QStringList {u"newest"_qs, u"a"_qs}));
        for (qsizetype limit : {qsizetype(0), qsizetype(-3)})
            QVERIFY(DashboardActivitySections::make(items, limit).isEmpty());
    }

    void removingApproval()
    {
        const QList<Item> items {
                item(u"1"_qs, DashboardEventType::awaitingApproval, 0, u"r"_qs),
                item(u"2"_qs, DashboardEventType::completed, 0),
                item(u"3"_qs, DashboardEventType::awaitingApproval, 0, u"r"_qs),
                item(u"4"_qs, DashboardEventType::awaitingApproval, 0, u""_qs),
                item(u"5"_qs, DashboardEventType::awaitingApproval, 0, u"other"_qs)};
        QCOMPARE(DashboardActivitySections::removingApproval(u""_qs, items), items);
        QCOMPARE(ids(DashboardActivitySections::removingApproval(u"r"_qs, items)),
                 (QStringList {u"2"_qs, u"4"_qs, u"5"_qs}));
    }

    void plainPreview_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QVariant>("preview");
        QTest::newRow("line break and bold")
                << u"Hello\r\n**world**"_qs << qsizetype(110) << QVariant(u"Hello world"_qs);
        QTest::newRow("link and image") << u"See [the docs](docs/x.md) and ![chart](a.png)"_qs
                                        << qsizetype(110) << QVariant(u"See the docs and chart"_qs);
        QTest::newRow("image without text") << u"![](a.png)"_qs << qsizetype(110) << QVariant();
        QTest::newRow("heading") << u"# Title"_qs << qsizetype(110) << QVariant(u"Title"_qs);
        QTest::newRow("underscores") << u"a_b_c"_qs << qsizetype(110) << QVariant(u"abc"_qs);
        QTest::newRow("quote mark") << u"x > y"_qs << qsizetype(110) << QVariant(u"x y"_qs);
        QTest::newRow("code and tabs") << u"`a`\t\tb"_qs << qsizetype(110) << QVariant(u"a b"_qs);
        QTest::newRow("only marks") << u" ** # \n"_qs << qsizetype(110) << QVariant();
        QTest::newRow("unicode space")
                << u"a\u2003\u00a0b"_qs << qsizetype(110) << QVariant(u"a b"_qs);
        QTest::newRow("exactly the limit")
                << QString(110, u'x') << qsizetype(110) << QVariant(QString(110, u'x'));
        QTest::newRow("one over") << QString(111, u'x') << qsizetype(110)
                                  << QVariant(QString(110, u'x') + u"..."_qs);
        QTest::newRow("cut then trimmed")
                << u"abcd efgh"_qs << qsizetype(5) << QVariant(u"abcd..."_qs);
        // A flag is one user-perceived character of two code points (four units).
        const QString flag = u"\U0001F1EF\U0001F1F5"_qs;
        QTest::newRow("graphemes")
                << flag.repeated(3) << qsizetype(3) << QVariant(flag.repeated(3));
        QTest::newRow("graphemes cut")
                << flag.repeated(4) << qsizetype(3) << QVariant(flag.repeated(3) + u"..."_qs);
        // Long clusters beyond the look-ahead window still count as one each.
        const QString heavy = u"e"_qs + QString(20, QChar(0x0301));
        QTest::newRow("long clusters")
                << heavy.repeated(12) << qsizetype(10) << QVariant(heavy.repeated(10) + u"..."_qs);
    }

    void plainPreview()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, limit);
        QFETCH(QVariant, preview);
        const std::optional<QString> got = DashboardActivityText::plainPreview(text, limit);
        QCOMPARE(got.has_value(), !preview.isNull());
        if (got)
            QCOMPARE(*got, preview.toString());
    }

    void composedTexts()
    {
        using T = DashboardActivityText;
        QCOMPARE(T::prefixedActivityText(u"Ops"_qs, u"**"_qs), u"Ops: **"_qs);
        QCOMPARE(T::prefixedActivityText(u"Ops"_qs, u"  "_qs), u"Ops"_qs);
        QCOMPARE(T::prefixedActivityText(u"  "_qs, u"hi"_qs), u"hi"_qs);
        QCOMPARE(T::prefixedActivityText(u" Ops\n"_qs, u"a *b*"_qs), u"Ops: a b"_qs);

        QCOMPARE(T::channelDisplayName(u" Slack "_qs), u"Slack"_qs);
        QCOMPARE(T::channelDisplayName(u"WEB"_qs), u"Vantor"_qs);
        QCOMPARE(T::channelDisplayName(u""_qs), u"Vantor"_qs);
        QCOMPARE(T::channelDisplayName(u"wecom"_qs), u"WeCom"_qs);
        QCOMPARE(T::channelDisplayName(u"Teams"_qs), u"Teams"_qs);
        QCOMPARE(T::channelDisplayName(u" custom "_qs), u" custom "_qs);

        QCOMPARE(T::inboundMessageText(u"Scout"_qs, u"slack"_qs, u"Sam"_qs, u"ping"_qs),
                 u"Slack / Sam: ping"_qs);
        QCOMPARE(T::inboundMessageText(u"Scout"_qs, u"slack"_qs, u""_qs, u"ping"_qs),
                 u"Slack: ping"_qs);
        QCOMPARE(T::inboundMessageText(u"Scout"_qs, u"slack"_qs, u"Sam"_qs, u""_qs),
                 u"Message from Sam via slack → Scout"_qs);
        QCOMPARE(T::inboundMessageText(u"Scout"_qs, u"slack"_qs, u""_qs, u"**"_qs),
                 u"New message via slack → Scout"_qs);

        QCOMPARE(T::agentReplyText(u"Scout"_qs, u""_qs, u""_qs), u"Scout replied"_qs);
        QCOMPARE(T::agentReplyText(u"Scout"_qs, u"wecom"_qs, u""_qs),
                 u"Scout replied via wecom"_qs);
        QCOMPARE(T::agentReplyText(u"Scout"_qs, u"wecom"_qs, u"# Done"_qs), u"Scout: Done"_qs);

        QCOMPARE(T::notificationText(u"Build done"_qs, u"All *green*"_qs, u"Ops"_qs),
                 u"Ops: Build done - All green"_qs);
        QCOMPARE(T::notificationText(u"Build done"_qs, u""_qs, std::nullopt), u"Build done"_qs);
        // The whole line is cut at 110 once more.
        const QString line = T::notificationText(QString(100, u't'), QString(100, u'b'), {});
        QCOMPARE(line, QString(100, u't') + u" - "_qs + QString(7, u'b') + u"..."_qs);
    }

    // Values go into formats as they are: no "$1", "\\" or "%1" in a name is
    // read as a placeholder.
    void placeholdersTakeValuesLiterally()
    {
        using T = DashboardActivityText;
        QCOMPARE(T::fillPlaceholders(u"%@ replied via %@"_qs, {u"$1 %2"_qs, u"\\1"_qs}),
                 u"$1 %2 replied via \\1"_qs);
        QCOMPARE(T::fillPlaceholders(u"%2 / %1"_qs, {u"a"_qs, u"%1"_qs}), u"%1 / a"_qs);
        QCOMPARE(T::fillPlaceholders(u"100% %@ %@"_qs, {u"x"_qs}), u"100% x %@"_qs);
        QCOMPARE(T::agentReplyText(u"$1\\"_qs, u"web"_qs, u""_qs), u"$1\\ replied via web"_qs);
    }
};

QTEST_GUILESS_MAIN(TestDashboardActivity)
#include "tst_dashboard_activity.moc"
