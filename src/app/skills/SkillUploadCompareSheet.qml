import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The installed skill and the clashing new one side by side, each in a
// column of its own that scrolls on its own, with the four answers. A pure
// view: it reports the press and its presenter closes it. With no clash
// (it went while the sheet was up) it is empty.
Item {
    id: sheet

    property skillCompareConflict conflict
    readonly property bool hasConflict: conflict.isShown

    signal keepExisting()
    signal useNew()
    signal askVantor()
    signal dismiss()

    objectName: "skillUploadCompareSheet"
    implicitWidth: 780
    implicitHeight: 560

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.faded(Theme.vdBorderColor, 0.8)
    }

    component VersionColumn: ColumnLayout {
        id: versionColumn
        property string tag: ""
        property color tint: Theme.vdTextSecondary
        property string description: ""
        property string prompt: ""
        property string footer: ""
        property int variant: VdButton.Ghost
        signal chosen()
        spacing: 0

        // With the keyboard on the column's button, the column scrolls from
        // the keys.
        VdKeyScroller { id: keyScroller }
        Keys.onPressed: (event) => {
            const flick = scroll.contentItem as Flickable
            const by = keyScroller.stepFor(event, flick)
            if (by === undefined)
                return
            event.accepted = true
            keyScroller.scrollBy(flick, by)
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: tagChip.implicitHeight + 26
            Rectangle {
                id: tagChip
                x: 16
                y: 16
                implicitWidth: tagText.implicitWidth + 16
                implicitHeight: tagText.implicitHeight + 6
                radius: height / 2
                color: Theme.faded(versionColumn.tint, 0.12)
                Text {
                    id: tagText
                    anchors.centerIn: parent
                    text: versionColumn.tag
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: versionColumn.tint
                }
            }
        }
        Divider {}
        ScrollView {
            id: scroll
            objectName: versionColumn.objectName + "Scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            Column {
                width: scroll.availableWidth
                spacing: 0
                Column {
                    objectName: versionColumn.objectName + "Description"
                    visible: versionColumn.description !== ""
                    width: parent.width
                    padding: 16
                    spacing: 4
                    Text {
                        text: qsTrId("Skills.Upload.Compare.FieldDescription")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                    Text {
                        width: parent.width - 32
                        text: versionColumn.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(15)
                        color: Theme.vdTextPrimary
                    }
                }
                Rectangle {
                    visible: versionColumn.description !== ""
                    width: parent.width
                    height: 1
                    color: Theme.faded(Theme.vdBorderColor, 0.8)
                }
                Rectangle {
                    width: parent.width
                    height: promptBlock.implicitHeight
                    color: Theme.faded(Theme.vdTextSecondary, 0.04)
                    Column {
                        id: promptBlock
                        width: parent.width
                        padding: 16
                        spacing: 4
                        Text {
                            text: qsTrId("Skills.Upload.Compare.FieldPrompt")
                            textFormat: Text.PlainText
                            font: VdFont.poppins(13)
                            color: Theme.vdTextSecondary
                        }
                        Text {
                            objectName: versionColumn.objectName + "Prompt"
                            width: parent.width - 32
                            text: versionColumn.prompt === "" ? "\u2014" : versionColumn.prompt
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: "monospace"
                            font.pixelSize: 12
                            color: Theme.vdTextPrimary
                        }
                    }
                }
            }
        }
        Divider {}
        Item {
            Layout.fillWidth: true
            implicitHeight: footerButton.implicitHeight + 28
            VdButton {
                id: footerButton
                objectName: versionColumn.objectName + "Button"
                anchors.centerIn: parent
                variant: versionColumn.variant
                text: versionColumn.footer
                onClicked: versionColumn.chosen()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: sheet.hasConflict

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Skills.Upload.Compare.Title")
                    textFormat: Text.PlainText
                    font: VdFont.poppinsMedium(17)
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "skillCompareSubtitle"
                    // The installed skill's name whole, on as many lines as it takes.
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Skills.Upload.Compare.Subtitle").arg(sheet.hasConflict ? sheet.conflict.existingName : "")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }
            VdButton {
                objectName: "skillCompareAsk"
                variant: VdButton.Ghost
                iconName: "sparkles"
                font: VdFont.poppins(13)
                text: qsTrId("Skills.Upload.Compare.AskVantor")
                onClicked: sheet.askVantor()
            }
            VdButton {
                objectName: "skillCompareClose"
                variant: VdButton.Icon
                Accessible.name: qsTrId("Close")
                iconName: "xmark"
                iconSize: 12
                onClicked: sheet.dismiss()
            }
        }
        Divider {}
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            VersionColumn {
                objectName: "skillCompareExisting"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                tag: qsTrId("Skills.Upload.Compare.TagExisting")
                tint: Theme.vdTextSecondary
                description: sheet.hasConflict ? sheet.conflict.existingDescription : ""
                prompt: sheet.hasConflict ? sheet.conflict.existingPrompt : ""
                footer: qsTrId("Skills.Upload.Compare.KeepExisting")
                variant: VdButton.Ghost
                onChosen: sheet.keepExisting()
            }
            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 1
                color: Theme.faded(Theme.vdBorderColor, 0.8)
            }
            VersionColumn {
                objectName: "skillCompareNew"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                tag: qsTrId("Skills.Upload.Compare.TagNew")
                tint: Theme.vdAccent
                description: sheet.hasConflict ? sheet.conflict.newDescription : ""
                prompt: sheet.hasConflict ? sheet.conflict.newPrompt : ""
                footer: qsTrId("Skills.Upload.Compare.UseNew")
                variant: VdButton.Primary
                onChosen: sheet.useNew()
            }
        }
    }
}
