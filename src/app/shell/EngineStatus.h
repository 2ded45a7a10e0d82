#pragma once

#include "engine/supervisor/DaemonManager.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vantor::app {

// Where the restart policy stands: starts made since the last one that
// answered, how many it allows, and whether one runs now.
struct EngineRestarts
{
    int made = 0;
    int limit = 0;
    bool launching = false;
};

// What the main window says about the engine until the root view takes
// over: starting, running, or why it does not run in the user's words,
// with what to look at and a Retry. Follows the application's supervisor.
class EngineStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString notesTitle READ notesTitle NOTIFY changed)
    Q_PROPERTY(QStringList notes READ notes NOTIFY changed)
    Q_PROPERTY(QStringList details READ details NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    Q_PROPERTY(QString progress READ progress NOTIFY changed)
    Q_PROPERTY(bool retrying READ retrying NOTIFY changed)

public:
    // One screenful of status, in the current language.
    struct Text
    {
        bool busy = false;
        bool failed = false;
        QString title;
        QString detail;
        QString notesTitle;
        QStringList notes;
        // Shown in the "Details" disclosure.
        QStringList details;
        bool canRetry = false;
        // What the restart policy is doing about a failure: starting again,
        // or about to.
        QString progress;
        bool retrying = false;

        bool operator==(const Text &) const = default;
    };

    static EngineStatus &shared();
    static EngineStatus *create(QQmlEngine *, QJSEngine *);

    // The supervisor to follow (the application's; none shows "starting").
    void setSupervisor(DaemonManager *supervisor);

    using Restarts = EngineRestarts;

    // The words for a supervisor state and its failure.
    static Text describe(const DaemonManager::State &state, const EngineStartFailure &failure,
                         int port, Restarts restarts = {});

    bool busy() const { return m_text.busy; }
    bool failed() const { return m_text.failed; }
    QString title() const { return m_text.title; }
    QString detail() const { return m_text.detail; }
    QString notesTitle() const { return m_text.notesTitle; }
    QStringList notes() const { return m_text.notes; }
    QStringList details() const { return m_text.details; }
    bool canRetry() const { return m_text.canRetry; }
    QString progress() const { return m_text.progress; }
    bool retrying() const { return m_text.retrying; }

    // Starts the supervisor again: the restart limit begins anew.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

private:
    // "It exited with status N." or, for -1, that a signal ended it.
    static QString exitText(int exitStatus);

    // One per process (shared()); QML gets that one through create(), never
    // a default-constructed copy of its own.
    explicit EngineStatus(QObject *parent);
    void refresh();

    QPointer<DaemonManager> m_supervisor;
    Text m_text;
};

} // namespace vantor::app
