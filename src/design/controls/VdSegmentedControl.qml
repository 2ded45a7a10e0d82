import QtQuick
import Vantor.Design

// Two or more exclusive options as text segments in one rounded track; the
// chosen one sits on a filled pill that slides to a newly chosen segment.
// `options` is a list model with `title` and `value` roles (an
// OptionListModel its owner fills, or a FixedOptionListModel declared in
// place); a click writes the option's value into `selection` (bind it back to
// the host's value with onSelectionChanged or onActivated).
Item {
    id: root

    property string selection
    property OptionListModel options: null

    readonly property real controlHeight: 28
    readonly property real minimumSegmentWidth: 56
    // Room on each side of a title wider than the minimum segment.
    readonly property real titlePadding: 10
    readonly property real cornerRadius: 8
    readonly property real selectionCornerRadius: 6
    // Read from the delegates, which carry the rows' values.
    readonly property int selectedIndex: {
        for (let i = 0; i < repeater.createdItems; ++i) {
            const segment = repeater.itemAt(i)
            if (segment && segment.value === selection)
                return i
        }
        return -1
    }
    readonly property alias selectionPill: pill
    // True only while a click's own change plays out.
    property bool animatingChoice: false

    // The delegate at `index` once `created` delegates exist (passing the
    // count makes the binding re-run as they appear).
    function itemAt(index, created) {
        return index >= 0 && index < created ? repeater.itemAt(index) : null
    }

    signal activated(string value)

    // The segments read as one group, named by what its owner sets as its
    // Accessible.name (the label a person reads beside it): two pickers of
    // the same options are told apart by it. As a group of radio buttons it
    // is one Tab stop, the chosen segment (the first while none is), and the
    // arrow keys choose the segment before or after it.
    Accessible.role: Accessible.Grouping

    function segmentCount() {
        return repeater.count
    }
    // The keyboard on the chosen segment, when it is on one of the others.
    function keyboardToChosen() {
        const chosen = root.itemAt(root.selectedIndex, repeater.createdItems)
        for (let i = 0; chosen && i < repeater.createdItems; ++i) {
            const segment = repeater.itemAt(i)
            if (segment && segment !== chosen && segment.clickable.activeFocus) {
                chosen.clickable.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
    function arrowKey(event, index) {
        const back = event.key === Qt.Key_Left || event.key === Qt.Key_Up
        const on = event.key === Qt.Key_Right || event.key === Qt.Key_Down
        if ((!back && !on) || (event.modifiers & ~Qt.KeypadModifier) !== 0 || segmentCount() < 2) {
            event.accepted = false
            return
        }
        event.accepted = true
        const count = segmentCount()
        const next = (index + (back ? count - 1 : 1)) % count
        root.choose(next)
        const segment = root.itemAt(next, repeater.createdItems)
        if (segment)
            segment.clickable.forceActiveFocus(Qt.TabFocusReason)
    }

    function choose(index) {
        // The pill slides from where it was; from nowhere it simply appears.
        root.animatingChoice = !VdMotion.reduceMotion && root.selectedIndex >= 0
        const segment = root.itemAt(index, repeater.createdItems)
        // A selection bound to what the handler of `activated` changes
        // follows it, and keeps its binding: set here, it would stay on this
        // value when what it is bound to changes afterwards (a form made
        // anew). Only a selection nothing followed is set.
        root.activated(segment.value)
        if (root.selection !== segment.value)
            root.selection = segment.value
        settle.restart()
        // A click on another segment while the keyboard is in the group
        // takes the keyboard (and its ring) along to the chosen one.
        root.keyboardToChosen()
    }

    implicitWidth: row.implicitWidth + 4
    implicitHeight: controlHeight
    width: implicitWidth
    height: implicitHeight

    Timer {
        id: settle
        interval: VdMotion.controlDuration
        onTriggered: root.animatingChoice = false
    }

    // The track under the segments, which their labels read on.
    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Theme.faded(Theme.vdTextPrimary, 0.07)
        border.width: 0.5
        border.color: Theme.vdBorderColor
    }

    Rectangle {
        id: pill
        readonly property Item target: root.itemAt(root.selectedIndex, repeater.createdItems)
        visible: target !== null
        x: target ? row.x + target.x : 0
        y: 2
        width: target ? target.width : 0
        height: root.controlHeight - 4
        radius: root.selectionCornerRadius
        color: Theme.vdPrimaryActionBackground
        Behavior on x {
            enabled: root.animatingChoice
            NumberAnimation {
                duration: VdMotion.controlDuration
                easing.type: VdMotion.controlEasing
            }
        }
        Behavior on width {
            enabled: root.animatingChoice
            NumberAnimation {
                duration: VdMotion.controlDuration
                easing.type: VdMotion.controlEasing
            }
        }
    }

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2
        Repeater {
            id: repeater
            // Bumped as delegates appear, so bindings that look items up re-run.
            property int createdItems: 0
            onItemAdded: createdItems++
            onItemRemoved: createdItems--
            model: root.options
            delegate: Item {
                id: segment
                required property string title
                required property string value
                required property int index
                readonly property bool selected: index === root.selectedIndex
                // At least the minimum width; a longer title keeps clear of
                // the pill's rounded ends.
                width: Math.max(root.minimumSegmentWidth, label.implicitWidth + 2 * root.titlePadding)
                height: root.controlHeight - 4

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.title
                    font.family: VdFont.vdCaption.family
                    font.pixelSize: 13
                    font.weight: segment.selected ? Font.DemiBold : Font.Medium
                    // An unchosen segment's label as it reads on the track.
                    color: segment.selected ? Theme.vdPrimaryActionForeground
                                            : Theme.readableText(Theme.vdTextSecondary,
                                                                 Theme.faded(Theme.vdTextPrimary, 0.07))
                    Behavior on color {
                        enabled: root.animatingChoice
                        ColorAnimation {
                            duration: VdMotion.controlDuration
                            easing.type: VdMotion.controlEasing
                        }
                    }
                }
                readonly property alias clickable: clickable
                VdClickable {
                    id: clickable
                    anchors.fill: parent
                    accessibleRole: Accessible.RadioButton
                    accessibleName: segment.title
                    checkable: true
                    checked: segment.selected
                    focusRadius: height / 2
                    tabStop: segment.selected || (root.selectedIndex < 0 && segment.index === 0)
                    // Ahead of the clickable's own arrow handling (a list's).
                    Keys.onPressed: (event) => root.arrowKey(event, segment.index)
                    onClicked: root.choose(segment.index)
                }
                PointerCursor {}
            }
        }
    }
}
