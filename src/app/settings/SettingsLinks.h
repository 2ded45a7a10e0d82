#pragma once

#include "platform/DesktopSettingsPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantor::app {

// The links from the permission views into the desktop's privacy settings,
// and from the recording status into its sound settings.
// Without a settings panel on this desktop `available` is false and the
// views hide their buttons.
class SettingsLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ isAvailable CONSTANT)

public:
    explicit SettingsLinks(QObject *parent = nullptr);
    SettingsLinks(std::shared_ptr<platform::DesktopSettingsPanel> panel, QObject *parent = nullptr);

    bool isAvailable() const { return m_panel->isAvailable(); }
    Q_INVOKABLE void openPrivacySettings(const QString &anchor) const;
    Q_INVOKABLE void openScreenRecordingSettings() const;
    Q_INVOKABLE void openSoundSettings() const;

private:
    std::shared_ptr<platform::DesktopSettingsPanel> m_panel;
};

} // namespace vantor::app
