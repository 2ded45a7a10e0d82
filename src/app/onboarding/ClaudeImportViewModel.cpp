/*
 * Runs the preview and apply calls to the engine as coroutines and turns their answers into text
 * and rows for QML. loadPreview and apply each take a new token from startTask, which cancels the
 * one before; the coroutines check their token after the await, before they touch the model.
 * Cancelling only sets a flag, so the answer is ignored rather than the call aborted. Payload
 * members are written before setPhase, because its signal makes the bindings and both row models
 * read them. A stale plan leads runApply into one more runPreview under the same token.
 */
#include "app/onboarding/ClaudeImportViewModel.h"

#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"

#include <QPointer>
#include <QVariantMap>

namespace vantor::app {

namespace {

using CountValue = ClaudeMigrateApplyResult::CountValue;

} // namespace

ClaudeImportViewModel::ClaudeImportViewModel(QObject *parent)
    : ClaudeImportViewModel(std::make_shared<DaemonClient>(), parent)
{
}

ClaudeImportViewModel::ClaudeImportViewModel(std::shared_ptr<const ClaudeMigrationClient> client,
                                             QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
    // The preview and the result change only with the phase.
    connect(this, &ClaudeImportViewModel::phaseChanged, this, [this] {
        // This connection is made in the constructor, ahead of any outside listener. Qt calls
        // slots in connection order, so the row models are already up to date when QML reacts to
        // the phase.
        m_skipRows.setRows(skipRows());
        m_countRows.setRows(countRows());
    });
}

ClaudeImportViewModel::~ClaudeImportViewModel()
{
    // A coroutine may still be waiting when the model goes. It shares ownership of the token, so
    // it can read this flag afterwards.
    if (m_current)
        m_current->cancelled = true;
}

QString ClaudeImportViewModel::phaseName() const
{
    switch (m_phase) {
    case Phase::idle:
        return u"idle"_qs;
    case Phase::loadingPreview:
        return u"loadingPreview"_qs;
    case Phase::preview:
        return u"preview"_qs;
    case Phase::applying:
        return u"applying"_qs;
    case Phase::result:
        return u"result"_qs;
    case Phase::failed:
        return u"failed"_qs;
    }
    return {};
}

// ---- The flow

std::shared_ptr<ClaudeImportViewModel::Token> ClaudeImportViewModel::startTask()
{
    // Cancelling the old token before replacing it leaves at most one call whose answer may change
    // the phase.
    if (m_current)
        m_current->cancelled = true;
    m_current = std::make_shared<Token>();
    return m_current;
}

void ClaudeImportViewModel::setPhase(Phase phase)
{
    // The payloads were set by the caller; an equal phase notifies nobody.
    m_phase = phase;
    // Emits on every call, even when the phase stays the same. Callers that want a repeat to stay
    // quiet compare first, as loadPreview, cancel and setFailed do.
    Q_EMIT phaseChanged();
}

void ClaudeImportViewModel::setFailed(const QString &message, bool retryable)
{
    // Only an identical failure is silent. A new message or retry flag within the failed phase
    // still notifies, since both properties depend on phaseChanged.
    if (m_phase == Phase::failed && m_failureMessage == message && m_retryable == retryable)
        return;
    m_failureMessage = message;
    m_retryable = retryable;
    setPhase(Phase::failed);
}

void ClaudeImportViewModel::loadPreview()
{
    std::shared_ptr<Token> token = startTask();
    m_staleRetried = false;
    // Loading again while a preview is on its way keeps the phase quiet, but the token has already
    // changed, so the older answer is dropped.
    if (m_phase != Phase::loadingPreview)
        setPhase(Phase::loadingPreview);
    // The returned task is not kept: a QCoro task starts at once and runs on without its handle.
    runPreview(this, std::move(token), false);
}

void ClaudeImportViewModel::apply()
{
    // A double click sends one request, because the second click finds the phase at applying.
    if (m_phase != Phase::preview || !m_preview)
        return;
    const QString planId = m_preview->planId;
    std::shared_ptr<Token> token = startTask();
    m_applyingPlanID = planId;
    setPhase(Phase::applying);
    runApply(this, std::move(token), planId);
}

void ClaudeImportViewModel::cancel()
{
    if (m_current)
        m_current->cancelled = true;
    // The last preview and result stay stored. The idle phase alone keeps apply from using the old
    // plan.
    m_current.reset();
    m_staleRetried = false;
    if (m_phase != Phase::idle)
        setPhase(Phase::idle);
}

void ClaudeImportViewModel::sheetShown()
{
    if (m_phase == Phase::idle)
        loadPreview();
}

// The parameters are taken by value so that they live in the coroutine frame; references could
// dangle once the caller has returned.
QCoro::Task<> ClaudeImportViewModel::runPreview(QPointer<ClaudeImportViewModel> self,
                                                std::shared_ptr<Token> token, bool staleNotice)
{
    // This copy keeps the client alive through the await even if the model, and m_client with it,
    // is destroyed meanwhile.
    const std::shared_ptr<const ClaudeMigrationClient> client = m_client;
    std::optional<ClaudeMigratePreview> preview;
    std::exception_ptr failure;
    try {
        QCoro::Task<ClaudeMigratePreview> asking = client->previewClaudeMigration();
        preview = co_await asking;
    } catch (...) {
        // The exception is only stored here, because handling it writes members and has to wait
        // for the check that the model still exists.
        failure = std::current_exception();
    }
    // Nothing may read a member before this line: the model can be destroyed during the await, and
    // then self is null.
    if (!self || token->cancelled)
        co_return;
    if (preview) {
        // Compared before the assignments below overwrite the old preview and notice. After a
        // normal load the phase is loadingPreview, so this is false and the phase changes.
        const bool same = m_phase == Phase::preview && m_preview == preview
                && m_planStaleNotice == staleNotice;
        m_preview = std::move(preview);
        m_planStaleNotice = staleNotice;
        if (!same)
            setPhase(Phase::preview);
        co_return;
    }
    if (isCancelledRequest(failure))
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const ClaudeMigrateError &error) {
        using Case = ClaudeMigrateError::Case;
        // These two cases withhold Retry; every other migration error, such as server, offers it.
        const bool final = error.errorCase() == Case::claudeNotFound
                || error.errorCase() == Case::engineOutdated;
        setFailed(previewFailureMessage(error), !final);
    } catch (const std::exception &error) {
        setFailed(previewFailureMessage(error), true);
    }
}

QCoro::Task<> ClaudeImportViewModel::runApply(QPointer<ClaudeImportViewModel> self,
                                              std::shared_ptr<Token> token, QString planId)
{
    const std::shared_ptr<const ClaudeMigrationClient> client = m_client;
    std::optional<ClaudeMigrateApplyResult> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<ClaudeMigrateApplyResult> applying = client->applyClaudeMigration(planId);
        result = co_await applying;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || token->cancelled)
        co_return;
    if (result) {
        // A partial import also counts as a result; partialResult and failureLine then tell it
        // apart on the screen. Any other word fails with that word in brackets, so "queued" would
        // end the message with "(queued)".
        if (result->result == u"applied" || result->result == u"partial_applied") {
            m_result = std::move(result);
            setPhase(Phase::result);
        } else {
            //: An import answer this application does not know; the raw word follows.
            setFailed(qtTrId("ClaudeMigrate.Error.UnknownResult") + u" ("_qs + result->result
                              + u')',
                      true);
        }
        co_return;
    }
    if (isCancelledRequest(failure))
        co_return;
    bool previewAgain = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ClaudeMigrateError &error) {
        // The handler only records the decision, since C++ does not allow co_await inside a catch
        // block.
        previewAgain = handleApplyError(error);
    } catch (const std::exception &error) {
        setFailed(describeError(error), true);
    }
    // Passing the same token on lets cancel drop this second preview too. Not going through
    // loadPreview keeps m_staleRetried set.
    if (previewAgain)
        co_await runPreview(self, std::move(token), true);
}

bool ClaudeImportViewModel::handleApplyError(const ClaudeMigrateError &error)
{
    using Case = ClaudeMigrateError::Case;
    switch (error.errorCase()) {
    case Case::planStale:
        // The first stale answer leads to a new preview with the notice. If applying that one is
        // stale as well, the flow ends in failed, until loadPreview or cancel clears the flag.
        if (!m_staleRetried) {
            // Once per fresh start: a new preview, shown with the notice.
            m_staleRetried = true;
            setPhase(Phase::loadingPreview);
            return true;
        }
        setFailed(qtTrId("ClaudeMigrate.Error.PlanStaleRetry"), true);
        return false;
    case Case::applyFailed:
        setFailed(qtTrId("ClaudeMigrate.Error.ApplyFailed") + u'\n' + error.detail(), true);
        return false;
    case Case::server:
        setFailed(error.detail(), true);
        return false;
    case Case::claudeNotFound:
        setFailed(qtTrId("ClaudeMigrate.Error.NothingFound"), false);
        return false;
    case Case::planNotFound:
    case Case::planExpired:
        setFailed(qtTrId("ClaudeMigrate.Error.PlanLost"), true);
        return false;
    case Case::migrationInProgress:
        setFailed(qtTrId("ClaudeMigrate.Error.InProgress"), true);
        return false;
    case Case::engineOutdated:
        setFailed(qtTrId("ClaudeMigrate.Error.EngineOutdated"), false);
        return false;
    }
    return false;
}

QString ClaudeImportViewModel::previewFailureMessage(const std::exception &error)
{
    // Takes any standard exception, so both catch blocks of runPreview can use it. Errors of
    // another type go to describeError.
    if (const auto *migrate = dynamic_cast<const ClaudeMigrateError *>(&error)) {
        using Case = ClaudeMigrateError::Case;
        switch (migrate->errorCase()) {
        case Case::claudeNotFound:
            return qtTrId("ClaudeMigrate.Error.NothingFound");
        case Case::engineOutdated:
            return qtTrId("ClaudeMigrate.Error.EngineOutdated");
        case Case::server:
            return migrate->detail();
        // The remaining cases, such as planStale, show their own description, or the generic text
        // when that is empty.
        default:
            return migrate->description().isEmpty() ? qtTrId("ClaudeMigrate.Error.Generic")
                                                    : migrate->description();
        }
    }
    return describeError(error);
}

// ---- What the screens show

qint64 ClaudeImportViewModel::totalToImport(const ClaudeMigratePreview &preview)
{
    const auto &s = preview.summary;
    // Conflicts are not counted: 3 skills and 2 agents to import with 4 conflicts give 5.
    return s.skills.toImport + s.agents.toImport + s.commands.toImport + s.mcpServers.toImport
            + s.globalRules.toImport;
}

QStringList ClaudeImportViewModel::importRows() const
{
    // A plan with nothing to import gives no rows, in step with canImport. Otherwise a category at
    // zero just leaves out its own row.
    if (!m_preview || totalToImport(*m_preview) < 1)
        return {};
    const auto &s = m_preview->summary;
    QStringList rows;
    //: %n skills will be imported.
    if (s.skills.toImport >= 1)
        rows.append(qtTrId("ClaudeMigrate.Category.Skills.%lld", int(s.skills.toImport)));
    if (s.agents.toImport >= 1)
        rows.append(qtTrId("ClaudeMigrate.Category.Agents.%lld", int(s.agents.toImport)));
    if (s.commands.toImport >= 1)
        rows.append(qtTrId("ClaudeMigrate.Category.Commands.%lld", int(s.commands.toImport)));
    if (s.globalRules.toImport >= 1)
        rows.append(qtTrId("ClaudeMigrate.Category.GlobalRules"));
    if (s.mcpServers.toImport >= 1) {
        // value_or returns a new list, which the const reference keeps alive to the end of the
        // block. An absent list counts as no missing keys.
        const QStringList &missing = s.mcpServers.missingEnvKeys.value_or(QStringList());
        if (!missing.isEmpty())
            //: %n servers to import; %1 of them need keys.
            rows.append(qtTrId("ClaudeMigrate.Category.MCPServers.NeedKeys.%lld.%lld",
                               int(s.mcpServers.toImport))
                                .arg(missing.size()));
        else
            rows.append(
                    qtTrId("ClaudeMigrate.Category.MCPServers.%lld", int(s.mcpServers.toImport)));
    }
    return rows;
}

bool ClaudeImportViewModel::canImport() const
{
    return m_preview && totalToImport(*m_preview) > 0;
}

QList<ImportLine> ClaudeImportViewModel::skipRows() const
{
    QList<ImportLine> rows;
    if (!m_preview || !m_preview->conflicts)
        return rows;
    for (const MigrateConflict &conflict : *m_preview->conflicts)
        rows.append({conflict.id(), conflict.name, conflict.category, QString()});
    return rows;
}

bool ClaudeImportViewModel::partialResult() const
{
    return m_result && m_result->result == u"partial_applied";
}

QString ClaudeImportViewModel::countText(const CountValue &completed, const CountValue &planned)
{
    // The completed value alone decides the form: a flag gives Yes or No, and the planned value is
    // not looked at.
    if (const auto flag = completed.boolValue())
        return *flag ? qtTrId("ClaudeMigrate.Count.Yes") : qtTrId("ClaudeMigrate.Count.No");
    // Relies on a value that is not a flag holding a number.
    const qint64 done = *completed.intValue();
    const std::optional<qint64> of = planned.intValue();
    if (!of)
        return {};
    // 5 done of 5 planned reads "5", while 3 of 5 uses the partial text with both numbers.
    if (*of == done)
        return QString::number(done);
    //: %1 of %2 were imported.
    return qtTrId("ClaudeMigrate.Count.Partial %lld/%lld")
            .arg(QString::number(done), QString::number(*of));
}

QList<ImportLine> ClaudeImportViewModel::countRows() const
{
    QList<ImportLine> rows;
    if (!m_result || !m_result->imported)
        return rows;
    const auto &imported = *m_result->imported;
    const auto row = [&](const char *label, const ClaudeMigrateApplyResult::CategoryCount &count,
                         const QString &note = {}) {
        // The string-table key is also the row's first field, so that field stays the same in
        // every language while the title is translated.
        rows.append({QString::fromLatin1(label), qtTrId(label),
                     countText(count.completed, count.planned), note});
    };
    // Once the result has counts, all five rows appear in this fixed order, even for a category
    // where nothing was imported.
    row("ClaudeMigrate.Imported.Skills", imported.skills);
    row("ClaudeMigrate.Imported.Agents", imported.agents);
    row("ClaudeMigrate.Imported.Commands", imported.commands,
        qtTrId("ClaudeMigrate.Imported.CommandsAsSkills"));
    row("ClaudeMigrate.Imported.GlobalRules", imported.globalRules);
    row("ClaudeMigrate.Imported.MCPServers", imported.mcpServers);
    return rows;
}

QString ClaudeImportViewModel::failureLine() const
{
    if (!m_result || !m_result->failure)
        return {};
    // Passing the three texts to one arg call replaces the placeholders in a single pass, so a
    // "%1" inside an item's name is left as it is.
    const auto &failure = *m_result->failure;
    //: %1 the category, %2 the item, %3 the engine's detail.
    return qtTrId("ClaudeMigrate.Result.FailedOn %@ %@: %@")
            .arg(failure.category, failure.item, failure.detail);
}

namespace {

// The callable picks which list of an entry to join: server "files" with keys A and B becomes "•
// files — A, B". An absent list gives no lines.
template<typename T, typename Values>
QStringList serverLines(const std::optional<QList<T>> &list, Values values)
{
    QStringList lines;
    if (!list)
        return lines;
    for (const T &entry : *list)
        lines.append(u"• "_qs + entry.server + u" — "_qs + values(entry).join(u", "_qs));
    return lines;
}

} // namespace

QStringList ClaudeImportViewModel::missingKeyLines() const
{
    if (!m_result)
        return {};
    return serverLines(m_result->mcpMissingEnvKeys,
                       [](const MigrateServerKeys &entry) { return entry.keys; });
}

QStringList ClaudeImportViewModel::unsupportedFieldLines() const
{
    if (!m_result)
        return {};
    return serverLines(m_result->mcpUnsupportedFields,
                       [](const MigrateServerFields &entry) { return entry.fields; });
}

QString ClaudeImportViewModel::skippedHeader() const
{
    // An empty list is treated like an absent one, so no header stands above zero lines.
    if (!m_result || !m_result->skipped || m_result->skipped->isEmpty())
        return {};
    return qtTrId("ClaudeMigrate.Result.SkippedHeader %lld", int(m_result->skipped->size()));
}

QStringList ClaudeImportViewModel::skippedLines() const
{
    QStringList lines;
    if (!m_result || !m_result->skipped)
        return lines;
    for (const MigrateConflict &entry : *m_result->skipped)
        lines.append(u"• "_qs + entry.name + u" ("_qs + entry.category + u')');
    return lines;
}

bool ClaudeImportViewModel::showsGlobalRulesNote() const
{
    if (!m_result || !m_result->imported)
        return false;
    const auto &i = *m_result->imported;
    // One completed item in any of these four categories is enough. A count that holds no number
    // reads as 0 here.
    for (const auto *count : {&i.skills, &i.agents, &i.commands, &i.mcpServers}) {
        if (count->completed.intValue().value_or(0) > 0)
            return true;
    }
    // Global rules are read as a flag instead, so a value that is not a flag counts as false.
    return i.globalRules.completed.boolValue().value_or(false);
}

} // namespace vantor::app
