/*
 * Keeps one process-wide instance of each neighbour, made on first use, which logs the calls it
 * gets by name. The overlay and the window shot also hold the caller's callback until finish() or
 * deliver() passes a result to it.
 */
#include "app/quickpanel/QuickBarCollaborators.h"

namespace vantor::app {

QuickBarDropdownController &QuickBarDropdownController::shared()
{
    static QuickBarDropdownController instance;
    return instance;
}

void QuickBarDropdownController::close()
{
    m_calls.append(QStringLiteral("close"));
}

ScreenshotOverlay &ScreenshotOverlay::shared()
{
    static ScreenshotOverlay instance;
    return instance;
}

void ScreenshotOverlay::start(Callback callback)
{
    m_calls.append(QStringLiteral("start"));
    m_callback = std::move(callback);
}

void ScreenshotOverlay::dismiss()
{
    m_calls.append(QStringLiteral("dismiss"));
    m_callback = nullptr;
}

void ScreenshotOverlay::finish(std::optional<QByteArray> data, std::optional<QRectF> region)
{
    m_calls.append(QStringLiteral("finish"));
    // Taken first: the callback may start the overlay again.
    Callback callback = std::move(m_callback);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly:
    // isRunning() is then false while the callback runs.
    m_callback = nullptr;
    if (callback)
        callback(std::move(data), std::move(region));
}

WindowShotController &WindowShotController::shared()
{
    static WindowShotController instance;
    return instance;
}

void WindowShotController::show(const std::optional<ForegroundHint> &foreground,
                                OnCapture onCapture)
{
    m_calls.append(QStringLiteral("show"));
    m_shown = true;
    m_foreground = foreground;
    m_onCapture = std::move(onCapture);
}

void WindowShotController::hide()
{
    m_calls.append(QStringLiteral("hide"));
    m_shown = false;
}

// hide() leaves the callback in place, so m_shown is what keeps a result from reaching it after
// the pill is hidden.
void WindowShotController::deliver(const QByteArray &png, const std::optional<QRectF> &window)
{
    if (m_shown && m_onCapture)
        m_onCapture(png, window);
}

} // namespace vantor::app
