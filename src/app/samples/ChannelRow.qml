import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One channel of the sample sidebar: lock or number sign, the name, and the
// unread count as a badge when there is one.
RowLayout {
    id: row

    property string name
    property bool isPrivate: false
    property int unreadCount: 0
    readonly property int unread: unreadCount > 0 ? unreadCount : 0

    spacing: 8

    VantorIcon {
        objectName: "channelSymbol"
        Layout.preferredWidth: 16
        name: row.isPrivate ? "lock" : "number"
        size: 14
        color: Theme.vdTextSecondary
    }
    Text {
        Layout.fillWidth: true
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: VdFont.poppins(15)
        color: Theme.vdTextPrimary
    }
    Badge {
        objectName: "channelBadge"
        visible: row.unread > 0
        text: String(row.unread)
        color: Theme.vdDestructive
    }
}
