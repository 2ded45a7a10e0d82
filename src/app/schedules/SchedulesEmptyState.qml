import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The page without schedules: the glyph, an invitation, the example prompts
// and the two ways to create one.
ColumnLayout {
    id: empty

    property SchedulesPageState page: null

    objectName: "schedulesEmptyState"
    spacing: 12

    Item { Layout.fillHeight: true; Layout.minimumHeight: 24 }
    ScheduleGlyph {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 6
        size: 54
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: qsTrId("Set up scheduled tasks")
        textFormat: Text.PlainText
        font.pixelSize: 15
        color: Theme.vdTextSecondary
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: 40
        Layout.rightMargin: 40
        Layout.maximumWidth: Math.max(100, empty.width - 80)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTrId("Just tell the AI in chat and it will set up automatic tasks for you.")
        textFormat: Text.PlainText
        font: VdFont.poppins(13)
        color: Theme.vdTextSecondary
    }
    ColumnLayout {
        objectName: "schedulesExamples"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        Layout.maximumWidth: Math.max(100, empty.width - 80)
        spacing: 6
        Text {
            text: qsTrId("For example:")
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.faded(Theme.vdTextSecondary, 0.7)
        }
        Repeater {
            model: empty.page ? empty.page.examples : []
            delegate: Text {
                required property string modelData
                Layout.fillWidth: true
                text: qsTrId("Schedules.ExampleLine").arg(modelData)
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        spacing: 12
        VdButton {
            objectName: "schedulesEmptyCreateInChat"
            variant: VdButton.Primary
            iconName: "text.bubble"
            text: qsTrId("Create in chat")
            font: VdFont.poppins(13)
            onClicked: empty.page.createInChat()
        }
        VdButton {
            objectName: "schedulesEmptyCreateManually"
            variant: VdButton.Ghost
            iconName: "plus"
            text: qsTrId("Create manually")
            font: VdFont.poppins(13)
            onClicked: empty.page.createManually()
        }
    }
    Item { Layout.fillHeight: true; Layout.minimumHeight: 24 }
}
