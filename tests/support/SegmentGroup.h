#pragma once

#include <QAccessible>
#include <QList>
#include <QQuickItem>
#include <QString>

namespace vantor::test {

namespace detail {
inline void collectSegments(QQuickItem *from, QList<QAccessibleInterface *> &segments)
{
    for (QQuickItem *child : from->childItems()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child);
        if (face && face->role() == QAccessible::RadioButton)
            segments.append(face);
        collectSegments(child, segments);
    }
}
} // namespace detail

// What a screen reader reads the segments of the segmented control `picker`
// inside: the name of the picker as a group, when it is one and every
// segment is read in it. Otherwise what is wrong, in angle brackets, so a
// comparison with the expected name shows it.
inline QString segmentsGroupName(QQuickItem *picker)
{
    if (!picker)
        return u"<no picker>"_qs;
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(true);
    QString read;
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(picker);
    QList<QAccessibleInterface *> segments;
    detail::collectSegments(picker, segments);
    if (!group || group->role() != QAccessible::Grouping) {
        read = u"<not a group>"_qs;
    } else if (segments.isEmpty()) {
        read = u"<no segments>"_qs;
    } else {
        read = group->text(QAccessible::Name);
        for (QAccessibleInterface *segment : std::as_const(segments)) {
            QAccessibleInterface *parent = segment->parent();
            if (!parent || parent->object() != picker)
                read = u"<"_qs + segment->text(QAccessible::Name) + u" outside the group>"_qs;
        }
    }
    QAccessible::setActive(wasActive);
    return read;
}

} // namespace vantor::test
