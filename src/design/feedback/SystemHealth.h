#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>

namespace vantor::design {

// Why the application cannot do its normal work right now, if it cannot.
enum class SystemHealthState { ok, networkOffline, engineReconnecting, engineUnavailable };

// The error class-key prefixes held back while the state lasts.
QSet<QString> suppressedClassKeyPrefixes(SystemHealthState state);
// The banner's line in a language of ErrorPresenter ("en", "zh-Hans", "ja");
// empty for ok.
QString bannerText(SystemHealthState state, const QString &language);
// The symbol name of the banner's icon; empty for ok.
QString bannerSymbol(SystemHealthState state);

// The health state and its texts for QML.
class SystemHealth : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum State {
        Ok = int(SystemHealthState::ok),
        NetworkOffline = int(SystemHealthState::networkOffline),
        EngineReconnecting = int(SystemHealthState::engineReconnecting),
        EngineUnavailable = int(SystemHealthState::engineUnavailable),
    };
    Q_ENUM(State)

    using QObject::QObject;

    Q_INVOKABLE QString text(int state) const;
    Q_INVOKABLE QString symbol(int state) const;
    Q_INVOKABLE QStringList suppressedPrefixes(int state) const;
};

} // namespace vantor::design
