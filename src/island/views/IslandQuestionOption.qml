import QtQuick
import QtQuick.Layouts
import Vantor.Island

// One answer of an inline question: its label (without a recommended
// marker) with the recommended tag, and its description. A click sends the
// option's full label.
IslandActionButton {
    id: option

    // The answer's roles (see IslandQuestionChoiceModel).
    required property string label
    required property string shownLabel
    required property string description
    required property bool recommended
    // The question's.
    property string requestID
    property string questionID
    property bool inFlight: false
    property IslandController controller: null

    busy: inFlight
    accessibleName: shownLabel
    implicitHeight: Math.max(40, lines.implicitHeight + 18)
    onActivated: controller?.answerQuestion(requestID, questionID, label)

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Qt.rgba(1, 1, 1, option.hovered && !option.busy ? 0.09 : 0.055)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
    ColumnLayout {
        id: lines
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: option.shownLabel
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.94)
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Rectangle {
                visible: option.recommended
                implicitWidth: tag.implicitWidth + 10
                implicitHeight: tag.implicitHeight + 3
                radius: 4
                color: Qt.rgba(0.34, 0.79, 0.54, 0.16)
                Text {
                    id: tag
                    anchors.centerIn: parent
                    text: qsTrId("island.question.recommended")
                    color: Qt.rgba(0.34, 0.79, 0.54, 1)
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }
        }
        Text {
            visible: text !== ""
            Layout.fillWidth: true
            text: option.description
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 11
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
