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
    // The engine could not be opened: the views show what they can without it.
    Q_PROPERTY(bool failed READ hasFailed NOTIFY failedChanged)

public:
    explicit WebRuntime(QObject *parent = nullptr);

    bool isLoaded() const;
    bool hasFailed() const;
    // A view is wanted now: the load begins if it has not.
    Q_INVOKABLE void request();

Q_SIGNALS:
    void loadedChanged();
    void failedChanged();
};

} // namespace vantor
