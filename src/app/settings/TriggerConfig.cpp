#include "app/settings/TriggerConfig.h"

#include "platform/AppNotifications.h"
#include "platform/DesktopSettingsPanel.h"
#include "platform/GlobalShortcuts.h"

#include <QGuiApplication>

namespace vantor::app {

TriggerConfig::TriggerConfig(QObject *parent)
    : TriggerConfig(&platform::GlobalShortcuts::shared(), parent)
{
}

TriggerConfig::TriggerConfig(platform::GlobalShortcuts *shortcuts, QObject *parent)
    : QObject(parent)
    , m_shortcuts(shortcuts)
{
    m_modes.setRows(modes());
}

voice::HotkeyTriggerMode TriggerConfig::fromTriggerKey(const std::optional<QString> &triggerKey)
{
    return voice::hotkeyTriggerModeForKey(triggerKey);
}

QList<design::PickerOption> TriggerConfig::modes()
{
    QList<design::PickerOption> out;
    for (voice::HotkeyTriggerMode mode : voice::allHotkeyTriggerModes())
        out.append({voice::label(mode), voice::rawValue(mode)});
    return out;
}

QString TriggerConfig::modeTitle(const QString &raw)
{
    const auto mode = voice::hotkeyTriggerModeFromRawValue(raw);
    return mode ? voice::label(*mode) : QString();
}

QString TriggerConfig::shortcutText(const QString &name) const
{
    return m_shortcuts->printableText(name).value_or(QString());
}

bool TriggerConfig::recordShortcut(const QString &name, int key, int modifiers)
{
    const auto qtKey = Qt::Key(key);
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_unknown:
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = Qt::KeyboardModifiers(modifiers)
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier)
        return false;
    const platform::KeyCombination combination {mods, qtKey};
    if (!combination.isValid())
        return false;
    m_shortcuts->setCombination(name, combination);
    Q_EMIT shortcutChanged(name);
    Q_EMIT platform::AppNotifications::shared().vdZopConfigChanged();
    return true;
}

void TriggerConfig::clearShortcut(const QString &name)
{
    m_shortcuts->setCombination(name, std::nullopt);
    Q_EMIT shortcutChanged(name);
    Q_EMIT platform::AppNotifications::shared().vdZopConfigChanged();
}

void TriggerConfig::requestAccessibilityPermission() const
{
    const platform::DesktopSettingsPanel panel;
    requestAccessibilityPermission(QGuiApplication::platformName(), panel);
}

void TriggerConfig::requestAccessibilityPermission(const QString &platformName,
                                                   const platform::DesktopSettingsPanel &panel)
{
    if (platformName == u"xcb")
        return;
    panel.openPrivacy(QStringLiteral("Privacy_Accessibility"));
}

} // namespace vantor::app
