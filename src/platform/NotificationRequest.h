#pragma once

#include <QString>
#include <QVariantMap>

namespace vantor::platform {

// One system notification as the application asks for it.
struct NotificationRequest
{
    enum class Sound {
        // The desktop's usual sound.
        standard,
        none,
    };

    // Names the notification: posting the same identifier again replaces the
    // one still shown. Empty: always a new one.
    QString identifier;
    // Plain text; the notification server never reads markup in it.
    QString title;
    // Plain text; escaped when posted, because servers read the body as markup.
    QString body;
    Sound sound = Sound::standard;
    // Handed back when the user clicks the notification.
    QVariantMap userInfo;
};

} // namespace vantor::platform
