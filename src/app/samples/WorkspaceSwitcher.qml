import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The sample sidebar's workspace row: logo, name and the up-down chevron.
// It has no action.
RowLayout {
    id: row

    // { id, name, iconURL }
    property var workspace: ({})

    spacing: 8

    Image {
        Layout.leftMargin: 8
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
        source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
        sourceSize: Qt.size(56, 56)
        fillMode: Image.PreserveAspectFit
    }
    Text {
        objectName: "workspaceName"
        text: (row.workspace && row.workspace.name) || ""
        textFormat: Text.PlainText
        font: VdFont.poppinsMedium(17)
        color: Theme.vdTextPrimary
    }
    Item { Layout.fillWidth: true }
    VantorIcon {
        Layout.rightMargin: 8
        name: "chevron.up.chevron.down"
        size: 12
        color: Theme.vdTextSecondary
    }
}
