import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The LINE section: unavailable, linked (status, agent, time, Disconnect)
// or not linked ("Connect"), in that order of precedence.
ColumnLayout {
    id: section

    property IntegrationsPageState page: null
    readonly property string body: page ? page.lineSection.body : "notLinked"

    objectName: "lineSection"
    spacing: 6

    Text {
        objectName: "lineUnavailable"
        visible: section.body === "unavailable"
        text: qsTrId("LINE connection isn't available right now")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
    RowLayout {
        objectName: "lineLinked"
        visible: section.body === "linked"
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: 12
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            RowLayout {
                spacing: 6
                Rectangle { width: 6; height: 6; radius: 3; color: Theme.vdSuccess }
                Text {
                    text: qsTrId("Connected")
                    color: Theme.vdSuccess
                    font: VdFont.poppins(12)
                }
            }
            RowLayout {
                spacing: 6
                AgentPill { objectName: "lineAgentPill"; text: section.page ? section.page.lineSection.agentLabel : "" }
                Text {
                    objectName: "lineLinkedAt"
                    visible: text !== ""
                    text: section.page ? section.page.lineSection.linkedAt : ""
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(12)
                }
            }
        }
        Item { Layout.fillWidth: true }
        VdButton {
            objectName: "lineDisconnect"
            Layout.alignment: Qt.AlignTop
            text: qsTrId("Disconnect")
            variant: VdButton.Ghost
            onClicked: section.page.isShowingLineDisconnect = true
        }
    }
    RowLayout {
        objectName: "lineNotLinked"
        visible: section.body === "notLinked"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        spacing: 12
        // The sentence takes the room the button leaves, wrapping in a narrow
        // card, so that the button stays inside it.
        Text {
            objectName: "lineInvitation"
            Layout.fillWidth: true
            text: qsTrId("Chat with your agent on LINE")
            wrapMode: Text.Wrap
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
        VdButton {
            objectName: "lineConnect"
            text: qsTrId("Connect")
            variant: VdButton.Secondary
            onClicked: section.page.presentSheet("lineConnect")
        }
    }
}
