import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// A trigger button that opens a menu of VdDropdownItem rows beside it. The
// rows go in as children; a row's click closes the menu after its action.
Item {
    id: root

    enum Edge {
        Top,
        Leading,
        Bottom,
        Trailing
    }

    // The trigger is at most this wide when set (> 0).
    property real triggerMaxWidth: -1
    // The menu is at least this wide when set (> 0).
    property real minWidth: -1
    // The side of the trigger the menu opens on.
    property int arrowEdge: VdDropdown.Bottom
    // True: the trigger label alone, without button chrome.
    property bool plainTrigger: false
    property string text: ""
    property string iconName: ""
    // A custom trigger label in place of text and icon.
    property Component triggerContent: null
    property bool isPresented: false

    default property alias content: menuColumn.data
    readonly property alias menu: popup

    // A custom label sizes the trigger like text and icon do.
    readonly property real triggerIdealWidth: triggerContent
            ? customTrigger.implicitWidth + trigger.leftPadding + trigger.rightPadding
            : trigger.implicitWidth
    implicitWidth: triggerMaxWidth > 0 ? Math.min(triggerIdealWidth, triggerMaxWidth) : triggerIdealWidth
    implicitHeight: triggerContent
            ? Math.max(trigger.implicitHeight, customTrigger.implicitHeight + trigger.topPadding + trigger.bottomPadding)
            : trigger.implicitHeight

    VdButton {
        id: trigger
        width: parent.width
        height: parent.height
        variant: VdButton.Ghost
        text: root.triggerContent ? "" : root.text
        iconName: root.triggerContent ? "" : root.iconName
        leftPadding: root.plainTrigger ? 0 : 12
        rightPadding: root.plainTrigger ? 0 : 12
        topPadding: root.plainTrigger ? 0 : 6
        bottomPadding: root.plainTrigger ? 0 : 6
        background.visible: !root.plainTrigger
        onClicked: root.isPresented = !root.isPresented
        Loader {
            id: customTrigger
            active: root.triggerContent !== null
            sourceComponent: root.triggerContent
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - parent.leftPadding - parent.rightPadding)
        }
    }

    T.Popup {
        id: popup
        visible: root.isPresented
        onClosed: root.isPresented = false
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        padding: 0
        topPadding: 4
        bottomPadding: 4
        // The template sizes nothing by itself: the menu is as large as its
        // rows (as wide as the widest, or minWidth), plus the padding.
        contentWidth: Math.max(root.minWidth, menuColumn.widestRow)
        contentHeight: menuColumn.implicitHeight
        implicitWidth: contentWidth + leftPadding + rightPadding
        implicitHeight: contentHeight + topPadding + bottomPadding
        readonly property real gap: 4
        x: {
            switch (root.arrowEdge) {
            case VdDropdown.Leading:
                return -width - gap
            case VdDropdown.Trailing:
                return root.width + gap
            default:
                return (root.width - width) / 2
            }
        }
        y: {
            switch (root.arrowEdge) {
            case VdDropdown.Top:
                return -height - gap
            case VdDropdown.Bottom:
                return root.height + gap
            default:
                return (root.height - height) / 2
            }
        }

        contentItem: Column {
            id: menuColumn
            // The rows close the menu through this.
            function vdDismiss() {
                popup.close()
            }
            // The popup gives the column its content width; every row
            // takes that width.
            readonly property real widestRow: {
                let w = 0
                for (let i = 0; i < children.length; ++i)
                    w = Math.max(w, children[i].implicitWidth)
                return w
            }
            onWidthChanged: layoutRows()
            onChildrenChanged: layoutRows()
            Component.onCompleted: layoutRows()
            function layoutRows() {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = width
            }
        }

        background: Rectangle {
            color: Theme.vdSurface
            radius: 8
            border.width: 0.5
            border.color: Theme.vdBorderColor
        }
    }
}
