#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace vantor::app {

// The MCP server editor's private copy of a server's name, transport,
// command and address, with its local checks: Save is enabled by `isValid`
// only. The names other rows hold (and the reserved browser-automation
// name) are refused, since saving would keep only one entry of a name.
class MCPServerEditorForm
{
public:
    // `otherNames`: the names of every other server on the page.
    explicit MCPServerEditorForm(QSet<QString> otherNames = {});

    const QString &name() const { return m_name; }
    // Typed or pasted capitals become lowercase; an edit that only changes
    // the case of letters already held keeps them (and the message says so).
    void setName(const QString &text);
    QString type;
    QString command;
    QString url;

    std::optional<QString> nameError() const;
    bool isValid() const;

private:
    QString m_name;
    QSet<QString> m_otherNames;
};

} // namespace vantor::app
