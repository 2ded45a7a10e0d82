#pragma once

#include "platform/Clock.h"
#include "platform/KeyMonitor.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace vantor::voice {

// The name of the custom voice shortcut in the global shortcut registry; it
// has no default combination.
inline const QString zopToggleShortcutName = QStringLiteral("zopToggle");

// The trigger choice of the settings. The mode itself is never stored: the
// engine's voice configuration keeps its trigger key.
enum class HotkeyTriggerMode { doubleTapLeft, doubleTapRight, custom, off };

QList<HotkeyTriggerMode> allHotkeyTriggerModes();
// "doubleTapLeft", "doubleTapRight", "custom", "off".
QString rawValue(HotkeyTriggerMode mode);
std::optional<HotkeyTriggerMode> hotkeyTriggerModeFromRawValue(const QString &raw);
// What the settings show ("Double-tap Left Alt", ...).
QString label(HotkeyTriggerMode mode);
// "left_option", "right_option", "custom", "off".
QString triggerKey(HotkeyTriggerMode mode);
// A stored trigger key read back: "right_option", "custom" and "off" name
// their modes; anything else, or none, is the left double tap.
HotkeyTriggerMode hotkeyTriggerModeForKey(const std::optional<QString> &triggerKey);

// Which Alt key a double tap counts on.
enum class OptionSide { left, right, either };
QString rawValue(OptionSide side);
std::optional<OptionSide> optionSideFromRawValue(const QString &raw);
// The trigger key without "_option", read as a side; left when that names
// none ("custom", "off", anything else, or no key).
OptionSide parseOptionSide(const std::optional<QString> &triggerKey);

// Pairs presses of the counting Alt key into double taps. A pure value:
// callers pass the time of each press (seconds on a monotonic clock).
struct OptionDoubleTapDetector
{
    OptionSide side = OptionSide::left;
    double window = 0.4;
    // The last counted press not yet paired.
    std::optional<double> lastDown;

    OptionDoubleTapDetector() = default;
    OptionDoubleTapDetector(OptionSide side, double window)
        : side(side)
        , window(window)
    {
    }

    // One press; true when it completes a double tap. A press of the other
    // side changes nothing; a completed double tap starts over.
    bool registerOptionDown(bool isRightKey, double at);

    bool operator==(const OptionDoubleTapDetector &other) const
    {
        // A window that is not a number equals nothing.
        return side == other.side && window == other.window && lastDown == other.lastDown;
    }
};

// Watches Alt and Esc system-wide (platform::KeyMonitor) and feeds the
// detector: the change from no Alt down to an Alt down is a press, counted
// on the side of that key; each Esc press calls the Esc action. Actions run
// on the GUI thread. Destroying the monitor stops it.
class ModifierDoubleTapMonitor : public QObject
{
    Q_OBJECT

public:
    ModifierDoubleTapMonitor(OptionDoubleTapDetector detector, std::function<void()> onDoubleTap,
                             std::function<void()> onEscape = {},
                             platform::Clock &clock = platform::Clock::system(),
                             QObject *parent = nullptr);
    ~ModifierDoubleTapMonitor() override;

    // Arms the monitor; a second start while armed does nothing.
    void start();
    // Disarms it; clears the Alt state either way.
    void stop();
    bool isArmed() const { return m_keys != nullptr; }
    // Where the keys come from while armed.
    platform::KeyMonitor::Source source() const;

    OptionDoubleTapDetector &detector() { return m_detector; }
    const OptionDoubleTapDetector &detector() const { return m_detector; }
    bool optionWasDown() const { return m_optionWasDown; }

    // One key event as the key monitor reports it (tests feed these).
    void handleKeyEvent(const platform::KeyEvent &event);

private:
    void handleModifier(bool optionDown, bool isRightKey);

    OptionDoubleTapDetector m_detector;
    const std::function<void()> m_onDoubleTap;
    const std::function<void()> m_onEscape;
    platform::Clock &m_clock;
    std::unique_ptr<platform::KeyMonitor> m_keys;
    bool m_optionWasDown = false;
    int m_altKeysDown = 0;
};

} // namespace vantor::voice
