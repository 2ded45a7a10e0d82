#pragma once

#include <QDBusConnection>
#include <QString>

namespace vantor::platform {

// Shows files and folders in the desktop's file manager. Paths go to the
// system only as file URLs (through the desktop's URL opener or a D-Bus
// argument), never through a command line. Nothing is reported: a path that
// does not exist is left to the file manager.
class FileManager
{
public:
    // Over the user's session bus.
    FileManager();
    // Over another bus (tests use a private one).
    explicit FileManager(QDBusConnection bus);

    // Selects the file in a file manager window: the FileManager1 service's
    // ShowItems, else the folder that holds it is opened when it is a
    // directory.
    void revealFile(const QString &path) const;
    // Opens the folder itself.
    static void openFolder(const QString &path);

private:
    QDBusConnection m_bus;
};

} // namespace vantor::platform
