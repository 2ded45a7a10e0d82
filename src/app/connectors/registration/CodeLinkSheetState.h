#pragma once

#include "app/connectors/ChannelGroupListModels.h"
#include "app/connectors/IntegrationsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::platform {
class Clock;
class ScheduledCall;
} // namespace vantor::platform

namespace vantor::app {

// What the LINE and Teams code sheets show, over the shared model: the
// current code with its own countdown (restarted only when the code's text
// changes), the copy button's copied state, the LINE add-friend QR image and
// the agent picker. The countdown and the copy reset wait on the platform
// clock's monotonic time. Main thread only.
class CodeLinkSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::IntegrationsViewModel *viewModel READ viewModel WRITE setViewModel
                       NOTIFY viewModelChanged)
    // "line" or "teams"; fixed once the sheet is made.
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY viewModelChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged)
    // The code row's text, the one copied: LINE's code, "/bind <code>" for Teams.
    Q_PROPERTY(QString codeText READ codeText NOTIFY codeChanged)
    Q_PROPERTY(QString basicId READ basicId NOTIFY codeChanged)
    // A data address of the add-friend QR image (LINE), empty when none.
    Q_PROPERTY(QString qrSource READ qrSource NOTIFY codeChanged)
    Q_PROPERTY(bool isRequesting READ isRequesting NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The picker's agents (the name as value), the chosen one current; kept
    // equal to agentOptionList() whenever stateChanged.
    Q_PROPERTY(vantor::app::ChannelOptionListModel *agentOptions READ agentOptionsModel CONSTANT)
    // The chosen agent's label, empty when the list does not hold it.
    Q_PROPERTY(QString agentLabel READ agentLabel NOTIFY stateChanged)
    Q_PROPERTY(bool hasAgents READ hasAgents NOTIFY stateChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY countdownChanged)
    Q_PROPERTY(bool expired READ expired NOTIFY countdownChanged)
    // "Expires in m:ss".
    Q_PROPERTY(QString expiresText READ expiresText NOTIFY countdownChanged)
    Q_PROPERTY(bool didCopyCode READ didCopyCode NOTIFY didCopyCodeChanged)

public:
    explicit CodeLinkSheetState(QObject *parent = nullptr);
    ~CodeLinkSheetState() override;

    IntegrationsViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(IntegrationsViewModel *model);
    QString channel() const { return m_line ? QStringLiteral("line") : QStringLiteral("teams"); }
    void setChannel(const QString &channel);
    // Tests move a manual clock.
    void setClock(platform::Clock &clock) { m_clock = &clock; }

    bool hasCode() const;
    QString codeText() const;
    QString basicId() const;
    QString qrSource() const;
    bool isRequesting() const;
    QString errorText() const;
    QList<ChannelOptionRow> agentOptionList() const;
    ChannelOptionListModel *agentOptionsModel() { return &m_agentOptions; }
    QString agentLabel() const;
    bool hasAgents() const;
    int remaining() const { return m_remaining; }
    bool expired() const { return m_expired; }
    QString expiresText() const;
    bool didCopyCode() const { return m_didCopyCode; }

    // "%d:%02d" of whole seconds.
    static QString countdownText(int seconds);

    // A new code for the chosen agent ("Generate new code", a picker choice).
    Q_INVOKABLE void requestCode();
    Q_INVOKABLE void chooseAgent(const QString &name);
    // The code row's text to the clipboard; the copied state for 1.5 s.
    Q_INVOKABLE void copyCode();

Q_SIGNALS:
    void viewModelChanged();
    void codeChanged();
    void stateChanged();
    void countdownChanged();
    void didCopyCodeChanged();

private:
    void reconnect();
    void codeMayHaveChanged();
    void scheduleTick();
    std::optional<QString> currentCode() const;
    qint64 currentValidity() const;

    ChannelOptionListModel m_agentOptions;
    QPointer<IntegrationsViewModel> m_viewModel;
    QList<QMetaObject::Connection> m_connections;
    bool m_line = true;
    platform::Clock *m_clock;
    std::optional<QString> m_countdownKey;
    int m_remaining = 0;
    bool m_expired = false;
    bool m_didCopyCode = false;
    std::unique_ptr<platform::ScheduledCall> m_tick;
    std::unique_ptr<platform::ScheduledCall> m_copyReset;
    mutable QString m_qrKey;
    mutable QString m_qrSource;
};

} // namespace vantor::app
