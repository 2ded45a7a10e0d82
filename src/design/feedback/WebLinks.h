#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vantor::platform {
class WebBrowser;
}

namespace vantor::design {

// Web addresses opened from the windows, through the shared browser opener,
// and the one notice for when no browser could be opened: the main window
// shows it while `failedAddress` is set, with the address to copy.
class WebLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString failedAddress READ failedAddress NOTIFY failedAddressChanged)

public:
    static WebLinks &shared();
    static WebLinks *create(QQmlEngine *, QJSEngine *);

    explicit WebLinks(platform::WebBrowser &browser, QObject *parent = nullptr);

    QString failedAddress() const { return m_failedAddress; }

    // Opens `address` in the browser; false when it could not be.
    Q_INVOKABLE bool open(const QString &address);
    Q_INVOKABLE void copyFailedAddress() const;
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void failedAddressChanged();

private:
    void showFailure(const QUrl &url);

    platform::WebBrowser &m_browser;
    QString m_failedAddress;
};

} // namespace vantor::design
