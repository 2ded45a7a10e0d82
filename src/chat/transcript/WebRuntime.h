#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The web engine's state for QML (platform/WebEngine.h): the items that
// hold web views make them once it is loaded (WebViewLoader).
class WebRuntime : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    explicit WebRuntime(QObject *parent = nullptr);

    bool isLoaded() const;
    // A view is wanted now: the load begins if it has not.
    Q_INVOKABLE void request();

Q_SIGNALS:
    void loadedChanged();
};

} // namespace vantor
