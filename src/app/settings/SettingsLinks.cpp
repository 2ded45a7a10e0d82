/*
 * Opens pages of the desktop's settings through a panel object held by shared pointer, which the
 * caller can supply or the default constructor creates.
 */
#include "app/settings/SettingsLinks.h"

namespace vantor::app {

SettingsLinks::SettingsLinks(QObject *parent)
    : SettingsLinks(std::make_shared<platform::DesktopSettingsPanel>(), parent)
{
}

SettingsLinks::SettingsLinks(std::shared_ptr<platform::DesktopSettingsPanel> panel, QObject *parent)
    : QObject(parent)
    , m_panel(std::move(panel))
{
}

void SettingsLinks::openPrivacySettings(const QString &anchor) const
{
    // Only the fixed anchors of the permission views reach the panel.
    if (anchor != QLatin1String("Privacy_ScreenCapture")
        && anchor != QLatin1String("Privacy_Microphone"))
        return;
    m_panel->openPrivacy(anchor);
}

void SettingsLinks::openScreenRecordingSettings() const
{
    // Goes through the anchor check above, so this text must stay identical to the one listed
    // there or the call does nothing.
    openPrivacySettings(QStringLiteral("Privacy_ScreenCapture"));
}

void SettingsLinks::openSoundSettings() const
{
    m_panel->openSound();
}

} // namespace vantor::app
