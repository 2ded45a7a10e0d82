import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vantor.Design

// A row that opens and closes the area under it: a sliders symbol, a title
// over a subtitle, and a chevron that turns down while the area is open. The
// whole row, its empty space included, is the click target.
T.AbstractButton {
    id: row

    property string title: ""
    property string subtitle: ""
    property bool isExpanded: false

    // Run when the row is clicked.
    signal toggle()

    hoverEnabled: true
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onClicked: row.toggle()
    // Its labels are drawn by hand: a screen reader reads the title, and the
    // subtitle as its description.
    Accessible.name: title
    Accessible.description: subtitle
    // It opens and closes the area under it, and says which.
    readonly property bool accessibleExpandable: true
    readonly property bool accessibleExpanded: isExpanded
    // A screen reader opens and closes it as a click does.
    Accessible.onPressAction: clicked()

    background: Item {}
    contentItem: RowLayout {
        spacing: 12
        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            VantorIcon {
                anchors.centerIn: parent
                name: "slider.horizontal.3"
                size: 14
                color: Theme.vdTextSecondary
            }
        }
        ColumnLayout {
            spacing: 2
            Text {
                objectName: "advancedRowTitle"
                text: row.title
                textFormat: Text.PlainText
                font.family: VdFont.vdBody.family
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Theme.vdTextPrimary
            }
            Text {
                text: row.subtitle
                textFormat: Text.PlainText
                font.family: VdFont.vdBody.family
                font.pixelSize: 11
                color: Theme.vdTextSecondary
            }
        }
        Item {
            Layout.fillWidth: true
        }
        VantorIcon {
            objectName: "advancedRowChevron"
            name: "chevron.right"
            size: 12
            strokeWidth: 2.5
            color: Theme.vdTextSecondary
            rotation: row.isExpanded ? 90 : 0
            Behavior on rotation {
                NumberAnimation {
                    duration: VdMotion.reduceMotion ? 0 : 200
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    PointerCursor {}

    // Return and Enter press it as Space does. The focus ring shows
    // that it has the keyboard.
    Keys.onReturnPressed: (event) => row.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => row.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }
    VdFocusRing {
        shown: row.visualFocus
        targetRadius: row.background && row.background.radius !== undefined
                      ? row.background.radius : 6
    }
}
