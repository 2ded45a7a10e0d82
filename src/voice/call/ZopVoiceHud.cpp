/*
 * Drives the voice panel through an abstract surface and keeps the state its content reads. A show
 * writes the state, makes the panel if there is none, fits and places it, then brings it to the
 * front; a hide only orders it out, so the next show reuses it. While shown, the panel's resize
 * handler runs the same layout again. Without a panel the controller still records the state and
 * whether it is shown.
 */
#include "voice/call/ZopVoiceHud.h"

#include "core/Text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace vantor::voice {

void ZopVoicePopupState::setVoice(ZopVoiceState voice)
{
    if (voice == m_voice)
        return;
    m_voice = voice;
    Q_EMIT voiceChanged();
}

void ZopVoicePopupState::setLevel(double level)
{
    // NaN never equals itself, so it always counts as a change.
    if (level == m_level)
        return;
    m_level = level;
    Q_EMIT levelChanged();
}

void ZopVoicePopupState::setMicOff(bool micOff)
{
    if (micOff == m_micOff)
        return;
    m_micOff = micOff;
    Q_EMIT micOffChanged();
}

void ZopVoicePopupState::setTaskPending(bool taskPending)
{
    if (taskPending == m_taskPending)
        return;
    m_taskPending = taskPending;
    Q_EMIT taskPendingChanged();
}

QString ZopVoicePopupState::hintText(bool micOff, bool taskPending, const QString &triggerLabel)
{
    const bool labelled = !triggerLabel.isEmpty();
    // Mic off is tested first, so with both flags set the hint speaks of the microphone and not of
    // the task.
    if (micOff) {
        return labelled ? text::argJoined(qtTrId("zop.micoff.hud.off"), triggerLabel)
                        : qtTrId("zop.micoff.hud.off.click");
    }
    if (taskPending) {
        return labelled ? text::argJoined(qtTrId("zop.micoff.hud.hint"), triggerLabel)
                        : qtTrId("zop.micoff.hud.hint.click");
    }
    return {};
}

namespace {

std::optional<QRect> primaryScreenArea()
{
    // Under a plain QCoreApplication, or with no application object, the cast gives null and no
    // screen is asked for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first()->availableGeometry();
}

} // namespace

ZopVoicePopupController &ZopVoicePopupController::shared()
{
    static auto *popup = new ZopVoicePopupController;
    return *popup;
}

// An empty screenArea is replaced by primaryScreenArea, so layout can call m_screenArea without
// testing it.
ZopVoicePopupController::ZopVoicePopupController(PanelFactory factory, ScreenArea screenArea)
    : m_factory(std::move(factory))
    , m_screenArea(screenArea ? std::move(screenArea) : ScreenArea(primaryScreenArea))
{
}

ZopVoicePopupController::~ZopVoicePopupController() = default;

void ZopVoicePopupController::show(ZopVoiceState state, bool micOff, bool taskPending, double level)
{
    // The state is written before the factory runs, so a new panel is built on the current values
    // and not on the defaults.
    m_state.setVoice(state);
    m_state.setLevel(level);
    m_state.setMicOff(micOff);
    m_state.setTaskPending(taskPending);
    m_shown = true;
    // A factory that returned null leaves m_panel empty, so the next show tries again.
    if (!m_panel && m_factory) {
        m_panel = m_factory(m_state);
        if (m_panel) {
            m_panel->setContentSize(initialSize);
            m_panel->setContentResizeHandler([this] {
                // A size change while hidden is ignored; the next show runs layout anyway.
                if (m_shown)
                    layout();
            });
        }
    }
    if (!m_panel)
        return;
    // Fitted and placed before it is ordered front, so the panel does not appear at its old size
    // or position.
    layout();
    if (!m_panel->isVisible())
        m_panel->orderFront();
}

void ZopVoicePopupController::hide()
{
    m_shown = false;
    if (m_panel)
        m_panel->orderOut();
}

bool ZopVoicePopupController::isShown() const
{
    // Once there is a panel, its own visibility is the answer, even where it differs from the last
    // show or hide.
    return m_panel ? m_panel->isVisible() : m_shown;
}

void ZopVoicePopupController::layout()
{
    if (!m_panel)
        return;
    const QSizeF fitting = m_panel->fittingSize();
    // Content not yet laid out reports 1 or less, and the panel then keeps the size it has, at
    // first initialSize.
    if (fitting.width() > 1 && fitting.height() > 1) {
        // Rounded up so that no fraction of the content is cut off: 180.2 by 47.5 becomes 181 by
        // 48.
        const QSize size(int(std::ceil(fitting.width())), int(std::ceil(fitting.height())));
        if (size != m_panel->frame().size())
            m_panel->setContentSize(size);
    }
    const std::optional<QRect> area = m_screenArea();
    if (!area)
        return;
    // Read after the resize, because the left edge depends on the new width. For an area at 0,0
    // that is 1920 wide and a panel 200 wide, x is 1920 - 200 - 16 = 1704 and y is 16.
    const QRect frame = m_panel->frame();
    const QPoint origin(area->x() + area->width() - frame.width() - margin, area->y() + margin);
    if (origin != frame.topLeft())
        m_panel->setOrigin(origin);
}

} // namespace vantor::voice
