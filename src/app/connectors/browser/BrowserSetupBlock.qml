import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The one block of the browser setup for the current state, as the setup
// sheet draws it or (with `inPane`) as the browser pane's Connection card
// does: there the ready text is shorter, a running step has "Cancel", and
// the enable button stands alone. Values and actions are `setup`'s.
Item {
    id: block

    property BrowserPaneState setup: null
    property bool inPane: false
    readonly property string kind: setup ? setup.setupBlock : "enable"

    objectName: (inPane ? "browserPaneSetup_" : "browserSheetSetup_") + kind
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    // A step replaced by the next one (Set Up pressed, the setup failing)
    // takes its controls with it; the keyboard on one of them would be left
    // on the block itself, with no ring and nothing for a screen reader to
    // read. It goes on to the new step's first control instead, or, with
    // none, to what follows the block, ringed if the keys had brought it
    // to the old one.
    readonly property Item keyboardAt: Window.activeFocusItem
    readonly property bool keyboardRinged: keyboardAt !== null && keyboardAt.visualFocus === true
    property bool keyedInside: false
    function noteKeyboard() {
        // Leaving, the control loses its ring first: that is not how the
        // keys brought it there.
        if (!keyboardAt || keyboardAt === loader || !keyboardAt.activeFocus)
            return
        for (let at = keyboardAt.parent; at; at = at.parent) {
            if (at === loader) {
                keyedInside = keyboardRinged
                return
            }
        }
    }
    onKeyboardAtChanged: noteKeyboard()
    onKeyboardRingedChanged: noteKeyboard()
    function keyboardOnNewStep() {
        if (!loader.item || Window.activeFocusItem !== loader)
            return
        const next = loader.nextItemInFocusChain(true)
        if (next && next !== loader)
            next.forceActiveFocus(keyedInside ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    component IconLabel: RowLayout {
        property string icon: ""
        property string text: ""
        property color color: Theme.vdTextPrimary
        property real fontSize: 13
        spacing: 6
        VantorIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: parent.icon
            size: parent.fontSize
            color: parent.color
        }
        Text {
            Layout.fillWidth: true
            text: parent.text
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: parent.color
            font: VdFont.poppins(parent.fontSize)
        }
    }
    component Note: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.vdTextSecondary
        font: VdFont.poppins(12)
    }

    Loader {
        id: loader
        width: block.width
        onLoaded: Qt.callLater(block.keyboardOnNewStep)
        sourceComponent: {
            switch (block.kind) {
            case "connected": return connectedBlock
            case "configured": return configuredBlock
            case "needsSetup": return needsSetupBlock
            case "chromeRequired": return chromeBlock
            case "progress": return progressBlock
            case "error": return errorBlock
            }
            return enableBlock
        }
    }

    Component {
        id: connectedBlock
        IconLabel {
            icon: "checkmark.circle.fill"
            fontSize: block.inPane ? 12 : 14
            color: Theme.vdSuccess
            text: block.inPane
                  ? qsTrId("Ready. Agents will use the dedicated Chrome automation browser for browser tasks.")
                  : qsTrId("Connected to Chrome. Browser automation is ready.")
        }
    }
    Component {
        id: configuredBlock
        ColumnLayout {
            spacing: 8
            IconLabel {
                Layout.fillWidth: true
                icon: "exclamationmark.triangle"
                color: Theme.vdWarning
                text: block.inPane ? qsTrId("Browser automation configured but not connected.")
                                   : qsTrId("Browser automation is configured but not connected.")
            }
            VdButton {
                objectName: "browserRetryConnectionButton"
                variant: VdButton.Ghost
                iconName: "arrow.clockwise"
                text: block.inPane ? qsTrId("Retry Connection") : qsTrId("Retry")
                onClicked: block.setup.retryConnection()
            }
        }
    }
    Component {
        id: enableBlock
        ColumnLayout {
            spacing: 12
            Note {
                visible: !block.inPane
                font: VdFont.poppins(13)
                text: qsTrId("This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.")
            }
            VdButton {
                objectName: "browserEnableButton"
                variant: VdButton.Primary
                iconName: "play.fill"
                text: qsTrId("Enable Browser Automation")
                onClicked: block.setup.enableBrowserAutomation()
            }
        }
    }
    Component {
        id: needsSetupBlock
        ColumnLayout {
            spacing: 8
            IconLabel {
                Layout.fillWidth: true
                icon: "exclamationmark.triangle"
                color: Theme.vdWarning
                text: qsTrId("Browser automation needs setup on this computer")
            }
            Note {
                text: qsTrId("Playwright MCP is configured but not connected. Run setup to connect to Chrome.")
            }
            VdButton {
                objectName: "browserSetUpButton"
                variant: VdButton.Primary
                iconName: "play.fill"
                text: qsTrId("Set Up")
                onClicked: block.setup.setUp()
            }
        }
    }
    Component {
        id: chromeBlock
        ColumnLayout {
            spacing: 8
            IconLabel {
                Layout.fillWidth: true
                icon: "exclamationmark.triangle.fill"
                color: Theme.vdDestructive
                text: qsTrId("Google Chrome is required")
                // A failure of the setup: a screen reader reads it as it
                // shows, while the keyboard goes on to the step's button.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            Note {
                text: qsTrId("Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.")
            }
            RowLayout {
                spacing: 12
                VdButton {
                    objectName: "browserDownloadChromeLink"
                    visible: block.setup !== null && block.setup.chromeDownloadUrl.toString() !== ""
                    variant: VdButton.Primary
                    iconName: "arrow.down.circle"
                    text: qsTrId("Download Chrome")
                    onClicked: block.setup.openChromeDownload()
                }
                VdButton {
                    objectName: "browserRetryChromeButton"
                    variant: VdButton.Ghost
                    iconName: "arrow.clockwise"
                    text: qsTrId("Retry")
                    onClicked: block.setup.retryChrome()
                }
            }
        }
    }
    Component {
        id: progressBlock
        RowLayout {
            spacing: 10
            BusyIndicator {
                objectName: "browserSetupSpinner"
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                running: visible
            }
            Text {
                objectName: "browserSetupStepLabel"
                Layout.fillWidth: !block.inPane
                text: block.setup ? block.setup.stepLabel : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextSecondary
                font: VdFont.poppins(13)
            }
            Item {
                visible: block.inPane
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "browserCancelSetupButton"
                visible: block.inPane
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                onClicked: block.setup.cancelSetup()
            }
        }
    }
    Component {
        id: errorBlock
        ColumnLayout {
            spacing: 8
            IconLabel {
                Layout.fillWidth: true
                icon: "exclamationmark.triangle.fill"
                color: Theme.vdDestructive
                text: block.setup ? block.setup.errorMessage : ""
                // Read as it shows, as Chrome's absence is.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            RowLayout {
                spacing: 12
                VdButton {
                    objectName: "browserRetryErrorButton"
                    variant: VdButton.Tinted
                    iconName: "arrow.clockwise"
                    text: qsTrId("Retry")
                    onClicked: block.setup.retryAfterError()
                }
                VdButton {
                    objectName: "browserDownloadNodeLink"
                    visible: block.setup !== null && !block.setup.isPlaywrightConfigured
                             && block.setup.nodeDownloadUrl.toString() !== ""
                    variant: VdButton.Ghost
                    text: qsTrId("Download Node.js")
                    onClicked: block.setup.openNodeDownload()
                }
            }
        }
    }
}
