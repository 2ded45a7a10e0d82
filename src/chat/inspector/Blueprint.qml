import QtQuick
import Vantor.Design

// A research plan the cloud proposed during a turn, as a card: a header that
// names the kind of plan, the plan's text in a monospaced block (at most 20
// lines) and, once approved, a line saying it is being carried out. `plan`
// is {type, content, needsReview}; the card reads only the first two. The
// kind is compared exactly: any other type reads "Plan".
Rectangle {
    id: root
    objectName: "blueprint"

    property var plan: ({})
    readonly property string type: plan && plan.type ? String(plan.type) : ""
    readonly property string content: plan && plan.content ? plan.content : ""
    readonly property bool approved: type === "approved"
    readonly property string title: {
        switch (type) {
        case "research_plan":
            return qsTrId("Research Plan");
        case "research_plan_updated":
            return qsTrId("Updated Research Plan");
        case "approved":
            return qsTrId("Plan Approved");
        default:
            return qsTrId("Plan");
        }
    }
    readonly property string headerIcon: approved ? "checkmark.circle.fill" : "doc.text.magnifyingglass"
    readonly property color headerIconColor: approved ? Theme.vdSuccess : Theme.vdAccent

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

        Row {
            objectName: "planHeader"
            spacing: 6
            VantorIcon {
                objectName: "planHeaderIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: root.headerIcon
                size: VdFont.vdCaption.pixelSize > 0 ? VdFont.vdCaption.pixelSize : 11
                color: root.headerIconColor
            }
            Text {
                objectName: "planTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }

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

        Row {
            objectName: "planExecuting"
            visible: root.approved
            spacing: 6
            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                size: VdFont.vdCaption.pixelSize > 0 ? VdFont.vdCaption.pixelSize : 11
                color: Theme.vdSuccess
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("Plan approved — executing")
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }
    }
}
