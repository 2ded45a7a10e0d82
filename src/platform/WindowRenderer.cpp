/*
 * Decides whether the application's windows draw with OpenGL or with Qt Quick's software renderer.
 * currentWindowRendererFacts() gathers what the choice rests on from the environment, /dev/dri and
 * the X server; windowRendererFor() and windowRendererReason() work from those facts alone. Both
 * go through rendererReasonFor(), so the choice and the text logged for it come from the same
 * decision.
 */
#include "platform/WindowRenderer.h"

#include "platform/X11Display.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace vantor::platform {

namespace {

// A new value needs a case in both switches below. Neither has a default, so a compiler that warns
// of unhandled enumerators points at the gap.
enum class RendererReason {
    userChoice,
    openGLAlwaysSoftware,
    x11DirectRendering,
    x11VendorOpenGL,
    x11NoDirectRendering,
    waylandDevice,
    waylandNoDevice,
    otherPlatform,
};

// The first match wins, so the order is the rule: the user's backend, then LIBGL_ALWAYS_SOFTWARE,
// then what the platform offers.
RendererReason rendererReasonFor(const WindowRendererFacts &facts)
{
    if (!facts.quickBackend.isEmpty())
        return RendererReason::userChoice;
    if (facts.openGLAlwaysSoftware)
        return RendererReason::openGLAlwaysSoftware;
    if (facts.platform == u"xcb") {
        // Asked before the device nodes, because this OpenGL does not need DRI: on xcb with
        // serverVendorOpenGL true and graphicsDevice false, the windows still get OpenGL.
        if (facts.serverVendorOpenGL)
            return RendererReason::x11VendorOpenGL;
        // A server that offers DRI to a client with no device to open
        // (in a container without /dev/dri) still ends in the rasteriser.
        return facts.serverDirectRendering && facts.graphicsDevice
                ? RendererReason::x11DirectRendering
                : RendererReason::x11NoDirectRendering;
    }
    // The prefix also takes in variants such as "wayland-egl".
    if (facts.platform.startsWith(u"wayland"))
        return facts.graphicsDevice ? RendererReason::waylandDevice
                                    : RendererReason::waylandNoDevice;
    return RendererReason::otherPlatform;
}

bool x11ExtensionPresent(xcb_connection_t *connection, xcb_query_extension_cookie_t cookie)
{
    // Waits for the reply. Null, as on a broken connection, counts as absent; the caller owns the
    // reply, and free() accepts null.
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

// Only queues the request; x11ExtensionPresent() collects the answer for the cookie.
xcb_query_extension_cookie_t queryX11Extension(xcb_connection_t *connection, const char *name)
{
    return xcb_query_extension(connection, uint16_t(std::strlen(name)), name);
}

bool environmentFlagSet(const char *name)
{
    // "1", "yes" and "TRUE" count as set; unset, blank, " 0 " and "False" do not.
    const QByteArray value = qgetenv(name).trimmed().toLower();
    return !value.isEmpty() && value != "0" && value != "false";
}

} // namespace

WindowRenderer windowRendererFor(const WindowRendererFacts &facts)
{
    switch (rendererReasonFor(facts)) {
    case RendererReason::userChoice:
        return facts.quickBackend == u"software" ? WindowRenderer::software
                                                 : WindowRenderer::openGL;
    case RendererReason::openGLAlwaysSoftware:
    case RendererReason::x11NoDirectRendering:
    case RendererReason::waylandNoDevice:
        return WindowRenderer::software;
    case RendererReason::x11DirectRendering:
    case RendererReason::x11VendorOpenGL:
    case RendererReason::waylandDevice:
    case RendererReason::otherPlatform:
        break;
    }
    return WindowRenderer::openGL;
}

QString windowRendererReason(const WindowRendererFacts &facts)
{
    switch (rendererReasonFor(facts)) {
    case RendererReason::userChoice:
        return QStringLiteral("QT_QUICK_BACKEND=") + facts.quickBackend;
    case RendererReason::openGLAlwaysSoftware:
        return QStringLiteral("LIBGL_ALWAYS_SOFTWARE is set");
    case RendererReason::x11DirectRendering:
        return QStringLiteral("the display server renders directly to a graphics device");
    case RendererReason::x11VendorOpenGL:
        return QStringLiteral("the display server runs the graphics vendor's OpenGL");
    case RendererReason::x11NoDirectRendering:
        return QStringLiteral("no direct rendering to a graphics device");
    case RendererReason::waylandDevice:
        return QStringLiteral("a graphics device is there");
    case RendererReason::waylandNoDevice:
        return QStringLiteral("no graphics device");
    case RendererReason::otherPlatform:
        return QStringLiteral("platform ") + facts.platform;
    }
    return {};
}

WindowRendererFacts currentWindowRendererFacts()
{
    WindowRendererFacts facts;
    facts.platform = QGuiApplication::platformName();
    facts.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    // The second variable is looked at only when the first is unset or empty.
    if (facts.quickBackend.isEmpty())
        facts.quickBackend = qEnvironmentVariable("QMLSCENE_DEVICE");
    facts.openGLAlwaysSoftware = environmentFlagSet("LIBGL_ALWAYS_SOFTWARE");
    // Device nodes are not regular files, so QDir lists them only with QDir::System. A missing
    // directory gives an empty list, hence no device. The nodes are not opened here.
    const QStringList nodes =
            QDir(QStringLiteral("/dev/dri"))
                    .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                               QDir::System | QDir::Files);
    facts.graphicsDevice = !nodes.isEmpty();
    // Null off X11, which leaves both server facts false.
    if (xcb_connection_t *connection = x11::applicationConnection()) {
        // Asked together: one round trip.
        const auto dri3 = queryX11Extension(connection, "DRI3");
        const auto dri2 = queryX11Extension(connection, "DRI2");
        const auto vendor = queryX11Extension(connection, "NV-GLX");
        const bool hasDri3 = x11ExtensionPresent(connection, dri3);
        // Collected into a variable of its own even when DRI3 is there: inside the || it could be
        // skipped, and its reply would stay held in the connection.
        const bool hasDri2 = x11ExtensionPresent(connection, dri2);
        facts.serverDirectRendering = hasDri3 || hasDri2;
        facts.serverVendorOpenGL = x11ExtensionPresent(connection, vendor);
    }
    return facts;
}

} // namespace vantor::platform
