#pragma once

#include <QObject>
#include <QString>

namespace vantor {

// A consequential action that waits for the person's decision while its
// confirmation window is out of sight (minimised, or hidden by the desktop),
// and the way to bring that window back. The status item that owns the
// window keeps it up to date; the live preview, the control panel and the
// application's island read it and ask for the window through it. Main
// thread only.
class ComputerUseDecisionWaiting : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool unseen READ unseen NOTIFY changed)

public:
    using QObject::QObject;

    bool unseen() const { return m_unseen; }
    // The confirmation's intent, the session whose task waits and the app
    // the action is for; empty while nothing waits unseen.
    const QString &intentID() const { return m_intentID; }
    const QString &sessionID() const { return m_sessionID; }
    const QString &appName() const { return m_appName; }

    // Nothing waits unseen when `unseen` is false; the other values are then
    // forgotten. Tells of a change only.
    void set(bool unseen, const QString &intentID, const QString &sessionID,
             const QString &appName);

    // Asks the owner of the confirmation's window to show it again.
    Q_INVOKABLE void bringBack();

Q_SIGNALS:
    void changed();
    void bringBackRequested();

private:
    bool m_unseen = false;
    QString m_intentID;
    QString m_sessionID;
    QString m_appName;
};

} // namespace vantor
