#pragma once

#include <QObject>

namespace vantor::app {

// The agent editor's model. Until the editor exists it only says whether the
// open agent holds unsaved edits (never, unless a test sets it).
class AgentEditorViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY hasUnsavedChangesChanged)

public:
    using QObject::QObject;

    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    void setHasUnsavedChanges(bool value)
    {
        if (m_hasUnsavedChanges == value)
            return;
        m_hasUnsavedChanges = value;
        Q_EMIT hasUnsavedChangesChanged();
    }

Q_SIGNALS:
    void hasUnsavedChangesChanged();

private:
    bool m_hasUnsavedChanges = false;
};

} // namespace vantor::app
