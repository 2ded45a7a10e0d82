#pragma once

#include <QObject>
#include <QStringList>

namespace vantor::app {

// The release-notes presenter. There is no release-note catalogue yet: it
// records its calls and never presents.
class WhatsNewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged)

public:
    static WhatsNewController &shared();

    explicit WhatsNewController(QObject *parent = nullptr);

    bool isPresented() const { return m_isPresented; }

    // At most once per process: decides whether notes are pending.
    Q_INVOKABLE void evaluateIfNeeded();
    Q_INVOKABLE void sheetDismissed();
    // The whole catalogue in manual mode, whatever was acknowledged before.
    Q_INVOKABLE void showAllNotes();

    // "evaluateIfNeeded" (each call), "sheetDismissed" and "showAllNotes", in order.
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void isPresentedChanged();

private:
    bool m_isPresented = false;
    QStringList m_calls;
};

} // namespace vantor::app
