import QtQuick
import QtQuick.Controls.Basic
import Vantor.App

// The call mark as one accessible element whose name and tooltip say what
// the call is doing ("On call · Listening").
Item {
    id: indicator

    readonly property string statusText: SidebarSupport.callStatus

    implicitWidth: 28
    implicitHeight: 28

    SidebarCallActivityMark {
        anchors.fill: parent
        Accessible.ignored: true
    }
    HoverHandler {
        id: hover
    }
    Accessible.role: Accessible.Indicator
    Accessible.name: statusText
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: statusText
}
