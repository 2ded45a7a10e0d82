#pragma once

#include <QColor>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

namespace vantor::design {

// A colour as stored: sRGB components in 0...1 and an opacity. Kept as
// doubles because the hex form handed to web pages truncates the exact
// components (QColor would round them to 16 bits first).
struct SrgbColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    QColor toColor() const
    {
        return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
    }
    SrgbColor withOpacity(double factor) const { return {red, green, blue, alpha * factor}; }
    friend bool operator==(const SrgbColor &, const SrgbColor &) = default;
};

// "#rrggbb": each component times 255, truncated toward zero; no alpha.
QString hexString(const SrgbColor &color);
// The same for a QColor; a colour that cannot be taken to sRGB gives "#000000".
QString hexString(const QColor &color);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const SrgbColor &a, const SrgbColor &b);
// `color` moved toward white (on a dark background) or black (on a light
// one) by the smallest step that gives `least`:1 against `background`; an
// already readable colour comes back unchanged. For marks drawn in a colour
// that is not the theme's own, such as a brand's.
SrgbColor readableOn(const SrgbColor &color, const SrgbColor &background, double least);

enum class ColorTheme { vantor, mocha, tokyoNight, nord, rosePine };

QList<ColorTheme> allColorThemes();
QString rawValue(ColorTheme theme);
// Exactly the five raw values, case-sensitive; anything else names no theme.
std::optional<ColorTheme> colorThemeFromRawValue(QStringView raw);
QString displayName(ColorTheme theme);

struct ColorPalette
{
    SrgbColor surface;
    SrgbColor surfaceSecondary;
    SrgbColor textPrimary;
    SrgbColor textSecondary;
    SrgbColor accent;
    SrgbColor accentHover;
    SrgbColor primaryActionBackground;
    SrgbColor primaryActionForeground;
    SrgbColor agentBadge;
    SrgbColor destructive;
    SrgbColor success;
    SrgbColor warning;
    SrgbColor warningForeground;
    SrgbColor approvalDenyForeground;
    SrgbColor info;
    SrgbColor userBubble;
    SrgbColor sidebarBg;
    SrgbColor borderColor;
    SrgbColor sidebarSelection;
    SrgbColor brandAccent;

    friend bool operator==(const ColorPalette &, const ColorPalette &) = default;
};

const ColorPalette &lightPalette(ColorTheme theme);
const ColorPalette &darkPalette(ColorTheme theme);

// The active theme and its two palettes, changed together under one lock so
// that a reader never sees one theme's light palette with another's dark one.
class ActivePaletteStore
{
public:
    static ActivePaletteStore &shared();

    ColorTheme theme() const;
    // A copy of the active palette for the appearance.
    ColorPalette palette(bool dark) const;
    void install(ColorTheme theme);

private:
    ActivePaletteStore();
    mutable QMutex m_lock;
    ColorTheme m_theme = ColorTheme::vantor;
    const ColorPalette *m_light;
    const ColorPalette *m_dark;
};

// Installs the theme's palettes and posts vdThemeDidChange. Used once at start-up.
void setActiveThemePalettes(ColorTheme theme);

// Every colour token. The palette tokens come first, in palette order.
enum class ColorToken {
    vdSurface,
    vdSurfaceSecondary,
    vdTextPrimary,
    vdTextSecondary,
    vdAccent,
    vdAccentHover,
    vdPrimaryActionBackground,
    vdPrimaryActionForeground,
    vdAgentBadge,
    vdDestructive,
    vdApprovalDenyBase,
    vdSuccess,
    vdWarning,
    vdWarningForeground,
    vdInfo,
    vdApprovalDenyForeground,
    vdUserBubble,
    vdBorderColor,
    vdSidebarSelection,
    vdBrandAccent,
    vdHoverBackground,
    vdActiveBackground,
    vdComposerSurface,
    vdComposerBorder,
    vdComposerShadow,
    vdSidebarBg,
    vdApprovalAlwaysBackground,
};

QList<ColorToken> allColorTokens();
QString tokenName(ColorToken token);
std::optional<ColorToken> colorTokenFromName(QStringView name);

// Resolves a token against the active palettes for a light or dark
// appearance. Every call reads the store afresh; nothing is cached.
SrgbColor resolve(ColorToken token, bool dark);

// The voice-call tints: fixed colours that depend only on the appearance.
struct ZopCallTint
{
    SrgbColor fill;
    SrgbColor stroke;
    SrgbColor accent;

    static ZopCallTint active(bool dark);
    static ZopCallTint micOff(bool dark);
    static SrgbColor endCall(bool dark);
};

} // namespace vantor::design
