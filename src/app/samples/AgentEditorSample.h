#pragma once

#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace vantor::app {

class AgentEditorViewModel;

// Sample editors for the design gallery's agent editor page: a named agent
// "writer" ("Writer", with a default folder, a prompt and memory, skills,
// MCP servers, every advanced override and a watched home folder, the
// engine's optional features on) and the default agent with one skill and
// one server switched off, each loaded from sample values rather than from
// an engine. Nothing is sent anywhere unless
// the page saves.
class AgentEditorSample : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("app/agents/editor/AgentEditorViewModel.h")
    Q_PROPERTY(vantor::app::AgentEditorViewModel *namedAgent READ namedAgent CONSTANT)
    Q_PROPERTY(vantor::app::AgentEditorViewModel *defaultAgent READ defaultAgent CONSTANT)

public:
    explicit AgentEditorSample(QObject *parent = nullptr);
    ~AgentEditorSample() override;

    AgentEditorViewModel *namedAgent() const;
    AgentEditorViewModel *defaultAgent() const;

    // Edits the named agent's prompt, so that Back asks before leaving.
    Q_INVOKABLE void editNamedAgent();

private:
    std::unique_ptr<AgentEditorViewModel> m_named;
    std::unique_ptr<AgentEditorViewModel> m_default;
};

} // namespace vantor::app
