import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One message of the desktop mock-up: the avatar letter, the author and up
// to three lines of the body; a delegate of the messages' model.
RowLayout {
    id: messageRow

    required property string author
    required property string body
    required property bool isVantor
    required property string avatarLetter
    property color brandColor: "transparent"

    spacing: 9

    Rectangle {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 32
        implicitHeight: 32
        radius: 16
        color: Theme.faded(messageRow.isVantor ? messageRow.brandColor : Theme.vdTextSecondary,
                           0.16)
        Text {
            objectName: "avatarLetter"
            anchors.centerIn: parent
            // Worked out with the scenario: "V" for the agent in every
            // language, else the author's first character as written.
            text: messageRow.avatarLetter
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: messageRow.isVantor ? messageRow.brandColor : Theme.vdTextSecondary
        }
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 2
        Text {
            objectName: "messageAuthor"
            Layout.fillWidth: true
            text: messageRow.author
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "messageBody"
            Layout.fillWidth: true
            text: messageRow.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: 13
            color: Theme.faded(Theme.vdTextPrimary, 0.82)
        }
    }
}
