#pragma once

#include "design/theme/ColorTheme.h"
#include "design/theme/ColorThemeListModel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

namespace vantor::platform {
class Appearance;
class Defaults;
} // namespace vantor::platform

namespace vantor::design {

// The user's colour theme and the shared layout metrics, and every colour
// token resolved for the window's current appearance.
//
// The appearance is light or dark as the desktop says (platform::Appearance)
// unless the "appTheme" setting forces "light" or "dark".
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(double avatarSize READ avatarSize CONSTANT)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth CONSTANT)
    Q_PROPERTY(double spacing4 READ spacing4 CONSTANT)
    Q_PROPERTY(double spacing8 READ spacing8 CONSTANT)
    Q_PROPERTY(double spacing12 READ spacing12 CONSTANT)
    Q_PROPERTY(double spacing16 READ spacing16 CONSTANT)
    Q_PROPERTY(double spacing24 READ spacing24 CONSTANT)
    // Durations in milliseconds, for QML animations.
    Q_PROPERTY(int hoverDurationMs READ hoverDurationMs CONSTANT)
    Q_PROPERTY(int focusDurationMs READ focusDurationMs CONSTANT)
    Q_PROPERTY(int toastInMs READ toastInMs CONSTANT)
    Q_PROPERTY(int toastOutMs READ toastOutMs CONSTANT)

    // The raw value of the colour theme ("vantor", "nord", ...). Setting a
    // text that names no theme changes nothing.
    Q_PROPERTY(
            QString colorTheme READ colorThemeRaw WRITE setColorThemeRaw NOTIFY colorThemeChanged)
    Q_PROPERTY(QString colorThemeDisplayName READ colorThemeDisplayName NOTIFY colorThemeChanged)
    // Every theme in picker order.
    Q_PROPERTY(vantor::design::ColorThemeListModel *colorThemes READ colorThemeModel CONSTANT)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(QStringList tokenNames READ tokenNames CONSTANT)

    Q_PROPERTY(QColor vdSurface READ vdSurface NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdSurfaceSecondary READ vdSurfaceSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdTextPrimary READ vdTextPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdTextSecondary READ vdTextSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdAccent READ vdAccent NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdAccentHover READ vdAccentHover NOTIFY paletteChanged)
    Q_PROPERTY(
            QColor vdPrimaryActionBackground READ vdPrimaryActionBackground NOTIFY paletteChanged)
    Q_PROPERTY(
            QColor vdPrimaryActionForeground READ vdPrimaryActionForeground NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdAgentBadge READ vdAgentBadge NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdDestructive READ vdDestructive NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdApprovalDenyBase READ vdApprovalDenyBase NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdSuccess READ vdSuccess NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdWarning READ vdWarning NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdWarningForeground READ vdWarningForeground NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdInfo READ vdInfo NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdApprovalDenyForeground READ vdApprovalDenyForeground NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdUserBubble READ vdUserBubble NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdBorderColor READ vdBorderColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdSidebarSelection READ vdSidebarSelection NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdBrandAccent READ vdBrandAccent NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdHoverBackground READ vdHoverBackground NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdActiveBackground READ vdActiveBackground NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdComposerSurface READ vdComposerSurface NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdComposerBorder READ vdComposerBorder NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdComposerShadow READ vdComposerShadow NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdSidebarBg READ vdSidebarBg NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdHoverFill READ vdHoverFill NOTIFY paletteChanged)
    Q_PROPERTY(QColor vdSelectedFill READ vdSelectedFill NOTIFY paletteChanged)
    Q_PROPERTY(
            QColor vdApprovalAlwaysBackground READ vdApprovalAlwaysBackground NOTIFY paletteChanged)
    // The desktop's standard purple, blue, red and orange (not theme tokens:
    // the same in every colour theme), for the light or dark appearance.
    // The same in both appearances: the blue of links to outside pages and
    // the orange of warnings (sRGB 1.0, 0.6, 0.0).
    Q_PROPERTY(QColor linkBlue READ linkBlue CONSTANT)
    Q_PROPERTY(QColor warningOrange READ warningOrange CONSTANT)
    Q_PROPERTY(QColor systemPurple READ systemPurple NOTIFY darkChanged)
    Q_PROPERTY(QColor systemBlue READ systemBlue NOTIFY darkChanged)
    Q_PROPERTY(QColor systemRed READ systemRed NOTIFY darkChanged)
    Q_PROPERTY(QColor systemOrange READ systemOrange NOTIFY darkChanged)
    // Pink, grey and green of the same family (the billing page's badges,
    // banners and notices).
    Q_PROPERTY(QColor systemPink READ systemPink NOTIFY darkChanged)
    Q_PROPERTY(QColor systemGray READ systemGray NOTIFY darkChanged)
    Q_PROPERTY(QColor systemGreen READ systemGreen NOTIFY darkChanged)

public:
    static constexpr double cornerRadiusValue = 8;
    static constexpr double hoverDuration = 0.14;
    static constexpr double focusDuration = 0.18;
    static constexpr double toastIn = 0.2;
    static constexpr double toastOut = 0.3;

    // The process-wide instance, following the desktop and the standard settings.
    static Theme &shared();
    static Theme *create(QQmlEngine *, QJSEngine *);

    // A theme that follows `appearance` and the "appTheme" key of `defaults`
    // (either may be null: then the appearance is light / not forced).
    Theme(platform::Appearance *appearance, platform::Defaults *defaults,
          QObject *parent = nullptr);

    double cornerRadius() const { return cornerRadiusValue; }
    double avatarSize() const { return 36; }
    double sidebarWidth() const { return 240; }
    double spacing4() const { return 4; }
    double spacing8() const { return 8; }
    double spacing12() const { return 12; }
    double spacing16() const { return 16; }
    double spacing24() const { return 24; }
    int hoverDurationMs() const { return 140; }
    int focusDurationMs() const { return 180; }
    int toastInMs() const { return 200; }
    int toastOutMs() const { return 300; }

    ColorTheme colorTheme() const { return m_colorTheme; }
    // Switches the theme: installs its palettes, then posts vdThemeDidChange
    // and vdColorThemeDidChange. Setting the current theme again does nothing.
    void setColorTheme(ColorTheme theme);
    QString colorThemeRaw() const { return rawValue(m_colorTheme); }
    void setColorThemeRaw(const QString &raw);
    QString colorThemeDisplayName() const { return displayName(m_colorTheme); }
    ColorThemeListModel *colorThemeModel() { return &m_colorThemes; }

    // The start-up step for the stored "colorTheme" value: when it names a
    // theme, installs its palettes and then sets the theme; otherwise the
    // current theme stays.
    void applyStoredColorTheme(const QString &raw);

    bool isDark() const { return m_dark; }
    QStringList tokenNames() const;

    // A token for the current appearance.
    QColor color(ColorToken token) const { return resolve(token, m_dark).toColor(); }
    // A token by name for either appearance (the gallery shows both).
    Q_INVOKABLE QColor tokenColor(const QString &name, bool dark) const;
    Q_INVOKABLE QString tokenHex(const QString &name, bool dark) const;
    // The voice-call tint, amber while the microphone is off and blue
    // otherwise, for either appearance: { fill, stroke, accent }, and the
    // hang-up red as endCall.
    Q_INVOKABLE QVariantMap zopCallTint(bool micOff, bool dark) const;
    Q_INVOKABLE QString hexString(const QColor &color) const { return design::hexString(color); }
    // `color` moved by the smallest step that reads on the opaque
    // `background`: a mark at text size, drawn in thin strokes, is held to
    // text's 4.5:1; see design::readableOn.
    Q_INVOKABLE QColor readableMark(const QColor &color, const QColor &background) const;
    // A text's colour as it is drawn on `background` (`color` laid over it,
    // and it over `under`, the surface when not given: a translucent row
    // fill, a faded shade), moved the least that reads as text there
    // (4.5:1, with room for a panel under the fill a few steps off the
    // surface), opaque. A dimmer shade, or a secondary text on a selected
    // row, keeps as much of its look as reads.
    Q_INVOKABLE QColor readableText(const QColor &color, const QColor &background,
                                    const QColor &under = QColor()) const;
    // A card's tint (`tint`, translucent) over its `ground` (translucent too,
    // laid over the surface or a panel of the secondary surface), thinned
    // the least that keeps each of `texts` reading on it as text (4.5:1,
    // with a little room): a wash under a card's words.
    Q_INVOKABLE QColor readableWash(const QColor &tint, const QColor &ground,
                                    const QVariantList &texts) const;
    // `color` with its opacity multiplied by `fraction` ("a token at N %").
    Q_INVOKABLE QColor faded(const QColor &color, double fraction) const
    {
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * fraction));
        return c;
    }
    // Forces the light (0) or dark (1) appearance for this process, above the
    // desktop and the "appTheme" setting; -1 lifts it. The design gallery and
    // tests use it to show both appearances.
    Q_INVOKABLE void setAppearanceOverride(int value);

    QColor vdSurface() const { return color(ColorToken::vdSurface); }
    QColor vdSurfaceSecondary() const { return color(ColorToken::vdSurfaceSecondary); }
    QColor vdTextPrimary() const { return color(ColorToken::vdTextPrimary); }
    QColor vdTextSecondary() const { return color(ColorToken::vdTextSecondary); }
    QColor vdAccent() const { return color(ColorToken::vdAccent); }
    QColor vdAccentHover() const { return color(ColorToken::vdAccentHover); }
    QColor vdPrimaryActionBackground() const
    {
        return color(ColorToken::vdPrimaryActionBackground);
    }
    QColor vdPrimaryActionForeground() const
    {
        return color(ColorToken::vdPrimaryActionForeground);
    }
    QColor vdAgentBadge() const { return color(ColorToken::vdAgentBadge); }
    QColor vdDestructive() const { return color(ColorToken::vdDestructive); }
    QColor vdApprovalDenyBase() const { return color(ColorToken::vdApprovalDenyBase); }
    QColor vdSuccess() const { return color(ColorToken::vdSuccess); }
    QColor vdWarning() const { return color(ColorToken::vdWarning); }
    QColor vdWarningForeground() const { return color(ColorToken::vdWarningForeground); }
    QColor vdInfo() const { return color(ColorToken::vdInfo); }
    QColor vdApprovalDenyForeground() const { return color(ColorToken::vdApprovalDenyForeground); }
    QColor vdUserBubble() const { return color(ColorToken::vdUserBubble); }
    QColor vdBorderColor() const { return color(ColorToken::vdBorderColor); }
    QColor vdSidebarSelection() const { return color(ColorToken::vdSidebarSelection); }
    QColor vdBrandAccent() const { return color(ColorToken::vdBrandAccent); }
    QColor vdHoverBackground() const { return color(ColorToken::vdHoverBackground); }
    QColor vdActiveBackground() const { return color(ColorToken::vdActiveBackground); }
    QColor vdComposerSurface() const { return color(ColorToken::vdComposerSurface); }
    QColor vdComposerBorder() const { return color(ColorToken::vdComposerBorder); }
    QColor vdComposerShadow() const { return color(ColorToken::vdComposerShadow); }
    QColor vdSidebarBg() const { return color(ColorToken::vdSidebarBg); }
    // White in the dark appearance, black in the light one, at 5 % (hover)
    // and 8 % (selected, pressed).
    QColor vdHoverFill() const { return neutralFill(0.05); }
    QColor vdSelectedFill() const { return neutralFill(0.08); }
    QColor vdApprovalAlwaysBackground() const
    {
        return color(ColorToken::vdApprovalAlwaysBackground);
    }
    static QColor linkBlue() { return QColor(0x2f, 0x7b, 0xf5); }
    static QColor warningOrange() { return QColor::fromRgbF(1.0f, 0.6f, 0.0f); }
    QColor systemPurple() const { return QColor(m_dark ? 0xBF5AF2 : 0xAF52DE); }
    QColor systemBlue() const { return QColor(m_dark ? 0x0A84FF : 0x007AFF); }
    QColor systemRed() const { return QColor(m_dark ? 0xFF453A : 0xFF3B30); }
    QColor systemOrange() const { return QColor(m_dark ? 0xFF9F0A : 0xFF9500); }
    QColor systemPink() const { return QColor(m_dark ? 0xFF375F : 0xFF2D55); }
    QColor systemGray() const { return QColor(0x8E8E93); }
    QColor systemGreen() const { return QColor(m_dark ? 0x30D158 : 0x34C759); }

Q_SIGNALS:
    void colorThemeChanged();
    void darkChanged();
    // Any token may resolve differently now.
    void paletteChanged();
    // Relayed vdColorThemeDidChange, for views that rebuild on a theme change.
    void colorThemeDidChange();

private:
    void updateDark();
    QColor neutralFill(double opacity) const
    {
        QColor c = m_dark ? QColor(Qt::white) : QColor(Qt::black);
        c.setAlphaF(float(opacity));
        return c;
    }

    QPointer<platform::Appearance> m_appearance;
    QPointer<platform::Defaults> m_defaults;
    ColorTheme m_colorTheme = ColorTheme::vantor;
    ColorThemeListModel m_colorThemes;
    bool m_dark = false;
    int m_appearanceOverride = -1;
};

} // namespace vantor::design
