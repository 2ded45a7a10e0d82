/*
 * Builds a canned set of chat channels in memory and serves it through the message provider
 * interface. The constructor fixes a base instant, 09:00 of the clock's current day in the given
 * zone, and the messages are stamped as second offsets from it. Fetching copies a channel's list
 * out of that constant map, while sending makes a fresh message stamped by the clock and leaves
 * the map alone. The conversion from a wall clock reading to an instant also handles readings that
 * a clock change skips or repeats.
 */
#include "core/DemoConversation.h"

#include "core/Json.h"

#include <optional>

namespace vantor {

QDateTime wallClockTime(QDate date, QTime time, const QTimeZone &zone)
{
    // The reading taken as if it were UTC; subtracting an offset gives a
    // candidate instant, which is right only if the zone uses that offset then.
    const QDateTime naive(date, time, Qt::UTC);
    // The offsets one day to either side bracket a clock change near the reading; without one they
    // are equal and both candidates coincide.
    const int before = zone.offsetFromUtc(naive.addDays(-1));
    const int after = zone.offsetFromUtc(naive.addDays(1));
    std::optional<QDateTime> first;
    for (const int offset : {before, after}) {
        const QDateTime instant = naive.addSecs(-offset);
        // A candidate counts only if the zone really uses its offset at that instant. For 01:30 in
        // New York on 1 November 2026 the offsets -4 h and -5 h give 05:30 and 06:30 UTC; both
        // hold, and the earlier is kept.
        if (zone.offsetFromUtc(instant) == offset && (!first || instant < *first))
            first = instant;
    }
    if (!first) {
        // Inside a gap: the clock jumps over the reading at the transition,
        // which lies after the candidate of the larger offset.
        const QTimeZone::OffsetData next = zone.nextTransition(naive.addSecs(-qMax(before, after)));
        // For 02:30 in New York on 8 March 2026 neither candidate holds. The larger offset, -4 h,
        // gives 06:30 UTC, and the next transition is 07:00 UTC, shown as 03:00. If the zone data
        // yields no transition, the offset from the day before is used.
        first = next.atUtc.isValid() ? next.atUtc : naive.addSecs(-before);
    }
    return first->toTimeZone(zone);
}

namespace {

User person(const QString &id, const QString &name, bool online)
{
    return User {id, name, std::nullopt, online};
}

struct Participants
{
    User u1 = person(u"u1"_qs, u"Maya Lindqvist"_qs, true);
    User u2 = person(u"u2"_qs, u"Daniel Osei"_qs, true);
    User u3 = person(u"u3"_qs, u"Priya Raman"_qs, false);
    User a1 = person(u"a1"_qs, u"Launch Ops AI"_qs, true);
    User a2 = person(u"a2"_qs, u"Inbox Assistant"_qs, true);
};

AgentAction action(AgentAction::ActionType type, const QString &label, QStringList toolIcons)
{
    AgentAction a;
    a.type = type;
    a.label = label;
    a.toolIcons = std::move(toolIcons);
    return a;
}

QMap<QString, QList<Message>> demoConversation(const QDateTime &base)
{
    const Participants p;
    using Type = AgentAction::ActionType;
    // `offset` is in seconds after the base: 660 is 09:11 when the base is 09:00. The lambda holds
    // `base` by reference, so it must not outlive this call.
    const auto message = [&base](const QString &channel, const QString &id, const User &author,
                                 qint64 offset, const QString &content,
                                 std::optional<AgentAction> agentAction = std::nullopt) {
        Message m;
        m.id = id;
        m.channelID = channel;
        m.author = author;
        m.content = content;
        m.timestamp = base.addSecs(offset);
        m.agentAction = std::move(agentAction);
        return m;
    };

    // Built ahead of its channel's list because the list takes a copy; the reply has to be
    // attached before that copy is made.
    Message g5 = message(u"1"_qs, u"g5"_qs, p.u2, 660,
                         u"Yeah, they look great. The new sidebar feels much cleaner."_qs);
    g5.threadReplies = QList<Message> {
            message(u"1"_qs, u"g5r1"_qs, p.u3, 720, u"Agreed — the spacing is way better now."_qs)};

    // Nothing sorts the messages later, so each list must be written in ascending offsets. The map
    // orders channel ids as text, where "10" would come before "2".
    QMap<QString, QList<Message>> data;
    data.insert(
            u"1"_qs,
            {
                    message(u"1"_qs, u"g1"_qs, p.u1, 0, u"Good morning team! Quick sync at 10?"_qs),
                    message(u"1"_qs, u"g2"_qs, p.u2, 120,
                            u"Works for me. I'll prep the sprint update."_qs),
                    message(u"1"_qs, u"g3"_qs, p.u3, 300,
                            u"I'll be 5 min late — wrapping up a PR review."_qs),
                    message(u"1"_qs, u"g4"_qs, p.u1, 600,
                            u"No worries. Also — has anyone seen the latest design mockups?"_qs),
                    g5,
            });
    data.insert(
            u"2"_qs,
            {
                    message(u"2"_qs, u"e1"_qs, p.u2, 60,
                            u"@Launch Ops AI can you check if the deploy pipeline passed?"_qs),
                    message(u"2"_qs, u"e2"_qs, p.a1, 65,
                            u"Checking deploy pipeline status for main branch…"_qs,
                            action(Type::progress, u"Querying CI/CD…"_qs,
                                   {u"github"_qs, u"linear"_qs})),
                    message(u"2"_qs, u"e3"_qs, p.a1, 75,
                            u"Pipeline passed. 3 stages completed: build, test, deploy-staging. "
                            u"Production deploy requires approval."_qs,
                            action(Type::confirmCancel, u"Deploy to production?"_qs,
                                   {u"github"_qs})),
                    message(u"2"_qs, u"e4"_qs, p.u1, 120,
                            u"Hold off on prod deploy — let's do a smoke test first."_qs),
                    message(u"2"_qs, u"e5"_qs, p.a2, 180,
                            u"I've created a task checklist for the smoke test based on the last "
                            u"release:"_qs,
                            action(Type::taskChecklist, u"3 of 5 items completed"_qs,
                                   {u"notion"_qs})),
                    message(u"2"_qs, u"e6"_qs, p.u2, 240,
                            u"Nice — that saves us time. I'll handle the API regression tests."_qs),
                    message(u"2"_qs, u"e7"_qs, p.a1, 300,
                            u"Running automated browser tests on staging…"_qs,
                            action(Type::toolExecution, u"Executing: playwright test suite"_qs,
                                   {u"browser"_qs, u"terminal"_qs})),
            });
    data.insert(u"3"_qs,
                {
                        message(u"3"_qs, u"p1"_qs, p.u3, 900,
                                u"Uploaded the new icon set to Figma. Let me know what you "
                                u"think."_qs),
                        message(u"3"_qs, u"p2"_qs, p.u1, 960,
                                u"Love the direction. The agent badge color really pops."_qs),
                });
    data.insert(u"4"_qs,
                {
                        message(u"4"_qs, u"f1"_qs, p.a2, 1800,
                                u"3 new invoices detected in Gmail from Acme Corp, totaling "
                                u"$12,400. Shall I log them to the tracker?"_qs,
                                action(Type::confirmCancel, u"Log invoices to Google Sheets?"_qs,
                                       {u"gmail"_qs, u"sheets"_qs})),
                });
    return data;
}

QDateTime baseTime(const platform::Clock &clock, const QTimeZone &zone)
{
    // The day is the zone's own, not the UTC one: at 01:00 UTC on 4 March it is still 3 March in
    // New York, so the base is 09:00 on the 3rd. Before nine in the morning the timestamps lie in
    // the future.
    return wallClockTime(clock.now().toTimeZone(zone).date(), QTime(9, 0), zone);
}

} // namespace

MockMessageProvider::MockMessageProvider()
    : MockMessageProvider(platform::Clock::system(), QTimeZone::systemTimeZone())
{
}

// The base is worked out once here; a provider that lives past midnight keeps the day it was made
// on.
MockMessageProvider::MockMessageProvider(platform::Clock &clock, const QTimeZone &zone)
    : m_clock(clock)
    , m_data(demoConversation(baseTime(clock, zone)))
{
}

// The id is taken by value so that it lives in the coroutine's own frame. An unknown channel gives
// an empty list, not an error.
QCoro::Task<QList<Message>> MockMessageProvider::fetchMessages(QString channelId)
{
    co_return m_data.value(channelId);
}

// The id is new for each call, the channel is not checked against the known ones, and the author
// "u0" is none of the conversation's participants. A later fetch does not return this message.
QCoro::Task<Message> MockMessageProvider::sendMessage(QString content, QString channelId)
{
    Message m;
    m.id = json::newUuidString();
    m.channelID = std::move(channelId);
    m.author = User {u"u0"_qs, u"You"_qs, std::nullopt, true};
    m.content = std::move(content);
    m.timestamp = m_clock.now();
    co_return m;
}

} // namespace vantor
