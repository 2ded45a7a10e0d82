#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The agent an agent editor is open for, as the agents page, the shell and
// the editor view hand it to each other; a default value while no editor is
// open.
struct AgentEditTarget
{
    Q_GADGET
    QML_VALUE_TYPE(agentEditTarget)
    Q_PROPERTY(bool isOpen MEMBER isOpen)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
    // Empty for the default agent.
    Q_PROPERTY(QString name MEMBER name)
    // Equal for the same edited agent and only for it; empty while closed.
    // Views compare it instead of the fields, and key their per-agent state
    // on it.
    Q_PROPERTY(QString identity READ identity)

public:
    bool isOpen = false;
    bool isDefault = false;
    QString name;

    static AgentEditTarget named(QString name) { return {true, false, std::move(name)}; }
    static AgentEditTarget defaultAgent() { return {true, true, {}}; }

    QString identity() const
    {
        if (!isOpen)
            return {};
        return isDefault ? QStringLiteral("default") : QStringLiteral("named:") + name;
    }

    bool operator==(const AgentEditTarget &) const = default;
};

} // namespace vantor::app
