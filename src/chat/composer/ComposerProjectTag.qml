import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// The project of a task that is already a conversation, read-only: the
// project's glyph and name in its colour on a faint capsule of that colour.
// `project` is a map of id, name and color; `showsChevron` adds the picker's
// chevron.
Rectangle {
    id: tag

    property var project: ({})
    property bool showsChevron: false
    property bool showsTooltip: true

    readonly property color tint: {
        // Follows changes of the project's look.
        const revision = ProjectAppearanceStore.revision
        const c = ProjectAppearanceStore.color(project.id || "", project.color || "")
        return c ? c : Theme.vdAccent
    }

    implicitWidth: Math.min(180, row.implicitWidth + 16)
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Theme.faded(tint, 0.1)

    Row {
        id: row
        x: 8
        y: 3
        spacing: 4
        VantorIcon {
            id: glyph
            name: ProjectAppearanceStore.revision >= 0 ? ProjectAppearanceStore.glyphName(tag.project.id || "") : ""
            size: 12
            strokeWidth: 1
            color: tag.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            // At most 180 points in all, cut at the tail.
            width: Math.min(implicitWidth, 180 - 16 - glyph.width - row.spacing
                            - (chevron.visible ? chevron.width + row.spacing : 0))
            text: tag.project.name || ""
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: tag.tint
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
        VantorIcon {
            id: chevron
            visible: tag.showsChevron
            name: "chevron.down"
            size: 8
            strokeWidth: 2
            color: tag.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    HoverHandler {
        id: hover
    }
    ToolTip.visible: showsTooltip && hover.hovered
    ToolTip.delay: 600
    ToolTip.text: project.name || ""
}
