// The status presentation of a computer-use activity: the builder, the label
// tables, the headline and the description.
#include "computeruse/statusitem/ComputerUseStatusItemPresentation.h"

#include <QTest>

using namespace vantor;
using P = ComputerUseStatusItemPresentation;
using AP = ComputerUseActivityPresentation;

namespace {

// Built from raw strings, so that a test can pass a state or lane the enums do not know. A null
// `lane` leaves the lane unset.
ComputerUseActivity activity(const char *state = "active", const char *lane = "foreground")
{
    ComputerUseActivity a;
    a.leaseId = u"lease-1"_qs;
    a.sessionId = u"s1"_qs;
    a.leaseState = ComputerUseLeaseState::fromRawValue(QString::fromLatin1(state));
    if (lane)
        a.executionLane = ComputerUseExecutionLane::fromRawValue(QString::fromLatin1(lane));
    a.sourceKind = ComputerUseSourceKind::fromRawValue(u"slack"_qs);
    a.targetBundleId = u"org.example.ledger"_qs;
    a.targetAppName = u"Ledger"_qs;
    a.actionKind = ComputerUseActionKind::fromRawValue(u"type_text"_qs);
    return a;
}

// A middle dot between two spaces. Being a QString, it also lets the expectations below join plain
// literals, which cannot be added to each other.
const QString S = u" \u00B7 "_qs;

} // namespace

// The cases build an activity, wrap it as idle, active or degraded, and check the optional that
// P::make returns. Nothing is drawn, so no display is needed.
class TestComputerUseStatusPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingWithoutAnActivity()
    {
        // No presentation results from an idle feed, nor from a degraded one that has no last
        // activity to show.
        QVERIFY(!P::make(AP::idle()));
        QVERIFY(!P::make(AP::degraded(std::nullopt)));
        // The interruption outranks the lease state: "paused" appears in neither text. The detail
        // keeps the lane but leaves out the app.
        const std::optional<P> degraded = P::make(AP::degraded(activity("paused")));
        QVERIFY(degraded);
        QVERIFY(degraded->isDegraded);
        QCOMPARE(degraded->title(), u"Computer Use interrupted"_qs);
        QCOMPARE(degraded->detail(), u"Computer Use connection interrupted"_qs + S + u"Foreground");
    }

    void titlesAndDescriptions_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        // Only the active state has the app inside its sentence; the other rows list it as a part
        // of its own between the status and the lane.
        QTest::newRow("active") << u"active"_qs << u"Vantor is controlling this computer"_qs
                                << u"Vantor is controlling Ledger"_qs + S + u"Background";
        QTest::newRow("requesting approval")
                << u"requesting_approval"_qs << u"Waiting for approval"_qs
                << u"Waiting for approval"_qs + S + u"Ledger" + S + u"Background";
        QTest::newRow("paused") << u"paused"_qs << u"Computer Use paused"_qs
                                << u"Computer Use paused"_qs + S + u"Ledger" + S + u"Background";
        QTest::newRow("stopping") << u"stopping"_qs << u"Stopping Computer Use\u2026"_qs
                                  << u"Stopping Computer Use\u2026"_qs + S + u"Ledger" + S
                        + u"Background";
        QTest::newRow("terminal") << u"terminal"_qs << u"Computer Use is active"_qs
                                  << u"Computer Use is active"_qs + S + u"Ledger" + S
                        + u"Background";
        // A state the enum does not know is no error: it gets the same general text as "terminal".
        QTest::newRow("unknown state")
                << u"handed_back"_qs << u"Computer Use is active"_qs
                << u"Computer Use is active"_qs + S + u"Ledger" + S + u"Background";
    }
    void titlesAndDescriptions()
    {
        QFETCH(QString, state);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        // The lane is the same for the whole table: background_semantic is shown as "Background".
        const std::optional<P> p =
                P::make(AP::active(activity(state.toLatin1().constData(), "background_semantic")));
        QVERIFY(p);
        QVERIFY(!p->isDegraded);
        QCOMPARE(p->title(), title);
        QCOMPARE(p->detail(), detail);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("source"); // "-": absent
        QTest::addColumn<QString>("action"); // "-": absent
        QTest::addColumn<QString>("lane");   // "-": absent
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("sourceLabel");
        QTest::addColumn<QString>("actionLabel");
        QTest::addColumn<QString>("modeLabel");
        QTest::newRow("known") << u"dadeziz"_qs << u"hotkey"_qs << u"foreground"_qs << false
                               << u"Dadeziz"_qs << u"Keyboard shortcut"_qs << u"Foreground"_qs;
        // background_keyboard has the same label as background_semantic in the table above, so the
        // label does not tell the two lanes apart.
        QTest::newRow("wechat, zoom")
                << u"wechat"_qs << u"zoom_or_crop"_qs << u"background_keyboard"_qs << false
                << u"WeChat"_qs << u"Inspect image"_qs << u"Background"_qs;
        QTest::newRow("fallback wins over the lane")
                << u"mobile"_qs << u"secondary_action"_qs << u"background_keyboard"_qs << true
                << u"Mobile"_qs << u"Secondary click"_qs << u"Foreground fallback"_qs;
        // Without a lane the mode reads "Foreground", the same as for an explicit foreground lane.
        QTest::newRow("absent") << u"-"_qs << u"-"_qs << u"-"_qs << false << u"Unknown source"_qs
                                << u"Working"_qs << u"Foreground"_qs;
        // Unknown source, action and lane values are shown as they came, unlike an unknown lease
        // state, which gets a general text.
        QTest::newRow("raw strings") << u"fax"_qs << u"sing"_qs << u"side_lane"_qs << false
                                     << u"fax"_qs << u"sing"_qs << u"side_lane"_qs;
    }
    void labels()
    {
        QFETCH(QString, source);
        QFETCH(QString, action);
        QFETCH(QString, lane);
        QFETCH(bool, fallback);
        ComputerUseActivity a = activity();
        // The string columns cannot hold an absent value, so "-" is turned into nullopt here and
        // in the two assignments below.
        a.sourceKind = source == u"-" ? std::nullopt
                                      : std::optional(ComputerUseSourceKind::fromRawValue(source));
        a.actionKind = action == u"-" ? std::nullopt
                                      : std::optional(ComputerUseActionKind::fromRawValue(action));
        a.executionLane = lane == u"-"
                ? std::nullopt
                : std::optional(ComputerUseExecutionLane::fromRawValue(lane));
        a.foregroundFallback = fallback;
        const std::optional<P> p = P::make(AP::active(a));
        QVERIFY(p);
        // QTEST compares with the named column of the current row, so these expectations need no
        // QFETCH.
        QTEST(p->source, "sourceLabel");
        QTEST(p->action, "actionLabel");
        QTEST(p->mode, "modeLabel");
    }

    void emptyFieldsFallBack()
    {
        ComputerUseActivity a = activity();
        // Empty strings count as missing: the source falls back to the label of its kind, "Slack",
        // the app to "Unknown app", and the bundle identifier to nullopt.
        a.sourceLabel = QString();
        a.targetAppName = QString();
        a.targetBundleId = QString();
        std::optional<P> p = P::make(AP::active(a));
        QCOMPARE(p->source, u"Slack"_qs);
        QCOMPARE(p->targetApp, u"Unknown app"_qs);
        QCOMPARE(p->targetBundleID, std::nullopt);
        // A label that is not empty wins over the kind, which is still slack here.
        a.sourceLabel = u"#ops channel"_qs;
        // An unset flag acts like false, so the mode comes from the lane.
        a.foregroundFallback.reset();
        p = P::make(AP::active(a));
        QCOMPARE(p->source, u"#ops channel"_qs);
        QCOMPARE(p->mode, u"Foreground"_qs);
    }

    void equality()
    {
        const std::optional<P> a = P::make(AP::active(activity()));
        QCOMPARE(*a, *P::make(AP::active(activity())));
        // The same activity on both sides: being degraded is enough to make them differ.
        QVERIFY(*a != *P::make(AP::degraded(activity())));
        ComputerUseActivity other = activity();
        // The action identifier appears in none of the texts tested above, yet it counts, so two
        // presentations can read alike and still be unequal.
        other.actionId = u"act-2"_qs;
        QVERIFY(*a != *P::make(AP::active(other)));
    }
};

QTEST_GUILESS_MAIN(TestComputerUseStatusPresentation)
#include "tst_computer_use_status_presentation.moc"
