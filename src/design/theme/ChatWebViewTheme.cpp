#include "design/theme/ChatWebViewTheme.h"

#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"

namespace vantor::design::ChatWebViewTheme {

namespace {

struct Entry
{
    const char16_t *property;
    std::optional<ColorToken> token; // none: the fixed "always allow" green
    // The pages draw words in it on their surfaces (and on the secondary
    // surface of their steps and code): it is moved the least that reads
    // there, as the window's own texts are (Theme::readableText).
    bool words = false;
};

// Not theme-aware: the same green in every theme and appearance.
constexpr SrgbColor kApprovalAlways {0.16, 0.42, 0.27, 1};

constexpr Entry kEntries[] = {
        {u"--vd-surface", ColorToken::vdSurface},
        {u"--vd-surface-secondary", ColorToken::vdSurfaceSecondary},
        {u"--vd-text-primary", ColorToken::vdTextPrimary},
        {u"--vd-text-secondary", ColorToken::vdTextSecondary, true},
        {u"--vd-accent", ColorToken::vdAccent, true},
        {u"--vd-accent-hover", ColorToken::vdAccentHover, true},
        {u"--vd-primary-action-background", ColorToken::vdPrimaryActionBackground},
        {u"--vd-primary-action-foreground", ColorToken::vdPrimaryActionForeground},
        {u"--vd-user-bubble", ColorToken::vdUserBubble},
        {u"--vd-border-color", ColorToken::vdBorderColor},
        {u"--vd-destructive", ColorToken::vdDestructive, true},
        {u"--vd-success", ColorToken::vdSuccess, true},
        {u"--vd-warning", ColorToken::vdWarning, true},
        {u"--vd-info", ColorToken::vdInfo},
        {u"--vd-agent-badge", ColorToken::vdAgentBadge, true},
        {u"--vd-brand-accent", ColorToken::vdBrandAccent},
        {u"--vd-approval-deny-foreground", ColorToken::vdApprovalDenyForeground, true},
        {u"--vd-approval-deny-base", ColorToken::vdApprovalDenyBase},
        {u"--vd-approval-always", std::nullopt},
};

} // namespace

QList<std::pair<QString, QString>> cssVariables(bool dark)
{
    QList<std::pair<QString, QString>> out;
    out.reserve(std::size(kEntries));
    const SrgbColor surfaces[] = {resolve(ColorToken::vdSurface, dark),
                                  resolve(ColorToken::vdSurfaceSecondary, dark)};
    for (const Entry &entry : kEntries) {
        SrgbColor color = entry.token ? resolve(*entry.token, dark) : kApprovalAlways;
        // With room to spare for the rounding to whole steps, and for a
        // card drawn a shade off the surface.
        if (entry.words) {
            for (const SrgbColor &surface : surfaces)
                color = readableOn(color, surface, 4.5 * 1.08);
        }
        out.append({QString::fromUtf16(entry.property), hexString(color)});
    }
    return out;
}

QString makeThemeJSON(bool dark)
{
    // Hand-written so that the members keep the table's order; names and
    // "#rrggbb" values need no escaping.
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto &[name, value] : cssVariables(dark)) {
        if (!first)
            out.append(u',');
        first = false;
        out.append(u'"').append(name).append(QStringLiteral("\":\"")).append(value).append(u'"');
    }
    out.append(u'}');
    return out;
}

QString makeThemeJSON()
{
    return makeThemeJSON(Theme::shared().isDark());
}

} // namespace vantor::design::ChatWebViewTheme
