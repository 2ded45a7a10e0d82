/*
 * Translates between an icon, its stored text and its glyph name through two parallel arrays
 * indexed by the enum's number. The enum and both arrays must therefore keep the same order and
 * length.
 */
#include "engine/projects/ProjectIcon.h"

#include <array>

namespace vantor::ProjectIcons {

namespace {

// Relies on target being the last case: its number is 29, which gives 30. A case added after it
// would be left out of the count.
constexpr int kCount = int(ProjectIcon::target) + 1;

// Entries at one index describe the same icon; index 20 holds "gamepad" as the stored text and
// "gamepad2" as the glyph.
struct Names
{
    std::array<QString, kCount> raw;
    std::array<QString, kCount> glyph;
};

const Names &names()
{
    // A list that is too short still compiles and leaves empty strings at its end, so a new icon
    // needs an entry in both lists.
    static const Names table = {
            {u"folder"_qs,  u"briefcase"_qs,     u"house"_qs,  u"heart"_qs,     u"star"_qs,
             u"book"_qs,    u"graduationCap"_qs, u"code"_qs,   u"palette"_qs,   u"camera"_qs,
             u"music"_qs,   u"plane"_qs,         u"coffee"_qs, u"utensils"_qs,  u"dumbbell"_qs,
             u"leaf"_qs,    u"wallet"_qs,        u"gift"_qs,   u"lightbulb"_qs, u"rocket"_qs,
             u"gamepad"_qs, u"globe"_qs,         u"chart"_qs,  u"users"_qs,     u"flask"_qs,
             u"penTool"_qs, u"shoppingCart"_qs,  u"trees"_qs,  u"notebook"_qs,  u"target"_qs},
            {u"folderKanban"_qs, u"briefcase"_qs, u"house"_qs,         u"heart"_qs,
             u"star"_qs,         u"bookOpen"_qs,  u"graduationCap"_qs, u"code"_qs,
             u"palette"_qs,      u"camera"_qs,    u"music"_qs,         u"plane"_qs,
             u"coffee"_qs,       u"utensils"_qs,  u"dumbbell"_qs,      u"leaf"_qs,
             u"wallet"_qs,       u"gift"_qs,      u"lightbulb"_qs,     u"rocket"_qs,
             u"gamepad2"_qs,     u"globe"_qs,     u"chartLine"_qs,     u"users"_qs,
             u"flaskConical"_qs, u"penTool"_qs,   u"shoppingCart"_qs,  u"trees"_qs,
             u"notebookPen"_qs,  u"target"_qs}};
    return table;
}

} // namespace

const QList<ProjectIcon> &all()
{
    static const QList<ProjectIcon> icons = [] {
        QList<ProjectIcon> list;
        for (int i = 0; i < kCount; ++i)
            list.append(ProjectIcon(i));
        return list;
    }();
    return icons;
}

QString rawValue(ProjectIcon icon)
{
    // The index is not range-checked; the icon must be one of the declared cases.
    return names().raw[std::size_t(icon)];
}

std::optional<ProjectIcon> fromRawValue(const QString &name)
{
    const auto &raw = names().raw;
    for (int i = 0; i < kCount; ++i) {
        // The match is case-sensitive and covers stored names, not glyphs: "chart" is found,
        // "chartLine" is not.
        if (raw[std::size_t(i)] == name)
            return ProjectIcon(i);
    }
    return std::nullopt;
}

QString glyph(ProjectIcon icon)
{
    return names().glyph[std::size_t(icon)];
}

} // namespace vantor::ProjectIcons
