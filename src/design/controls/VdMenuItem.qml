import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// One row of a VdMenu: an optional icon and the text, in the destructive
// colour for an entry that deletes, and at the trailing edge the key of the
// row's action as the desktop writes it ("Ctrl+N"). The row the keys or
// the pointer are on is drawn as a rounded fill inset from the menu's
// sides, strong enough to tell at a glance on the menu in either
// appearance: the light appearance's neutral fill is too faint on the dark
// menu, which takes a stronger wash of its text colour. Every menu of the
// application shows its rows alike.
MenuItem {
    id: item

    property bool destructive: false
    property string iconName: ""
    // The key of the row's action in the desktop's words; empty without one.
    readonly property string shortcutText: actionKey.nativeText
    // Read by the accessibility tree as the row's key binding.
    readonly property string accessibleShortcut: shortcutText
    // The highlight of the row the keys or the pointer are on.
    readonly property color fill: !item.highlighted || !item.enabled
                                  ? "transparent"
                                  : Theme.dark ? Theme.faded(Theme.vdTextPrimary, 0.16)
                                               : Theme.vdSelectedFill
    // The fill as drawn on the menu: the row's texts keep their contrast
    // on it (a red or grey one moved by the least step that reads).
    readonly property color drawnFill: Qt.tint(Theme.vdSurface, fill)

    // Only spells the action's key out: the action itself answers to it.
    Shortcut {
        id: actionKey
        enabled: false
        sequence: item.action && item.action.shortcut ? item.action.shortcut : ""
    }

    // Assistive technology presses the row as a click does: its action runs
    // and the menu closes (it closes on the row's `triggered`).
    Accessible.onPressAction: {
        if (!item.enabled)
            return
        if (item.action)
            item.action.trigger(item)
        item.triggered()
    }

    TextMetrics {
        id: shortcutMetrics
        font.pixelSize: 12
        text: item.shortcutText
    }

    height: visible ? implicitHeight : 0
    leftPadding: 4
    rightPadding: 12
    background: Rectangle {
        objectName: "menuItemFill"
        implicitWidth: 200
        implicitHeight: 30
        x: 4
        width: item.width - 8
        radius: 5
        color: item.fill
    }
    contentItem: Text {
        leftPadding: item.iconName !== "" ? 30 : 8
        // Room for the key at the trailing edge; the title elides before it.
        rightPadding: item.shortcutText !== "" ? Math.ceil(shortcutMetrics.advanceWidth) + 24 : 0
        text: item.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: !item.enabled ? Theme.vdTextSecondary
               : item.destructive ? Theme.readableMark(Theme.vdDestructive, item.drawnFill)
               : Theme.vdTextPrimary
        Text {
            objectName: "menuItemShortcut"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.shortcutText !== ""
            text: item.shortcutText
            textFormat: Text.PlainText
            font: shortcutMetrics.font
            color: item.enabled ? Theme.readableMark(Theme.vdTextSecondary, item.drawnFill)
                                : Theme.vdTextSecondary
            // The row's key binding says it already.
            Accessible.ignored: true
        }
        VantorIcon {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: item.iconName !== "" && valid
            name: item.iconName
            size: 14
            color: parent.color
        }
    }
}
