#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// The thirty icons a project can wear on this computer, in the order the icon
// grid lists them; `folder` stands for every project without a known icon.
enum class ProjectIcon {
    folder,
    briefcase,
    house,
    heart,
    star,
    book,
    graduationCap,
    code,
    palette,
    camera,
    music,
    plane,
    coffee,
    utensils,
    dumbbell,
    leaf,
    wallet,
    gift,
    lightbulb,
    rocket,
    gamepad,
    globe,
    chart,
    users,
    flask,
    penTool,
    shoppingCart,
    trees,
    notebook,
    target
};

namespace ProjectIcons {
const QList<ProjectIcon> &all();
// The case name, which is also what the appearance store keeps.
QString rawValue(ProjectIcon icon);
// The icon whose case name equals the text exactly; none otherwise.
std::optional<ProjectIcon> fromRawValue(const QString &name);
// The icon set's name of the glyph that draws it.
QString glyph(ProjectIcon icon);
} // namespace ProjectIcons

} // namespace vantor
