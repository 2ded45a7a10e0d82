pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App
import Vantor.Chat

// The command palette over the whole window: a search field, then at most
// ten rows of commands, agents and sessions. The keys are the palette
// model's own (an application filter); this view only draws and reports
// clicks and hover.
Item {
    id: root

    // The shell's CommandPaletteModel while the palette is shown.
    property CommandPaletteModel palette: null
    readonly property bool presented: palette !== null

    // What the rows and the field show. They keep the palette's last values
    // after it is gone (the rows' model is the shell's), so the panel fades
    // out as it was instead of emptying first.
    property PaletteItemListModel items
    property string query: ""
    property int selectedIndex: 0
    property bool isSearching: false
    Binding on items {
        when: root.presented
        value: root.palette ? root.palette.items : null
        restoreMode: Binding.RestoreNone
    }
    Binding on query {
        when: root.presented
        value: root.palette ? root.palette.query : ""
        restoreMode: Binding.RestoreNone
    }
    Binding on selectedIndex {
        when: root.presented
        value: root.palette ? root.palette.selectedIndex : 0
        restoreMode: Binding.RestoreNone
    }
    Binding on isSearching {
        when: root.presented
        value: root.palette ? root.palette.isSearching : false
        restoreMode: Binding.RestoreNone
    }

    // Opening and closing fade the palette in and out (ease-out, 0.15 s).
    // On closing the shell has already dropped the palette's state, so
    // nothing on screen answers the keyboard or the mouse during the fade.
    opacity: 0
    visible: presented || opacity > 0
    enabled: presented
    // Whether the pointer moved since the palette opened.
    property bool pointerMoved: false
    onPresentedChanged: {
        pointerMoved = false
        if (presented) {
            noteFocusBefore()
            fadeOut.stop()
            fadeIn.start()
        } else {
            fadeIn.stop()
            fadeOut.start()
            giveFocusBack()
        }
    }
    // What had the keyboard when the palette opened gets it back when the
    // palette closes, unless the chosen command gave it to something else.
    property Item focusBefore: null
    function giveFocusBack() {
        const item = focusBefore
        focusBefore = null
        // The palette's field drops the keyboard as the palette turns off:
        // it is left with the window itself then.
        const now = Window.activeFocusItem
        let left = now === null || now === Window.contentItem
        for (let at = now; at && !left; at = at.parent)
            left = at === root
        if (item && item.visible && left)
            item.forceActiveFocus()
    }
    Component.onCompleted: {
        if (presented) {
            noteFocusBefore()
            fadeIn.start()
            root.takeKeyboard()
        }
    }
    // The field takes the keyboard the moment the palette opens: what the
    // person types right after the shortcut is the search, not the text of
    // the composer under the palette. What had the keyboard is noted first,
    // whichever of the two changes comes first.
    onEnabledChanged: {
        if (enabled) {
            noteFocusBefore()
            takeKeyboard()
        }
    }
    // A screen reader told that the field has the keyboard reads it as
    // showing (an item faded out altogether reads as hidden): the palette is
    // on screen, however faintly, from the moment the field has it, not
    // only from the fade's first frame.
    function takeKeyboard() {
        if (root.opacity < 0.01)
            root.opacity = 0.01
        field.forceActiveFocus()
    }
    function noteFocusBefore() {
        const now = Window.activeFocusItem
        for (let at = now; at; at = at.parent) {
            if (at === root)
                return
        }
        focusBefore = now
    }
    NumberAnimation {
        id: fadeIn
        objectName: "commandPaletteFadeIn"
        target: root
        property: "opacity"
        to: 1
        duration: 150
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: fadeOut
        objectName: "commandPaletteFadeOut"
        target: root
        property: "opacity"
        to: 0
        duration: 150
        easing.type: Easing.OutCubic
    }

    // The backdrop: a click closes the palette.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.palette) root.palette.dismiss()
            // The wheel over the palette never scrolls what lies under it.
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    // The panel's shadow: black at 20 %, spread over 20, 10 down.
    SoftShadow {
        objectName: "commandPaletteShadow"
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height
        radius: panel.radius
        blur: 20
        offsetY: 10
        strength: 0.2
    }

    Rectangle {
        id: panel
        objectName: "commandPalettePanel"
        // Read as the dialog it is over the window, named by its command.
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTrId("Command Palette")
        width: 500
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 80
        height: column.implicitHeight + 2 * border.width
        radius: 12
        color: Theme.vdSurface
        border.width: 1
        border.color: Theme.vdBorderColor
        // Clicks and the wheel inside the panel do not reach the backdrop
        // (the list takes the wheel first, where it has rows to scroll).
        MouseArea {
            anchors.fill: parent
            onWheel: (wheel) => wheel.accepted = true
        }


        // Inside the outline, which stays in view beside a selected row.
        Column {
            id: column
            x: panel.border.width
            y: panel.border.width
            width: parent.width - 2 * panel.border.width

            Item {
                width: parent.width
                height: field.implicitHeight + 28
                VantorIcon {
                    id: searchIcon
                    name: "magnifyingglass"
                    size: 14
                    color: Theme.vdTextSecondary
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
                TextField {
                    id: field
                    objectName: "commandPaletteField"
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    padding: 0
                    placeholderText: qsTrId("Search tasks, agents, and actions…")
                    Accessible.name: placeholderText
                    Accessible.searchEdit: true
                    placeholderTextColor: Theme.vdTextSecondary
                    color: Theme.vdTextPrimary
                    font.pixelSize: 15
                    text: root.query
                    onTextEdited: if (root.palette) root.palette.query = text
                    // The palette keeps the keyboard while it is open: Tab
                    // would hand it to the dimmed page behind it.
                    Keys.onTabPressed: (event) => { event.accepted = true }
                    Keys.onBacktabPressed: (event) => { event.accepted = true }
                }
                // And again a moment after appearing, as the window settles.
                Timer {
                    interval: 50
                    running: root.palette !== null
                    onTriggered: field.forceActiveFocus()
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.vdBorderColor
            }

            Item {
                width: parent.width
                height: 20 + 20 + 16
                visible: root.isSearching
                BusyIndicator {
                    anchors.centerIn: parent
                    scale: 0.7
                    running: parent.visible
                }
            }

            Item {
                width: parent.width
                height: 20 + 20 + empty.implicitHeight
                visible: !root.isSearching && list.count === 0
                Text {
                    id: empty
                    anchors.centerIn: parent
                    text: qsTrId("No results")
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
            }

            ListView {
                id: list
                objectName: "commandPaletteList"
                width: parent.width
                height: Math.min(contentHeight, 300)
                visible: !root.isSearching && count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.items
                // Scrolls row `index` to the middle (as far as the list's
                // ends allow) in an ease-out glide of 0.1 s: the list finds
                // where that is, goes back, and animates there.
                function scrollToCenter(index) {
                    if (index < 0 || index >= count)
                        return
                    scrollGlide.stop()
                    const from = contentY
                    positionViewAtIndex(index, ListView.Center)
                    const to = contentY
                    contentY = from
                    if (from === to)
                        return
                    scrollGlide.from = from
                    scrollGlide.to = to
                    scrollGlide.start()
                }
                // What is typed next changes the rows under a list scrolled
                // down: the chosen row comes back into view, rather than the
                // shortened list showing the empty space past its end.
                function showSelected() {
                    if (root.selectedIndex < 0 || root.selectedIndex >= count)
                        return
                    scrollGlide.stop()
                    positionViewAtIndex(root.selectedIndex, ListView.Contain)
                }
                onCountChanged: Qt.callLater(list.showSelected)
                Connections {
                    target: root
                    function onQueryChanged() { Qt.callLater(list.showSelected) }
                }
                NumberAnimation {
                    id: scrollGlide
                    objectName: "commandPaletteScroll"
                    target: list
                    property: "contentY"
                    duration: 100
                    easing.type: Easing.OutCubic
                }
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }
                delegate: PaletteRow {
                    id: paletteRow
                    // PaletteItemListModel's roles; kind, title, subtitle,
                    // badgeLabel, iconName and agent are the row's own
                    // properties.
                    required property int index
                    required property string itemID
                    required kind
                    required title
                    required subtitle
                    required badgeLabel
                    required iconName
                    required agent
                    width: list.width
                    isSelected: index === root.selectedIndex
                    // The row that stands on the panel's bottom edge follows
                    // its rounded corners.
                    bottomRadius: y + height - list.contentY >= list.height - 0.5
                                  ? panel.radius - panel.border.width : 0
                    onClicked: if (root.palette) root.palette.select(paletteRow.index)
                    onPressedChanged: if (pressed && root.palette) root.palette.press(paletteRow.index)
                    // Only a pointer moved since the palette opened chooses
                    // the row under it: one resting where a row appears
                    // does not take the choice from the keyboard.
                    onHoveredChanged: if (root.palette && root.pointerMoved) root.palette.rowHoverChanged(paletteRow.index, hovered)
                }
            }
        }
    }

    Connections {
        target: root.palette
        ignoreUnknownSignals: true
        function onScrollToIndex(index) {
            list.scrollToCenter(index)
        }
    }

    // The row the arrow keys choose is read out while the keyboard stays in
    // the field, as the field's active row would be.
    VdAnnouncer {
        id: selectionAnnouncer
    }
    onSelectedIndexChanged: {
        if (!presented || !list.visible)
            return
        const row = list.itemAtIndex(selectedIndex)
        if (row)
            selectionAnnouncer.announce(row.title)
    }

    // A move of the mouse ends keyboard navigation: the model sees it through
    // its application filter as well; this covers moves over the panel.
    // Only a real move counts: the scene sends hover events of its own when
    // rows move under a still pointer (the list scrolling to the selection),
    // and those must not end keyboard navigation.
    HoverHandler {
        property point lastScenePosition
        property bool positionKnown: false
        onPointChanged: {
            const position = point.scenePosition
            const moved = positionKnown && (position.x !== lastScenePosition.x
                                            || position.y !== lastScenePosition.y)
            lastScenePosition = position
            positionKnown = true
            if (moved)
                root.pointerMoved = true
            if (moved && root.palette)
                root.palette.handleMouseMoved()
        }
    }
}
