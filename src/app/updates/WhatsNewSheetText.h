#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The texts of the release-notes sheet that the locale decides.
class WhatsNewSheetText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A note's date in the locale's medium style, no time ("Aug 24, 2026" in
    // American English), in the current time zone. `localeName` empty: the
    // user's locale.
    Q_INVOKABLE static QString noteDate(const QDateTime &date, const QString &localeName = {});
};

} // namespace vantor::app
