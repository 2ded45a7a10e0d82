import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The thin bar over the transcript while a conversation search has matches:
// the search text, which match is shown out of how many, previous and next
// (both need two matches or more) and the end of the search.
Rectangle {
    id: root
    objectName: "SearchNavigationBar"

    property string query: ""
    // Shown as given: the host passes it 1-based.
    property int current: 0
    property int total: 0
    signal previous()
    signal next()
    signal dismiss()

    implicitHeight: row.implicitHeight + 12
    color: Theme.vdSurfaceSecondary

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 8

        VantorIcon {
            visible: root.query !== ""
            name: "magnifyingglass"
            size: 11
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "searchQuery"
            visible: root.query !== ""
            Layout.maximumWidth: Math.max(40, root.width * 0.5)
            text: root.query
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 13
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "searchCounter"
            text: qsTrId("%lld/%lld").replace("%lld", root.current).replace("%lld", root.total)
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        VdButton {
            objectName: "searchPrevious"
            variant: VdButton.Icon
            iconName: "chevron.up"
            iconSize: 11
            enabled: root.total >= 2
            Accessible.name: qsTrId("Chat.Search.Previous")
            onClicked: root.previous()
        }
        VdButton {
            objectName: "searchNext"
            variant: VdButton.Icon
            iconName: "chevron.down"
            iconSize: 11
            enabled: root.total >= 2
            Accessible.name: qsTrId("Chat.Search.Next")
            onClicked: root.next()
        }
        Item {
            Layout.fillWidth: true
        }
        VdButton {
            objectName: "searchDismiss"
            variant: VdButton.Icon
            iconName: "xmark"
            iconSize: 10
            Accessible.name: qsTrId("Chat.Search.Dismiss")
            onClicked: root.dismiss()
        }
    }

    ShadowBorder {
        edge: ShadowBorder.Bottom
    }
}
