import QtQuick
import Vantor.Design

// What a card shows while its section has nothing selected.
Item {
    id: placeholder
    property string iconName: "book.and.wrench"

    Column {
        anchors.centerIn: parent
        spacing: 12
        VantorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: placeholder.iconName
            size: 48
            color: Theme.faded(Theme.vdTextSecondary, 0.4)
        }
        Text {
            objectName: "skillsNoSelection"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("Skills.Detail.NoSelection")
            textFormat: Text.PlainText
            font: VdFont.poppinsMedium(17)
            color: Theme.vdTextSecondary
        }
    }
}
