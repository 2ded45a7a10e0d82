#pragma once

#include <QObject>

namespace vantor::platform {

// The application-wide notifications. Each signal carries the notification's
// own name, so a listener reads like the notice it waits for. All are emitted
// on the GUI thread; listeners run synchronously, in connection order.
class AppNotifications : public QObject
{
    Q_OBJECT

public:
    static AppNotifications &shared();

Q_SIGNALS:
    // The active palettes of the colour theme were installed.
    void vdThemeDidChange();
    // The user's colour theme changed (after vdThemeDidChange).
    void vdColorThemeDidChange();

private:
    AppNotifications() = default;
};

} // namespace vantor::platform
