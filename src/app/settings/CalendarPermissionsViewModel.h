#pragma once

#include "engine/rpc/CalendarRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vantor::calendar {
class CalendarAuthorizationSource;
}

namespace vantor::app {

// The calendar row of the Permissions pane: whether agents may read the
// calendars, and the question that asks the person. It reads the same
// consent the engine's calendar calls go through, so both always agree.
// Only real changes are announced. A request still open when the model
// goes away finishes without touching it.
class CalendarPermissionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isRequesting READ isRequesting NOTIFY isRequestingChanged)

public:
    explicit CalendarPermissionsViewModel(calendar::CalendarAuthorizationSource &source,
                                          QObject *parent = nullptr);
    ~CalendarPermissionsViewModel() override;

    // The application's one model, shown by every settings window; set by
    // the application while it lives.
    static void setShared(CalendarPermissionsViewModel *model);
    static CalendarPermissionsViewModel *shared();
    static CalendarPermissionsViewModel *create(QQmlEngine *, QJSEngine *);

    // "not_determined", "restricted", "denied", "granted" or "write_only".
    static QString statusText(CalendarPermissionStatus status);
    // Whether a refusal is taken back from the Grant button.
    Q_INVOKABLE bool canAskAgainAfterRefusal() const;

    QString status() const { return m_status; }
    bool isRequesting() const { return m_isRequesting; }

    // Reads the consent again. A passing "not_determined" does not undo a
    // grant already seen.
    Q_INVOKABLE void refresh();
    // Asks the person when they have not decided yet, or refused where only
    // the application keeps the refusal; else only refreshes.
    // Never fails: a question that cannot be asked leaves a fresh reading.
    QCoro::Task<> requestAccess();
    // For QML: the same, started and left to run.
    Q_INVOKABLE void startRequestAccess();
    // The setup guide's calendar topic.
    Q_INVOKABLE QUrl setupGuideURL() const;

Q_SIGNALS:
    void statusChanged();
    void isRequestingChanged();

private:
    void setStatus(const QString &status);
    void setRequesting(bool requesting);

    calendar::CalendarAuthorizationSource &m_source;
    QString m_status;
    bool m_isRequesting = false;
};

} // namespace vantor::app
