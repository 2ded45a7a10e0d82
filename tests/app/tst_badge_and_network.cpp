/*
 * Runs Qt Test cases against the unread badge counter, the conversion of notification details to
 * and from a key-value map, and the tracking of network reachability. The badge tests drive a
 * manual clock, so grace periods of over a second pass without waiting and can be checked to the
 * millisecond. Slots ending in _data fill a table, and Qt Test calls the slot of the same name
 * once for each row. Badge and network tests build their own fixture or monitor as a local, so no
 * count, pending clear or connection state passes from one to the next.
 */
#include "app/shell/NotificationBadgeCenter.h"
#include "platform/NetworkMonitor.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using vantor::app::NotificationBadgeCenter;
using Reach = QNetworkInformation::Reachability;

namespace {

// A badge centre on a manual clock whose "user is looking" answer the test sets.
struct Badge
{
    // The order of the fields matters: center is built from clock and from lambdas that use the
    // others through this, so it comes last, to be constructed after them and destroyed before
    // them. Because the lambdas hold this, a copied or moved Badge would still read and write the
    // old one; create it in place.
    platform::ManualClock clock;
    bool looking = true;
    bool sinkWorks = true;
    // Counts in the order they were handed over, including those refused while sinkWorks is false,
    // since the append comes before the answer.
    QList<qint64> sent;
    NotificationBadgeCenter center {clock, [this] { return looking; },
                                    [this](qint64 count) {
                                        sent.append(count);
                                        return sinkWorks;
                                    }};
};

} // namespace

class TestBadgeAndNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badgeLabel_data()
    {
        // The column type must match both the values streamed into the rows and the QFETCH that
        // reads them. That is why the counts are wrapped in qint64: a bare 0 would be an int and
        // fail the type check.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << qint64(0) << QString();
        QTest::newRow("negative") << qint64(-3) << QString();
        QTest::newRow("one") << qint64(1) << u"1"_qs;
        QTest::newRow("99") << qint64(99) << u"99"_qs;
        // The largest number shown as it is is 99; 100 is the first to collapse to "99+".
        QTest::newRow("100") << qint64(100) << u"99+"_qs;
        QTest::newRow("many") << qint64(12345) << u"99+"_qs;
    }

    void badgeLabel()
    {
        QFETCH(qint64, count);
        QFETCH(QString, label);
        QCOMPARE(NotificationBadgeCenter::badgeLabel(count), label);
    }

    void marksAndClearsReachTheTaskbar()
    {
        Badge b;
        b.center.markUnread();
        b.center.markUnread();
        QCOMPARE(b.center.badgeLabel(), u"2"_qs);
        b.center.clear();
        // Each mark sends the new total, not an increment, and the clear sends 0, so two marks and
        // a clear give 1, 2, 0.
        QCOMPARE(b.sent, (QList<qint64> {1, 2, 0}));
        QCOMPARE(b.center.badgeLabel(), QString());
    }

    void failedTaskbarUpdateIsLogged()
    {
        Badge b;
        b.sinkWorks = false;
        // Must be set up before the mark that triggers the warning. It also acts as a check,
        // because Qt Test fails the case if no matching message appears.
        QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(u"NotificationBadgeCenter.*setBadgeCount\\(1\\) failed"_qs));
        b.center.markUnread();
        // The count is kept even though the sink refused it.
        QCOMPARE(b.center.unreadCount(), qint64(1));
    }

    // A mark, then the activation it caused 0.3 s later: the clear waits
    // for the grace period to end, 1.25 s after the mark.
    void activationRightAfterMarkClearsAfterGrace()
    {
        Badge b;
        b.center.markUnread();
        b.clock.advance(300);
        b.center.clearIfUserIsLooking(true);
        QCOMPARE(b.center.unreadCount(), qint64(1));
        QVERIFY(b.center.hasDeferredClear());
        // 300 + 949 = 1249 ms after the mark, one short of the end of the grace period.
        b.clock.advance(949);
        QCOMPARE(b.center.unreadCount(), qint64(1));
        b.clock.advance(1);
        QCOMPARE(b.center.unreadCount(), qint64(0));
    }

    void secondMarkRestartsGrace()
    {
        Badge b;
        b.center.markUnread();
        b.clock.advance(300);
        b.center.clearIfUserIsLooking(true);
        b.clock.advance(500);
        b.center.markUnread();
        // The second mark, at 800 ms, drops the clear that was due at 1250 ms. At 1800 ms both
        // marks are therefore still unread, and a new request is needed.
        QVERIFY(!b.center.hasDeferredClear());
        b.clock.advance(1000);
        QCOMPARE(b.center.unreadCount(), qint64(2));
        b.center.clearIfUserIsLooking(true);
        // The new request comes at 1800 ms, but grace runs from the last mark: 800 + 1250 = 2050
        // ms. The clock stops at 2049 first, then takes the final step.
        b.clock.advance(249);
        QCOMPARE(b.center.unreadCount(), qint64(2));
        b.clock.advance(1);
        QCOMPARE(b.center.unreadCount(), qint64(0));
    }

    void deferredClearRechecksTheUser()
    {
        Badge b;
        b.center.markUnread();
        b.center.clearIfUserIsLooking(true);
        // The user was looking when the clear was put off but is gone when it falls due. The
        // answer is asked for again at that moment, so the count stays.
        b.looking = false;
        b.clock.advance(NotificationBadgeCenter::clearGraceIntervalMs);
        QCOMPARE(b.center.unreadCount(), qint64(1));
    }

    void notLookingNeverClears()
    {
        Badge b;
        b.looking = false;
        b.center.markUnread();
        b.clock.advance(5000);
        // The grace period is long over, so only the "not looking" answer holds the count,
        // whichever argument is passed.
        b.center.clearIfUserIsLooking(true);
        b.center.clearIfUserIsLooking(false);
        QCOMPARE(b.center.unreadCount(), qint64(1));
    }

    void afterGraceClearsAtOnce()
    {
        Badge b;
        b.center.markUnread();
        b.clock.advance(1300);
        b.center.clearIfUserIsLooking(true);
        QCOMPARE(b.center.unreadCount(), qint64(0));
        QVERIFY(!b.center.hasDeferredClear());
    }

    void makeUserInfo_data()
    {
        QTest::addColumn<QVariant>("sessionID");
        QTest::addColumn<QVariant>("agent");
        QTest::addColumn<QVariant>("kind");
        QTest::addColumn<QVariantMap>("info");
        // An invalid QVariant means the argument is absent, which differs from a valid one holding
        // an empty string.
        const QVariant none;
        QTest::newRow("all") << QVariant(u"s1"_qs) << QVariant(u"writer"_qs)
                             << QVariant(u"approval"_qs)
                             << QVariantMap {{u"sessionID"_qs, u"s1"_qs},
                                             {u"agent"_qs, u"writer"_qs},
                                             {u"kind"_qs, u"approval"_qs}};
        // An empty agent has to survive because parseUserInfo() reads it as the default scope,
        // while a missing agent gives an unknown scope.
        QTest::newRow("empty session and kind keep only the agent")
                << QVariant(u""_qs) << QVariant(u""_qs) << QVariant(u""_qs)
                << QVariantMap {{u"agent"_qs, u""_qs}};
        QTest::newRow("nothing") << none << none << none << QVariantMap {};
    }

    void makeUserInfo()
    {
        QFETCH(QVariant, sessionID);
        QFETCH(QVariant, agent);
        QFETCH(QVariant, kind);
        QFETCH(QVariantMap, info);
        auto opt = [](const QVariant &v) {
            return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        QCOMPARE(NotificationBadgeCenter::makeUserInfo(opt(sessionID), opt(agent), opt(kind)),
                 info);
    }

    void parseUserInfo_data()
    {
        using Target = NotificationBadgeCenter::Route::Target;
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("sessionID");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("agent");
        // Enum values travel through the table as int, and parseUserInfo() casts the parsed result
        // the same way before comparing.
        const int named = int(SessionScope::Case::named);
        const int def = int(SessionScope::Case::default_);
        const int unknown = int(SessionScope::Case::unknown);
        // The "scope" key inside the map is a string that selects the target; the "scope" column
        // holds the expected kind of agent scope.
        QTest::newRow("app wins over a session")
                << QVariantMap {{u"scope"_qs, u"app"_qs}, {u"sessionID"_qs, u"s1"_qs}}
                << int(Target::app) << QString() << unknown << QString();
        QTest::newRow("session trimmed, named agent")
                << QVariantMap {{u"sessionID"_qs, u" s1\n"_qs}, {u"agent"_qs, u"writer"_qs}}
                << int(Target::session) << u"s1"_qs << named << u"writer"_qs;
        QTest::newRow("empty agent is the default scope")
                << QVariantMap {{u"sessionID"_qs, u"s1"_qs}, {u"agent"_qs, u""_qs}}
                << int(Target::session) << u"s1"_qs << def << QString();
        QTest::newRow("missing agent is unknown")
                << QVariantMap {{u"sessionID"_qs, u"s1"_qs}} << int(Target::session) << u"s1"_qs
                << unknown << QString();
        QTest::newRow("blank session is nothing")
                << QVariantMap {{u"sessionID"_qs, u" \t"_qs}} << int(Target::none) << QString()
                << unknown << QString();
        // A QVariant holding 42 could be converted to the text "42", so this row pins that the
        // stored type is checked.
        QTest::newRow("session of another type is nothing")
                << QVariantMap {{u"sessionID"_qs, 42}} << int(Target::none) << QString() << unknown
                << QString();
        // "sessionId" is read when "sessionID" is absent.
        QTest::newRow("sessionId: app wins over a session")
                << QVariantMap {{u"scope"_qs, u"app"_qs}, {u"sessionId"_qs, u"s1"_qs}}
                << int(Target::app) << QString() << unknown << QString();
        QTest::newRow("sessionId: session trimmed, named agent")
                << QVariantMap {{u"sessionId"_qs, u"\ts2 "_qs}, {u"agent"_qs, u"writer"_qs}}
                << int(Target::session) << u"s2"_qs << named << u"writer"_qs;
        QTest::newRow("sessionId: blanks are nothing")
                << QVariantMap {{u"sessionId"_qs, u"  \n"_qs}} << int(Target::none) << QString()
                << unknown << QString();
        QTest::newRow("sessionID wins over sessionId")
                << QVariantMap {{u"sessionID"_qs, u"s1"_qs}, {u"sessionId"_qs, u"s2"_qs}}
                << int(Target::session) << u"s1"_qs << unknown << QString();
        // The key is chosen by presence, before trimming: " " is picked, trims to nothing and ends
        // the search, though "s2" is there.
        QTest::newRow("a blank sessionID is not replaced by sessionId")
                << QVariantMap {{u"sessionID"_qs, u" "_qs}, {u"sessionId"_qs, u"s2"_qs}}
                << int(Target::none) << QString() << unknown << QString();
        QTest::newRow("other spellings are nothing")
                << QVariantMap {{u"session_id"_qs, u"s1"_qs}, {u"SessionID"_qs, u"s1"_qs}}
                << int(Target::none) << QString() << unknown << QString();
    }

    void parseUserInfo()
    {
        QFETCH(QVariantMap, info);
        QFETCH(int, target);
        QFETCH(QString, sessionID);
        QFETCH(int, scope);
        QFETCH(QString, agent);
        const auto route = NotificationBadgeCenter::parseUserInfo(info);
        QCOMPARE(int(route.target), target);
        QCOMPARE(route.sessionID, sessionID);
        QCOMPARE(int(route.scope.kind()), scope);
        QCOMPARE(route.scope.agentName(), agent);
    }

    void networkFollowsReports_data()
    {
        QTest::addColumn<QList<int>>("reports");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("changes");
        // Turns the listed values into the one QList<int> that the column expects, keeping their
        // order.
        auto r = [](std::initializer_list<Reach> list) {
            QList<int> out;
            for (Reach x : list)
                out.append(int(x));
            return out;
        };
        // A monitor counts as connected until a report says otherwise, so the first Disconnected
        // is a change and a first Online is not.
        QTest::newRow("before any report") << r({}) << true << 0;
        QTest::newRow("offline once") << r({Reach::Disconnected}) << false << 1;
        // Only the first report flips the state. Local also counts as not connected, so it adds no
        // second signal.
        QTest::newRow("repeated reports notify once")
                << r({Reach::Disconnected, Reach::Disconnected, Reach::Local}) << false << 1;
        QTest::newRow("local network is usable")
                << r({Reach::Disconnected, Reach::Site}) << true << 2;
        // Unknown keeps the last state, here offline, instead of returning to the initial one.
        QTest::newRow("unknown tells nothing")
                << r({Reach::Disconnected, Reach::Unknown}) << false << 1;
        QTest::newRow("online stays online") << r({Reach::Online}) << true << 0;
    }

    void networkFollowsReports()
    {
        QFETCH(QList<int>, reports);
        QFETCH(bool, connected);
        QFETCH(int, changes);
        platform::NetworkMonitor monitor;
        // The spy has to be attached before the first report, or the signals sent until then would
        // be missed.
        QSignalSpy spy(&monitor, &platform::NetworkMonitor::isConnectedChanged);
        for (int report : reports)
            monitor.apply(Reach(report));
        QCOMPARE(monitor.isConnected(), connected);
        QCOMPARE(spy.count(), changes);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestBadgeAndNetwork test;
    // qExec returns the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_badge_and_network.moc"
