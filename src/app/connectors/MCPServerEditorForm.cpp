/*
 * Keeps the edited name, lowercased as it is stored, and judges it on demand: nameError reads what
 * setName left and gives a message or nothing, and isValid joins that verdict with the field the
 * chosen transport needs.
 */
#include "app/connectors/MCPServerEditorForm.h"

#include <QRegularExpression>

namespace vantor::app {

namespace {

const QRegularExpression &mcpServerNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return pattern;
}

} // namespace

MCPServerEditorForm::MCPServerEditorForm(QSet<QString> otherNames)
    : type(QStringLiteral("stdio"))
    , m_otherNames(std::move(otherNames))
{
}

void MCPServerEditorForm::setName(const QString &text)
{
    const QString lowered = text.toLower();
    // With "abc" held, "ABC" is stored as typed and the pattern then refuses it; "ABCD" is stored
    // as "abcd".
    m_name = lowered == m_name ? text : lowered;
}

std::optional<QString> MCPServerEditorForm::nameError() const
{
    // No message for an empty name; isValid refuses it by itself.
    if (m_name.isEmpty())
        return std::nullopt;
    if (!mcpServerNamePattern().match(m_name).hasMatch())
        return qtTrId("Lowercase letters, numbers, and hyphens only");
    // The page keeps this name for the browser-automation entry.
    if (m_name == u"playwright")
        return qtTrId("This name is reserved");
    if (m_otherNames.contains(m_name))
        return qtTrId("A server with this name already exists");
    return std::nullopt;
}

bool MCPServerEditorForm::isValid() const
{
    if (m_name.isEmpty() || nameError())
        return false;
    return type == u"http" ? !url.isEmpty() : !command.isEmpty();
}

} // namespace vantor::app
