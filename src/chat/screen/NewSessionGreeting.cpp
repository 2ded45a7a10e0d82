/*
 * Reads the user's display name from a settings object on each call instead of caching it, and
 * turns a change of that one key into the signal that makes bindings read it again.
 */
#include "chat/screen/NewSessionGreeting.h"

#include "platform/Defaults.h"

namespace vantor {

QString NewSessionGreeting::greeting(const QString &userDisplayName)
{
    if (userDisplayName.isEmpty())
        return qtTrId("Welcome to Vantor");
    // The name is an argument of the format, never part of it.
    return qtTrId("%@, Welcome to Vantor").arg(userDisplayName);
}

NewSessionGreeting::NewSessionGreeting(QObject *parent)
    : NewSessionGreeting(&platform::Defaults::standard(), parent)
{
}

NewSessionGreeting::NewSessionGreeting(platform::Defaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    if (m_defaults) {
        connect(m_defaults, &platform::Defaults::changed, this, [this](const QString &key) {
            if (key == QLatin1String(userDisplayNameKey))
                Q_EMIT userDisplayNameChanged();
        });
    }
}

QString NewSessionGreeting::userDisplayName() const
{
    // The settings object is held weakly, so it may be null or already destroyed; the name is then
    // empty, as for a key without a stored value.
    if (!m_defaults)
        return {};
    return m_defaults->string(QString::fromLatin1(userDisplayNameKey)).value_or(QString());
}

} // namespace vantor
