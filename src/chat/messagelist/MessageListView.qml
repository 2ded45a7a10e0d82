import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// A complete native channel view: the channel's name, the message table
// over `viewModel` and a composer whose sends go straight to `sendHandler`.
// It adds no logic of its own and starts no load.
Rectangle {
    id: view

    property MessageListViewModel viewModel: null
    property string channelName: ""
    // Called with one composer message (text, attachments, contentBlocks).
    property var sendHandler: null
    readonly property alias composer: composer
    readonly property alias table: table

    color: Theme.vdSurface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "messageListHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            VantorIcon {
                name: "number"
                size: 16
                color: Theme.vdTextSecondary
            }
            Text {
                objectName: "channelName"
                text: view.channelName
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
            }
            Item { Layout.fillWidth: true }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.vdBorderColor
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            MessageTableView {
                id: table
                anchors.fill: parent
                dataSource: view.viewModel
                scrollTrigger: 0
            }
            Text {
                objectName: "loadFailedText"
                anchors.centerIn: parent
                visible: view.viewModel !== null && view.viewModel.loadFailed
                         && view.viewModel.messageCount === 0
                text: qsTrId("Messages could not be loaded.")
                font: VdFont.poppins(14)
                color: Theme.vdTextSecondary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.vdBorderColor
        }
        ComposerView {
            id: composer
            objectName: "messageListComposer"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            sendHandler: view.sendHandler
        }
    }
}
