import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// The inspector's Overview tab: the task's status and agent, the counts of
// artifacts and sources, its work plan, the approvals still open and where
// it runs. It keeps no state: everything follows `inspector`.
ListView {
    id: root
    objectName: "inspectorOverview"

    property ResourcesInspectorModel inspector: null

    spacing: 14
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: root.inspector ? root.inspector.decisions : null
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    readonly property real innerWidth: Math.max(0, width - 20)

    // The status, the counts, the plan and the decisions' title; the
    // decisions are the list's rows, made as they come into view.
    header: Column {
        x: 10
        width: root.innerWidth
        topPadding: 10
        bottomPadding: root.count > 0 ? 14 : 0
        spacing: 14
        // Status and agent.
        Rectangle {
            objectName: "statusCard"
            width: root.innerWidth
            height: statusRow.implicitHeight + 24
            radius: 10
            color: Theme.vdSurfaceSecondary
            Row {
                id: statusRow
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                VantorIcon {
                    objectName: "statusSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.inspector?.overview.statusSymbol || "circle"
                    size: 18
                    color: Theme[root.inspector?.overview.statusTint || "vdTextSecondary"]
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    width: root.innerWidth - 24 - 28
                    Text {
                        objectName: "statusLabel"
                        width: parent.width
                        text: root.inspector?.overview.statusLabel || ""
                        font: VdFont.poppinsMedium(17)
                        color: Theme.vdTextPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "agentName"
                        width: parent.width
                        visible: text !== ""
                        text: root.inspector?.overview.agentName || ""
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                        elide: Text.ElideRight
                    }
                }
            }
        }

        // Artifacts and sources, side by side.
        Row {
            objectName: "countTiles"
            spacing: 8
            Repeater {
                model: [
                    // Each label in the plural its number takes ("1 Artifact").
                    { symbol: "doc.richtext", count: root.inspector?.overview.artifactCount || 0,
                      label: qsTrId("TaskInspector.Artifacts",
                                    root.inspector?.overview.artifactCount || 0) },
                    { symbol: "link", count: root.inspector?.overview.sourceCount || 0,
                      label: qsTrId("TaskInspector.Sources", root.inspector?.overview.sourceCount || 0) }
                ]
                delegate: Rectangle {
                    required property var modelData
                    objectName: "countTile"
                    width: (root.innerWidth - 8) / 2
                    height: tileRow.implicitHeight + 20
                    radius: 8
                    color: Theme.vdSurfaceSecondary
                    Row {
                        id: tileRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.symbol
                            size: 16
                            color: Theme.vdTextSecondary
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 1
                            Text {
                                objectName: "countValue"
                                text: Number(modelData.count).toLocaleString(Qt.locale(), "f", 0)
                                font: VdFont.poppinsMedium(17)
                                color: Theme.vdTextPrimary
                            }
                            Text {
                                text: modelData.label
                                font: VdFont.poppins(13)
                                color: Theme.vdTextSecondary
                            }
                        }
                    }
                }
            }
        }

        InspectorSectionHeader {
            objectName: "workPlanHeader"
            visible: root.inspector?.overview.hasPlan === true
            width: root.innerWidth
            title: qsTrId("TaskInspector.WorkPlan")
        }
        Rectangle {
            objectName: "workPlanBlock"
            visible: root.inspector?.overview.hasPlan === true
            width: root.innerWidth
            height: root.inspector?.overview.hasPlan === true ? summary.implicitHeight + 20 : 0
            radius: 8
            color: Theme.vdSurfaceSecondary
            WorkPlanSummaryContent {
                id: summary
                x: 10
                y: 10
                width: parent.width - 20
                inspector: root.inspector
            }
        }

        InspectorSectionHeader {
            objectName: "decisionsHeader"
            visible: root.count > 0
            width: root.innerWidth
            title: qsTrId("TaskInspector.Decisions")
        }
    }

    delegate: Rectangle {
        id: decision
        // InspectorDecisionModel's roles.
        required property string messageID
        required property string tool
        required property string detail
        objectName: "decisionRow"
        x: 10
        width: root.innerWidth
        height: decisionColumn.implicitHeight + 20
        radius: 8
        color: Theme.vdSurfaceSecondary
        Column {
            id: decisionColumn
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 4
            Item {
                width: parent.width
                height: Math.max(toolText.implicitHeight, 16)
                VantorIcon {
                    id: shield
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.shield"
                    size: 15
                    color: Theme.vdWarning
                }
                Text {
                    id: toolText
                    anchors.left: shield.right
                    anchors.leftMargin: 8
                    anchors.right: jumpMark.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: decision.tool
                    textFormat: Text.PlainText
                    font: VdFont.poppins(15)
                    color: Theme.vdTextPrimary
                    elide: Text.ElideRight
                }
                VantorIcon {
                    id: jumpMark
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.up.left"
                    size: 13
                    color: Theme.vdTextSecondary
                }
            }
            Text {
                objectName: "decisionDetail"
                visible: decision.detail !== ""
                width: parent.width
                text: decision.detail
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                color: Theme.vdTextSecondary
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        PointerCursor {}
        VdClickable {
            anchors.fill: parent
            accessibleName: decision.tool
            onClicked: root.inspector.jumpToMessage(decision.messageID)
        }
    }

    footer: Column {
        x: 10
        width: root.innerWidth
        topPadding: 14
        bottomPadding: 10
        spacing: 14
        InspectorSectionHeader {
            width: root.innerWidth
            title: qsTrId("TaskInspector.Context")
        }
        Repeater {
            model: [
                { rowName: "folderRow", label: qsTrId("TaskInspector.Folder"),
                  value: root.inspector?.overview.folderText || "",
                  symbol: "folder" },
                { rowName: "sessionRow", label: qsTrId("TaskInspector.Session"),
                  value: root.inspector?.overview.sessionText || "",
                  symbol: "number" }
            ]
            delegate: Row {
                required property var modelData
                objectName: modelData.rowName
                width: root.innerWidth
                spacing: 8
                Item {
                    width: 16
                    height: 18
                    VantorIcon {
                        anchors.centerIn: parent
                        name: modelData.symbol
                        size: 14
                        color: Theme.vdTextSecondary
                    }
                }
                Column {
                    spacing: 2
                    width: parent.width - 24
                    Text {
                        text: modelData.label
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                    TextEdit {
                        objectName: "contextValue"
                        width: parent.width
                        text: modelData.value
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font: VdFont.poppins(15)
                        color: Theme.vdTextPrimary
                        selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                        // At most two lines.
                        height: Math.min(implicitHeight, 2 * fontMetrics.lineSpacing + 2)
                        clip: true
                        FontMetrics {
                            id: fontMetrics
                            font: VdFont.poppins(15)
                        }
                    }
                }
            }
        }
    }
}
