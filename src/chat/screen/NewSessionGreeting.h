#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace vantor {

namespace platform {
class Defaults;
}

// The welcome line of a task without a conversation, and the user's display
// name it greets ("userDisplayName" in the settings), followed as it changes.
class NewSessionGreeting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userDisplayName READ userDisplayName NOTIFY userDisplayNameChanged)

public:
    static constexpr auto userDisplayNameKey = "userDisplayName";

    // "Welcome to Vantor", or the name, a comma and "Welcome to Vantor". The
    // name goes in as it is stored: one of blanks still counts, and format
    // characters in it are shown as they are.
    Q_INVOKABLE static QString greeting(const QString &userDisplayName);

    // Over the process-wide settings.
    explicit NewSessionGreeting(QObject *parent = nullptr);
    NewSessionGreeting(platform::Defaults *defaults, QObject *parent = nullptr);

    QString userDisplayName() const;

Q_SIGNALS:
    void userDisplayNameChanged();

private:
    QPointer<platform::Defaults> m_defaults;
};

} // namespace vantor
