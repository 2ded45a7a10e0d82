import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Island

// Under an inline question: Skip, the spinner while an answer is sent, and
// the link that opens the conversation (for a free-form answer too).
RowLayout {
    id: footer

    property string sessionID
    property string requestID
    property bool inFlight: false
    property bool allowOther: false
    property IslandController controller: null

    spacing: 14

    IslandActionButton {
        objectName: "skipButton"
        busy: footer.inFlight
        accessibleName: skip.text
        implicitWidth: skip.implicitWidth
        implicitHeight: skip.implicitHeight
        onActivated: footer.controller?.skipQuestion(footer.requestID)
        Text {
            id: skip
            text: qsTrId("island.question.skip")
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
    BusyIndicator {
        objectName: "questionSpinner"
        visible: footer.inFlight
        running: visible
        Layout.preferredWidth: 16
        Layout.preferredHeight: 16
    }
    IslandActionButton {
        objectName: "openInChatLink"
        accessibleName: link.text
        implicitWidth: link.implicitWidth
        implicitHeight: link.implicitHeight
        onActivated: footer.controller?.openSession(footer.sessionID)
        Text {
            id: link
            text: footer.allowOther ? qsTrId("island.question.other")
                                        : qsTrId("island.question.openInChat")
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }
    }
}
