#pragma once

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace vantor::platform {

// Whether `object` is one of the application's windows, told by its address
// alone. An application-wide event filter sees the objects of every library,
// and the web engine builds its own Qt Quick items without type information:
// a call on one of them (isWindowType() too) is, to the undefined-behaviour
// sanitizer's type check, a call on no object at all.
inline bool isApplicationWindow(const QObject *object)
{
    if (!object)
        return false;
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [object](const QWindow *window) { return window == object; });
}

} // namespace vantor::platform
