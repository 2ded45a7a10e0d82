/*
 * Turns a fixed table into dashboard items once, in the constructor, so the gallery can show the
 * kinds of entry without an engine. The views then read the finished list, the display names and
 * the agent ids through constant properties. Nothing changes after construction, so the entries
 * keep the times they were given and no change signals are needed.
 */
#include "app/samples/DashboardGallerySample.h"

#include <QDateTime>

namespace vantor::app {

namespace {

// One table row in plain literals; the constructor converts it to a DashboardActivityItem and
// derives the timestamp and approval id from it.
struct Sample
{
    const char *id;
    DashboardEventType type;
    const char *icon;
    DashboardTint color;
    const char *text;
    int minutesAgo;
    SessionScope scope;
    ChannelBucket bucket;
    // Null for none.
    const char *sessionID;
};

} // namespace

DashboardGallerySample::DashboardGallerySample(QObject *parent)
    : QObject(parent)
{
    using Type = DashboardEventType;
    using Tint = DashboardTint;
    // These four cover a readable id, a raw engine id, the default agent and an entry whose agent
    // is not known.
    const SessionScope writer = SessionScope::named(QStringLiteral("writer"));
    const SessionScope research = SessionScope::named(QStringLiteral("agent-4f9c2a"));
    const SessionScope fallback = SessionScope::defaultScope();
    const SessionScope none = SessionScope::unknown();
    const char *running = "arrow.triangle.2.circlepath";
    const char *awaiting = "exclamationmark.circle";
    const char *failed = "xmark.circle";
    const char *done = "checkmark.circle";
    // Rows are grouped by the letter of their id, not sorted by age, and items() keeps this order.
    // Icon and tint are set separately from the type: a4 is a failure with a heart and a warning
    // tint. a4 has a scope but no session, while a6 and i2 have neither a known scope nor a
    // session.
    const QList<Sample> samples {
            {"r1", Type::inProgress, running, Tint::info, "Summarise this week's support tickets",
             3, writer, ChannelBucket::scheduled, "s-r1"},
            {"r2", Type::inProgress, running, Tint::info, "Compare the three hosting offers", 9,
             fallback, ChannelBucket::direct, "s-r2"},
            {"a1", Type::awaitingApproval, awaiting, Tint::warning,
             "Run shell command needs approval", 1, writer, ChannelBucket::direct, "s-a1"},
            {"a2", Type::failed, failed, Tint::destructive,
             "agent-4f9c2a: The model provider rejected the request", 14, research,
             ChannelBucket::slack, "s-a2"},
            {"a3", Type::awaitingApproval, awaiting, Tint::warning, "Send e-mail needs approval",
             22, writer, ChannelBucket::wecom, "s-a3"},
            {"a4", Type::failed, "heart.fill", Tint::warning,
             "Writer: The nightly digest has no sources", 48, writer, ChannelBucket::direct,
             nullptr},
            {"a5", Type::failed, failed, Tint::destructive,
             "Scheduled run by Writer failed: timeout", 95, writer, ChannelBucket::scheduled,
             "s-a5"},
            {"a6", Type::awaitingApproval, awaiting, Tint::warning, "Write file needs approval",
             130, none, ChannelBucket::other, nullptr},
            {"a7", Type::failed, failed, Tint::destructive, "The engine stopped the run", 1500,
             fallback, ChannelBucket::direct, "s-a7"},
            {"c1", Type::completed, done, Tint::success,
             "Writer: Drafted the release notes for 2.4 with the three fixes", 5, writer,
             ChannelBucket::slack, "s-c1"},
            {"c2", Type::partial, awaiting, Tint::warning,
             "agent-4f9c2a: Found 14 of 20 sources · Partial", 40, research, ChannelBucket::direct,
             "s-c2"},
            {"c3", Type::completed, done, Tint::success, "Daily market brief finished", 1450,
             writer, ChannelBucket::scheduled, "s-c3"},
            {"i1", Type::inbound, "arrow.down.circle", Tint::accent,
             "Slack / Sam: can you check the deploy?", 7, writer, ChannelBucket::slack, "s-i1"},
            {"i2", Type::inbound, "bell.fill", Tint::accent, "Build done - All green", 3000, none,
             ChannelBucket::direct, nullptr},
    };
    // Read once, so the distances between entries are exactly those in the table.
    const QDateTime now = QDateTime::currentDateTime();
    for (const Sample &sample : samples) {
        DashboardActivityItem item;
        item.id = QString::fromLatin1(sample.id);
        item.icon = QString::fromLatin1(sample.icon);
        item.color = sample.color;
        // The text of c2 contains a non-ASCII dot, which Latin-1 decoding would split into two
        // characters; the ids and icon names are plain ASCII.
        item.text = QString::fromUtf8(sample.text);
        // 1500 minutes become -90000 seconds, which puts a7 25 hours back.
        item.timestamp = now.addSecs(-60 * qint64(sample.minutesAgo));
        item.sessionScope = sample.scope;
        if (sample.sessionID)
            item.sessionID = QString::fromLatin1(sample.sessionID);
        item.type = sample.type;
        item.bucket = sample.bucket;
        // Approvals alone get a request id, built from the row id: a1 becomes "req-a1". Unique row
        // ids therefore keep the request ids unique.
        if (sample.type == Type::awaitingApproval)
            item.approvalRequestID = QStringLiteral("req-") + item.id;
        m_items.append(std::move(item));
    }
    // The keys have to equal the ids used in the scopes above, or the names find no entry to apply
    // to.
    m_names.byName = {{QStringLiteral("agent-4f9c2a"), QStringLiteral("Research Assistant")},
                      {QStringLiteral("writer"), QStringLiteral("Writer")}};
}

// Lists ids, not display names. "default" has no entry in m_names, so it also shows the case of an
// agent without a display name.
QStringList DashboardGallerySample::agents() const
{
    return {QStringLiteral("writer"), QStringLiteral("agent-4f9c2a"), QStringLiteral("default")};
}

} // namespace vantor::app
