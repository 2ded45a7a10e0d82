#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vantor {

// The seven theme colours a project can have. The engine keeps only the
// name; a colour the user picks freely stays on this computer and the engine
// gets the name of the theme colour nearest to it.
class ProjectThemeColor
{
public:
    enum Case { red, orange, yellow, green, blue, purple, gray };

    struct Lab
    {
        double l = 0;
        double a = 0;
        double b = 0;
    };

    ProjectThemeColor(Case value = gray)
        : m_case(value)
    {
    }

    // Exactly one of the seven lower-case names; anything else is none.
    static std::optional<ProjectThemeColor> fromRawValue(const QString &name);
    static const QList<ProjectThemeColor> &allCases();

    Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // 0xRRGGBB.
    std::uint32_t palette() const;
    QColor color() const { return QColor::fromRgb(palette()); }

    // "#RRGGBB" or "RRGGBB" after trimming, six hexadecimal digits and
    // nothing else; none otherwise.
    static std::optional<std::uint32_t> parseHex(const QString &text);
    // "#RRGGBB" of the colour in sRGB, halves rounded away from zero; none
    // for a colour that cannot be given in RGB.
    static std::optional<QString> hexString(const QColor &color);
    // CIE L*a*b* under D65 of a 24-bit sRGB value.
    static Lab labComponents(std::uint32_t rgb);
    // The theme colour nearest to the text's colour; gray when the text is
    // not a colour. Equal distances keep the earlier case.
    static ProjectThemeColor nearest(const QString &text);
    // The same for a value already parsed.
    static ProjectThemeColor nearest(std::uint32_t rgb);
    // The display colour of a name: the palette value, gray for an unknown name.
    static QColor colorOfName(const QString &name);

    bool operator==(const ProjectThemeColor &) const = default;

private:
    Case m_case;
};

} // namespace vantor
