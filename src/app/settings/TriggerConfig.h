#pragma once

#include "design/models/OptionListModel.h"
#include "voice/call/ZopTriggers.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::platform {
class DesktopSettingsPanel;
class GlobalShortcuts;
} // namespace vantor::platform

namespace vantor::app {

// What the voice trigger chooser needs beside its picker: the mode a stored
// trigger key reads as, the custom shortcut's recording (each recording or
// clearing tells the voice controller with vdZopConfigChanged; choosing a
// mode does not), and the accessibility request of the permissions pane.
class TriggerConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each mode's label and raw value, in declared order.
    Q_PROPERTY(vantor::design::OptionListModel *modes READ modeRows CONSTANT)
    Q_PROPERTY(QString customShortcutName READ customShortcutName CONSTANT)

public:
    explicit TriggerConfig(QObject *parent = nullptr);
    TriggerConfig(platform::GlobalShortcuts *shortcuts, QObject *parent = nullptr);

    // Exact comparison: "right_option", "custom" and "off" name their modes;
    // "left_option", none and any other text are the left double tap.
    static voice::HotkeyTriggerMode fromTriggerKey(const std::optional<QString> &triggerKey);

    static QList<design::PickerOption> modes();
    design::OptionListModel *modeRows() { return &m_modes; }
    // The label of a raw mode value; empty for an unknown one.
    Q_INVOKABLE static QString modeTitle(const QString &raw);
    QString customShortcutName() const { return voice::zopToggleShortcutName; }

    // The recorded combination as the user reads it; empty when none.
    Q_INVOKABLE QString shortcutText(const QString &name) const;
    // A key press as the new combination of `name`: false (nothing stored)
    // for a lone modifier or a key without a modifier.
    Q_INVOKABLE bool recordShortcut(const QString &name, int key, int modifiers);
    // Why recordShortcut does not take a key press, for the person: empty
    // for one it takes and for a lone modifier (a combination on its way).
    Q_INVOKABLE static QString refusalOf(int key, int modifiers);
    Q_INVOKABLE void clearShortcut(const QString &name);
    // Why the recorded combination of `name` does nothing, for the person
    // (another application holds it, or the keyboard has no key for it);
    // empty while it works or is off.
    Q_INVOKABLE QString grabProblem(const QString &name) const;

    // X11 has no trust gate, so nothing is asked there. Elsewhere the
    // desktop's accessibility settings open, the privacy overview when that
    // page is refused.
    Q_INVOKABLE void requestAccessibilityPermission() const;
    static void requestAccessibilityPermission(const QString &platformName,
                                               const platform::DesktopSettingsPanel &panel);

Q_SIGNALS:
    void shortcutChanged(const QString &name);
    void grabProblemChanged(const QString &name);

private:
    enum class Refusal { none, incomplete, needsModifier, unusableKey };
    static Refusal check(int key, int modifiers);

    platform::GlobalShortcuts *m_shortcuts;
    design::OptionListModel m_modes;
};

} // namespace vantor::app
