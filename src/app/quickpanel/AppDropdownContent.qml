import QtQuick
import Vantor.Design
import Vantor.App

// The application dropdown: the person's windows, each by its title and its
// application, and once one is picked, its two actions (attach a screenshot of its window, or ask about
// it). Neither sends anything; each leaves its result in the bar and
// dismisses the dropdown. A new opening always starts on the list. A menu
// to assistive technology, named as its trigger is.
Item {
    id: content

    property QuickPanelViewModel viewModel: null
    // Set by the dropdown: closes it and gives the keyboard back to the bar.
    property var dismiss: null
    // Opened from the keyboard: the first row takes it at once.
    property bool keyed: false
    // A copy of the picked window ({ id, name, bundleID, icon, title }), or
    // null on the list page.
    property var selected: null

    // The windows to pick from; null without a view model.
    readonly property RunningAppListModel apps: viewModel ? viewModel.runningAppRows : null
    readonly property color primary: Theme.tokenColor("vdTextPrimary", true)
    readonly property color secondary: Theme.tokenColor("vdTextSecondary", true)

    function done() {
        if (content.dismiss)
            content.dismiss()
    }
    // Shows the list (null) or the actions of `app`. The keyboard goes to
    // the new page's first row when the row turning the page had it, else
    // back to the dropdown, which the hidden row would have taken it from.
    function turnPage(app, from) {
        const keyed = from.activeFocus
        content.selected = app
        for (let p = content.parent; p; p = p.parent) {
            if (typeof p.focusFirst === "function") {
                if (keyed)
                    p.focusFirst()
                else
                    p.forceActiveFocus(Qt.PopupFocusReason)
                return
            }
        }
    }

    width: 300
    implicitWidth: 300
    Accessible.role: Accessible.PopupMenu
    Accessible.name: qsTrId("quickbar.picker.tooltip")
    implicitHeight: (content.selected ? actions.implicitHeight : list.implicitHeight) + 12

    component AppIcon: Item {
        property string source: ""
        width: 16
        height: 16
        VdRoundedImage {
            anchors.fill: parent
            visible: parent.source !== ""
            cornerRadius: 3
            source: parent.source
        }
        VantorIcon {
            objectName: "appDropdownGenericIcon"
            anchors.centerIn: parent
            visible: parent.source === ""
            name: "app"
            size: 12
            strokeWidth: 2
            color: content.secondary
        }
    }

    component ActionRow: DropdownRowButtonStyle {
        property string symbol: ""
        property string title: ""
        accessibleName: title
        implicitHeight: actionLabel.implicitHeight + 12
        height: implicitHeight
        Row {
            id: actionLabel
            x: 10
            y: 6
            spacing: 8
            Item {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                VantorIcon {
                    anchors.centerIn: parent
                    name: symbol
                    size: 12
                    strokeWidth: 2
                    color: content.primary
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: title
                font.pixelSize: 13
                color: content.primary
                maximumLineCount: 1
            }
        }
    }

    Column {
        id: list
        objectName: "appDropdownList"
        visible: !content.selected
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 1

        Text {
            objectName: "appDropdownEmpty"
            visible: windows.count === 0
            padding: 10
            text: qsTrId("quickbar.picker.empty")
            font.pixelSize: 12
            color: content.secondary
        }

        Repeater {
            id: windows
            model: content.apps
            delegate: DropdownRowButtonStyle {
                id: appRow
                // RunningAppListModel's roles.
                required property int pid
                required property string name
                required property string bundleID
                required property string icon
                required property string title
                required property int index
                objectName: "appDropdownApp" + index
                accessibleName: appRow.title !== "" ? appRow.title : appRow.name
                accessibleDescription: appRow.title !== "" && appRow.title !== appRow.name
                                       ? appRow.name : ""
                implicitHeight: appLabel.implicitHeight + 10
                height: implicitHeight
                onClicked: content.turnPage({
                    id: appRow.pid,
                    name: appRow.name,
                    bundleID: appRow.bundleID,
                    icon: appRow.icon,
                    title: appRow.title
                }, appRow)
                Row {
                    id: appLabel
                    x: 10
                    y: 5
                    width: parent.width - 20
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        source: appRow.icon
                    }
                    // The window's title, and under it its application.
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 16 - 8 - 8 - 10
                        Text {
                            objectName: "appDropdownTitle"
                            width: parent.width
                            text: appRow.title !== "" ? appRow.title : appRow.name
                            font.pixelSize: 13
                            color: content.primary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "appDropdownAppName"
                            width: parent.width
                            visible: appRow.title !== "" && appRow.title !== appRow.name
                            text: appRow.name
                            font.pixelSize: 11
                            color: content.secondary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: 10
                        strokeWidth: 2
                        color: Theme.faded(content.secondary, 0.7)
                    }
                }
            }
        }
    }

    Column {
        id: actions
        objectName: "appDropdownActions"
        visible: !!content.selected
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 1

        DropdownRowButtonStyle {
            id: backRow
            objectName: "appDropdownBack"
            // Read as what it does, then whose page it leaves.
            accessibleName: qsTrId("Back")
            accessibleDescription: selectedName.text
            implicitHeight: backLabel.implicitHeight + 12
            height: implicitHeight
            onClicked: content.turnPage(null, backRow)
            Row {
                id: backLabel
                x: 10
                y: 6
                width: parent.width - 20
                spacing: 6
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    size: 11
                    strokeWidth: 2.4
                    color: content.secondary
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    source: content.selected ? content.selected.icon : ""
                }
                Text {
                    id: selectedName
                    objectName: "appDropdownSelectedName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 11 - 16 - 12 - 4
                    text: content.selected
                          ? (content.selected.title !== "" ? content.selected.title : content.selected.name)
                          : ""
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: content.secondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Item {
            width: parent.width
            height: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.1)
            }
        }

        ActionRow {
            objectName: "appDropdownScreenshot"
            symbol: "camera"
            title: qsTrId("quickbar.app.sendScreenshot")
            onClicked: {
                const app = content.selected
                content.viewModel.captureWindow(app.id, app.name, app.title)
                content.done()
            }
        }
        ActionRow {
            objectName: "appDropdownContent"
            symbol: "doc.text.magnifyingglass"
            title: qsTrId("quickbar.app.sendContent")
            onClicked: {
                const app = content.selected
                content.viewModel.askAboutApp(app.id, app.name, app.bundleID)
                content.done()
            }
        }
    }
}
