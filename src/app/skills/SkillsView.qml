import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Skills page: its toolbar (the creation menu on the Installed tab and
// the search field), the upload banner while an archive uploads, and the
// working area. Over it the page's six dialogs: the skill editor, the clash
// alert, the comparison sheet, the marketplace detail sheet, the uninstall
// warning and the secrets sheet. The page's state and decisions are
// SkillsPage's.
Rectangle {
    id: root

    // The page's title, already translated.
    property string title: ""
    property DaemonManager daemonManager: null
    // The tab to open on; read once, when the page comes on screen.
    property int initialTab: 0
    property ToastManager toast: null
    readonly property SkillsPage page: pageModel

    objectName: "skillsPage"
    color: Theme.vdSurface

    SkillsPage {
        id: pageModel
        daemonManager: root.daemonManager
        toast: root.toast
        onAnnounced: words => pageAnnouncer.announce(words)
    }
    VdAnnouncer {
        id: pageAnnouncer
        objectName: "skillsPageAnnouncer"
    }

    // The shell sets the initial tab once the page is made: the page starts
    // on the next turn, when every value has arrived.
    function startPage() {
        // The page may have gone before its first turn.
        if (!pageModel)
            return
        pageModel.initialTab = root.initialTab
        pageModel.start()
    }
    Component.onCompleted: Qt.callLater(root.startPage)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- Toolbar.
        RowLayout {
            objectName: "skillsToolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            Layout.leftMargin: 20
            Layout.rightMargin: 16
            spacing: 8

            Text {
                objectName: "skillsTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.vdHeadline
                color: Theme.vdTextPrimary
            }
            VdButton {
                id: createButton
                objectName: "skillsCreateMenuButton"
                visible: pageModel.selectedTab === 0
                variant: VdButton.Icon
                iconName: "plus"
                iconSize: 16
                implicitWidth: 28
                implicitHeight: 28
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTrId("Create skill")
                // Under the button, its first row taking the keyboard.
                onClicked: {
                    createMenu.popup(createButton, 0, createButton.height + 4)
                    createMenu.highlightFirst()
                }
                SkillRowMenu {
                    id: createMenu
                    objectName: "skillsCreateMenu"
                    entries: [{ "action": "chat", "title": qsTrId("Create in chat"), "iconName": "text.bubble" },
                              { "action": "manual", "title": qsTrId("Create manually"), "iconName": "plus" }]
                    onChosen: (action) => {
                        if (action === "chat")
                            pageModel.startSkillInChat()
                        else
                            pageModel.createManually()
                    }
                }
            }
            NativeSearchField {
                objectName: "skillsSearchField"
                Layout.preferredWidth: 180
                searchText: pageModel.searchText
                placeholder: qsTrId("Search skills")
                onSearchTextEdited: (text) => pageModel.searchText = text
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.6)
        }

        // ---- Upload banner.
        Rectangle {
            objectName: "skillsUploadBanner"
            Layout.fillWidth: true
            visible: pageModel.viewModel.isUploading
            implicitHeight: bannerRow.implicitHeight + 20
            color: Theme.faded(Theme.vdSurfaceSecondary, 0.6)
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                ActivitySpinner {
                    size: 14
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Skills.Upload.UploadingFormat").replace("%1", pageModel.viewModel.uploadingFileName)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.vdTextPrimary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Item {
                    objectName: "skillsUploadCancel"
                    implicitWidth: 20
                    implicitHeight: 20
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: 14
                        color: Theme.vdTextSecondary
                    }
                    HoverHandler {
                        id: cancelHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    ToolTip.visible: cancelHover.hovered
                    ToolTip.text: qsTrId("Cancel")
                    VdClickable {
                        anchors.fill: parent
                        accessibleName: qsTrId("Cancel")
                        focusRadius: width / 2
                        onClicked: pageModel.viewModel.cancelUpload()
                    }
                }
            }
        }

        SkillsInstalledSplitView {
            id: splitView
            Layout.fillWidth: true
            Layout.fillHeight: true
            split: pageModel.split
            onOpenLink: (url) => pageModel.openLink(url)
            coveredBySheet: editorSheet.visible || secretsSheet.visible || uninstallSheet.visible
                            || conflictAlert.visible || compareSheet.visible || detailSheet.visible
        }
    }

    // Where the keyboard goes once a sheet that changed the installed list
    // has closed, rather than back to where it was before the sheet (the
    // sidebar, or a row that is gone): the row of the skill just saved; the
    // row that took the place of one uninstalled (the one after it, or
    // before it when it was the last), or the create button when none is
    // left.
    property string savedSkill: ""
    // Where the keyboard was put as the editor closed: the save that closed
    // it ends later, and then takes it only from there.
    property Item keyboardAfterEditor: null
    property string uninstalledSkill: ""
    property string followingSkill: ""
    Connections {
        target: pageModel
        function onEditorSaved(name) {
            root.savedSkill = name
            if (!editorSheet.visible)
                Qt.callLater(root.keyboardToSaved)
        }
        function onUninstallEnded(removed) {
            if (root.uninstalledSkill !== "")
                Qt.callLater(root.keyboardAfterUninstall, removed)
        }
    }
    function keyboardToSaved() {
        const name = root.savedSkill
        root.savedSkill = ""
        const now = root.Window.activeFocusItem
        if (name !== "" && (now === null || now === root.keyboardAfterEditor))
            splitView.focusInstalledRow(name)
    }
    function keyboardAfterEditorClosed() {
        root.keyboardAfterEditor = root.Window.activeFocusItem
        if (root.savedSkill !== "")
            root.keyboardToSaved()
    }
    function confirmUninstallFromHere() {
        const gone = pageModel.pendingUninstallName
        const names = splitView.installedNames()
        const at = splitView.section === 0 ? names.indexOf(gone) : -1
        root.uninstalledSkill = at >= 0 ? gone : ""
        root.followingSkill = at < 0 ? "" : (at + 1 < names.length ? names[at + 1] : (at > 0 ? names[at - 1] : ""))
        pageModel.confirmUninstall()
    }
    function keyboardAfterUninstall(removed) {
        const gone = root.uninstalledSkill
        const following = root.followingSkill
        root.uninstalledSkill = ""
        root.followingSkill = ""
        // Not removed: the keyboard stays with the skill, still listed.
        if (!removed) {
            splitView.focusInstalledRow(gone)
            return
        }
        if (following !== "" && splitView.focusInstalledRow(following))
            return
        if (splitView.installedNames().length === 0 && createButton.visible)
            createButton.forceActiveFocus(Qt.TabFocusReason)
    }

    // ---- The skill editor.
    VdSheet {
        id: editorSheet
        objectName: "skillEditorSheet"
        accessibleName: qsTrId("New Skill")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        // At most as high as the window, less a margin; what does not fit
        // scrolls inside.
        height: Math.min(implicitHeight, heightInWindow)
        visible: pageModel.editor !== null
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: SkillEditorView {
            editor: pageModel.editor
            // The sheet's rounded background shows through.
            color: "transparent"
        }
        onClosed: {
            pageModel.closeEditor()
            // Its own return of the keyboard is overtaken by the saved row.
            Qt.callLater(root.keyboardAfterEditorClosed)
        }
    }

    // ---- The secrets sheet.
    VdSheet {
        id: secretsSheet
        objectName: "skillSecretsPopup"
        accessibleName: qsTrId("Skills.Secrets.Title")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        width: 480
        // At most as high as the window, less a margin; the fields scroll
        // inside.
        height: Math.min(implicitHeight, heightInWindow)
        visible: pageModel.secretsForm !== null
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: SkillSecretsSheet {
            form: pageModel.secretsForm
        }
        onClosed: pageModel.closeSecrets()
    }

    // ---- The uninstall warning.
    VdSheet {
        id: uninstallSheet
        objectName: "skillUninstallConfirm"
        accessibleName: qsTrId("Skills.Uninstall.TitleFormat").arg(pageModel.pendingUninstallName)
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        width: 460
        visible: pageModel.hasPendingUninstall
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: SkillUninstallWarning {
            skillName: pageModel.pendingUninstallName
            attachedAgents: pageModel.pendingUninstallAgents
            onCancel: pageModel.cancelUninstall()
            onConfirm: root.confirmUninstallFromHere()
        }
        onClosed: if (pageModel.hasPendingUninstall) pageModel.cancelUninstall()
    }

    // ---- The clash alert.
    VdSheet {
        id: conflictAlert
        objectName: "skillConflictAlert"
        accessibleName: qsTrId("Skills.Upload.Conflict.Title")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 20
        width: 480
        visible: pageModel.isConflictAlertShowing
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: ColumnLayout {
            spacing: 10
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("Skills.Upload.Conflict.Title")
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(15)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: pageModel.conflictMessage
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.vdTextSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 6
                spacing: 8
                VdButton {
                    objectName: "skillConflictOverwrite"
                    variant: VdButton.DestructiveFilled
                    text: qsTrId("Skills.Upload.Conflict.Overwrite")
                    onClicked: pageModel.conflictOverwrite()
                }
                VdButton {
                    objectName: "skillConflictCompare"
                    variant: VdButton.Secondary
                    text: qsTrId("Skills.Upload.Conflict.Compare")
                    onClicked: pageModel.conflictCompare()
                }
                VdButton {
                    objectName: "skillConflictCancel"
                    variant: VdButton.Ghost
                    text: qsTrId("Skills.Upload.Conflict.Cancel")
                    onClicked: pageModel.conflictCancel()
                }
            }
        }
        // Escape is the alert's cancel.
        onClosed: if (pageModel.isConflictAlertShowing) pageModel.conflictCancel()
        // The keyboard starts on Compare, never on Overwrite: Return or
        // Space pressed at once must not replace the installed skill.
        onOpened: focusReturn.focusFirstControl(item => item.variant === VdButton.DestructiveFilled)
    }

    // ---- The comparison sheet.
    VdSheet {
        id: compareSheet
        objectName: "skillComparePopup"
        accessibleName: qsTrId("Skills.Upload.Compare.Title")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        width: 780
        // At most as high as the window, less a margin; what does not fit
        // scrolls inside.
        height: Math.min(560, heightInWindow)
        visible: pageModel.showingUploadCompare
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: SkillUploadCompareSheet {
            conflict: pageModel.compareConflict
            onKeepExisting: pageModel.compareKeepExisting()
            onUseNew: pageModel.compareUseNew()
            onAskVantor: pageModel.compareAskVantor()
            onDismiss: pageModel.compareDismiss()
        }
        onClosed: if (pageModel.showingUploadCompare) pageModel.compareDismiss()
        // The keyboard starts on Keep existing, not on Use new (the primary
        // button, which a sheet's keyboard would start on): Return or Space
        // pressed at once must not replace the installed skill, no more than
        // in the alert that led here.
        onOpened: focusReturn.focusFirstControl(item => item.objectName !== "skillCompareExistingButton")
    }

    // ---- The marketplace detail sheet.
    VdSheet {
        id: detailSheet
        objectName: "skillDetailPopup"
        accessibleName: pageModel.hasMarketplaceDetail ? pageModel.marketplaceDetail.name : ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        width: 520
        // At most as high as the window, less a margin; what does not fit
        // scrolls inside.
        height: Math.min(implicitHeight, heightInWindow)
        visible: pageModel.hasMarketplaceDetail
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: SkillDetailSheet {
            detail: pageModel.marketplaceDetail
            facts: pageModel.marketplaceDetailFacts
            isInstalling: pageModel.marketplaceDetailIsInstalling
            onInstall: pageModel.installMarketplaceDetail()
            onCancelInstall: pageModel.cancelMarketplaceDetailInstall()
            onClose: pageModel.closeMarketplaceDetail()
            onUninstall: pageModel.uninstallMarketplaceDetail()
            onOpenLink: (url) => pageModel.openLink(url)
        }
        onClosed: if (pageModel.hasMarketplaceDetail) pageModel.closeMarketplaceDetail()
    }
}
