import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// A deliverable rendered over the inspector: a header with back, open in
// the default application and close, the file's path, and the file in a
// web view of its own, or why it cannot be shown. The view is made once
// and reused for every deliverable the pane shows; leaving releases it.
Rectangle {
    id: root
    objectName: "deliverablePreviewPane"

    property ResourcesInspectorModel inspector: null
    // The deliverable's values (ResourceCardPresentation::cardValues).
    property var resource: ({})
    readonly property DeliverablePreviewModel model: inspector ? inspector.deliverablePreviewModel
                                                               : null
    readonly property string resourceID: resource ? (resource.id || "") : ""
    readonly property string displayTitle: resource && resource.displayName
                                           ? resource.displayName
                                           : qsTrId("Resources.Section.Deliverables")
    readonly property string pathText: resource ? (resource.pathText || "") : ""
    readonly property string fullPath: resource ? (resource.filePath || resource.url || "") : ""
    readonly property string loadError: model ? model.loadError : ""

    signal back()
    signal close()
    signal openExternally()

    color: Theme.vdSurface

    // Shown: the deliverable loads; another one replaces it in place.
    Component.onCompleted: if (inspector) inspector.loadSelectedDeliverable()
    onResourceIDChanged: if (inspector && resourceID !== "") inspector.loadSelectedDeliverable()
    Component.onDestruction: if (model) model.teardown()

    component HeaderIconButton: Item {
        id: iconButton
        property string symbol: ""
        property string tip: ""
        property real symbolSize: 13
        signal clicked()
        width: 28
        height: 28
        VantorIcon {
            anchors.centerIn: parent
            name: iconButton.symbol
            size: iconButton.symbolSize
            strokeWidth: 2.2
            color: Theme.vdTextSecondary
        }
        HoverHandler {
            id: iconHover
            cursorShape: Qt.PointingHandCursor
        }
        VdClickable {
            anchors.fill: parent
            accessibleName: tip
            onClicked: iconButton.clicked()
        }
        ToolTip.visible: iconHover.hovered
        ToolTip.delay: 600
        ToolTip.text: tip
    }

    Column {
        anchors.fill: parent

        // Header.
        Item {
            width: parent.width
            height: 40
            Item {
                id: backButton
                objectName: "deliverableBack"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                // The whole title, or as much as leaves room for the two
                // buttons on the right. Measured from the title's own
                // length, not from the row it sits in: the row's width
                // follows the title's, which follows this one, and read
                // while the header is still unsized that circle settles on
                // no width at all, and stays there (nothing to click,
                // nowhere for the keyboard to stay).
                width: Math.max(0, Math.min(backIcon.width + backRow.spacing + backTitle.implicitWidth,
                                            parent.width - 16 - 2 * 28 - 16))
                height: 28
                Row {
                    id: backRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    VantorIcon {
                        id: backIcon
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.left"
                        size: 12
                        strokeWidth: 2.2
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        id: backTitle
                        objectName: "deliverableTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, backButton.width - backIcon.width - backRow.spacing)
                        text: root.displayTitle
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.vdTextPrimary
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                    }
                }
                PointerCursor {}
                VdClickable {
                    anchors.fill: parent
                    accessibleName: root.displayTitle
                    onClicked: root.back()
                }
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                HeaderIconButton {
                    objectName: "deliverableOpen"
                    symbol: "arrow.up.right.square"
                    tip: qsTrId("Resources.Action.OpenInApp")
                    onClicked: root.openExternally()
                }
                InspectorCloseButton {
                    objectName: "deliverableClose"
                    onClicked: root.close()
                }
            }
        }

        // Path.
        Item {
            width: parent.width
            height: 18
            Row {
                x: 10
                width: parent.width - 20
                spacing: 4
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder"
                    size: 9
                    color: Theme.vdTextSecondary
                    opacity: 0.7
                }
                // One line, cut in the middle with "…" so that both the
                // folder and the file's name show; the whole path comes back
                // while it has the keyboard, to be selected and copied.
                TextMetrics {
                    id: pathMetrics
                    font: pathField.font
                    text: root.pathText
                    elide: Text.ElideMiddle
                    elideWidth: pathField.width
                }
                TextInput {
                    id: pathField
                    objectName: "deliverablePath"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 13
                    text: activeFocus ? root.pathText : pathMetrics.elidedText
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: 10
                    color: Theme.vdTextSecondary
                    clip: true
                    Accessible.name: root.pathText
                    HoverHandler {
                        id: pathHover
                    }
                    ToolTip.visible: pathHover.hovered && root.fullPath !== ""
                    ToolTip.delay: 600
                    ToolTip.text: root.fullPath
                }
            }
        }

        // Body.
        Item {
            id: body
            width: parent.width
            height: parent.height - 58

            // Made once the pane has a model to drive it (and the web
            // engine is loaded), then kept for every deliverable the pane
            // shows.
            // The web view tells assistive technology nothing of its own
            // (its accessible ignores Accessible.name): the place it sits
            // in goes by the file's name, as a preview, so that coming
            // into the page says what it shows.
            WebViewLoader {
                objectName: "deliverableWebPlace"
                anchors.fill: parent
                Accessible.role: Accessible.Pane
                Accessible.name: root.displayTitle
                Accessible.description: qsTrId("Preview")
                wanted: root.model !== null
                visible: root.loadError === ""
                file: Qt.resolvedUrl("DeliverableWebPage.qml")
                onLoaded: item.previewModel = Qt.binding(() => root.model)
            }
            Rectangle {
                objectName: "deliverableLoading"
                anchors.fill: parent
                visible: root.loadError === "" && root.model !== null && root.model.isLoading
                color: Theme.faded(Theme.vdSurface, 0.75)
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    running: parent.visible
                }
            }

            // Why the file cannot be shown.
            Column {
                objectName: "deliverableError"
                visible: root.loadError !== ""
                anchors.centerIn: parent
                width: parent.width
                spacing: 10
                VantorIcon {
                    objectName: "deliverableErrorSymbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    readonly property bool missing: root.loadError === "missing"
                    name: missing ? "questionmark.folder" : "doc.badge.exclamationmark"
                    size: 40
                    color: Theme.vdTextSecondary
                    opacity: 0.5
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("Resources.Preview.Unavailable.Title")
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "deliverableErrorMessage"
                    x: 28
                    width: parent.width - 56
                    text: root.loadError === "missing" ? qsTrId("Resources.Preview.Missing.Message")
                                                       : qsTrId("Resources.Preview.Unreadable.Message")
                    font.pixelSize: 11
                    color: Theme.vdTextSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                TextEdit {
                    x: 20
                    width: parent.width - 40
                    text: root.pathText
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: 10
                    color: Theme.faded(Theme.vdTextSecondary, 0.8)
                    horizontalAlignment: TextEdit.AlignHCenter
                    wrapMode: TextEdit.WrapAnywhere
                    height: Math.min(implicitHeight, 30)
                    clip: true
                }
                Item {
                    objectName: "deliverableErrorOpen"
                    visible: root.loadError === "unreadable"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: openRow.implicitWidth
                    height: openRow.implicitHeight + 2
                    Row {
                        id: openRow
                        y: 2
                        spacing: 4
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.up.right.square"
                            size: 12
                            color: Theme.vdAccent
                        }
                        Text {
                            text: qsTrId("Resources.Action.OpenInApp")
                            font.pixelSize: 12
                            color: Theme.vdAccent
                        }
                    }
                    PointerCursor {}
                    VdClickable {
                        anchors.fill: parent
                        accessibleName: qsTrId("Resources.Action.OpenInApp")
                        onClicked: root.openExternally()
                    }
                }
            }
        }
    }
}
