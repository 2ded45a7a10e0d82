#pragma once

#include <QObject>
#include <QStringList>

namespace vantor::platform {
class Defaults;
}

namespace vantor::island {

// The island's shared state. Until the island panel exists it keeps only the
// enabled setting and records the calls made on it.
class IslandStateStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool islandEnabled READ islandEnabled WRITE setIslandEnabled NOTIFY
                       islandEnabledChanged)

public:
    static constexpr char enabledKey[] = "islandEnabled";

    static IslandStateStore &shared();

    // Reads "islandEnabled" from `defaults` (absent reads as false).
    explicit IslandStateStore(platform::Defaults &defaults, QObject *parent = nullptr);

    bool islandEnabled() const { return m_islandEnabled; }
    // Only a change notifies and is written to "islandEnabled".
    void setIslandEnabled(bool enabled);

    // Drops pending island activities and marks working sessions failed
    // with `line`; recorded only for now.
    void failWorkingSessions(const QString &line);

    // Every call made on the store, in order ("failWorkingSessions:<line>").
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void islandEnabledChanged();

private:
    platform::Defaults &m_defaults;
    bool m_islandEnabled = false;
    QStringList m_calls;
};

} // namespace vantor::island
