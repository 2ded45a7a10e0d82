import QtQuick
import Vantor.Design

// The search box of the pages that filter a list by typed text. The page owns
// the text: it hands it in through `searchText` and takes every edit back
// from `searchTextEdited`, keystroke by keystroke and without debouncing
// (the page trims and filters on its own):
//
//     NativeSearchField {
//         searchText: page.searchText
//         placeholder: qsTrId("...")
//         onSearchTextEdited: text => page.searchText = text
//     }
//
// The page's text reaches the field only when the two differ, so the echo of
// an edit leaves the caret and the selection where they are. Like the desktop
// search fields, Escape clears a non-empty field and the clear button does
// the same; Return is left to whoever listens to `accepted`. The field takes
// the keyboard focus only when the user gives it.
VdTextField {
    id: field

    property string searchText: ""
    property string placeholder: ""

    // The user changed the text: typing, pasting, deleting or clearing.
    signal searchTextEdited(string text)

    implicitWidth: 180
    variant: VdFieldChrome.Subtle
    leftPadding: chrome.padding + searchIcon.width + 6
    rightPadding: chrome.padding + (clearButton.visible ? clearButton.width + 4 : 0)
    placeholderText: placeholder
    selectByMouse: true
    inputMethodHints: Qt.ImhNoPredictiveText
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholder

    function adoptSearchText() {
        if (text !== searchText)
            text = searchText;
    }

    function clearByUser() {
        if (text === "")
            return;
        clear();
        searchTextEdited(text);
    }

    onSearchTextChanged: adoptSearchText()
    Component.onCompleted: adoptSearchText()
    onTextEdited: searchTextEdited(text)

    Keys.onEscapePressed: event => {
        // An empty field lets Escape through to the page (a sheet closes).
        event.accepted = field.text !== "";
        field.clearByUser();
    }

    VantorIcon {
        id: searchIcon
        name: "magnifyingglass"
        size: VantorIconMetrics.compact
        color: Theme.vdTextSecondary
        x: field.chrome.padding
        anchors.verticalCenter: parent.verticalCenter
    }

    Item {
        id: clearButton
        objectName: "clearButton"
        width: VantorIconMetrics.compact + 4
        height: width
        x: field.width - field.chrome.padding - width
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text !== "" && field.enabled && !field.readOnly

        VantorIcon {
            anchors.centerIn: parent
            name: "xmark"
            size: VantorIconMetrics.compact
            color: clearArea.containsMouse ? Theme.vdTextPrimary : Theme.vdTextSecondary
        }
        MouseArea {
            id: clearArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.ArrowCursor
            onClicked: field.clearByUser()
        }
        VdClickable {
            anchors.fill: parent
            tapEnabled: false
            accessibleName: qsTrId("Clear")
            onClicked: field.clearByUser()
        }
    }
}
