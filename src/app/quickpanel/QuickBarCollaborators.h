#pragma once

#include "engine/records/EngineControlRecords.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vantor::app {

// What the bar's controller asks of its three neighbours: the dropdown host,
// the region overlay and the window-shot pill. These stand-ins record the
// calls and keep the callbacks they are given; the views behind them come
// later. GUI thread only.

// The floating dropdowns of the bar (agent and application pickers).
class QuickBarDropdownController
{
public:
    static QuickBarDropdownController &shared();
    // Closes any open dropdown.
    void close();
    const QStringList &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    QStringList m_calls;
};

// The region screenshot overlay. The callback gets the PNG (none when
// cancelled or failed) and the region in bottom-left space.
class ScreenshotOverlay
{
public:
    using Callback = std::function<void(std::optional<QByteArray>, std::optional<QRectF>)>;
    static ScreenshotOverlay &shared();
    void start(Callback callback);
    // Tears down without calling the callback.
    void dismiss();
    // Tears down and calls the callback with these.
    void finish(std::optional<QByteArray> data, std::optional<QRectF> region);
    bool isRunning() const { return bool(m_callback); }
    const QStringList &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    Callback m_callback;
    QStringList m_calls;
};

// The pill over the foreground application's window that captures it. The
// callback gets the PNG and the window's rectangle in top-left space.
class WindowShotController
{
public:
    using OnCapture = std::function<void(QByteArray, std::optional<QRectF>)>;
    static WindowShotController &shared();
    void show(const std::optional<ForegroundHint> &foreground, OnCapture onCapture);
    void hide();
    bool isShown() const { return m_shown; }
    const std::optional<ForegroundHint> &foreground() const { return m_foreground; }
    // What the pill would do after a capture.
    void deliver(const QByteArray &png, const std::optional<QRectF> &window);
    const QStringList &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    bool m_shown = false;
    std::optional<ForegroundHint> m_foreground;
    OnCapture m_onCapture;
    QStringList m_calls;
};

} // namespace vantor::app
