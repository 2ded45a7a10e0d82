import QtQuick
import Vantor.Design

// One tool run of an example turn: a wrench, the tool's name, "·" and the
// run's summary on one line.
Rectangle {
    id: chip
    objectName: "agentToolRunChip"
    property string tool: ""
    property string summary: ""
    // The widest the chip may be; the summary is cut to fit.
    property real maximumWidth: 10000

    implicitWidth: Math.min(row.implicitWidth + 16, maximumWidth)
    implicitHeight: row.implicitHeight + 8
    width: implicitWidth
    radius: height / 2
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.6)

    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "wrench.adjustable"
            size: 11
            color: Theme.vdTextSecondary
        }
        Text {
            id: toolText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.tool
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.vdTextSecondary
        }
        Text {
            id: separator
            anchors.verticalCenter: parent.verticalCenter
            text: "·"
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "agentToolRunSummary"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, chip.maximumWidth - 16 - 11 - toolText.implicitWidth
                            - separator.implicitWidth - 3 * row.spacing)
            text: chip.summary
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
    }
}
