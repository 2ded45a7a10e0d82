/*
 * Turns island sessions into display-ready rows and keeps a Qt list model in step with them.
 * update() runs present() on each session, fills the answer models, applies structural changes,
 * and then announces the roles that differ row by row. Views read the stored result through
 * data(), which does no formatting of its own. The rows and the answer models are tied together by
 * session id, and update() is the one place that changes either, so its order of steps matters.
 */
#include "island/rows/IslandRowModel.h"

#include "island/rows/IslandSessionRowText.h"
#include "island/store/IslandMeetingControl.h"
#include "island/store/IslandQuestionPresentation.h"
#include "island/store/IslandStateStore.h"
#include "island/text/IslandPlainText.h"

#include <QSet>

#include <algorithm>

namespace vantor::island {

namespace {

// Absent and empty text become the same here; where the difference matters, a separate flag must
// carry it, as hasSuggestionAgent does.
QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// Fills the approval card in one of two forms, chosen by the tool name. Fields that a form doesn't
// set keep their empty defaults, and the card relies on that to hide buttons.
void addApproval(IslandRowPresentation &row, const IslandApproval &approval)
{
    row.interactionKind = QStringLiteral("approval");
    row.toolName = approval.toolName;
    if (approval.toolName == QLatin1String(IslandStateStore::windowDecisionTool)) {
        // Decided in a window of its own: the card says what waits there and
        // brings the window back; it decides nothing itself.
        row.approvalTitle = approval.detail;
        //: Under a decision that waits in its own window, out of sight.
        //% "Its window is out of sight. Vantor waits until you decide."
        row.approvalSubtitle = qtTrId("island.decision.outOfSight");
        //% "Show Confirmation"
        row.allowOnceLabel = qtTrId("computerUse.decision.show");
        row.allowDecision = QStringLiteral("show");
        row.alwaysAllowDisabled = true;
        // Returning here leaves the deny and always-allow labels empty, so the card shows just the
        // one button that brings the window back.
        return;
    }
    const ApprovalPresentation presentation =
            IslandSessionRow::approvalPresentation(approval.toolName);
    // Computed once and used for both the flag and the tooltip, so the two can't disagree.
    const bool disabled = IslandSessionRow::isAlwaysAllowDisabled(approval);
    row.approvalTitle =
            IslandSessionRow::approvalTitle(approval.toolName, approval.detail, presentation);
    row.approvalSubtitle = presentation.detail.value_or(QString());
    row.denyLabel = presentation.denyLabel;
    row.allowOnceLabel = presentation.allowOnceLabel;
    row.allowDecision = QStringLiteral("allow");
    row.alwaysAllowLabel = presentation.alwaysAllowLabel;
    row.alwaysAllowDisabled = disabled;
    row.alwaysAllowTooltip = IslandSessionRow::alwaysAllowTooltip(disabled);
}

// Fills the question card from the classification of the whole request. A request that can be
// answered in the row brings its question and options; one that is put off brings a text with the
// reason.
void addQuestion(IslandRowPresentation &row, const QuestionInfo &info)
{
    const IslandQuestionPresentation presentation = IslandQuestionPresentation::classify(info);
    row.interactionKind = QStringLiteral("question");
    row.questionInline = presentation.isInline();
    if (const std::optional<IslandQuestionPresentation::DeferReason> reason =
                presentation.deferReason())
        row.deferText = IslandSessionRow::deferReasonText(*reason, info.questions);
    const Question *question = presentation.question();
    // Without a question to draw, the id, prompt and options stay empty. allowOther then comes
    // from the first question, and the isEmpty() test must precede first(), which may not be
    // called on an empty list.
    if (!question) {
        row.allowOther = !info.questions.isEmpty() && info.questions.first().allowOther;
        return;
    }
    row.questionID = question->id;
    row.kicker = IslandSessionRow::questionKicker(*question);
    row.prompt = IslandSessionRow::questionPrompt(*question);
    row.allowOther = question->allowOther;
    // The braces fill IslandQuestionChoice in its declaration order. label and shownLabel are both
    // strings, so swapping those members would compile and send the shown text as the answer.
    for (const QuestionOption &option : question->options)
        row.options.append({option.label, islandLabel(option), option.description.trimmed(),
                            option.recommended});
}

// The value of one role; OptionsRole is the row model's and not read here.
QVariant roleValue(const IslandRowPresentation &row, int role)
{
    using R = IslandRowModel::Role;
    // There is no default case, so a compiler with switch warnings on can point out a role that
    // was added to the enum but not here. Roles outside the enum, such as Qt::DisplayRole, reach
    // the empty value at the end.
    switch (R(role)) {
    case R::IdRole:
        return row.id;
    case R::TitleRole:
        return row.title;
    case R::SpriteStateRole:
        return row.spriteState;
    case R::SpriteVariantRole:
        return row.spriteVariant;
    case R::ScheduledRole:
        return row.scheduled;
    case R::AgentLabelRole:
        return row.agentLabel;
    case R::AvatarNameRole:
        return row.avatarName;
    case R::AvatarImageRole:
        return row.avatarImage;
    case R::ShowsAgentPillRole:
        return row.showsAgentPill;
    case R::TaskPillRole:
        return row.taskPill;
    case R::ActiveMeetingRole:
        return row.activeMeeting;
    case R::StartedAtMsRole:
        return row.startedAtMs;
    case R::ElapsedRole:
        return row.elapsed;
    case R::YouLineRole:
        return row.youLine;
    case R::StatusRole:
        return row.status;
    case R::DetailRole:
        return row.detail;
    case R::RecordingMeetingRole:
        return row.recordingMeeting;
    case R::EndingGraceRole:
        return row.endingGrace;
    case R::SuggestionRole:
        return row.suggestion;
    case R::SuggestionAgentRole:
        return row.suggestionAgent;
    case R::HasSuggestionAgentRole:
        return row.hasSuggestionAgent;
    case R::FocusModeRole:
        return row.focusMode;
    case R::ShowAllRole:
        return row.showAll;
    case R::FocusedQuestionRole:
        return row.focusedQuestion;
    case R::InteractionKindRole:
        return row.interactionKind;
    case R::RequestIDRole:
        return row.requestID;
    case R::InFlightRole:
        return row.inFlight;
    case R::ErrorRole:
        return row.error;
    case R::ToolNameRole:
        return row.toolName;
    case R::ApprovalTitleRole:
        return row.approvalTitle;
    case R::ApprovalSubtitleRole:
        return row.approvalSubtitle;
    case R::DenyLabelRole:
        return row.denyLabel;
    case R::AllowOnceLabelRole:
        return row.allowOnceLabel;
    case R::AllowDecisionRole:
        return row.allowDecision;
    case R::AlwaysAllowLabelRole:
        return row.alwaysAllowLabel;
    case R::AlwaysAllowDisabledRole:
        return row.alwaysAllowDisabled;
    case R::AlwaysAllowTooltipRole:
        return row.alwaysAllowTooltip;
    case R::QuestionInlineRole:
        return row.questionInline;
    case R::DeferTextRole:
        return row.deferText;
    case R::QuestionIDRole:
        return row.questionID;
    case R::KickerRole:
        return row.kicker;
    case R::PromptRole:
        return row.prompt;
    case R::AllowOtherRole:
        return row.allowOther;
    // The answers' model is found through m_choiceModels, which this free function can't reach;
    // data() handles the role before calling here.
    case R::OptionsRole:
        break;
    }
    return {};
}

} // namespace

QVariant IslandQuestionChoiceModel::data(const QModelIndex &index, int role) const
{
    const IslandQuestionChoice *choice = rowAt(index);
    if (!choice)
        return {};
    switch (role) {
    case LabelRole:
        return choice->label;
    case ShownLabelRole:
        return choice->shownLabel;
    case DescriptionRole:
        return choice->description;
    case RecommendedRole:
        return choice->recommended;
    default:
        return {};
    }
}

QHash<int, QByteArray> IslandQuestionChoiceModel::roleNames() const
{
    return {{LabelRole, "label"},
            {ShownLabelRole, "shownLabel"},
            {DescriptionRole, "description"},
            {RecommendedRole, "recommended"}};
}

IslandRowModel::IslandRowModel(QObject *parent)
    : design::KeyedListModel(parent)
{
}

// Builds a row from its arguments alone and never touches the listed rows, so it can be called
// without a model. Both pointers in the context may be null: without a store there are no agent
// names, in-flight marks or errors, and without a meeting control no row counts as a meeting.
IslandRowPresentation IslandRowModel::present(const IslandSession &session, const Context &context)
{
    const IslandMeetingControl *meeting = context.meeting;
    const bool activeMeeting = meeting && meeting->isActiveMeetingIslandRow(session.id);
    const bool recordingMeeting = meeting && meeting->isRecordingMeetingIslandRow(session.id);
    const QHash<QString, QString> names =
            context.store ? context.store->agentDisplayNames() : QHash<QString, QString>();
    const QHash<QString, DaemonChatViewModelTypes::AgentItem> items = context.store
            ? context.store->agentItems()
            : QHash<QString, DaemonChatViewModelTypes::AgentItem>();
    const DaemonChatViewModelTypes::AgentItem avatar =
            IslandSessionRow::avatarAgent(session, items, names);
    const std::optional<QString> suggestionAgent = IslandSessionRow::suggestionAgent(session);

    IslandRowPresentation row;
    row.id = session.id;
    row.title = session.title;
    row.spriteState = session.drawnSpriteState();
    row.spriteVariant = session.spriteVariant;
    row.scheduled = IslandSessionRow::showsScheduledTag(session);
    row.agentLabel = IslandSessionRow::agentLabel(session, names);
    row.avatarName = avatar.displayName;
    // Only web images: the island draws no local avatar files.
    const QString image = orEmpty(avatar.avatar);
    // The prefix also matches "https". Anything else, such as a file path, becomes empty.
    row.avatarImage = image.startsWith(QLatin1String("http")) ? image : QString();
    row.showsAgentPill = !activeMeeting;
    row.taskPill = orEmpty(IslandSessionRow::taskPillText(session));
    row.activeMeeting = activeMeeting;
    row.startedAtMs = session.startedAt.toMSecsSinceEpoch();
    // The elapsed text is fixed at context.now, so it advances only when update() is called again
    // with a later time.
    row.elapsed = activeMeeting ? islandElapsedText(session.startedAt, context.now)
                                : IslandSessionRow::compactElapsed(session.startedAt, context.now);
    row.youLine = orEmpty(IslandSessionRow::youPromptLine(session));
    row.status = islandPlainText(IslandSessionRow::statusText(session), 140);
    row.detail = orEmpty(IslandSessionRow::partialDetailLine(session));
    row.recordingMeeting = recordingMeeting;
    // recordingMeeting can be true only when meeting is not null, which makes the dereference
    // valid; keep this order of the operands.
    row.endingGrace = recordingMeeting && meeting->isEndingGrace();
    row.suggestion = orEmpty(IslandSessionRow::suggestion(session));
    row.suggestionAgent = orEmpty(suggestionAgent);
    // A suggestion for the default agent and one with an unknown owner both give an empty
    // suggestionAgent; this flag tells them apart.
    row.hasSuggestionAgent = suggestionAgent.has_value();
    row.focusMode = context.focusMode;
    if (context.focusMode)
        row.showAll = orEmpty(IslandSessionRow::showAllText(context.queueCount));
    row.focusedQuestion = IslandSessionRow::usesFocusedQuestionLayout(session, context.focusMode);
    if (session.interaction) {
        // The request id comes first because both lookups below use it as their key. Without an
        // interaction these fields and both cards stay at their defaults.
        row.requestID = session.interaction->requestID();
        row.inFlight = context.store && context.store->decisionsInFlight().contains(row.requestID);
        row.error =
                context.store ? context.store->decisionErrors().value(row.requestID) : QString();
        // A row gets one card at most. An interaction that is neither kind keeps its request id
        // but leaves interactionKind empty.
        if (const IslandApproval *approval = session.interaction->asApproval())
            addApproval(row, *approval);
        else if (const QuestionInfo *info = session.interaction->asQuestion())
            addQuestion(row, *info);
    }
    return row;
}

// Brings the model to the given sessions in their order. With A and B listed and sessions B and C
// coming in, A is removed, C is inserted with its full content, and B stays in place with just its
// changed roles announced.
void IslandRowModel::update(const QList<IslandSession> &sessions, const Context &context)
{
    QList<IslandRowPresentation> shown;
    shown.reserve(sessions.size());
    for (const IslandSession &session : sessions)
        shown.append(present(session, context));

    // The answers' models first, so that a row's delegate finds its own
    // filled in when it is made.
    QSet<QString> ids;
    for (const IslandRowPresentation &row : std::as_const(shown)) {
        ids.insert(row.id);
        // A reference to the hash's slot: for a new id, operator[] inserts a null pointer, and the
        // assignment below stores the new model in the hash itself. Inserting another key while it
        // is in use could leave it dangling.
        IslandQuestionChoiceModel *&choices = m_choiceModels[row.id];
        if (!choices)
            choices = new IslandQuestionChoiceModel(this);
        // Done for rows without a question too. They get an empty model, so delegates always find
        // an object, and the answers of a question that has gone are cleared.
        choices->setChoices(row.options);
    }

    // The removals, moves and insertions, keeping the rows that stay as they
    // were; then each row's changed roles where it is.
    QList<Row> structure;
    structure.reserve(shown.size());
    for (const IslandRowPresentation &row : std::as_const(shown)) {
        // Looks up the row as it was listed before this update. The loop variable hides the
        // method's name, hence this->.
        const IslandRowPresentation *listed = this->row(row.id);
        // A known row enters with its old content, so the role comparison below can still see what
        // changed. Putting the new content in here would leave nothing to compare, and views would
        // not be told. A new row has no old content and takes the new one at once.
        structure.append({listed ? *listed : row});
    }
    // Must be read before replaceRows() changes the list, for the comparison at the end.
    const qsizetype count = m_rows.size();
    replaceRows(m_rows, std::move(structure), [](const Row &row) { return row.shown.id; });
    const QHash<int, QByteArray> roles = roleNames();
    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        IslandRowPresentation &listed = m_rows[at].shown;
        // Pairing by position relies on m_rows now having the same ids in the same order as shown.
        const IslandRowPresentation &next = shown.at(at);
        // Newly inserted rows end here, as they were inserted with this very content.
        if (listed == next)
            continue;
        QList<int> changed;
        for (auto role = roles.keyBegin(); role != roles.keyEnd(); ++role) {
            // OptionsRole is left out because its value, the model object, stays the same while
            // the row is listed; changed answers are announced by that model itself.
            if (*role != OptionsRole && roleValue(listed, *role) != roleValue(next, *role))
                changed.append(*role);
        }
        // Stored before the signal, because views call data() in response and must get the new
        // values. It also has to happen when no role changed: if just the options differ, the list
        // of changed roles is empty but the stored row must still follow.
        listed = next;
        if (changed.isEmpty())
            continue;
        // The roles were gathered in QHash order, which is arbitrary; sorting makes the signal's
        // list predictable.
        std::sort(changed.begin(), changed.end());
        const QModelIndex index = this->index(int(at));
        Q_EMIT dataChanged(index, index, changed);
    }

    // A gone row's answers go once its delegate has.
    for (auto it = m_choiceModels.begin(); it != m_choiceModels.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion waits for the event loop, since a delegate being torn down may still use the
        // model. The hash entry goes at once, so an id that returns later gets a new model.
        it.value()->deleteLater();
        // erase() returns the next entry, so this branch must not advance the iterator itself.
        it = m_choiceModels.erase(it);
    }
    // One row gone and one added leaves the count unchanged and sends nothing. The signal comes
    // last, when rows and answer models agree again.
    if (m_rows.size() != count)
        Q_EMIT countChanged();
}

int IslandRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant IslandRowModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, those of another model and rows past the end, so at() below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IslandRowPresentation &row = m_rows.at(index.row()).shown;
    // The pointer is passed as a plain QObject for QML. The model remains a child of this one, so
    // the receiver must not delete it.
    if (role == OptionsRole)
        return QVariant::fromValue<QObject *>(m_choiceModels.value(row.id));
    return roleValue(row, role);
}

QHash<int, QByteArray> IslandRowModel::roleNames() const
{
    // update() walks these entries to find changed roles, so a role missing here would never be
    // announced, even if roleValue() handles it. A new field needs the enum value, the case in
    // roleValue() and an entry here.
    return {{IdRole, "rowID"},
            {TitleRole, "title"},
            {SpriteStateRole, "spriteState"},
            {SpriteVariantRole, "spriteVariant"},
            {ScheduledRole, "scheduled"},
            {AgentLabelRole, "agentLabel"},
            {AvatarNameRole, "avatarName"},
            {AvatarImageRole, "avatarImage"},
            {ShowsAgentPillRole, "showsAgentPill"},
            {TaskPillRole, "taskPill"},
            {ActiveMeetingRole, "activeMeeting"},
            {StartedAtMsRole, "startedAtMs"},
            {ElapsedRole, "elapsed"},
            {YouLineRole, "youLine"},
            {StatusRole, "status"},
            {DetailRole, "detail"},
            {RecordingMeetingRole, "recordingMeeting"},
            {EndingGraceRole, "endingGrace"},
            {SuggestionRole, "suggestion"},
            {SuggestionAgentRole, "suggestionAgent"},
            {HasSuggestionAgentRole, "hasSuggestionAgent"},
            {FocusModeRole, "focusMode"},
            {ShowAllRole, "showAll"},
            {FocusedQuestionRole, "focusedQuestion"},
            {InteractionKindRole, "interactionKind"},
            {RequestIDRole, "requestID"},
            {InFlightRole, "inFlight"},
            {ErrorRole, "error"},
            {ToolNameRole, "toolName"},
            {ApprovalTitleRole, "approvalTitle"},
            {ApprovalSubtitleRole, "approvalSubtitle"},
            {DenyLabelRole, "denyLabel"},
            {AllowOnceLabelRole, "allowOnceLabel"},
            {AllowDecisionRole, "allowDecision"},
            {AlwaysAllowLabelRole, "alwaysAllowLabel"},
            {AlwaysAllowDisabledRole, "alwaysAllowDisabled"},
            {AlwaysAllowTooltipRole, "alwaysAllowTooltip"},
            {QuestionInlineRole, "questionInline"},
            {DeferTextRole, "deferText"},
            {QuestionIDRole, "questionID"},
            {KickerRole, "kicker"},
            {PromptRole, "prompt"},
            {AllowOtherRole, "allowOther"},
            {OptionsRole, "options"}};
}

// A linear search by id. The pointer refers into m_rows and is good only until the next update(),
// so copy what must outlive it.
const IslandRowPresentation *IslandRowModel::row(const QString &id) const
{
    for (const Row &row : m_rows) {
        if (row.shown.id == id)
            return &row.shown;
    }
    return nullptr;
}

} // namespace vantor::island
