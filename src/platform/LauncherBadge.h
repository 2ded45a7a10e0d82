#pragma once

#include <QDBusConnection>
#include <QString>

namespace vantor::platform {

// The taskbar's count badge: launchers that follow the Unity launcher API
// (dash-to-dock, Plank, KDE's task manager) show the count on the
// application's icon. Nothing answers the signal, so sending cannot fail in a
// way we could act on beyond the bus refusing it.
class LauncherBadge
{
public:
    static constexpr char interfaceName[] = "com.canonical.Unity.LauncherEntry";
    static constexpr char objectPath[] = "/run/morvane/quillmar/LauncherEntry";

    // `desktopFile` is the launcher's file name, e.g. "run.morvane.quillmar.desktop".
    LauncherBadge(const QDBusConnection &bus, QString desktopFile);

    // Shows `count` when above zero and hides the badge otherwise. False when
    // the bus did not take the signal.
    bool setCount(qint64 count);

    QString appUri() const { return QStringLiteral("application://") + m_desktopFile; }

private:
    QDBusConnection m_bus;
    QString m_desktopFile;
};

} // namespace vantor::platform
