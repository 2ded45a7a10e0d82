import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// A small floating card that offers a downloaded update. Installing
// relaunches the application, so while agent work still runs it asks first.
// The updater's alerts (check results, a failed install) show here too, as
// the banner lives as long as the main window.
Item {
    id: root
    objectName: "updateReadyBanner"

    property UpdaterViewModel updater: null
    // Sessions whose work still runs.
    property int runningWorkCount: 0

    property bool showingRunningWorkConfirmation: false
    property bool dismissed: false
    readonly property bool isInstallHovered: installHover.hovered
    readonly property bool isLaterHovered: laterHover.hovered
    readonly property bool shown: updater !== null && updater.updateReady && !dismissed
    readonly property string version: updater ? updater.pendingUpdateVersion : ""

    // "Later" with the keyboard on the banner: the keyboard goes on at once
    // to the control that comes after the banner, ringed, instead of staying
    // on a button that fades out of sight.
    function passKeyboardOn() {
        const inside = (item) => {
            for (let at = item; at; at = at.parent) {
                if (at === card)
                    return true
            }
            return false
        }
        let next = root.Window.activeFocusItem
        if (!next || !inside(next))
            return
        for (let n = 0; n < 200 && next && inside(next); ++n)
            next = next.nextItemInFocusChain(true)
        if (next && !inside(next))
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    implicitWidth: card.width
    implicitHeight: card.height
    width: implicitWidth
    height: implicitHeight

    // The install step: at once when nothing runs, else the confirmation.
    function install() {
        if (root.runningWorkCount < 1)
            root.updater.installNow()
        else
            root.showingRunningWorkConfirmation = true
    }

    Item {
        id: card
        objectName: "updateBannerCard"
        width: row.implicitWidth + 28
        height: row.implicitHeight + 20
        visible: opacity > 0
        opacity: root.shown ? 1 : 0
        y: root.shown ? 0 : height + 14
        Behavior on opacity {
            enabled: !VdMotion.reduceMotion
            NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
        }
        Behavior on y {
            enabled: !VdMotion.reduceMotion
            SpringAnimation { spring: 4; damping: 0.85; epsilon: 0.25 }
        }

        SoftShadow {
            anchors.fill: parent
            z: -1
            radius: 12
            blur: 18
            offsetY: 8
            strength: 0.38
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.vdSurfaceSecondary
            border.width: 1
            border.color: Qt.rgba(Theme.vdBorderColor.r, Theme.vdBorderColor.g, Theme.vdBorderColor.b,
                                  0.7 * Theme.vdBorderColor.a)
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10

            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "gift"
                size: 13
                color: Theme.vdTextSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("New update available")
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "updateBannerVersion"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.version !== ""
                text: root.version
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.vdTextSecondary
            }
            Item { width: 18; height: 1 }
            Text {
                id: later
                objectName: "updateBannerLater"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("Later")
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.isLaterHovered ? Theme.vdTextPrimary : Theme.vdTextSecondary
                HoverHandler { id: laterHover }
                VdClickable {
                    anchors.fill: parent
                    anchors.margins: -4
                    accessibleName: later.text
                    onClicked: {
                        root.passKeyboardOn()
                        root.dismissed = true
                    }
                }
            }
            Rectangle {
                id: installButton
                objectName: "updateBannerInstall"
                anchors.verticalCenter: parent.verticalCenter
                width: installText.implicitWidth + 24
                height: installText.implicitHeight + 12
                radius: 7
                color: root.isInstallHovered ? Qt.lighter("#0a84ff", 1.08) : "#0a84ff"
                Text {
                    id: installText
                    anchors.centerIn: parent
                    text: qsTrId("Install Now")
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "white"
                }
                HoverHandler { id: installHover }
                VdClickable {
                    anchors.fill: parent
                    accessibleName: installText.text
                    focusRadius: parent.radius
                    onClicked: root.install()
                }
            }
        }
    }

    // The question and the alerts are made the first time they show, and
    // kept.
    KeptLoader {
        id: runningWorkConfirmation
        wanted: root.showingRunningWorkConfirmation
        sourceComponent: VdAlertDialog {
            objectName: "runningWorkConfirmation"
            // A wrapped label's implicit width is its unwrapped line: the
            // dialog takes the width the text wraps at, or its three
            // buttons' row where that is wider (in Japanese).
            width: Math.max(340, confirmText.width + leftPadding + rightPadding,
                            footer ? footer.implicitWidth : 0)
            visible: runningWorkConfirmation.wanted
            title: qsTrId("Vantor is still working")
            Label {
                id: confirmText
                width: 320
                wrapMode: Text.Wrap
                text: qsTrId("Vantor is still running tasks. Relaunching now will interrupt that work.")
            }
            footer: VdAlertButtons {
                VdButton {
                    objectName: "confirmationCancel"
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                    onClicked: root.showingRunningWorkConfirmation = false
                }
                VdButton {
                    objectName: "confirmationWait"
                    variant: VdButton.Ghost
                    text: qsTrId("Wait for Vantor")
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                    onClicked: root.showingRunningWorkConfirmation = false
                }
                VdButton {
                    objectName: "confirmationUpdateAnyway"
                    variant: VdButton.DestructiveFilled
                    text: qsTrId("Update anyway")
                    DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                    onClicked: {
                        root.showingRunningWorkConfirmation = false
                        root.updater.installNow()
                    }
                }
            }
            onClosed: root.showingRunningWorkConfirmation = false
        }
    }

    // The updater's own alerts: one at a time, each with one button.
    KeptLoader {
        id: updaterAlert
        wanted: root.updater !== null && root.updater.alertShowing
        sourceComponent: VdAlertDialog {
            objectName: "updaterAlert"
            width: Math.max(320, alertText.width + leftPadding + rightPadding)
            visible: updaterAlert.wanted
            title: root.updater ? root.updater.alertTitle : ""
            Label {
                id: alertText
                width: Math.min(implicitWidth, 420)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.updater ? root.updater.alertMessage : ""
            }
            footer: VdAlertButtons {
                VdButton {
                    objectName: "updaterAlertOK"
                    variant: VdButton.Primary
                    text: qsTrId("OK")
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                }
            }
            // The next alert waiting shows in the same dialog. Its `visible`
            // binding does not bring it back: the updater still shows an
            // alert, so `wanted` stays true through the dismissal.
            onClosed: {
                if (!root.updater || !root.updater.alertShowing)
                    return
                root.updater.dismissAlert()
                if (root.updater.alertShowing)
                    open()
            }
        }
    }
}
