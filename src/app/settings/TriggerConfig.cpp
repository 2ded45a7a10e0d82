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
    connect(m_shortcuts, &platform::GlobalShortcuts::grabProblemChanged, this,
            &TriggerConfig::grabProblemChanged);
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

namespace {

Qt::KeyboardModifiers shortcutModifiers(int modifiers)
{
    return Qt::KeyboardModifiers(modifiers)
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

TriggerConfig::Refusal TriggerConfig::check(int key, int modifiers)
{
    switch (Qt::Key(key)) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_unknown:
        return Refusal::incomplete;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = shortcutModifiers(modifiers);
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier)
        return Refusal::needsModifier;
    if (!platform::KeyCombination {mods, Qt::Key(key)}.isValid())
        return Refusal::unusableKey;
    return Refusal::none;
}

QString TriggerConfig::refusalOf(int key, int modifiers)
{
    switch (check(key, modifiers)) {
    case Refusal::needsModifier:
        //: The shortcut recorder was given a key without Ctrl, Alt or Super
        //: (Shift alone is not enough); it goes on recording.
        //% "A shortcut needs Ctrl, Alt or Super: press the key with one of them, or Escape to
        // stop."
        return qtTrId("shortcutRecorder.needsModifier");
    case Refusal::unusableKey:
        //: The shortcut recorder was given a key the desktop cannot take as
        //: a global shortcut; it goes on recording.
        //% "This key cannot be part of a shortcut: press another, or Escape to stop."
        return qtTrId("shortcutRecorder.unusableKey");
    case Refusal::none:
    case Refusal::incomplete:
        break;
    }
    return QString();
}

bool TriggerConfig::recordShortcut(const QString &name, int key, int modifiers)
{
    if (check(key, modifiers) != Refusal::none)
        return false;
    m_shortcuts->setCombination(
            name, platform::KeyCombination {shortcutModifiers(modifiers), Qt::Key(key)});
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

QString TriggerConfig::grabProblem(const QString &name) const
{
    const QString keys = shortcutText(name);
    switch (m_shortcuts->grabProblem(name)) {
    case platform::GlobalShortcuts::GrabProblem::heldElsewhere:
        //: The recorded global shortcut (%1, e.g. "Super+Ctrl+Alt+K") is
        //: taken by another application of the desktop, so it does nothing.
        //% "Another application already uses %1, so this shortcut does nothing: record another."
        return qtTrId("shortcutRecorder.heldElsewhere").arg(keys);
    case platform::GlobalShortcuts::GrabProblem::noKey:
        //: The recorded global shortcut (%1) has no key on this keyboard's
        //: layout, so it does nothing.
        //% "This keyboard has no key for %1, so this shortcut does nothing: record another."
        return qtTrId("shortcutRecorder.noKey").arg(keys);
    case platform::GlobalShortcuts::GrabProblem::none:
        break;
    }
    return QString();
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
