import QtQuick
import Vantor.Design

// A research plan the cloud proposed during a turn, shown as a card with the
// plan's text in a monospaced block (at most 20 lines). `plan` is
// {type, content, needsReview}; a plan without text shows no block. The
// card's header and its approval line are not drawn yet.
Rectangle {
    id: root
    objectName: "blueprint"

    property var plan: ({})
    readonly property string content: plan && plan.content ? plan.content : ""

    implicitWidth: 360
    implicitHeight: body.implicitHeight + 24
    radius: 8
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.5)

    Column {
        id: body
        x: 12
        y: 12
        width: Math.max(0, root.width - 24)
        spacing: 8

        Rectangle {
            objectName: "planContent"
            visible: root.content !== ""
            width: parent.width
            height: contentText.implicitHeight + 16
            radius: 6
            color: Theme.vdSurfaceSecondary

            Text {
                id: contentText
                x: 8
                y: 8
                width: Math.max(0, parent.width - 16)
                text: root.content
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                color: Theme.vdTextSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 20
                elide: Text.ElideRight
            }
        }
    }
}
