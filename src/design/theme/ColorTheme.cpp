/*
 * Holds the light and dark palettes of the five themes and turns a colour token into a colour for
 * either appearance. Installing a theme points one shared store at that theme's two constant
 * palettes and then posts a notification; resolve reads the store on each call for palette
 * colours, so later calls give the new theme's. Beside this stand the lookups between enum values
 * and names, the hex text for web pages, and the contrast arithmetic that shifts a colour until it
 * reads on a background. Several lookups index a table by enum value, so tables and enums must
 * keep the same order.
 */
#include "design/theme/ColorTheme.h"

#include "platform/AppNotifications.h"

#include <QMutexLocker>

#include <array>
#include <cmath>

namespace vantor::design {

namespace {

// Components are the stored values; the nearest 8-bit hex is for reading only.
const ColorPalette k_vantor_light = {
        /* surface */ {1, 1, 1},
        /* surfaceSecondary */ {0.961, 0.961, 0.961},
        /* textPrimary */ {0.102, 0.102, 0.102},
        /* textSecondary */ {0.42, 0.42, 0.42},
        /* accent */ {0.102, 0.102, 0.102},
        /* accentHover */ {0.2, 0.2, 0.2},
        /* primaryActionBackground */ {0.102, 0.102, 0.102},
        /* primaryActionForeground */ {1, 1, 1},
        /* agentBadge */ {0.91, 0.212, 0.306},
        /* destructive */ {0.863, 0.208, 0.271},
        /* success */ {0.157, 0.655, 0.271},
        /* warning */ {0.878, 0.439, 0.125},
        /* warningForeground */ {0.102, 0.102, 0.102},
        /* approvalDenyForeground */ {0.102, 0.102, 0.102},
        /* info */ {0.227, 0.482, 0.835},
        /* userBubble */ {0.941, 0.941, 0.941},
        /* sidebarBg */ {0.953, 0.949, 0.937},
        /* borderColor */ {0.91, 0.91, 0.91},
        /* sidebarSelection */ {0.898, 0.898, 0.898},
        /* brandAccent */ {0.91, 0.212, 0.306},
};
// Palettes are filled by position and the names in the comments are not checked, so rows must
// follow the field order of ColorPalette. A row without a fourth component takes the default
// opacity of 1. The sidebarBg row of this theme is not what resolve gives for vdSidebarBg, which
// is transparent under vantor.
const ColorPalette k_vantor_dark = {
        /* surface */ {0.102, 0.102, 0.102},
        /* surfaceSecondary */ {0.141, 0.141, 0.141},
        /* textPrimary */ {0.961, 0.961, 0.961},
        /* textSecondary */ {0.6, 0.6, 0.6},
        /* accent */ {0.941, 0.376, 0.439},
        /* accentHover */ {1, 0.455, 0.51},
        /* primaryActionBackground */ {0.941, 0.376, 0.439},
        /* primaryActionForeground */ {0.102, 0.102, 0.102},
        /* agentBadge */ {0.941, 0.376, 0.439},
        /* destructive */ {0.878, 0.439, 0.439},
        /* success */ {0.49, 0.741, 0.49},
        /* warning */ {0.831, 0.627, 0.376},
        /* warningForeground */ {0.961, 0.961, 0.961},
        /* approvalDenyForeground */ {0.961, 0.961, 0.961},
        /* info */ {0.478, 0.659, 0.784},
        /* userBubble */ {0.165, 0.165, 0.165},
        /* sidebarBg */ {0.078, 0.078, 0.078},
        /* borderColor */ {0.165, 0.165, 0.165},
        /* sidebarSelection */ {0.18, 0.18, 0.18},
        /* brandAccent */ {0.941, 0.376, 0.439},
};
// Accent, info and brandAccent hold the same blue, each as its own copy, so changing that hue
// means changing all three rows. The primary action is the text colour with the surface colour on
// it.
const ColorPalette k_mocha_light = {
        /* surface */ {0.937, 0.945, 0.961},
        /* surfaceSecondary */ {0.8, 0.816, 0.855},
        /* textPrimary */ {0.298, 0.31, 0.412},
        /* textSecondary */ {0.424, 0.435, 0.529},
        /* accent */ {0.118, 0.4, 0.961},
        /* accentHover */ {0.086, 0.337, 0.89},
        /* primaryActionBackground */ {0.298, 0.31, 0.412},
        /* primaryActionForeground */ {0.937, 0.945, 0.961},
        /* agentBadge */ {0.533, 0.224, 0.937},
        /* destructive */ {0.824, 0.059, 0.224},
        /* success */ {0.251, 0.627, 0.169},
        /* warning */ {0.875, 0.557, 0.114},
        /* warningForeground */ {0.298, 0.31, 0.412},
        /* approvalDenyForeground */ {0.067, 0.067, 0.106},
        /* info */ {0.118, 0.4, 0.961},
        /* userBubble */ {0.737, 0.753, 0.8},
        /* sidebarBg */ {0.902, 0.914, 0.937},
        /* borderColor */ {0.8, 0.816, 0.855},
        /* sidebarSelection */ {0.8, 0.816, 0.855},
        /* brandAccent */ {0.118, 0.4, 0.961},
};
// Unlike in the light palette, the primary action takes the accent colour here, with the dark
// surface colour as its foreground.
const ColorPalette k_mocha_dark = {
        /* surface */ {0.118, 0.118, 0.18},
        /* surfaceSecondary */ {0.192, 0.196, 0.267},
        /* textPrimary */ {0.804, 0.839, 0.957},
        /* textSecondary */ {0.651, 0.678, 0.784},
        /* accent */ {0.537, 0.706, 0.98},
        /* accentHover */ {0.455, 0.624, 0.918},
        /* primaryActionBackground */ {0.537, 0.706, 0.98},
        /* primaryActionForeground */ {0.118, 0.118, 0.18},
        /* agentBadge */ {0.796, 0.651, 0.969},
        /* destructive */ {0.937, 0.502, 0.616},
        /* success */ {0.561, 0.847, 0.545},
        /* warning */ {0.976, 0.886, 0.686},
        /* warningForeground */ {0.804, 0.839, 0.957},
        /* approvalDenyForeground */ {0.804, 0.839, 0.957},
        /* info */ {0.537, 0.706, 0.98},
        /* userBubble */ {0.271, 0.278, 0.353},
        /* sidebarBg */ {0.094, 0.094, 0.145},
        /* borderColor */ {0.192, 0.196, 0.267},
        /* sidebarSelection */ {0.192, 0.196, 0.267},
        /* brandAccent */ {0.537, 0.706, 0.98},
};
// The primary action and the two foreground rows for warnings and denials use the surface colour
// of this theme's dark palette, not the blue of textPrimary.
const ColorPalette k_tokyoNight_light = {
        /* surface */ {0.882, 0.886, 0.906},
        /* surfaceSecondary */ {0.816, 0.835, 0.89},
        /* textPrimary */ {0.216, 0.376, 0.749},
        /* textSecondary */ {0.38, 0.447, 0.69},
        /* accent */ {0.18, 0.49, 0.914},
        /* accentHover */ {0.133, 0.408, 0.835},
        /* primaryActionBackground */ {0.102, 0.106, 0.149},
        /* primaryActionForeground */ {0.882, 0.886, 0.906},
        /* agentBadge */ {0.596, 0.329, 0.945},
        /* destructive */ {0.961, 0.165, 0.396},
        /* success */ {0.345, 0.459, 0.224},
        /* warning */ {0.549, 0.424, 0.243},
        /* warningForeground */ {0.102, 0.106, 0.149},
        /* approvalDenyForeground */ {0.102, 0.106, 0.149},
        /* info */ {0.027, 0.529, 0.616},
        /* userBubble */ {0.816, 0.835, 0.89},
        /* sidebarBg */ {0.859, 0.867, 0.89},
        /* borderColor */ {0.706, 0.71, 0.725},
        /* sidebarSelection */ {0.816, 0.835, 0.89},
        /* brandAccent */ {0.18, 0.49, 0.914},
};
// The border is darker than the surface here, while the other dark palettes have a border lighter
// than theirs.
const ColorPalette k_tokyoNight_dark = {
        /* surface */ {0.102, 0.106, 0.149},
        /* surfaceSecondary */ {0.161, 0.18, 0.259},
        /* textPrimary */ {0.753, 0.792, 0.961},
        /* textSecondary */ {0.663, 0.694, 0.851},
        /* accent */ {0.478, 0.635, 0.969},
        /* accentHover */ {0.396, 0.553, 0.886},
        /* primaryActionBackground */ {0.478, 0.635, 0.969},
        /* primaryActionForeground */ {0.102, 0.106, 0.149},
        /* agentBadge */ {0.733, 0.604, 0.969},
        /* destructive */ {0.859, 0.294, 0.294},
        /* success */ {0.62, 0.808, 0.416},
        /* warning */ {0.878, 0.686, 0.408},
        /* warningForeground */ {0.753, 0.792, 0.961},
        /* approvalDenyForeground */ {0.753, 0.792, 0.961},
        /* info */ {0.051, 0.725, 0.843},
        /* userBubble */ {0.161, 0.18, 0.259},
        /* sidebarBg */ {0.086, 0.086, 0.118},
        /* borderColor */ {0.082, 0.086, 0.118},
        /* sidebarSelection */ {0.161, 0.208, 0.341},
        /* brandAccent */ {0.478, 0.635, 0.969},
};
// The accent, badge and status rows equal those of the dark palette below; a change to one has to
// be made in both to keep them alike.
const ColorPalette k_nord_light = {
        /* surface */ {0.925, 0.937, 0.957},
        /* surfaceSecondary */ {0.898, 0.914, 0.941},
        /* textPrimary */ {0.18, 0.204, 0.251},
        /* textSecondary */ {0.231, 0.259, 0.322},
        /* accent */ {0.533, 0.753, 0.816},
        /* accentHover */ {0.506, 0.631, 0.757},
        /* primaryActionBackground */ {0.18, 0.204, 0.251},
        /* primaryActionForeground */ {0.925, 0.937, 0.957},
        /* agentBadge */ {0.706, 0.557, 0.678},
        /* destructive */ {0.749, 0.38, 0.416},
        /* success */ {0.639, 0.745, 0.549},
        /* warning */ {0.922, 0.796, 0.545},
        /* warningForeground */ {0.18, 0.204, 0.251},
        /* approvalDenyForeground */ {0.18, 0.204, 0.251},
        /* info */ {0.369, 0.506, 0.675},
        /* userBubble */ {0.847, 0.871, 0.914},
        /* sidebarBg */ {0.898, 0.914, 0.941},
        /* borderColor */ {0.847, 0.871, 0.914},
        /* sidebarSelection */ {0.847, 0.871, 0.914},
        /* brandAccent */ {0.533, 0.753, 0.816},
};
// The warning and denial foregrounds are the light palette's surface colour, a little brighter
// than textPrimary.
const ColorPalette k_nord_dark = {
        /* surface */ {0.18, 0.204, 0.251},
        /* surfaceSecondary */ {0.231, 0.259, 0.322},
        /* textPrimary */ {0.847, 0.871, 0.914},
        /* textSecondary */ {0.616, 0.647, 0.694},
        /* accent */ {0.533, 0.753, 0.816},
        /* accentHover */ {0.506, 0.631, 0.757},
        /* primaryActionBackground */ {0.533, 0.753, 0.816},
        /* primaryActionForeground */ {0.18, 0.204, 0.251},
        /* agentBadge */ {0.706, 0.557, 0.678},
        /* destructive */ {0.749, 0.38, 0.416},
        /* success */ {0.639, 0.745, 0.549},
        /* warning */ {0.922, 0.796, 0.545},
        /* warningForeground */ {0.925, 0.937, 0.957},
        /* approvalDenyForeground */ {0.925, 0.937, 0.957},
        /* info */ {0.369, 0.506, 0.675},
        /* userBubble */ {0.263, 0.298, 0.369},
        /* sidebarBg */ {0.165, 0.188, 0.235},
        /* borderColor */ {0.298, 0.337, 0.416},
        /* sidebarSelection */ {0.263, 0.298, 0.369},
        /* brandAccent */ {0.533, 0.753, 0.816},
};
// The secondary surface is lighter than the surface, the reverse of the other light palettes, so
// code must not assume that secondary means darker.
const ColorPalette k_rosePine_light = {
        /* surface */ {0.98, 0.957, 0.929},
        /* surfaceSecondary */ {1, 0.98, 0.953},
        /* textPrimary */ {0.341, 0.322, 0.475},
        /* textSecondary */ {0.475, 0.463, 0.576},
        /* accent */ {0.157, 0.412, 0.514},
        /* accentHover */ {0.22, 0.478, 0.58},
        /* primaryActionBackground */ {0.341, 0.322, 0.475},
        /* primaryActionForeground */ {0.98, 0.957, 0.929},
        /* agentBadge */ {0.565, 0.478, 0.663},
        /* destructive */ {0.706, 0.388, 0.478},
        /* success */ {0.337, 0.58, 0.624},
        /* warning */ {0.918, 0.616, 0.204},
        /* warningForeground */ {0.341, 0.322, 0.475},
        /* approvalDenyForeground */ {0.341, 0.322, 0.475},
        /* info */ {0.157, 0.412, 0.514},
        /* userBubble */ {0.949, 0.914, 0.882},
        /* sidebarBg */ {0.961, 0.941, 0.914},
        /* borderColor */ {0.949, 0.914, 0.882},
        /* sidebarSelection */ {0.949, 0.914, 0.882},
        /* brandAccent */ {0.157, 0.412, 0.514},
};
// The primary action shares its colour with success instead of accent, which is much darker here
// than in the other dark palettes.
const ColorPalette k_rosePine_dark = {
        /* surface */ {0.098, 0.09, 0.141},
        /* surfaceSecondary */ {0.122, 0.114, 0.18},
        /* textPrimary */ {0.878, 0.871, 0.957},
        /* textSecondary */ {0.565, 0.549, 0.667},
        /* accent */ {0.192, 0.455, 0.561},
        /* accentHover */ {0.255, 0.518, 0.631},
        /* primaryActionBackground */ {0.612, 0.812, 0.847},
        /* primaryActionForeground */ {0.098, 0.09, 0.141},
        /* agentBadge */ {0.769, 0.655, 0.906},
        /* destructive */ {0.922, 0.435, 0.573},
        /* success */ {0.612, 0.812, 0.847},
        /* warning */ {0.965, 0.757, 0.467},
        /* warningForeground */ {0.878, 0.871, 0.957},
        /* approvalDenyForeground */ {0.878, 0.871, 0.957},
        /* info */ {0.192, 0.455, 0.561},
        /* userBubble */ {0.149, 0.137, 0.227},
        /* sidebarBg */ {0.082, 0.075, 0.122},
        /* borderColor */ {0.149, 0.137, 0.227},
        /* sidebarSelection */ {0.149, 0.137, 0.227},
        /* brandAccent */ {0.192, 0.455, 0.561},
};

// One row of the theme table. Names are views of literals and palettes are pointers to the
// constants above, so a row owns nothing and can be referred to for as long as the program runs.
struct ThemeInfo
{
    ColorTheme theme;
    // Matched exactly when read back, so changing it makes text written with the earlier value
    // name no theme.
    QStringView raw;
    // Only for showing, and free to differ from the raw value: mocha is shown as Catppuccin.
    QStringView display;
    const ColorPalette *light;
    const ColorPalette *dark;
};

// Rows stand in the order of ColorTheme, because info picks them by enum value.
const std::array<ThemeInfo, 5> &themes()
{
    static const std::array<ThemeInfo, 5> table = {{
            {ColorTheme::vantor, u"vantor", u"Vantor", &k_vantor_light, &k_vantor_dark},
            {ColorTheme::mocha, u"mocha", u"Catppuccin", &k_mocha_light, &k_mocha_dark},
            {ColorTheme::tokyoNight, u"tokyoNight", u"Tokyo Night", &k_tokyoNight_light,
             &k_tokyoNight_dark},
            {ColorTheme::nord, u"nord", u"Nord", &k_nord_light, &k_nord_dark},
            {ColorTheme::rosePine, u"rosePine", u"Rosé Pine", &k_rosePine_light, &k_rosePine_dark},
    }};
    return table;
}

// Indexes without a bounds check, so the theme must be one of the enumerators: nord has the value
// 3 and takes the fourth row. Themes that come from text should pass through
// colorThemeFromRawValue, which yields only themes in the table.
const ThemeInfo &info(ColorTheme theme)
{
    return themes()[std::size_t(theme)];
}

// Entry i names the token whose value is i, and the lookups in both directions rely on that. A new
// token goes to the same position here and in ColorToken, and the size grows with it; a size
// larger than the list would leave empty names at the end.
constexpr std::array<QStringView, 27> kTokenNames = {
        u"vdSurface",
        u"vdSurfaceSecondary",
        u"vdTextPrimary",
        u"vdTextSecondary",
        u"vdAccent",
        u"vdAccentHover",
        u"vdPrimaryActionBackground",
        u"vdPrimaryActionForeground",
        u"vdAgentBadge",
        u"vdDestructive",
        u"vdApprovalDenyBase",
        u"vdSuccess",
        u"vdWarning",
        u"vdWarningForeground",
        u"vdInfo",
        u"vdApprovalDenyForeground",
        u"vdUserBubble",
        u"vdBorderColor",
        u"vdSidebarSelection",
        u"vdBrandAccent",
        u"vdHoverBackground",
        u"vdActiveBackground",
        u"vdComposerSurface",
        u"vdComposerBorder",
        u"vdComposerShadow",
        u"vdSidebarBg",
        u"vdApprovalAlwaysBackground",
};

constexpr SrgbColor kWhite {1, 1, 1, 1};
constexpr SrgbColor kBlack {0, 0, 0, 1};

// Maps a component to 0...255: 0.102 gives 26.01 and so 26, 1.2 gives 306 and is held at 255, and
// -0.1 gives 0.
int truncatedByte(double component)
{
    // Truncation, not rounding: 0.941 gives 239 ("ef"), not 240.
    // Components beyond sRGB (wide-gamut colours) are clamped, so the text
    // is always valid CSS; a NaN counts as 0.
    const double scaled = std::trunc(component * 255.0);
    // The comparison is negated because a NaN fails every ordering test; written as scaled <= 0 it
    // would let a NaN reach the conversion to int, which is undefined for it.
    if (!(scaled > 0))
        return 0;
    return int(std::min(scaled, 255.0));
}

} // namespace

// The clamped bytes fit two hex digits, and the padding keeps small ones at two: 0.102 in all
// three components gives "#1a1a1a".
QString hexString(const SrgbColor &color)
{
    return QString::asprintf("#%02x%02x%02x", truncatedByte(color.red), truncatedByte(color.green),
                             truncatedByte(color.blue));
}

QString hexString(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("#000000");
    // A colour held in another model, such as HSV, is converted first so that its red, green and
    // blue can be read.
    const QColor rgb = color.toRgb();
    return hexString(SrgbColor {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
}

QList<ColorTheme> allColorThemes()
{
    QList<ColorTheme> out;
    for (const ThemeInfo &theme : themes())
        out.append(theme.theme);
    return out;
}

QString rawValue(ColorTheme theme)
{
    return info(theme).raw.toString();
}

// Display names are not accepted: "mocha" finds its theme, "Catppuccin" finds none.
std::optional<ColorTheme> colorThemeFromRawValue(QStringView raw)
{
    for (const ThemeInfo &theme : themes()) {
        if (theme.raw == raw)
            return theme.theme;
    }
    return std::nullopt;
}

QString displayName(ColorTheme theme)
{
    return info(theme).display.toString();
}

// The reference is to a constant that outlives its callers, which is why the palette store can
// keep its address.
const ColorPalette &lightPalette(ColorTheme theme)
{
    return *info(theme).light;
}

const ColorPalette &darkPalette(ColorTheme theme)
{
    return *info(theme).dark;
}

// Starts on the two palettes that match the default of m_theme, so the store is consistent before
// the first install.
ActivePaletteStore::ActivePaletteStore()
    : m_light(&k_vantor_light)
    , m_dark(&k_vantor_dark)
{
}

// Created on first use; C++ lets only one thread initialise a local static while others wait.
ActivePaletteStore &ActivePaletteStore::shared()
{
    static ActivePaletteStore store;
    return store;
}

ColorTheme ActivePaletteStore::theme() const
{
    QMutexLocker lock(&m_lock);
    return m_theme;
}

// Copying under the lock gives the caller colours of a single theme, even if another theme is
// installed straight after.
ColorPalette ActivePaletteStore::palette(bool dark) const
{
    QMutexLocker lock(&m_lock);
    return dark ? *m_dark : *m_light;
}

// lightPalette and darkPalette take no lock, so they can be called while it is held. Calling
// theme() or palette() here would deadlock, as a QMutex is not recursive.
void ActivePaletteStore::install(ColorTheme theme)
{
    QMutexLocker lock(&m_lock);
    m_theme = theme;
    m_light = &lightPalette(theme);
    m_dark = &darkPalette(theme);
}

// The store changes before the signal, so a slot called directly already resolves the new colours.
// The lock is released by then, which lets such a slot read the store. Installing the active theme
// again still posts the signal.
void setActiveThemePalettes(ColorTheme theme)
{
    ActivePaletteStore::shared().install(theme);
    Q_EMIT platform::AppNotifications::shared().vdThemeDidChange();
}

// Makes tokens from table positions, which works because the enumerators run from 0 without gaps.
QList<ColorToken> allColorTokens()
{
    QList<ColorToken> out;
    for (std::size_t i = 0; i < kTokenNames.size(); ++i)
        out.append(ColorToken(i));
    return out;
}

QString tokenName(ColorToken token)
{
    return kTokenNames[std::size_t(token)].toString();
}

// Needs the whole name with its prefix and case: "vdAccent" is found, "accent" is not.
std::optional<ColorToken> colorTokenFromName(QStringView name)
{
    for (std::size_t i = 0; i < kTokenNames.size(); ++i) {
        if (kTokenNames[i] == name)
            return ColorToken(i);
    }
    return std::nullopt;
}

// Works in two steps: the first switch answers tokens that are fixed or depend on the theme
// itself, the second reads the others from one palette copy. A token added to the enum needs a
// case in one of them, or it resolves to opaque black.
SrgbColor resolve(ColorToken token, bool dark)
{
    switch (token) {
    // Hover and active are thin washes over whatever lies beneath: white lightens a dark surface,
    // black darkens a light one, and active is the stronger of the two.
    case ColorToken::vdHoverBackground:
        return (dark ? kWhite : kBlack).withOpacity(0.05);
    case ColorToken::vdActiveBackground:
        return (dark ? kWhite : kBlack).withOpacity(0.08);
    // Black in both appearances, but stronger on dark, where a faint shadow would hardly show.
    case ColorToken::vdComposerShadow:
        return kBlack.withOpacity(dark ? 0.34 : 0.1);
    // The web pages' table has its own copy of this green, so the two must be changed together.
    case ColorToken::vdApprovalAlwaysBackground:
        return {0.16, 0.42, 0.27, 1};
    case ColorToken::vdSidebarBg:
        // The vantor sidebar lets what lies behind it show through.
        if (ActivePaletteStore::shared().theme() == ColorTheme::vantor)
            return {0, 0, 0, 0};
        return ActivePaletteStore::shared().palette(dark).sidebarBg;
    default:
        break;
    }
    // A single copy serves the whole switch, so the lock is taken once here.
    const ColorPalette p = ActivePaletteStore::shared().palette(dark);
    switch (token) {
    case ColorToken::vdSurface:
        return p.surface;
    case ColorToken::vdSurfaceSecondary:
        return p.surfaceSecondary;
    case ColorToken::vdTextPrimary:
        return p.textPrimary;
    case ColorToken::vdTextSecondary:
        return p.textSecondary;
    case ColorToken::vdAccent:
        return p.accent;
    case ColorToken::vdAccentHover:
        return p.accentHover;
    case ColorToken::vdPrimaryActionBackground:
        return p.primaryActionBackground;
    case ColorToken::vdPrimaryActionForeground:
        return p.primaryActionForeground;
    case ColorToken::vdAgentBadge:
        return p.agentBadge;
    // The palette has no field of its own for the denial base, so it follows destructive in every
    // theme.
    case ColorToken::vdDestructive:
    case ColorToken::vdApprovalDenyBase:
        return p.destructive;
    case ColorToken::vdSuccess:
        return p.success;
    case ColorToken::vdWarning:
        return p.warning;
    case ColorToken::vdWarningForeground:
        return p.warningForeground;
    case ColorToken::vdInfo:
        return p.info;
    case ColorToken::vdApprovalDenyForeground:
        return p.approvalDenyForeground;
    case ColorToken::vdUserBubble:
        return p.userBubble;
    case ColorToken::vdBorderColor:
        return p.borderColor;
    case ColorToken::vdSidebarSelection:
        return p.sidebarSelection;
    case ColorToken::vdBrandAccent:
        return p.brandAccent;
    // Takes the secondary surface on dark and the plain surface on light, so it needs no palette
    // field.
    case ColorToken::vdComposerSurface:
        return dark ? p.surfaceSecondary : p.surface;
    // Derived from the text colour, so it follows the theme: under vantor it is the 0.102 grey at
    // 0.08 opacity on light and the 0.961 grey at 0.11 on dark.
    case ColorToken::vdComposerBorder:
        return p.textPrimary.withOpacity(dark ? 0.11 : 0.08);
    default:
        return kBlack;
    }
}

// The values are fill, stroke and accent, by position. Fill and stroke are translucent and let the
// background through; the accent is opaque.
ZopCallTint ZopCallTint::active(bool dark)
{
    if (dark)
        return {{0.12, 0.56, 1, 0.1}, {0.35, 0.69, 1, 0.3}, {0.12, 0.56, 1, 1}};
    return {{0.07, 0.52, 1, 0.09}, {0.07, 0.52, 1, 0.34}, {0.07, 0.48, 0.95, 1}};
}

// Same three parts as active, in amber, with a stroke less transparent than active's: 0.38 against
// 0.3 on dark, 0.4 against 0.34 on light.
ZopCallTint ZopCallTint::micOff(bool dark)
{
    if (dark)
        return {{0.85, 0.62, 0.24, 0.11}, {0.9, 0.68, 0.32, 0.38}, {0.95, 0.72, 0.34, 1}};
    return {{0.8, 0.56, 0.16, 0.1}, {0.78, 0.52, 0.12, 0.4}, {0.72, 0.46, 0.06, 1}};
}

SrgbColor ZopCallTint::endCall(bool dark)
{
    return dark ? SrgbColor {0.9, 0.28, 0.3, 1} : SrgbColor {0.85, 0.18, 0.2, 1};
}

// Opacity is ignored, so a translucent colour is measured as if it were solid. The order of the
// arguments does not matter, since the lighter colour always goes on top of the fraction.
double contrastRatio(const SrgbColor &a, const SrgbColor &b)
{
    // Undoes the sRGB curve, as luminance has to be summed from linear light: 0.102 becomes about
    // 0.0103. Values near black use the straight part of the curve.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0; green counts the most.
    const auto luminance = [&](const SrgbColor &c) {
        return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The added 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 =
    // 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever contrasts more, reaches at least the square root of 21, about 4.58, on
// any sRGB background. A larger least can be out of reach; the search then ends at plain black or
// white without meeting it.
SrgbColor readableOn(const SrgbColor &color, const SrgbColor &background, double least)
{
    // Measured as solid, while the colour returned keeps its own opacity.
    const SrgbColor opaque {color.red, color.green, color.blue, 1};
    if (contrastRatio(opaque, background) >= least)
        return color;
    // Asks which extreme contrasts more instead of testing for half brightness. The tipping point
    // is a luminance of about 0.18, so a 0.5 grey, at about 0.21, counts as light and moves the
    // colour toward black.
    const bool darkBackground =
            contrastRatio(background, {0, 0, 0, 1}) < contrastRatio(background, {1, 1, 1, 1});
    const double target = darkBackground ? 1 : 0;
    // Moves each component the same fraction of its way to the target: 0.42 toward 0 with f = 0.25
    // gives 0.315. A step of 0 is the colour itself and 1 is the target.
    const auto mixed = [&](double f) {
        return SrgbColor {color.red + (target - color.red) * f,
                          color.green + (target - color.green) * f,
                          color.blue + (target - color.blue) * f, color.alpha};
    };
    // The ratio grows with the step: halve toward the least step that reads.
    double low = 0;
    // The full step is taken as the upper end without being tested.
    double high = 1;
    // Twenty halvings narrow the step to about a millionth, far finer than one 8-bit level.
    for (int i = 0; i < 20; ++i) {
        const double mid = (low + high) / 2;
        const SrgbColor m = mixed(mid);
        if (contrastRatio({m.red, m.green, m.blue, 1}, background) >= least)
            high = mid;
        else
            low = mid;
    }
    // Uses high, not low: once a step has passed the test, high holds the last one that did, while
    // low holds one that failed or the start.
    return mixed(high);
}

} // namespace vantor::design
