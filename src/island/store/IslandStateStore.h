#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::island {

// The voice activity of a running call, as the island shows it. The voice
// calls' controller writes it; it lives here because the island is what
// draws it.
enum class ZopVoiceState { listening, thinking, speaking };

// The island's shared state. Until the island panel exists it keeps only the
// enabled setting and records the calls made on it.
class IslandStateStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool islandEnabled READ islandEnabled WRITE setIslandEnabled NOTIFY
                       islandEnabledChanged)
    // -1 while no voice state is known, else a ZopVoiceState value.
    Q_PROPERTY(int zopVoice READ zopVoiceValue NOTIFY zopVoiceChanged)
    Q_PROPERTY(double zopVoiceLevel READ zopVoiceLevel NOTIFY zopVoiceChanged)

public:
    static constexpr char enabledKey[] = "islandEnabled";

    static IslandStateStore &shared();

    // Reads "islandEnabled" from `defaults` (absent reads as false).
    explicit IslandStateStore(platform::Defaults &defaults, QObject *parent = nullptr);

    bool islandEnabled() const { return m_islandEnabled; }
    // Only a change notifies and is written to "islandEnabled".
    void setIslandEnabled(bool enabled);

    std::optional<ZopVoiceState> zopVoice() const { return m_zopVoice; }
    int zopVoiceValue() const { return m_zopVoice ? int(*m_zopVoice) : -1; }
    double zopVoiceLevel() const { return m_zopVoiceLevel; }
    // Only a change notifies. The level is clamped to 0...1 (a NaN reads 0).
    void setZopVoice(std::optional<ZopVoiceState> voice, double level = 0);

    // Drops pending island activities and marks working sessions failed
    // with `line`; recorded only for now.
    void failWorkingSessions(const QString &line);

    // Every call made on the store, in order ("failWorkingSessions:<line>").
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void islandEnabledChanged();
    void zopVoiceChanged();

private:
    platform::Defaults &m_defaults;
    bool m_islandEnabled = false;
    std::optional<ZopVoiceState> m_zopVoice;
    double m_zopVoiceLevel = 0;
    QStringList m_calls;
};

} // namespace vantor::island
