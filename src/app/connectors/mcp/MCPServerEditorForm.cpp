/*
 * Holds an editable copy of one MCP server, checks it and tells the view when it changes. reset
 * fills the copy; the text setters then write to it and emit formChanged when a field really
 * changes, while adding or removing an environment row emits envChanged, which rebuilds the row
 * model. nameError and isValid judge the copy as it stands and store no result.
 */
#include "app/connectors/mcp/MCPServerEditorForm.h"

#include "core/Text.h"

#include <QRegularExpression>
#include <QTimer>

namespace vantor::app {

namespace {

const QRegularExpression &mcpServerNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return pattern;
}

} // namespace

MCPServerEditorForm::MCPServerEditorForm(QObject *parent)
    : QObject(parent)
{
    // Every envChanged reloads the row model from m_server.env, so code that adds or removes rows
    // has only to emit the signal.
    connect(this, &MCPServerEditorForm::envChanged, this, [this] { m_env.setRows(envRows()); });
}

void MCPServerEditorForm::reset(const MCPServerItem &server, bool isNew, QSet<QString> otherNames)
{
    m_server = server;
    m_isNew = isNew;
    m_otherNames = std::move(otherNames);
    // Both signals go out after all three members are set, because a handler may read the form
    // back at once.
    Q_EMIT formChanged();
    Q_EMIT envChanged();
}

void MCPServerEditorForm::setName(const QString &edited)
{
    const QString typed = text::oneLineText(edited);
    const QString lowered = typed.toLower();
    // With "foo" held, "Foo" is kept as typed while "Foob" becomes "foob"; nameError reports a
    // capital that stays.
    const QString stored = lowered == m_server.name ? typed : lowered;
    if (stored == m_server.name)
        return;
    m_server.name = stored;
    Q_EMIT formChanged();
}

namespace {

void assignEditorText(MCPServerEditorForm *form, QString &field, const QString &value)
{
    // An unchanged value stops here, so a field bound both ways doesn't signal in a loop.
    if (field == value)
        return;
    field = value;
    Q_EMIT form->formChanged();
}

} // namespace

void MCPServerEditorForm::setType(const QString &type)
{
    assignEditorText(this, m_server.type, type);
}

void MCPServerEditorForm::setCommand(const QString &command)
{
    assignEditorText(this, m_server.command, command);
}

void MCPServerEditorForm::setArgs(const QString &args)
{
    assignEditorText(this, m_server.args, args);
}

void MCPServerEditorForm::setURL(const QString &url)
{
    assignEditorText(this, m_server.url, url);
}

void MCPServerEditorForm::setContext(const QString &context)
{
    assignEditorText(this, m_server.context, context);
}

QList<MCPEnvVariableRow> MCPServerEditorForm::envRows() const
{
    QList<MCPEnvVariableRow> rows;
    rows.reserve(m_server.env.size());
    for (const IntegrationEnvVar &entry : m_server.env)
        rows.append({.variableId = entry.id.toString(QUuid::WithoutBraces),
                     .key = entry.key,
                     .value = entry.value});
    return rows;
}

void MCPServerEditorForm::addVariable()
{
    // A fresh id lets the row be found while its key is still empty or equals another's.
    m_server.env.append(IntegrationEnvVar {QUuid::createUuid(), {}, {}});
    Q_EMIT envChanged();
}

void MCPServerEditorForm::removeVariable(const QString &id)
{
    // The row's own button is inside the row being removed: the list
    // changes once its click has been handled.
    const QUuid target = QUuid::fromString(id);
    // The lambda holds the id and not a position, so list changes made before it runs can't turn
    // it on another row. With the form as context, the call is dropped if the form is destroyed
    // first.
    QTimer::singleShot(0, this, [this, target] {
        const qsizetype removed = m_server.env.removeIf(
                [&target](const IntegrationEnvVar &entry) { return entry.id == target; });
        if (removed > 0)
            Q_EMIT envChanged();
    });
}

IntegrationEnvVar *MCPServerEditorForm::variable(const QString &id)
{
    const QUuid target = QUuid::fromString(id);
    // The returned pointer leads into m_server.env and holds only until that list next changes;
    // the callers use it at once.
    for (IntegrationEnvVar &entry : m_server.env)
        if (entry.id == target)
            return &entry;
    return nullptr;
}

// Key and value edits change the copy without redrawing the rows, so the
// field being typed in keeps its focus.
void MCPServerEditorForm::setVariableKey(const QString &id, const QString &key)
{
    if (IntegrationEnvVar *entry = variable(id))
        entry->key = key;
}

void MCPServerEditorForm::setVariableValue(const QString &id, const QString &value)
{
    if (IntegrationEnvVar *entry = variable(id))
        entry->value = value;
}

std::optional<QString> MCPServerEditorForm::nameError() const
{
    const QString &name = m_server.name;
    // An empty name gives no message, so a blank form doesn't open with an error; isValid refuses
    // it separately.
    if (name.isEmpty())
        return std::nullopt;
    if (!mcpServerNamePattern().match(name).hasMatch())
        return qtTrId("Lowercase letters, numbers, and hyphens only");
    // The page keeps this name for the browser-automation entry.
    if (name == u"playwright")
        return qtTrId("This name is reserved");
    if (m_otherNames.contains(name))
        return qtTrId("A server with this name already exists");
    return std::nullopt;
}

bool MCPServerEditorForm::isValid() const
{
    if (m_server.name.isEmpty() || nameError())
        return false;
    // Blanks alone name no program and no address: the engine would be handed
    // an entry it cannot start or reach.
    const QString &needed = m_server.type == u"http" ? m_server.url : m_server.command;
    return !needed.trimmed().isEmpty();
}

QString MCPServerEditorForm::title() const
{
    // The add title has no %1 to fill, so arg is called only for an existing server.
    return m_isNew ? titleFormat() : titleFormat().arg(m_server.name);
}

QString MCPServerEditorForm::titleFormat() const
{
    return m_isNew ? qtTrId("Add MCP Server") : qtTrId("Edit %1");
}

} // namespace vantor::app
