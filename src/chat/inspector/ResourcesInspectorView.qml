import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// The task inspector: its title with the side chat and close buttons, the
// Overview, Artifacts and Sources tabs, and over all of it the preview of
// one image or deliverable. Its state and rules are `inspector`'s.
Rectangle {
    id: root
    objectName: "resourcesInspectorView"

    property ResourcesInspectorModel inspector: null

    color: Theme.vdSurface

    readonly property FixedOptionListModel sectionOptions: FixedOptionListModel {
        values: ["overview", "artifacts", "sources"]
        titles: [qsTrId("TaskInspector.Section.Overview"), qsTrId("TaskInspector.Section.Artifacts"),
                 qsTrId("TaskInspector.Section.Sources")]
    }
    readonly property string section: inspector ? inspector.selectedSection : "overview"
    // An image or a deliverable open over the panel covers its header and
    // tabs: they hide meanwhile, so that neither Tab, a click nor a screen
    // reader reaches a control out of sight under the preview.
    readonly property bool previewShown: deliverableOverlay.active || imageOverlay.active
    // What hides the header and tabs: set once where the keyboard was is read.
    property bool covered: false
    // The control of the panel that had the keyboard as a preview opened:
    // the preview takes the keyboard from it, and gives it back as it closes.
    property Item previewOpener: null
    onPreviewShownChanged: {
        const focused = Window.activeFocusItem
        const inside = root.holds(root, focused)
        if (previewShown) {
            // Read, and the keyboard given to the preview (made by now),
            // before the controls hide.
            previewOpener = inside ? focused : null
            if (previewOpener)
                root.givePreviewTheKeyboard()
            covered = true
        } else {
            covered = false
            if (previewOpener && (focused === null || inside || !focused.visible))
                previewOpener.forceActiveFocus(Qt.TabFocusReason)
            previewOpener = null
        }
    }
    function givePreviewTheKeyboard() {
        const preview = (imageOverlay.item || deliverableOverlay.item) as Item
        const first = preview ? preview.nextItemInFocusChain(true) : null
        if (root.holds(preview, first))
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    function holds(ancestor, item) {
        for (let at = item ? item.parent : null; at && ancestor; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // A pending preview target is routed once the panel shows.
    Component.onCompleted: if (inspector) inspector.setShown(true)

    Column {
        id: header
        objectName: "inspectorHeader"
        visible: !root.covered
        x: 8
        y: 6
        width: parent.width - 16
        spacing: 6

        Item {
            id: titleBar
            width: parent.width
            height: 28
            // Too narrow for the title beside the side chat's labelled
            // button (a narrow pane, a longer language): the button keeps
            // its picture and tooltip and gives its words' room to the title.
            readonly property bool compact: inspectorTitle.implicitWidth + 8 + sideChatLabel.implicitWidth
                                            + 6 + 17 + 20 + trailing.spacing + closeButton.width > width
            Text {
                id: inspectorTitle
                objectName: "inspectorTitle"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: trailing.left
                anchors.rightMargin: 8
                text: qsTrId("TaskInspector.Title")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Rectangle {
                    id: sideChatButton
                    objectName: "sideChatButton"
                    visible: root.inspector !== null && root.inspector.canOpenSideChat
                    height: 28
                    width: titleBar.compact ? height : sideChatRow.implicitWidth + 20
                    radius: 14
                    color: Theme.vdSurfaceSecondary
                    border.width: 1
                    border.color: Theme.faded(Theme.vdBorderColor, 0.7)
                    Row {
                        id: sideChatRow
                        anchors.centerIn: parent
                        spacing: 6
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                            sourceSize: Qt.size(34, 34)
                            width: 17
                            height: 17
                            fillMode: Image.PreserveAspectFit
                        }
                        Text {
                            id: sideChatLabel
                            objectName: "sideChatLabel"
                            visible: !titleBar.compact
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId("Conversation.SideChat")
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Theme.vdTextPrimary
                        }
                    }
                    HoverHandler {
                        id: sideChatHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    VdClickable {
                        anchors.fill: parent
                        accessibleName: qsTrId("Conversation.SideChat")
                        onClicked: root.inspector.openSideChat()
                    }
                    ToolTip.visible: sideChatHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: qsTrId("Conversation.SideChat")
                }
                InspectorCloseButton {
                    id: closeButton
                    objectName: "inspectorClose"
                    onClicked: root.inspector.close()
                }
            }
        }

        VdSegmentedControl {
            id: picker
            objectName: "sectionPicker"
            anchors.horizontalCenter: parent.horizontalCenter
            options: root.sectionOptions
            selection: root.section
            Accessible.name: qsTrId("TaskInspector.Title")
            onActivated: value => root.inspector.selectedSection = value
        }
    }

    Item {
        id: tabs
        visible: !root.covered
        anchors.top: header.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // Overview, made while it is the tab shown.
        Loader {
            anchors.fill: parent
            active: root.section === "overview"
            sourceComponent: Component {
                Item {
                    InspectorOverviewView {
                        objectName: "overviewTab"
                        anchors.fill: parent
                        inspector: root.inspector
                    }
                }
            }
        }

        // Artifacts, made while it is the tab shown.
        Loader {
            anchors.fill: parent
            active: root.section === "artifacts"
            sourceComponent: Component {
                Item {
                    Column {
                        objectName: "artifactsEmpty"
                        visible: root.section === "artifacts" && !(root.inspector && root.inspector.hasResources)
                        anchors.centerIn: parent
                        width: parent.width - 48
                        spacing: 8
                        VantorIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "rectangle.stack"
                            size: 22
                            color: Theme.vdTextSecondary
                            opacity: 0.7
                        }
                        Text {
                            width: parent.width
                            text: qsTrId("Resources.Empty.Title")
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Theme.vdTextSecondary
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                        Text {
                            width: parent.width
                            text: qsTrId("Resources.Empty.Subtitle")
                            font.pixelSize: 11
                            color: Theme.faded(Theme.vdTextSecondary, 0.7)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }
                    ListView {
                        id: grid
                        objectName: "artifactsGrid"
                        anchors.fill: parent
                        anchors.margins: 8
                        // Not the visibility: the cards and the place the list is
                        // scrolled to stay while a preview hides the tabs.
                        readonly property bool shows: root.section === "artifacts" && root.inspector !== null
                                                      && root.inspector.hasResources
                        visible: shows
                        clip: true
                        spacing: 8
                        boundsBehavior: Flickable.StopAtBounds
                        model: shows ? root.inspector.grid : null
                        // Cells of 120 to 140 points, 8 apart.
                        readonly property int columns: Math.max(1, Math.floor((width + 8) / 128))
                        readonly property real cellWidth: Math.min(140, (width - (columns - 1) * 8) / columns)
                        onColumnsChanged: if (root.inspector) root.inspector.grid.columns = columns
                        Component.onCompleted: if (root.inspector) root.inspector.grid.columns = columns
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        delegate: Item {
                            id: gridRow
                            required property string rowKind
                            required property string title
                            required property InspectorCardModel cards
                            required property int index
                            width: grid.width
                            height: rowKind === "header" ? headerText.implicitHeight + (index > 0 ? 6 : 0)
                                                         : 120
                            InspectorSectionHeader {
                                id: headerText
                                objectName: "artifactsSectionHeader"
                                visible: gridRow.rowKind === "header"
                                anchors.bottom: parent.bottom
                                width: parent.width
                                title: gridRow.title
                            }
                            Row {
                                visible: gridRow.rowKind === "cards"
                                spacing: 8
                                Repeater {
                                    model: gridRow.cards
                                    delegate: Item {
                                        id: cardCell
                                        // InspectorCardModel's roles.
                                        required property resourceCardState card
                                        width: grid.cellWidth
                                        height: 120
                                        ResourceCard {
                                            inspector: root.inspector
                                            card: cardCell.card
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // Sources, made while it is the tab shown.
        Loader {
            anchors.fill: parent
            active: root.section === "sources"
            sourceComponent: Component {
                Item {
                    Column {
                        objectName: "sourcesEmpty"
                        visible: root.section === "sources" && sourceList.count === 0
                        anchors.centerIn: parent
                        spacing: 8
                        VantorIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "link"
                            size: 22
                            color: Theme.vdTextSecondary
                            opacity: 0.7
                        }
                        Text {
                            text: qsTrId("TaskInspector.Sources.Empty")
                            font: VdFont.poppins(15)
                            color: Theme.vdTextSecondary
                        }
                    }
                    ListView {
                        id: sourceList
                        objectName: "sourceList"
                        anchors.fill: parent
                        anchors.margins: 10
                        visible: root.section === "sources" && count > 0
                        clip: true
                        spacing: 8
                        boundsBehavior: Flickable.StopAtBounds
                        model: root.inspector ? root.inspector.sources : null
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        delegate: Rectangle {
                            id: sourceRow
                            objectName: "sourceRow"
                            // InspectorSourceModel's roles.
                            required property string title
                            required property string subtitle
                            required property int index
                            width: sourceList.width
                            height: sourceColumn.implicitHeight + 20
                            radius: 8
                            color: Theme.vdSurfaceSecondary
                            VantorIcon {
                                x: 10
                                y: 12
                                name: "link"
                                size: 14
                                color: Theme.vdInfo
                            }
                            Column {
                                id: sourceColumn
                                x: 33
                                y: 10
                                width: parent.width - 43
                                spacing: 3
                                Text {
                                    width: parent.width
                                    text: sourceRow.title
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(15)
                                    color: Theme.vdTextPrimary
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    text: sourceRow.subtitle
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(13)
                                    color: Theme.vdTextSecondary
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                            PointerCursor {}
                            VdClickable {
                                anchors.fill: parent
                                accessibleRole: Accessible.Link
                                accessibleName: sourceRow.title
                                onClicked: root.inspector.openSource(sourceRow.index)
                            }
                        }
                    }
                }
            }
        }

    }

    // The previews, over everything: the image first, then the deliverable.
    Loader {
        id: deliverableOverlay
        objectName: "deliverableOverlay"
        anchors.fill: parent
        z: 5
        active: root.inspector !== null && root.inspector.selectedDeliverable !== undefined
                && root.inspector.selectedDeliverable !== null
        sourceComponent: DeliverablePreviewPane {
            inspector: root.inspector
            resource: root.inspector.selectedDeliverable
            onBack: root.inspector.selectedDeliverableID = ""
            onClose: root.inspector.close()
            onOpenExternally: root.inspector.openSelectedDeliverableExternally()
        }
    }
    Loader {
        id: imageOverlay
        objectName: "imageOverlay"
        anchors.fill: parent
        z: 6
        active: root.inspector !== null && root.inspector.selectedImage !== undefined
                && root.inspector.selectedImage !== null
        sourceComponent: Rectangle {
            color: Theme.vdSurface
            // Nothing underneath takes a click.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
            }
            Item {
                id: imageHeader
                width: parent.width
                height: 40
                Item {
                    objectName: "imageBack"
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: backRow.implicitWidth
                    height: 28
                    Row {
                        id: backRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.left"
                            size: 12
                            strokeWidth: 2.2
                            color: Theme.vdTextPrimary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId("Resources")
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.vdTextPrimary
                        }
                    }
                    PointerCursor {}
                    VdClickable {
                        anchors.fill: parent
                        accessibleName: qsTrId("Resources")
                        onClicked: root.inspector.selectedResourceID = ""
                    }
                }
                InspectorCloseButton {
                    objectName: "imageClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.inspector.close()
                }
            }
            ResourcePreviewPane {
                anchors.top: imageHeader.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                inspector: root.inspector
                resourceID: root.inspector.selectedResourceID
                imageCount: root.inspector.imageCount
                currentIndex: Math.max(0, root.inspector.selectedImageIndex)
                onPrev: root.inspector.stepImage(-1)
                onNext: root.inspector.stepImage(1)
            }
        }
    }
}
