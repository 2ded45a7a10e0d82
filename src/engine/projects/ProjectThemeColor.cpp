/*
 * Parses and formats six-digit hex colours and maps any colour onto one of seven palette entries.
 * Palette values, names and cases share one index, so a case's number selects both its colour and
 * its text. The nearest search converts the given colour to Lab and compares it with palette
 * coordinates that come from the same conversion, which keeps both sides of a distance on one
 * scale.
 */
#include "engine/projects/ProjectThemeColor.h"

#include <cmath>

namespace vantor {

namespace {

// The order must follow the Case enum: index 4 is blue and holds 0x3D82F0. Moving an entry here
// alone would give a name another colour.
constexpr std::array<std::uint32_t, 7> kPalette = {0xE5484D, 0xF2801A, 0xEAB308, 0x2EA36B,
                                                   0x3D82F0, 0x8B5CF0, 0x8F8F98};

// fromRawValue casts the index of a found name straight to a Case, so these texts must stay in
// enum order too.
const std::array<QString, 7> &rawNames()
{
    static const std::array<QString, 7> names = {u"red"_qs,   u"orange"_qs, u"yellow"_qs,
                                                 u"green"_qs, u"blue"_qs,   u"purple"_qs,
                                                 u"gray"_qs};
    return names;
}

// Accepts ASCII digits and letters in either case, so 'c' and 'C' both give 12. Other characters,
// including digits of other scripts, give -1, which parseHex takes as a failure.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Undoes the sRGB transfer curve for a channel scaled to 0..1: a straight line near black, a power
// curve above it. Both 0 and 1 map to themselves.
double linearised(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The straight segment replaces the cube root near zero, where the root is too steep. For black it
// gives 16/116, which makes the lightness 116 * 16/116 - 16 = 0.
double labF(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// The palette's coordinates, worked out once.
const std::array<ProjectThemeColor::Lab, 7> &paletteLab()
{
    static const std::array<ProjectThemeColor::Lab, 7> lab = [] {
        std::array<ProjectThemeColor::Lab, 7> out;
        for (std::size_t i = 0; i < kPalette.size(); ++i)
            out[i] = ProjectThemeColor::labComponents(kPalette[i]);
        return out;
    }();
    return lab;
}

int roundedComponent(float value)
{
    // std::lround rounds halves away from zero.
    return int(std::lround(double(value) * 255.0));
}

} // namespace

std::optional<ProjectThemeColor> ProjectThemeColor::fromRawValue(const QString &name)
{
    const auto &names = rawNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return ProjectThemeColor(Case(i));
    }
    return std::nullopt;
}

const QList<ProjectThemeColor> &ProjectThemeColor::allCases()
{
    static const QList<ProjectThemeColor> cases = {red, orange, yellow, green, blue, purple, gray};
    return cases;
}

QString ProjectThemeColor::rawValue() const
{
    return rawNames()[std::size_t(m_case)];
}

std::uint32_t ProjectThemeColor::palette() const
{
    return kPalette[std::size_t(m_case)];
}

std::optional<std::uint32_t> ProjectThemeColor::parseHex(const QString &text)
{
    // Trimming comes before the '#' test, so " #3D82F0 " is accepted. One '#' is dropped; a second
    // one fails as a digit.
    QStringView rest = QStringView(text).trimmed();
    if (rest.startsWith(u'#'))
        rest = rest.mid(1);
    if (rest.size() != 6)
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : rest) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // Six digits fill at most 24 bits, so the value cannot overflow.
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::optional<QString> ProjectThemeColor::hexString(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    // The colour may be held in another model such as HSV, so it is converted before its channels
    // are read. Alpha is not part of the text.
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return std::nullopt;
    return QString::asprintf("#%02X%02X%02X", roundedComponent(rgb.redF()),
                             roundedComponent(rgb.greenF()), roundedComponent(rgb.blueF()));
}

ProjectThemeColor::Lab ProjectThemeColor::labComponents(std::uint32_t rgb)
{
    const double r = linearised(double((rgb >> 16) & 0xFF) / 255.0);
    const double g = linearised(double((rgb >> 8) & 0xFF) / 255.0);
    const double b = linearised(double(rgb & 0xFF) / 255.0);
    // x and z are divided by the white point. The weights of y already add up to 1, so white comes
    // out near 1 on all three axes, and greys get a and b close to 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labF(x);
    const double fy = labF(y);
    const double fz = labF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

ProjectThemeColor ProjectThemeColor::nearest(const QString &text)
{
    const auto parsed = parseHex(text);
    if (!parsed)
        return gray;
    return nearest(*parsed);
}

ProjectThemeColor ProjectThemeColor::nearest(std::uint32_t rgb)
{
    const Lab lab = labComponents(rgb);
    const auto &candidates = paletteLab();
    // The distance stays squared: leaving out the root does not change which candidate is nearest.
    auto distance = [&lab](const Lab &other) {
        const double dl = lab.l - other.l;
        const double da = lab.a - other.a;
        const double db = lab.b - other.b;
        return dl * dl + da * da + db * db;
    };
    // The first palette entry is the starting best, so there is a result for every input; an exact
    // palette colour such as 0x3D82F0 has distance 0 and gives blue.
    std::size_t best = 0;
    double bestDistance = distance(candidates[0]);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const double d = distance(candidates[i]);
        // Only a strictly nearer candidate wins: ties keep the earlier case.
        if (bestDistance > d) {
            best = i;
            bestDistance = d;
        }
    }
    return ProjectThemeColor(Case(best));
}

QColor ProjectThemeColor::colorOfName(const QString &name)
{
    // Names must match exactly, so "Blue" is unknown and gets the gray palette value.
    return fromRawValue(name).value_or(ProjectThemeColor(gray)).color();
}

} // namespace vantor
