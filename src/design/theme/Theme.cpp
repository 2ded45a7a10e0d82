/*
 * Keeps the current colour theme and the light or dark state, tells QML when colours must be read
 * again, and adjusts colours so that text stays readable. The desktop appearance, the stored
 * setting and the override all meet in updateDark(), which signals only a real change. A theme
 * switch takes a longer way: setColorTheme() installs palettes and posts application
 * notifications, which the constructor's connections turn back into this object's own signals. The
 * readable helpers use the current surface colours, so their results go stale once paletteChanged
 * is emitted.
 */
#include "design/theme/Theme.h"

#include "design/theme/AppTheme.h"
#include "design/theme/DesignTokens.h"
#include "platform/AppNotifications.h"
#include "platform/Appearance.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <cmath>

namespace vantor::design {

namespace {
const QString &kAppThemeKey = appThemeKey;
}

Theme &Theme::shared()
{
    // Held by pointer, so no destructor runs at exit while other statics may still use it.
    static Theme *instance =
            new Theme(&platform::Appearance::shared(), &platform::Defaults::standard());
    return *instance;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    // The first view that draws with the design system must find the shipped
    // faces registered.
    PoppinsFont::registerIfNeeded();
    Theme *theme = &shared();
    // Without this the QML engine would own the singleton it gets from here and delete it with
    // itself, while C++ callers still hold shared().
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

Theme::Theme(platform::Appearance *appearance, platform::Defaults *defaults, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_defaults(defaults)
{
    auto &notifications = platform::AppNotifications::shared();
    // setColorTheme() does not emit paletteChanged itself; token bindings refresh after a theme
    // switch only through this relay.
    connect(&notifications, &platform::AppNotifications::vdThemeDidChange, this,
            &Theme::paletteChanged);
    connect(&notifications, &platform::AppNotifications::vdColorThemeDidChange, this,
            &Theme::colorThemeDidChange);
    if (m_appearance)
        connect(m_appearance, &platform::Appearance::darkChanged, this, &Theme::updateDark);
    if (m_defaults) {
        connect(m_defaults, &platform::Defaults::changed, this, [this](const QString &key) {
            if (key == kAppThemeKey)
                updateDark();
        });
    }
    m_dark = false;
    updateDark();
}

void Theme::updateDark()
{
    // Sources run from weakest to strongest, each overwriting the one before. With a dark desktop,
    // a setting that forces light and an override of 1, the result goes true, false, true. A
    // missing appearance object counts as light.
    bool dark = m_appearance && m_appearance->isDark();
    if (m_defaults) {
        if (const auto forced = forcedDark(storedAppTheme(m_defaults->string(kAppThemeKey))))
            dark = *forced;
    }
    if (m_appearanceOverride >= 0)
        dark = m_appearanceOverride == 1;
    if (dark == m_dark)
        return;
    // Stored before the signals, so handlers that read colours back get the new state. Both
    // signals are needed: the system colours notify through darkChanged, the tokens through
    // paletteChanged.
    m_dark = dark;
    Q_EMIT darkChanged();
    Q_EMIT paletteChanged();
}

void Theme::setAppearanceOverride(int value)
{
    // Values other than 0 and 1 lift the override: 7 is stored as -1.
    m_appearanceOverride = value == 0 || value == 1 ? value : -1;
    updateDark();
}

void Theme::setColorTheme(ColorTheme theme)
{
    if (theme == m_colorTheme)
        return;
    const ColorTheme old = m_colorTheme;
    m_colorTheme = theme;
    Q_EMIT colorThemeChanged();
    // A handler of colorThemeChanged may already have switched back to the old theme. That nested
    // call has then installed and announced its palettes, and this one has nothing left to do.
    if (old != m_colorTheme) {
        ActivePaletteStore::shared().install(m_colorTheme);
        auto &notifications = platform::AppNotifications::shared();
        Q_EMIT notifications.vdThemeDidChange();
        Q_EMIT notifications.vdColorThemeDidChange();
    }
}

void Theme::setColorThemeRaw(const QString &raw)
{
    if (const auto theme = colorThemeFromRawValue(raw))
        setColorTheme(*theme);
}

void Theme::applyStoredColorTheme(const QString &raw)
{
    const auto theme = colorThemeFromRawValue(raw);
    if (!theme)
        return;
    // Needed even when the stored theme is the one already set, such as the default at start-up:
    // setColorTheme() then returns at once and installs nothing.
    setActiveThemePalettes(*theme);
    setColorTheme(*theme);
}

QStringList Theme::tokenNames() const
{
    QStringList out;
    for (ColorToken token : allColorTokens())
        out.append(tokenName(token));
    return out;
}

QColor Theme::tokenColor(const QString &name, bool dark) const
{
    const auto token = colorTokenFromName(name);
    // An unknown name gives an invalid QColor, whereas tokenHex() answers black.
    return token ? resolve(*token, dark).toColor() : QColor();
}

QColor Theme::readableMark(const QColor &color, const QColor &background) const
{
    const QColor rgb = color.toRgb();
    const QColor under = background.toRgb();
    const SrgbColor given {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    const SrgbColor moved =
            readableOn(given, {under.redF(), under.greenF(), under.blueF(), 1}, 4.5);
    // A moved colour lies just past the ratio: its channels are rounded on
    // to whole 8-bit steps the way it moved, or the rounding of the colour
    // as it is kept and drawn would take it back below.
    const auto step = [](double was, double now) {
        // A channel rising to 102.3 steps becomes 103, and one falling to 102.3 becomes 102. The
        // 1e-9 keeps a value that is whole but for floating-point error from going one step
        // further.
        if (now > was)
            return std::min(1.0, std::ceil(now * 255 - 1e-9) / 255);
        if (now < was)
            return std::max(0.0, std::floor(now * 255 + 1e-9) / 255);
        return now;
    };
    return SrgbColor {step(given.red, moved.red), step(given.green, moved.green),
                      step(given.blue, moved.blue), moved.alpha}
            .toColor();
}

QColor Theme::readableText(const QColor &color, const QColor &background, const QColor &under) const
{
    // The result is opaque and the alpha of `base` is ignored, so layers must be laid from the
    // bottom up.
    const auto over = [](const QColor &top, const QColor &base) {
        const QColor t = top.toRgb();
        const QColor b = base.toRgb();
        const float a = t.alphaF();
        return QColor::fromRgbF(t.redF() * a + b.redF() * (1 - a),
                                t.greenF() * a + b.greenF() * (1 - a),
                                t.blueF() * a + b.blueF() * (1 - a));
    };
    // What lies under a fill not said: the surface, or a panel of the
    // secondary surface, on both of which the colour is to read.
    QList<QColor> bottoms;
    if (under.isValid())
        bottoms = {over(under, vdSurface())};
    else
        bottoms = {vdSurface(), vdSurfaceSecondary()};
    const QColor top = background.isValid() ? background : QColor(Qt::transparent);
    SrgbColor moved;
    bool first = true;
    for (const QColor &bottom : std::as_const(bottoms)) {
        const QColor base = over(top, bottom).toRgb();
        // Only the first pass blends in the alpha of `color`. The second starts from the opaque
        // result of the first, so the shifts add up. The ratio asked for is 4.5 * 1.08 = 4.86.
        const QColor drawn = first ? over(color, base).toRgb() : moved.toColor();
        // With room to spare for the few steps a panel under the fill may
        // lie off the one assumed.
        moved = readableOn({drawn.redF(), drawn.greenF(), drawn.blueF(), 1},
                           {base.redF(), base.greenF(), base.blueF(), 1}, 4.5 * 1.08);
        first = false;
    }
    return moved.toColor();
}

QColor Theme::readableWash(const QColor &tint, const QColor &ground,
                           const QVariantList &texts) const
{
    const auto srgb = [](const QColor &c) {
        const QColor rgb = c.toRgb();
        return SrgbColor {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    };
    const auto over = [](const SrgbColor &top, const SrgbColor &base) {
        const double a = top.alpha;
        return SrgbColor {top.red * a + base.red * (1 - a), top.green * a + base.green * (1 - a),
                          top.blue * a + base.blue * (1 - a), 1};
    };
    QList<SrgbColor> shades;
    for (const QVariant &text : texts)
        shades.append(srgb(text.value<QColor>()));
    const SrgbColor full = srgb(tint);
    const QList<SrgbColor> bottoms {srgb(vdSurface()), srgb(vdSurfaceSecondary())};
    // Tells whether every text reaches 4.5 * 1.05 = 4.725 on both surfaces with the tint at
    // `fraction`. Layers go surface, ground, tint, then text, whose own alpha counts too. With no
    // texts it is true, and the tint comes back unchanged.
    const auto reads = [&](double fraction) {
        for (const SrgbColor &bottom : bottoms) {
            const SrgbColor base = over(full.withOpacity(fraction), over(srgb(ground), bottom));
            for (const SrgbColor &shade : std::as_const(shades)) {
                if (contrastRatio(over(shade, base), base) < 4.5 * 1.05)
                    return false;
            }
        }
        return true;
    };
    if (reads(1))
        return tint;
    double low = 0;
    double high = 1;
    // Bisection, which expects a thinner wash to read better. If the limit were 0.3, 0.5 fails,
    // 0.25 passes and 0.375 fails. Twelve halvings narrow the gap to 1/4096; `low` is the last
    // fraction that passed, or 0 if none did.
    for (int step = 0; step < 12; ++step) {
        const double middle = (low + high) / 2;
        (reads(middle) ? low : high) = middle;
    }
    return full.withOpacity(low).toColor();
}

QVariantMap Theme::zopCallTint(bool micOff, bool dark) const
{
    // Follows the `dark` argument and not the theme's own state, so a caller can ask for either
    // appearance. The microphone state does not affect endCall.
    const ZopCallTint tint = micOff ? ZopCallTint::micOff(dark) : ZopCallTint::active(dark);
    return {{QStringLiteral("fill"), tint.fill.toColor()},
            {QStringLiteral("stroke"), tint.stroke.toColor()},
            {QStringLiteral("accent"), tint.accent.toColor()},
            {QStringLiteral("endCall"), ZopCallTint::endCall(dark).toColor()}};
}

QString Theme::tokenHex(const QString &name, bool dark) const
{
    const auto token = colorTokenFromName(name);
    // The fallback cannot be told apart from a token that really is black.
    return token ? design::hexString(resolve(*token, dark)) : QStringLiteral("#000000");
}

} // namespace vantor::design
