#pragma once

#include <QString>

namespace vantor::platform {

// What the application's windows draw with.
enum class WindowRenderer {
    // Qt Quick's default renderer, on OpenGL.
    openGL,
    // Qt Quick's software renderer, which paints with the CPU.
    software,
};

// What the choice of renderer rests on, gathered once before the first
// window.
struct WindowRendererFacts
{
    // QGuiApplication::platformName(): "xcb", "wayland", "offscreen"...
    QString platform;
    // QT_QUICK_BACKEND as the user set it; empty when unset.
    QString quickBackend;
    // LIBGL_ALWAYS_SOFTWARE asks the OpenGL library to draw on the CPU.
    bool openGLAlwaysSoftware = false;
    // X11: the display server offers direct rendering (DRI3 or DRI2) to a
    // graphics device.
    bool serverDirectRendering = false;
    // X11: the display server runs a vendor's own OpenGL (NV-GLX), which
    // renders directly without DRI.
    bool serverVendorOpenGL = false;
    // A graphics device node (/dev/dri/renderD*, /dev/dri/card*) is there
    // to open.
    bool graphicsDevice = false;
};

// Where OpenGL could only be a software rasteriser (no graphics device to
// render to directly), OpenGL itself would run on the CPU: the driver's
// load, its shader compiles and every frame cost more there than the
// software renderer's painting. Elsewhere the windows keep OpenGL. A
// QT_QUICK_BACKEND the user set is left to Qt, which reads it itself.
WindowRenderer windowRendererFor(const WindowRendererFacts &facts);

// This process's facts. Needs the application object (on X11, one round
// trip to the display server).
WindowRendererFacts currentWindowRendererFacts();

// Why `windowRendererFor` chose what it did, for the log.
QString windowRendererReason(const WindowRendererFacts &facts);

} // namespace vantor::platform
