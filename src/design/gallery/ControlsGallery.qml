import QtQuick
import Vantor.Design

// Every control in every variant and state, in the current appearance;
// the switches at the top flip the appearance and reduced motion.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1400
    implicitHeight: 960

    readonly property var buttonVariants: [
        { "name": "ghost", "value": VdButton.Ghost },
        { "name": "tinted", "value": VdButton.Tinted },
        { "name": "primary", "value": VdButton.Primary },
        { "name": "secondary", "value": VdButton.Secondary },
        { "name": "destructive", "value": VdButton.Destructive },
        { "name": "destructiveFilled", "value": VdButton.DestructiveFilled },
        { "name": "icon", "value": VdButton.Icon }
    ]
    readonly property var states: ["rest", "hovered", "pressed", "disabled"]
    // "controls": buttons, menus, fields, toggles, tabs, badges;
    // "visuals": avatars, icons, the mark, empty states, skeletons.
    property string section: "controls"

    component Heading: Text {
        font: VdFont.vdLabel
        color: Theme.vdTextPrimary
        topPadding: 10
        bottomPadding: 4
    }
    component Caption: Text {
        font: VdFont.vdTimestamp
        color: Theme.vdTextSecondary
    }
    // A swatch of a state's fill as the control computes it, so hovered and
    // pressed states show without a pointer.
    component StateCell: Rectangle {
        property color fill
        property color fg
        property string label
        property real padH: 12
        property real padV: 6
        property bool bordered: false
        readonly property real textWidth: cellText.implicitWidth
        readonly property real textHeight: cellText.implicitHeight
        implicitWidth: cellText.implicitWidth + 2 * padH
        implicitHeight: cellText.implicitHeight + 2 * padV
        radius: 6
        color: fill
        border.width: bordered ? 0.5 : 0
        border.color: Theme.vdBorderColor
        Text {
            id: cellText
            anchors.centerIn: parent
            text: parent.label
            font: VdFont.vdCaption
            color: parent.fg
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.y + columns.height + 40
        clip: true

        Row {
            id: switches
            x: 20
            y: 12
            spacing: 16
            VdSwitch {
                text: "Dark appearance"
                checked: Theme.dark
                onToggled: Theme.setAppearanceOverride(checked ? 1 : 0)
            }
            VdSwitch {
                text: "Reduce motion"
                checked: VdMotion.reduceMotion
                onToggled: VdMotion.reduceMotionOverride = checked ? 1 : 0
            }
        }

        Row {
            id: columns
            x: 20
            y: 48
            spacing: 32

            Column {
                spacing: 6
                visible: root.section === "controls"

                Heading { text: "Buttons (live, then each state)" }
                Repeater {
                    model: root.buttonVariants
                    delegate: Row {
                        id: buttonRow
                        required property var modelData
                        spacing: 8
                        Caption {
                            width: 110
                            text: buttonRow.modelData.name
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        VdButton {
                            id: live
                            variant: buttonRow.modelData.value
                            text: variant === VdButton.Icon ? "" : "Button"
                            iconName: variant === VdButton.Icon ? "xmark" : ""
                        }
                        Repeater {
                            model: root.states
                            delegate: StateCell {
                                required property string modelData
                                readonly property bool off: modelData === "disabled"
                                fill: live.fillFor(!off, modelData === "hovered", modelData === "pressed")
                                fg: live.foregroundFor(!off)
                                label: live.variant === VdButton.Icon ? "×" : modelData
                                padH: live.leftPadding
                                padV: live.topPadding
                                implicitWidth: Math.max(live.minimumSide, textWidth + 2 * padH)
                                implicitHeight: Math.max(live.minimumSide, textHeight + 2 * padV)
                                bordered: live.variant === VdButton.Secondary
                            }
                        }
                        VdButton {
                            variant: buttonRow.modelData.value
                            text: variant === VdButton.Icon ? "" : "Disabled"
                            iconName: variant === VdButton.Icon ? "xmark" : ""
                            enabled: false
                        }
                    }
                }

                Heading { text: "Approval buttons" }
                Repeater {
                    model: [{ "name": "deny", "value": VdApprovalButton.Deny, "title": "Deny" },
                            { "name": "allowOnce", "value": VdApprovalButton.AllowOnce, "title": "Allow once" },
                            { "name": "alwaysAllow", "value": VdApprovalButton.AlwaysAllow, "title": "Always allow" }]
                    delegate: Row {
                        id: approvalRow
                        required property var modelData
                        spacing: 8
                        Caption {
                            width: 110
                            text: approvalRow.modelData.name
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        VdApprovalButton {
                            id: approval
                            variant: approvalRow.modelData.value
                            text: approvalRow.modelData.title
                        }
                        Repeater {
                            model: ["hovered", "pressed"]
                            delegate: Rectangle {
                                required property string modelData
                                implicitWidth: approval.implicitWidth
                                implicitHeight: approval.implicitHeight
                                radius: 6
                                color: approval.fillFor(modelData === "hovered", modelData === "pressed")
                                border.width: 1
                                border.color: approval.borderColor
                                Text {
                                    anchors.centerIn: parent
                                    text: parent.modelData
                                    font: approval.font
                                    color: approval.foreground
                                }
                            }
                        }
                        VdApprovalButton {
                            variant: approvalRow.modelData.value
                            text: "Disabled"
                            enabled: false
                        }
                    }
                }

                Heading { text: "Dropdown" }
                Row {
                    spacing: 12
                    VdDropdown {
                        id: dropdown
                        property string choice: "Sonnet"
                        text: choice
                        iconName: "chevron.down"
                        minWidth: 160
                        Repeater {
                            model: ["Sonnet", "Opus", "Haiku with a long name that is cut off"]
                            delegate: VdDropdownItem {
                                required property string modelData
                                text: modelData
                                isSelected: dropdown.choice === modelData
                                onSelect: dropdown.choice = modelData
                            }
                        }
                    }
                    VdDropdown {
                        plainTrigger: true
                        text: "Plain trigger"
                        VdDropdownItem { text: "One" }
                    }
                }
                Row {
                    spacing: 0
                    Rectangle {
                        width: 200
                        height: rows.height + 8
                        color: Theme.vdSurface
                        border.width: 0.5
                        border.color: Theme.vdBorderColor
                        radius: 8
                        Column {
                            id: rows
                            y: 4
                            width: parent.width
                            VdDropdownItem { width: parent.width; text: "At rest" }
                            VdDropdownItem { width: parent.width; text: "Selected"; isSelected: true }
                            Rectangle {
                                width: parent.width
                                height: 34
                                color: Theme.vdHoverBackground
                                Text {
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Hovered"
                                    font: VdFont.vdCaption
                                    color: Theme.vdTextPrimary
                                }
                            }
                        }
                    }
                }

                Heading { text: "Fields" }
                Row {
                    spacing: 12
                    VdTextField { width: 180; placeholderText: "Borderless" }
                    VdTextField { width: 180; variant: VdFieldChrome.Subtle; placeholderText: "Subtle" }
                    NativeSearchField { placeholder: "Search"; onSearchTextEdited: text => searchText = text }
                }
                Row {
                    spacing: 12
                    Caption { text: "focused:"; anchors.verticalCenter: parent.verticalCenter }
                    VdFieldChrome { width: 180; height: 36; focused: true }
                    VdFieldChrome { width: 180; height: 36; focused: true; variant: VdFieldChrome.Subtle }
                }
                VdTextArea { width: 372; height: 64; variant: VdFieldChrome.Subtle; placeholderText: "A multi-line editor" }
            }

            Column {
                spacing: 6
                visible: root.section === "controls"

                Heading { text: "Segmented control" }
                VdSegmentedControl {
                    id: segmented
                    selection: "system"
                    options: FixedOptionListModel {
                        values: ["system", "light", "dark", "long"]
                        titles: ["System", "Light", "Dark", "A much longer title"]
                    }
                }
                VdSegmentedControl {
                    selection: "none"
                    options: FixedOptionListModel {
                        values: ["a", "b"]
                        titles: ["No", "Match"]
                    }
                }
                VdSegmentedControl {}

                Heading { text: "Switch" }
                Row {
                    spacing: 16
                    VdSwitch { checked: true }
                    VdSwitch { checked: false }
                    VdSwitch { checked: true; enabled: false }
                    VdSwitch { text: "With a label"; checked: true }
                }

                Heading { text: "Underline tab bar" }
                UnderlineTabBar {
                    width: 420
                    selectedTab: 1
                    tabs: [{ "id": 1, "title": "General" }, { "id": 2, "title": "System" },
                           { "id": 3, "title": "Voice" }, { "id": 4, "title": "Permissions" }]
                }
                UnderlineTabBar {
                    width: 420
                    selectedTab: 9
                    tabs: [{ "id": 1, "title": "No" }, { "id": 2, "title": "Selection" }]
                }
                UnderlineTabBar { width: 420 }

                Heading { text: "Badges, status dots, subtitle tags" }
                Row {
                    spacing: 8
                    Badge { text: "Accent"; color: Theme.vdAccent }
                    Badge { text: "Success"; color: Theme.vdSuccess }
                    Badge { text: "Warning"; color: Theme.vdWarning }
                    Badge { text: "Destructive"; color: Theme.vdDestructive }
                    Badge { text: "Half"; color: Theme.faded(Theme.vdDestructive, 0.5) }
                    StatusDot { isOnline: true; anchors.verticalCenter: parent.verticalCenter }
                    StatusDot { isOnline: false; anchors.verticalCenter: parent.verticalCenter }
                    SubtitleTag { text: "Subtitle tag"; anchors.verticalCenter: parent.verticalCenter }
                    SubtitleTag {
                        width: 90
                        text: "A tag too long for its room"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                Heading {
                    text: "Pane resize handle (width kept in \"gallery.paneWidth\", 120…360)"
                }
                Rectangle {
                    id: paneHost
                    objectName: "galleryResizablePane"
                    width: 470
                    height: 120
                    color: Theme.vdSurfaceSecondary
                    radius: 6
                    PaneWidthSetting {
                        id: paneWidth
                        key: "gallery.paneWidth"
                        defaultWidth: 220
                        minimum: 120
                        maximum: 360
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        width: paneWidth.width
                        color: Theme.vdSurface
                        border.width: 1
                        border.color: Theme.vdBorderColor
                        radius: 6
                        Text {
                            anchors.centerIn: parent
                            text: Math.round(paneWidth.width) + " pt"
                            color: Theme.vdTextSecondary
                            font: VdFont.vdCaption
                        }
                        PaneResizeHandle {
                            anchors.left: parent.left
                            anchors.top: parent.top
                            anchors.bottom: parent.bottom
                            dragOrigin: () => paneWidth.dragOrigin()
                            clamp: (w) => paneWidth.clamp(w)
                            updateWidth: (w) => paneWidth.update(w)
                            commit: () => paneWidth.commit()
                        }
                    }
                }

            }

            Column {
                spacing: 6
                visible: root.section === "visuals"

                Heading { text: "Avatars" }
                Row {
                    spacing: 8
                    Repeater {
                        model: AgentAvatarPalette.count
                        delegate: Rectangle {
                            required property int index
                            readonly property var pair: AgentAvatarPalette.pairAtIndex(index)
                            width: 22
                            height: 22
                            radius: 11
                            gradient: Gradient {
                                GradientStop { position: 0; color: pair.top }
                                GradientStop { position: 1; color: pair.bottom }
                            }
                        }
                    }
                }
                Row {
                    spacing: 8
                    Avatar { name: "ada"; size: 36 }
                    Avatar { name: "Ben"; size: 36; cornerRadius: 6; color: Theme.vdSuccess }
                    Avatar { name: "ßara"; size: 36; color: Theme.vdWarning }
                    Avatar { name: ""; size: 36 }
                    Avatar { name: "Broken"; size: 36; imageUrl: "qrc:/missing.png" }
                    Avatar { name: "Logo"; size: 36; imageUrl: "qrc:/Vantor/Design/bundle/GoogleLogo.svg" }
                    AgentBotAvatar { size: 42; monogram: "r" }
                    AgentBotAvatar { size: 42; cornerRadius: 10; monogram: "K" }
                    AgentBotAvatar { size: 64; monogram: "A" }
                    AgentBotAvatar { size: 42; showsContainer: false; monogram: "x" }
                    AgentBotAvatar { size: 23.9; monogram: "n" }
                }

                Heading { text: "Icons (12, 16, 20, 28 pt; optical stroke)" }
                Flow {
                    width: 560
                    spacing: 10
                    Repeater {
                        model: VantorIconMetrics.names()
                        delegate: VantorIcon {
                            required property string modelData
                            name: modelData
                            size: 20
                        }
                    }
                }
                Row {
                    spacing: 12
                    Repeater {
                        model: [12, 16, 20, 28, 40]
                        delegate: VantorIcon {
                            required property real modelData
                            name: "bot"
                            size: modelData
                        }
                    }
                    VantorIcon { name: "heart"; size: 28; color: Theme.vdDestructive }
                    VantorIcon { name: "briefcase"; size: 14; strokeWidth: 3 }
                    VantorIconLabel { text: "Use Bot Icon"; vantorIcon: "bot" }
                }

                Heading { text: "Heart mark and animations" }
                Row {
                    spacing: 16
                    CoreHeartMark { width: 64; height: 64 }
                    CoreHeartMark { width: 90; height: 40 }
                    HeartAnimationView { mode: HeartAnimationView.Startup }
                    HeartAnimationView { mode: HeartAnimationView.EmptyChat }
                    HeartAnimationView { mode: HeartAnimationView.Loading }
                    HeartAnimationView { mode: HeartAnimationView.Thinking }
                }

            }

            Column {
                spacing: 6
                visible: root.section === "visuals"

                Heading { text: "Empty states" }
                Column {
                    spacing: 12
                    Rectangle {
                        width: 200
                        height: 150
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.vdBorderColor
                        EmptyStateView {
                            anchors.fill: parent
                            icon: "tray"
                            title: "No tasks yet"
                            subtitle: "Start one from the composer"
                        }
                        ShadowBorder { edge: ShadowBorder.Top }
                    }
                    Rectangle {
                        width: 200
                        height: 150
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.vdBorderColor
                        EmptyStateView {
                            anchors.fill: parent
                            heartMode: HeartAnimationView.NoSelection
                            icon: "tray"
                            title: "Nothing selected"
                        }
                    }
                    Rectangle {
                        width: 200
                        height: 150
                        color: Theme.vdSurfaceSecondary
                        EmptyStateView {
                            width: parent.width
                            fillsAvailableSpace: false
                            title: "Title only"
                        }
                        ShadowBorder { edge: ShadowBorder.Trailing }
                    }
                }

                Heading { text: "Skeletons and shimmer" }
                Row {
                    spacing: 16
                    SessionListSkeleton { width: 200; height: 200 }
                    SkeletonView { width: 360; height: 240 }
                    Column {
                        spacing: 8
                        ShimmerPlaceholder { width: 120; height: 60; cornerRadius: 0 }
                        ShimmerPlaceholder { width: 120; height: 24; cornerRadius: 12 }
                    }
                }
            }
        }
    }
}
