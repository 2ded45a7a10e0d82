#pragma once

#include "app/connectors/core/IntegrationsTypes.h"
#include "app/connectors/mcp/MCPEnvVariableListModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// The MCP server editor's private copy of one server: its name, transport,
// command and arguments or address, environment and context, with the local
// checks that enable Save. Nothing reaches the model before Save, which
// hands the copy over as typed. The names other rows hold (and the reserved
// browser-automation name) are refused, since saving would keep only one
// entry of a name. Main thread only.
class MCPServerEditorForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isNew READ isNew NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY formChanged)
    Q_PROPERTY(QString command READ command WRITE setCommand NOTIFY formChanged)
    Q_PROPERTY(QString args READ args WRITE setArgs NOTIFY formChanged)
    Q_PROPERTY(QString url READ url WRITE setURL NOTIFY formChanged)
    Q_PROPERTY(QString context READ context WRITE setContext NOTIFY formChanged)
    // The environment rows, kept equal to envRows() whenever envChanged
    // (key and value edits only change the copy).
    Q_PROPERTY(vantor::app::MCPEnvVariableListModel *env READ envModel CONSTANT)
    // Empty when the name is acceptable (or empty).
    Q_PROPERTY(QString nameError READ nameErrorText NOTIFY formChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY formChanged)
    Q_PROPERTY(QString title READ title NOTIFY formChanged)
    // The title with "%1" where the name goes (none when adding): the view
    // elides the name alone, so that the words around it stay.
    Q_PROPERTY(QString titleFormat READ titleFormat NOTIFY formChanged)

public:
    explicit MCPServerEditorForm(QObject *parent = nullptr);

    // A fresh copy of `server` under edit. `otherNames`: the names of every
    // other server on the page.
    void reset(const MCPServerItem &server, bool isNew, QSet<QString> otherNames = {});
    const MCPServerItem &server() const { return m_server; }

    bool isNew() const { return m_isNew; }
    const QString &name() const { return m_server.name; }
    // Typed or pasted capitals become lowercase; an edit that only changes
    // the case of letters already held keeps them (and the message says so).
    void setName(const QString &text);
    const QString &type() const { return m_server.type; }
    // Only which transport fields show changes: command, args and url all
    // keep their values.
    void setType(const QString &type);
    const QString &command() const { return m_server.command; }
    void setCommand(const QString &command);
    const QString &args() const { return m_server.args; }
    void setArgs(const QString &args);
    const QString &url() const { return m_server.url; }
    void setURL(const QString &url);
    const QString &context() const { return m_server.context; }
    void setContext(const QString &context);

    QList<MCPEnvVariableRow> envRows() const;
    MCPEnvVariableListModel *envModel() { return &m_env; }
    // An empty row with an identifier of its own.
    Q_INVOKABLE void addVariable();
    // The row goes on a later turn of the event loop, not within the
    // button's own action, taking every row with that identifier.
    Q_INVOKABLE void removeVariable(const QString &id);
    Q_INVOKABLE void setVariableKey(const QString &id, const QString &key);
    Q_INVOKABLE void setVariableValue(const QString &id, const QString &value);

    std::optional<QString> nameError() const;
    QString nameErrorText() const { return nameError().value_or(QString()); }
    bool isValid() const;
    QString title() const;
    QString titleFormat() const;

Q_SIGNALS:
    void formChanged();
    void envChanged();

private:
    IntegrationEnvVar *variable(const QString &id);

    MCPEnvVariableListModel m_env;
    MCPServerItem m_server;
    bool m_isNew = false;
    QSet<QString> m_otherNames;
};

} // namespace vantor::app
