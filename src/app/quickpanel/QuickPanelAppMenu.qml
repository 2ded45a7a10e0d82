import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The application picker's button in the bar's input row: it opens the
// application dropdown at the bar's leading end, always on its list page.
Item {
    id: trigger

    property QuickPanelViewModel viewModel: null

    width: 30
    height: 30

    VantorIcon {
        anchors.centerIn: parent
        name: "square.grid.2x2"
        size: 15
        strokeWidth: 2
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    MouseArea {
        id: area
        objectName: "quickPanelAppMenuButton"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: QuickBarDropdowns.toggle("app", QuickBarDropdowns.Leading, appContent)
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: qsTrId("quickbar.picker.tooltip")
    }

    Component {
        id: appContent
        AppDropdownContent {
            viewModel: trigger.viewModel
        }
    }
}
