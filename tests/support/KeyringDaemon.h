#pragma once

#include <QProcess>
#include <QString>

#include <optional>

namespace vantor::test {

// A Secret Service of the test's own: gnome-keyring-daemon on the private
// session bus that tests/isolate gives with --dbus-bare (where nothing starts
// by itself, so before start() there is no Secret Service at all). Its login
// keyring is made and unlocked with a fixed password in the test's home.
class KeyringDaemon
{
public:
    KeyringDaemon() = default;
    ~KeyringDaemon();
    KeyringDaemon(const KeyringDaemon &) = delete;
    KeyringDaemon &operator=(const KeyringDaemon &) = delete;

    // False (with a warning) when the daemon does not come up on the bus.
    bool start();
    void stop();
    // Locks the login keyring, as a screen lock would.
    bool lock();

    // What secret-tool finds for the two attributes; nothing when it finds no item.
    static std::optional<QByteArray> lookup(const QString &service, const QString &account);
    // Stores an item with secret-tool, as another program would.
    static bool store(const QString &service, const QString &account, const QByteArray &secret);

private:
    QProcess m_daemon;
};

} // namespace vantor::test
