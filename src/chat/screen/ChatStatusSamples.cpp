/*
 * Provides fixed sample content for the chat's status views. The constructor fills the external
 * message and queued draft rows, while the view model and the run status feeds are built on first
 * request and then handed out again. Times are set relative to the moment of building, so they do
 * not move along on later calls. Objects given out stay owned by C++, even when QML uses them.
 */
#include "chat/screen/ChatStatusSamples.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/QueueNoticeTexts.h"
#include "chat/status/StreamingStatusRows.h"
#include "platform/Defaults.h"

namespace vantor {

namespace {

using Types = DaemonChatViewModelTypes;

// The three optional values are assigned even when left out, so an entry has no time, arguments or
// preview unless the caller names them.
Types::ToolStatusEntry tool(const QString &name, Types::ToolRunStatus status,
                            std::optional<double> elapsed = std::nullopt,
                            std::optional<QString> args = std::nullopt,
                            std::optional<QString> preview = std::nullopt)
{
    Types::ToolStatusEntry entry = Types::ToolStatusEntry::create(name, status);
    entry.elapsed = elapsed;
    entry.args = std::move(args);
    entry.preview = std::move(preview);
    return entry;
}

// Combines a reply block in markup with a long plain text, so the display text has both to deal
// with. The queued row and queuedDraftText derive from this one string and therefore agree.
const QString sampleDraft =
        u"<vantor_replies>\n<reply index=\"1\">\n<quote>Ship on Friday</quote>\n"
        u"<comment>why?</comment>\n</reply>\n</vantor_replies>\n\n"
        u"After that, write a short summary for the team and keep it under two paragraphs, "
        u"with the open questions listed at the end so that we can go through them together"_qs;

} // namespace

ChatStatusSamples::ChatStatusSamples(QObject *parent)
    : QObject(parent)
{
    // The blank, the capitals and the line break are deliberate input for externalChannelLabel;
    // the row carries this raw source next to the label made from it.
    const QString source = u" SLACK\n"_qs;
    m_externalMessages.setRows({{u"m1"_qs, source, externalChannelLabel(source),
                                 queueNoticeRowText(u"Can you also add the March numbers?"_qs)}});
    m_queuedDrafts.setRows({{u"local-1"_qs, sampleDraft, queuedDraftDisplayText(sampleDraft)}});
}

// Defined here, where the included headers make the model and the defaults complete types, as
// unique_ptr needs for deleting them.
ChatStatusSamples::~ChatStatusSamples() = default;

// Builds the model on the first call only; later calls return the same object with whatever
// changes it has had since.
QObject *ChatStatusSamples::viewModel()
{
    if (m_viewModel)
        return m_viewModel.get();
    // Made before the model, whose environment receives a raw pointer to it; the member keeps the
    // defaults alive after this function returns. Both paths lie under m_folder, so the sample
    // does not use the settings of the real application.
    m_defaults = std::make_unique<platform::Defaults>(m_folder.filePath(u"defaults.ini"_qs));
    m_viewModel = std::make_unique<DaemonChatViewModel>(
            nullptr, nullptr, nullptr, nullptr,
            DaemonChatViewModel::Environment {
                    m_defaults.get(), nullptr, m_folder.filePath(u"Dadeziz"_qs), {}});
    DaemonChatViewModel &model = *m_viewModel;
    Types::AgentItem writer;
    writer.id = u"writer"_qs;
    writer.name = u"writer"_qs;
    writer.displayName = u"Writer"_qs;
    model.setSelectedAgent(writer);
    model.setCurrentSessionID(u"sample-session"_qs);
    model.setCurrentSessionTitle(u"Quarterly report: numbers and summary"_qs);
    DaemonWorkPlan plan;
    plan.planId = u"sample-plan"_qs;
    plan.revision = 3;
    plan.lifecycle = u"active"_qs;
    // Two completed steps, one in progress and two pending put each of these three statuses on
    // view in a single plan.
    plan.steps = {{u"Collect the invoices of the quarter"_qs, u"completed"_qs},
                  {u"Check the totals against the bank statements"_qs, u"completed"_qs},
                  {u"Sum the expenses by category"_qs, u"in_progress"_qs},
                  {u"Draft the summary for the board"_qs, u"pending"_qs},
                  {u"Send the report to Ada for review"_qs, u"pending"_qs}};
    // Uses the same id as setCurrentSessionID above; change both together, or the plan is filed
    // under a session other than the current one.
    model.workPlans()->applyWorkPlanUpdate(plan, u"sample-session"_qs);
    QuotaError quota;
    quota.code = u"quota_exceeded"_qs;
    quota.message = u"You have used this month's quota."_qs;
    // 3 * 3600 + 300 is 11100 seconds, so the reset lies 3 hours and 5 minutes after the first
    // call.
    quota.resetAt = QDateTime::currentDateTimeUtc().addSecs(3 * 3600 + 300);
    model.setQuotaError(quota);
    model.setCreditsError(CreditsError {CreditsError::errorCode, false, 0});
    // The model has no parent, so the QML engine could otherwise take it over when it is returned
    // to QML and delete it while the unique_ptr still owns it.
    QQmlEngine::setObjectOwnership(m_viewModel.get(), QQmlEngine::CppOwnership);
    return m_viewModel.get();
}

// Returns one feed per name and builds it on first use. A name that matches no branch gets a feed
// with a default status, which is kept under that name as well.
StreamingStatusFeed *ChatStatusSamples::runStatusFeed(const QString &name)
{
    if (StreamingStatusFeed *feed = m_runStatusFeeds.value(name))
        return feed;
    using Status = Types::ToolRunStatus;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Types::StreamingStatus status;
    if (name == u"busy") {
        // Covers a running, a completed and a denied tool; the running one has no elapsed time.
        // The blanks around some arguments and previews are passed on untrimmed.
        status.toolStatuses = {
                tool(u"bash"_qs, Status::running, std::nullopt, u"  ls -la ~/Projects/site  "_qs),
                tool(u"file_read"_qs, Status::completed, 2.34, u"notes.md"_qs,
                     u"  # Launch notes\n  Ship on Friday  "_qs),
                tool(u"web_fetch"_qs, Status::denied, 1.2, u"https://example.com/pricing"_qs)};
        status.cloudAgents = {Types::CloudAgentEntry::create(u"researcher"_qs, u"thinking"_qs,
                                                             u"Comparing three pricing pages"_qs,
                                                             now.addSecs(-47))};
        status.taskProgress = Types::TaskProgress {1, 3};
        status.pendingPlan = Types::CloudPlan {
                u"research_plan"_qs,
                u"1. Collect the competitors' pricing pages\n2. Compare the plans\n3. Summarise"_qs,
                true};
        status.activityLine = u"Retrying request (attempt 2/5): rate limited"_qs;
    } else if (name == u"scrolling") {
        const char16_t *names[] = {u"glob",       u"grep",          u"file_read", u"file_edit",
                                   u"web_search", u"memory_recall", u"bash"};
        for (const char16_t *toolName : names)
            status.toolStatuses.append(tool(QString::fromUtf16(toolName), Status::completed, 0.4));
        // The loop adds all seven tools as completed in 0.4 seconds, then the last one, bash, is
        // reopened. Its time is removed so that it looks like the running tools of the other
        // samples, which makes the order of the names matter.
        status.toolStatuses.last().status = Status::running;
        status.toolStatuses.last().elapsed = std::nullopt;
        status.toolStatuses.last().args = u"npm run build"_qs;
        status.activityLine = u"Building the site"_qs;
        status.runState = Types::RunState::softIdle(now.addSecs(-9), 3);
    } else if (name == u"stalled") {
        status.toolStatuses = {
                tool(u"browser"_qs, Status::running, std::nullopt, u"open https://example.com"_qs)};
        status.activityLine = u"Waiting for the page to load"_qs;
        status.runState = Types::RunState::hardIdle();
    } else if (name == u"compacting") {
        // Only the run state is set, so this sample shows it without any tool rows or activity
        // line.
        status.runState = Types::RunState::compacting();
    }
    auto *feed = new StreamingStatusFeed(this);
    QQmlEngine::setObjectOwnership(feed, QQmlEngine::CppOwnership);
    // Filled before it is stored and returned, so a caller never receives a feed without its
    // sample status.
    feed->setStatus(status);
    m_runStatusFeeds.insert(name, feed);
    return feed;
}

QString ChatStatusSamples::queuedDraftText() const
{
    return queuedDraftDisplayText(sampleDraft);
}

QueueNoticeTexts ChatStatusSamples::texts() const
{
    // Fetched on every call and not kept here, unlike the model and the feeds.
    return QueueNoticeTexts::current();
}

} // namespace vantor
