/*
 * Drives a two-step form for a new agent: first a template or a blank start, then the name. A
 * picked template supplies the suggested name and the system prompt. `create()` checks the input
 * and hands over to the coroutine `run()`, which awaits the creation and ends either in
 * `dismissRequested` followed by `created`, or in an error for the form to show.
 */
#include "app/agents/list/CreateAgentSheetModel.h"

#include "core/SuggestionPrompts.h"
#include "core/Text.h"

#include <QPointer>

namespace vantor::app {

using SuggestionPrompts::AgentTemplate;
using SuggestionPrompts::agentTemplates;

namespace {

// Null when no template has the id, which `create()` answers with the default prompt.
const AgentTemplate *templateWithID(const QString &id)
{
    for (const AgentTemplate &item : agentTemplates()) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

} // namespace

QString CreateAgentSheetModel::defaultAgentPrompt()
{
    return QStringLiteral("You are a helpful assistant.");
}

CreateAgentSheetModel::CreateAgentSheetModel(QObject *parent)
    : QObject(parent)
{
    // The line derives from both the name and the create error, so either signal may leave it as
    // it was; the last text is kept to announce real changes only.
    const auto lineMayChange = [this] {
        const QString line = errorLine();
        if (line == m_lastErrorLine)
            return;
        m_lastErrorLine = line;
        emit errorLineChanged();
    };
    connect(this, &CreateAgentSheetModel::displayNameChanged, this, lineMayChange);
    connect(this, &CreateAgentSheetModel::createErrorChanged, this, lineMayChange);
    m_templates.setRows(templates());
}

CreateAgentSheetModel::~CreateAgentSheetModel() = default;

void CreateAgentSheetModel::setViewModel(DaemonChatViewModel *model)
{
    if (m_viewModel == model)
        return;
    m_viewModel = model;
    emit viewModelChanged();
}

QList<design::TemplateChoice> CreateAgentSheetModel::templates()
{
    QList<design::TemplateChoice> list;
    for (const AgentTemplate &item : agentTemplates())
        list.append({item.id, item.displayName.resolved(), item.summary.resolved(),
                     item.iconSystemName});
    return list;
}

void CreateAgentSheetModel::setDisplayName(const QString &typed)
{
    // Reduced before the comparison: typing that comes down to the current name emits nothing and
    // leaves a create error standing.
    const QString name = text::oneLineText(typed);
    if (name == m_displayName)
        return;
    m_displayName = name;
    emit displayNameChanged();
    setCreateError(std::nullopt);
}

QString CreateAgentSheetModel::pickedTemplateName() const
{
    const AgentTemplate *picked = templateWithID(m_pickedTemplateID);
    return picked ? picked->displayName.resolved() : QString();
}

std::optional<QString> CreateAgentSheetModel::displayNameError() const
{
    return agentDisplayNameLengthError(m_displayName);
}

QString CreateAgentSheetModel::errorLine() const
{
    // The name's own error comes first and hides a failed creation's message while it lasts.
    if (std::optional<QString> local = displayNameError())
        return *local;
    return m_createError.value_or(QString());
}

bool CreateAgentSheetModel::canCreate() const
{
    return !m_displayName.trimmed().isEmpty() && !displayNameError();
}

void CreateAgentSheetModel::pickTemplate(const QString &id)
{
    const AgentTemplate *picked = templateWithID(id);
    if (!picked)
        return;
    m_pickedTemplateID = picked->id;
    m_advancedToName = true;
    // Goes out before the name is set, so its listeners still read the previous name.
    emit stepChanged();
    setDisplayName(picked->displayName.resolved());
}

void CreateAgentSheetModel::startFromScratch()
{
    m_pickedTemplateID.clear();
    m_advancedToName = true;
    emit stepChanged();
    setDisplayName(QString());
}

void CreateAgentSheetModel::goBack()
{
    // The template stays picked: both ways forward pick again.
    m_advancedToName = false;
    emit stepChanged();
    setDisplayName(QString());
    // Needed besides the call above, which returns early when the name is already empty and then
    // clears no error.
    setCreateError(std::nullopt);
}

void CreateAgentSheetModel::create()
{
    if (!canCreate() || m_isCreating)
        return;
    const QString name = m_displayName.trimmed();
    const AgentTemplate *picked = templateWithID(m_pickedTemplateID);
    const QString prompt = picked ? picked->systemPrompt.resolved() : defaultAgentPrompt();
    setIsCreating(true);
    setCreateError(std::nullopt);
    run(name, prompt);
}

// The strings are taken by value so that they live in the coroutine's frame across the await.
QCoro::Task<> CreateAgentSheetModel::run(QString name, QString prompt)
{
    QPointer<CreateAgentSheetModel> self(this);
    CreateResult result;
    if (m_createFunction) {
        // A local copy keeps the callable alive while its task is suspended, even if the member
        // goes away.
        CreateFunction function = m_createFunction;
        result = co_await function(name, prompt);
    } else if (QPointer<DaemonChatViewModel> model = m_viewModel) {
        result = co_await model->chatAgents()->createAgent(name, prompt);
    } else {
        result.message = qtTrId("Agent.Create.Unavailable");
    }
    // The sheet may be destroyed during the await; no member may be touched before this check.
    if (!self)
        co_return;
    setIsCreating(false);
    // Success without a name takes the failure path, as `created` needs one to pass on.
    if (result.succeeded && result.name) {
        emit dismissRequested();
        // A handler of `dismissRequested` may already have deleted this object.
        if (self)
            emit created(*result.name);
        co_return;
    }
    setCreateError(result.message);
}

void CreateAgentSheetModel::setCreateError(std::optional<QString> error)
{
    if (error == m_createError)
        return;
    m_createError = std::move(error);
    emit createErrorChanged();
}

void CreateAgentSheetModel::setIsCreating(bool creating)
{
    if (creating == m_isCreating)
        return;
    m_isCreating = creating;
    emit isCreatingChanged();
}

QVariant CreateAgentSheetModel::createErrorValue() const
{
    // An invalid QVariant stands for no error, distinct from an empty message.
    return m_createError ? QVariant(*m_createError) : QVariant();
}

QVariant CreateAgentSheetModel::displayNameErrorValue() const
{
    const std::optional<QString> error = displayNameError();
    return error ? QVariant(*error) : QVariant();
}

} // namespace vantor::app
