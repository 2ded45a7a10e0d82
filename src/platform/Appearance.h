#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusVariant;

namespace vantor::platform {

// The desktop's light or dark appearance and its reduce-motion wish.
//
// The desktop portal's settings (org.freedesktop.appearance "color-scheme",
// and the desktop's "enable-animations" where the portal carries it) are read
// once over D-Bus and then followed through the portal's change signal.
// Without a portal answer the appearance follows the application palette's
// window lightness, and motion is not reduced.
class Appearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    // The process-wide instance on the session bus.
    static Appearance &shared();

    // Follows the portal on `bus` (tests pass a private bus).
    explicit Appearance(const QDBusConnection &bus, QObject *parent = nullptr);

    bool isDark() const;
    bool reduceMotion() const;
    // True once the portal answered with a colour-scheme preference.
    bool followsPortal() const { return m_portalDark.has_value(); }

    // The portal's colour-scheme value: 1 prefers dark, 2 prefers light,
    // anything else states no preference.
    static std::optional<bool> darkFromColorScheme(uint value);

    static constexpr int portalTimeoutMs = 2000;

Q_SIGNALS:
    void darkChanged();
    void reduceMotionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void readSetting(const QString &nameSpace, const QString &key);
    void applySetting(const QString &nameSpace, const QString &key, const QVariant &value);
    void update(bool emitSignals);
    static bool paletteIsDark();

    QDBusConnection m_bus;
    std::optional<bool> m_portalDark;
    std::optional<bool> m_portalAnimations;
    bool m_dark = false;
    bool m_reduceMotion = false;
};

} // namespace vantor::platform
