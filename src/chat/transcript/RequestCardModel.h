#pragma once

#include "chat/transcript/CardActions.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace vantor {

// What the approval and question cards share: whether they show their
// buttons or form, or "Response sent". "Response sent" shows while an answer
// is on its way, once the engine took this card's answer, and while the
// host's check reports the request answered. The check is asked again when
// it announces a change and when an answer ends, never while one is on its
// way. GUI thread only.
class RequestCardModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY answerStateChanged)
    Q_PROPERTY(bool showsConfirmation READ showsConfirmation NOTIFY answerStateChanged)

public:
    bool isSubmitting() const { return m_submitting; }
    bool showsConfirmation() const { return m_submitting || m_taken || m_reportedResolved; }

    // Asks the check again; the host's `changed` does this by itself.
    Q_INVOKABLE void refreshResolved();

Q_SIGNALS:
    void answerStateChanged();
    void resolvedCheckChanged();

protected:
    using QObject::QObject;

    // The request the check is asked about.
    virtual QString currentRequestID() const = 0;

    RequestResolvedCheck *check() const { return m_check; }
    void setCheck(RequestResolvedCheck *check);
    // Another request: nothing of the last one's answer counts.
    void forgetAnswer();
    void beginAnswer();
    void endAnswer(bool taken);

private:
    QPointer<RequestResolvedCheck> m_check;
    bool m_submitting = false;
    // The engine took this card's answer.
    bool m_taken = false;
    // The check's last answer.
    bool m_reportedResolved = false;
};

} // namespace vantor
