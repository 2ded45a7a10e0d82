import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// Every colour token, type style, motion and layout value, health banner and
// toast state on one page, for looking at the design system as a whole.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1400
    implicitHeight: 960

    ToastManager {
        id: liveToasts
    }

    component Heading: VdLabelText {
        topPadding: 6
        bottomPadding: 2
    }

    component Swatch: Row {
        id: swatch
        property string token: ""
        property bool dark: false
        spacing: 6
        Rectangle {
            width: 44
            height: 16
            radius: 3
            // Reading vdSurface ties the binding to every palette change.
            color: Theme.vdSurface, Theme.tokenColor(swatch.token, swatch.dark)
            border.width: 1
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.4)
        }
        Text {
            id: hex
            width: 58
            text: Theme.vdSurface, Theme.tokenHex(swatch.token, swatch.dark)
            font.family: "monospace"
            font.pixelSize: 11
            color: Theme.vdTextSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.height + 40
        clip: true

        Row {
            id: columns
            x: 20
            y: 16
            spacing: 28

            // Colour tokens in both appearances.
            Column {
                spacing: 4
                VdHeadlineText {
                    text: "Design gallery"
                }
                Flow {
                    width: 480
                    spacing: 6
                    Repeater {
                        model: Theme.colorThemes
                        delegate: Rectangle {
                            id: themeChip
                            // ColorThemeListModel's roles.
                            required property string rawValue
                            required property string displayName
                            readonly property bool current: Theme.colorTheme === rawValue
                            width: themeLabel.implicitWidth + 16
                            height: 24
                            radius: 6
                            color: current ? Theme.vdPrimaryActionBackground : Theme.vdSurfaceSecondary
                            border.width: 1
                            border.color: Theme.vdBorderColor
                            Text {
                                id: themeLabel
                                anchors.centerIn: parent
                                text: themeChip.displayName
                                font: VdFont.vdCaption
                                color: themeChip.current ? Theme.vdPrimaryActionForeground : Theme.vdTextPrimary
                            }
                            TapHandler {
                                onTapped: Theme.colorTheme = themeChip.rawValue
                            }
                        }
                    }
                }
                Text {
                    text: "Theme " + Theme.colorThemeDisplayName + " · appearance " + (Theme.dark ? "dark" : "light")
                          + (VdMotion.reduceMotion ? " · reduced motion" : "")
                    font: VdFont.vdCaption
                    color: Theme.vdTextSecondary
                }
                Row {
                    spacing: 8
                    Heading {
                        width: 190
                        text: "Token"
                    }
                    Heading {
                        width: 112
                        text: "Light"
                    }
                    Heading {
                        text: "Dark"
                    }
                }
                Repeater {
                    model: Theme.tokenNames
                    delegate: Row {
                        required property string modelData
                        spacing: 8
                        Text {
                            width: 190
                            text: parent.modelData
                            font: VdFont.vdTimestamp
                            color: Theme.vdTextPrimary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Swatch {
                            token: parent.modelData
                            dark: false
                        }
                        Swatch {
                            token: parent.modelData
                            dark: true
                        }
                    }
                }
            }

            // Type, motion, layout.
            Column {
                spacing: 6
                width: 300
                Heading {
                    text: "Type scale"
                }
                Repeater {
                    model: [
                        { name: "vdTimestamp", font: VdFont.vdTimestamp },
                        { name: "vdCaption", font: VdFont.vdCaption },
                        { name: "vdBody", font: VdFont.vdBody },
                        { name: "vdLabel", font: VdFont.vdLabel },
                        { name: "vdAgentName", font: VdFont.vdAgentName },
                        { name: "vdHeadline", font: VdFont.vdHeadline }
                    ]
                    delegate: Text {
                        required property var modelData
                        text: modelData.name + " " + modelData.font.pixelSize + " px"
                        font: modelData.font
                        color: Theme.vdTextPrimary
                    }
                }
                VdHeadlineText {
                    text: "Headline style"
                }
                VdLabelText {
                    text: "Label style"
                }
                Text {
                    text: "Poppins regular and medium"
                    font.family: "Poppins"
                    font.pixelSize: 15
                    color: Theme.vdTextPrimary
                }
                Text {
                    text: "Poppins medium"
                    font.family: "Poppins"
                    font.weight: Font.Medium
                    font.pixelSize: 15
                    color: Theme.vdTextPrimary
                }
                Heading {
                    text: "Motion"
                }
                Repeater {
                    model: [
                        "hover " + VdMotion.hoverDuration + " ms, ease-out",
                        "control " + VdMotion.controlDuration + " ms, ease-in-out",
                        "panel " + VdMotion.panelDuration + " ms, ease-in-out",
                        "toast in " + Theme.toastInMs + " ms, out " + Theme.toastOutMs + " ms",
                        "hover " + Theme.hoverDurationMs + " ms, focus " + Theme.focusDurationMs + " ms"
                    ]
                    delegate: Text {
                        required property string modelData
                        text: modelData
                        font: VdFont.vdCaption
                        color: Theme.vdTextPrimary
                    }
                }
                Heading {
                    text: "Layout"
                }
                Repeater {
                    model: [
                        "content max width " + VdLayout.contentMaxWidth,
                        "content padding " + VdLayout.contentPadding,
                        "section spacing " + VdLayout.sectionSpacing,
                        "panel corner radius " + VdLayout.panelCornerRadius,
                        "corner radius " + Theme.cornerRadius + ", avatar " + Theme.avatarSize + ", sidebar " + Theme.sidebarWidth,
                        "spacing " + [Theme.spacing4, Theme.spacing8, Theme.spacing12, Theme.spacing16, Theme.spacing24].join(" / ")
                    ]
                    delegate: Text {
                        required property string modelData
                        text: modelData
                        font: VdFont.vdCaption
                        color: Theme.vdTextPrimary
                    }
                }
                Heading {
                    text: "Error presenter (" + ErrorPresenter.currentLanguage() + ")"
                }
                Repeater {
                    model: ["Daemon error (503): engine down", "HTTP 401", "HTTP 404: No such agent", "The request timed out."]
                    delegate: Column {
                        required property string modelData
                        readonly property var presented: ErrorPresenter.present(modelData)
                        Text {
                            text: parent.modelData
                            font.family: "monospace"
                            font.pixelSize: 11
                            color: Theme.vdTextSecondary
                        }
                        Text {
                            width: 300
                            wrapMode: Text.Wrap
                            text: "→ " + parent.presented.title + "  [" + parent.presented.classKey
                                  + (parent.presented.action ? ", " + ErrorPresenter.actionTitle(parent.presented.action) : "") + "]"
                            font: VdFont.vdCaption
                            color: Theme.vdTextPrimary
                        }
                    }
                }
            }

            // Banners and toasts.
            Column {
                spacing: 8
                width: 470
                Heading {
                    text: "System health banner"
                }
                Repeater {
                    model: [SystemHealth.NetworkOffline, SystemHealth.EngineReconnecting, SystemHealth.EngineUnavailable]
                    delegate: SystemHealthBanner {
                        required property int modelData
                        width: 470
                        state: modelData
                    }
                }
                Heading {
                    text: "Toasts"
                }
                ToastView {
                    message: "Copied to clipboard"
                    maximumWidth: 470
                }
                ToastView {
                    message: "Engine unavailable"
                    isError: true
                    hasDetails: true
                    originalText: "Daemon error (503): engine down"
                    maximumWidth: 470
                }
                ToastView {
                    message: "Engine unavailable"
                    isError: true
                    hasDetails: true
                    showingDetails: true
                    originalText: "Daemon error (503): engine down"
                    maximumWidth: 470
                }
                ToastView {
                    message: "No such agent"
                    isError: true
                    maximumWidth: 470
                }
                Heading {
                    text: "Live toasts (" + liveToasts.count + " of 3)"
                }
                Row {
                    spacing: 8
                    Button {
                        text: "Information"
                        onClicked: liveToasts.show("Copied to clipboard")
                    }
                    Button {
                        text: "Error"
                        onClicked: liveToasts.showError("Daemon error (503): engine down")
                    }
                    Button {
                        text: "Unknown error"
                        onClicked: liveToasts.showError("Something odd " + Date.now())
                    }
                }
            }
        }
    }

    ToastOverlay {
        anchors.fill: parent
        manager: liveToasts
    }
}
