/*
 * Recognises a double tap of an Alt key, called Option in these names, and a press of Escape, and
 * converts the trigger settings to and from their texts. Key events go from the KeyMonitor to
 * handleKeyEvent(), which counts the Alt keys held; handleModifier() turns that into single
 * presses, and the detector decides whether two of them make a pair. The monitor reports through
 * its two callbacks and receives events only between start() and stop().
 */
#include "voice/call/ZopTriggers.h"

#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcZopMonitor, "zop")

namespace vantor::voice {

// hotkeyTriggerModeFromRawValue() searches this list, so a mode left out of it could be written by
// rawValue() but not read back.
QList<HotkeyTriggerMode> allHotkeyTriggerModes()
{
    return {HotkeyTriggerMode::doubleTapLeft, HotkeyTriggerMode::doubleTapRight,
            HotkeyTriggerMode::custom, HotkeyTriggerMode::off};
}

QString rawValue(HotkeyTriggerMode mode)
{
    switch (mode) {
    case HotkeyTriggerMode::doubleTapLeft:
        return QStringLiteral("doubleTapLeft");
    case HotkeyTriggerMode::doubleTapRight:
        return QStringLiteral("doubleTapRight");
    case HotkeyTriggerMode::custom:
        return QStringLiteral("custom");
    case HotkeyTriggerMode::off:
        return QStringLiteral("off");
    }
    return {};
}

std::optional<HotkeyTriggerMode> hotkeyTriggerModeFromRawValue(const QString &raw)
{
    for (const HotkeyTriggerMode mode : allHotkeyTriggerModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString label(HotkeyTriggerMode mode)
{
    // The texts are translation ids; qtTrId() returns the id itself when no translation is loaded.
    switch (mode) {
    case HotkeyTriggerMode::doubleTapLeft:
        return qtTrId("zop.trigger.mode.doubleTapLeft");
    case HotkeyTriggerMode::doubleTapRight:
        return qtTrId("zop.trigger.mode.doubleTapRight");
    case HotkeyTriggerMode::custom:
        return qtTrId("zop.trigger.mode.custom");
    case HotkeyTriggerMode::off:
        return qtTrId("zop.trigger.mode.off");
    }
    return {};
}

// A second set of texts beside rawValue(): the left double tap is "left_option" here and
// "doubleTapLeft" there. Read these back with hotkeyTriggerModeForKey().
QString triggerKey(HotkeyTriggerMode mode)
{
    switch (mode) {
    case HotkeyTriggerMode::doubleTapLeft:
        return QStringLiteral("left_option");
    case HotkeyTriggerMode::doubleTapRight:
        return QStringLiteral("right_option");
    case HotkeyTriggerMode::custom:
        return QStringLiteral("custom");
    case HotkeyTriggerMode::off:
        return QStringLiteral("off");
    }
    return {};
}

HotkeyTriggerMode hotkeyTriggerModeForKey(const std::optional<QString> &key)
{
    if (key == u"right_option")
        return HotkeyTriggerMode::doubleTapRight;
    if (key == u"custom")
        return HotkeyTriggerMode::custom;
    if (key == u"off")
        return HotkeyTriggerMode::off;
    // Covers "left_option", a missing key and any unknown text, so this direction has no failure
    // result.
    return HotkeyTriggerMode::doubleTapLeft;
}

QString rawValue(OptionSide side)
{
    switch (side) {
    case OptionSide::left:
        return QStringLiteral("left");
    case OptionSide::right:
        return QStringLiteral("right");
    case OptionSide::either:
        return QStringLiteral("either");
    }
    return {};
}

std::optional<OptionSide> optionSideFromRawValue(const QString &raw)
{
    for (const OptionSide side : {OptionSide::left, OptionSide::right, OptionSide::either}) {
        if (rawValue(side) == raw)
            return side;
    }
    return std::nullopt;
}

OptionSide parseOptionSide(const std::optional<QString> &triggerKey)
{
    if (!triggerKey)
        return OptionSide::left;
    QString rest = *triggerKey;
    // "right_option" becomes "right". "custom" and "off" stay as they are, match no side and end
    // as left, so the result alone does not tell whether a double tap is wanted.
    rest.remove(QStringLiteral("_option"));
    return optionSideFromRawValue(rest).value_or(OptionSide::left);
}

// With a window of 0.4, presses at 1.0, 1.3 and 1.5 give false, true, false: a completed pair is
// used up, and the third press begins a new one. With either side allowed, one left and one right
// press also make a pair.
bool OptionDoubleTapDetector::registerOptionDown(bool isRightKey, double at)
{
    const bool counts = side == OptionSide::either || (side == OptionSide::right && isRightKey)
            || (side == OptionSide::left && !isRightKey);
    // A press on the other side leaves lastDown alone, so it does not break up a pair in progress.
    if (!counts)
        return false;
    if (!lastDown) {
        lastDown = at;
        return false;
    }
    const double interval = at - *lastDown;
    // No lower bound: a clock that went back still pairs.
    if (!std::isnan(interval) && interval <= window) {
        lastDown.reset();
        return true;
    }
    // Too late to complete the pair, this press becomes the first of the next: with a window of
    // 0.4, 1.0, 2.0 and 2.3 give true at 2.3.
    lastDown = at;
    return false;
}

ModifierDoubleTapMonitor::ModifierDoubleTapMonitor(OptionDoubleTapDetector detector,
                                                   std::function<void()> onDoubleTap,
                                                   std::function<void()> onEscape,
                                                   platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_detector(detector)
    , m_onDoubleTap(std::move(onDoubleTap))
    , m_onEscape(std::move(onEscape))
    , m_clock(clock)
{
}

ModifierDoubleTapMonitor::~ModifierDoubleTapMonitor()
{
    // A monitor dropped without stop must not leave its key source running.
    stop();
}

void ModifierDoubleTapMonitor::start()
{
    // A second start is ignored and leaves the counts of held keys untouched.
    if (m_keys)
        return;
    m_optionWasDown = false;
    m_altKeysDown = 0;
    m_keys = std::make_unique<platform::KeyMonitor>();
    // Connected before the start, so that no early event is lost.
    connect(m_keys.get(), &platform::KeyMonitor::keyEvent, this,
            &ModifierDoubleTapMonitor::handleKeyEvent);
    m_keys->start();
}

void ModifierDoubleTapMonitor::stop()
{
    if (m_keys) {
        m_keys->disconnect(this);
        m_keys->stop();
        m_keys.reset();
    }
    m_optionWasDown = false;
    m_altKeysDown = 0;
}

platform::KeyMonitor::Source ModifierDoubleTapMonitor::source() const
{
    return m_keys ? m_keys->source() : platform::KeyMonitor::Source::none;
}

void ModifierDoubleTapMonitor::handleKeyEvent(const platform::KeyEvent &event)
{
    using Key = platform::KeyEvent::Key;
    if (event.key == Key::leftAlt || event.key == Key::rightAlt) {
        // A repeat has no release of its own; counting it would leave the count above zero after
        // the key is up.
        if (event.repeat)
            return;
        // Left down, right down, right up, left up counts 1, 2, 1, 0. The lower bound handles the
        // release of a key that was already held at the start: 0 - 1 stays 0.
        m_altKeysDown = qMax(0, m_altKeysDown + (event.pressed ? 1 : -1));
        handleModifier(m_altKeysDown > 0, event.key == Key::rightAlt);
        return;
    }
    if (event.key == Key::escape && event.pressed && !event.repeat && m_onEscape) {
        qCInfo(lcZopMonitor).noquote() << "[ZopMonitor] Esc received (Escape)";
        m_onEscape();
    }
}

void ModifierDoubleTapMonitor::handleModifier(bool optionDown, bool isRightKey)
{
    // Only Alt going from up to down is a press: releasing it, or another
    // Alt key while one is held, is not.
    if (!optionDown || m_optionWasDown) {
        m_optionWasDown = optionDown;
        return;
    }
    // Milliseconds become seconds, the unit of the detector's window only if both agree: 1500 ms
    // is passed as 1.5.
    const double now = double(m_clock.monotonicMs()) / 1000.0;
    const bool doubleTap = m_detector.registerOptionDown(isRightKey, now);
    // Set before the callback, so that a stop() made from inside it has the last word on this
    // flag.
    m_optionWasDown = true;
    if (doubleTap && m_onDoubleTap)
        m_onDoubleTap();
}

} // namespace vantor::voice
