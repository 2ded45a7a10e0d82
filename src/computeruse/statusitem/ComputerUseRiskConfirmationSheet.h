#pragma once

#include "computeruse/runtime/ComputerUseRuntimeTask.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>

namespace vantor {

namespace platform {
class Clock;
}

// What the risk confirmation sheet (ComputerUseRiskConfirmationSheet.qml)
// shows of one consequential action and the two ways out of it. All state is
// the confirmation view model's; the sheet loads it, then asks it once a
// second whether its marker expired, until a decision is recorded. A new view
// model starts that afresh. Main thread only.
class ComputerUseRiskConfirmationSheet : public QObject
{
    Q_OBJECT
    // rawValue of the status: "idle", "loading", ... "invalidated".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool hasPresentation READ hasPresentation NOTIFY changed)
    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    Q_PROPERTY(QString actionSummary READ actionSummary NOTIFY changed)
    Q_PROPERTY(QString confirmButtonTitle READ confirmButtonTitle NOTIFY changed)
    // Read against the clock on every change and every second's tick.
    Q_PROPERTY(bool canAllow READ canAllow NOTIFY changed)
    Q_PROPERTY(bool canDeny READ canDeny NOTIFY changed)
    // Nothing is left to decide (allowed, denied, expired, withdrawn): the
    // window may simply close.
    Q_PROPERTY(bool dismissible READ dismissible NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    using Action = std::function<QCoro::Task<>()>;
    using ViewModel = ComputerUseRiskConfirmationViewModel;

    ComputerUseRiskConfirmationSheet(ViewModel *viewModel, Action confirm, Action deny,
                                     platform::Clock &clock, QObject *parent = nullptr);
    ~ComputerUseRiskConfirmationSheet() override;

    ViewModel *viewModel() const { return m_viewModel; }
    // Another confirmation: the load and expiry task starts over for it.
    void setViewModel(ViewModel *viewModel);

    QString status() const;
    bool hasPresentation() const;
    QString appName() const;
    QString actionSummary() const;
    QString confirmButtonTitle() const;
    bool canAllow() const;
    bool canDeny() const;
    bool dismissible() const;
    bool reduceMotion() const;
    void setReduceMotion(bool reduce);

    // The buttons: each starts its action and returns at once.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void deny();
    // Escape and the window's close box: a refusal while one can still be
    // sent; nothing while a decision is on its way.
    Q_INVOKABLE void refuse();
    // The confirmation ran out unanswered and its owner withdrew it: the
    // sheet keeps saying so, whatever becomes of the view model.
    void markExpired();

    // The "Action" row's sentence. The engine's labels fill the localized
    // format in one pass, each as an isolated bidirectional run, so neither a
    // "%2" nor a direction mark inside a label can change the sentence.
    static QString actionSummary(const ConsequentialRiskPresentation &presentation,
                                 const QString &localeName);
    // "Confirm" without details; else "Send", "Delete" or "Purchase".
    static QString confirmButtonTitle(const std::optional<ConsequentialRiskPresentation> &p);
    // The amount of a purchase in the currency's own minor units (ISO 4217
    // fraction digits), formatted for `localeName` ("en_US"). A code the
    // currency tables do not know, or a formatter failure, gives the code, a
    // space and the minor units.
    static QString formattedAmount(qint64 amountMinor, const QString &currency,
                                   const QString &localeName);
    // U+2068 text U+2069.
    static QString isolated(const QString &text);

Q_SIGNALS:
    void changed();
    void reduceMotionChanged();

private:
    void restartTask();
    static QCoro::Task<> runTask(QPointer<ComputerUseRiskConfirmationSheet> self,
                                 QPointer<ViewModel> model, ComputerUseTask task,
                                 platform::Clock *clock);
    static QCoro::Task<> runAction(Action action);

    QPointer<ViewModel> m_viewModel;
    Action m_confirm;
    Action m_deny;
    platform::Clock &m_clock;
    ComputerUseTask m_task;
    bool m_reduceMotion = false;
    bool m_expired = false;
    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_presentationConnection;
    QMetaObject::Connection m_decisionConnection;
};

} // namespace vantor
