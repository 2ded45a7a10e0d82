import QtQuick
import QtQuick.Layouts

// The expanded panel's content until the island's own rows and cards come:
// a header with mute, pin and settings, then a plain column of rows, each
// with its state dot, title and status line, and Allow and Deny on an
// approval. It reports its height through `measured`.
Item {
    id: content

    property var controller: null
    property var store: null
    signal measured(real height)

    width: 480
    height: column.implicitHeight + 28
    onHeightChanged: measured(height)
    Component.onCompleted: measured(height)

    function dotColor(state) {
        switch (state) {
        case "working": return Qt.rgba(1.0, 0.23, 0.58, 1)
        case "waiting": case "partial": return Qt.rgba(0.96, 0.64, 0.36, 1)
        case "done": return Qt.rgba(0.34, 0.79, 0.54, 1)
        default: return Qt.rgba(0.88, 0.38, 0.35, 1)
        }
    }

    component IslandButton: Rectangle {
        id: button
        property alias text: label.text
        property bool primary: false
        property bool busy: false
        signal activated()
        implicitWidth: label.implicitWidth + 24
        implicitHeight: 26
        radius: 7
        color: primary ? Qt.rgba(1, 1, 1, 0.92) : Qt.rgba(1, 1, 1, 0.1)
        opacity: busy ? 0.5 : (area.containsMouse ? 0.85 : 1)
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Text {
            id: label
            anchors.centerIn: parent
            color: button.primary ? "black" : Qt.rgba(1, 1, 1, 0.9)
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            enabled: !button.busy
            onClicked: button.activated()
        }
    }

    ColumnLayout {
        id: column
        x: 14; y: 14
        width: 480 - 28
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: content.controller?.pillStatusText ?? ""
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 11
                elide: Text.ElideRight
            }
            IslandButton {
                objectName: "muteButton"
                text: content.store?.soundMuted ? qsTrId("island.unmute") : qsTrId("island.mute")
                onActivated: content.controller.toggleMute()
            }
            IslandButton {
                objectName: "pinButton"
                text: content.store?.panelPinned ? qsTrId("island.unpin") : qsTrId("island.pin")
                color: content.store?.panelPinned ? Qt.rgba(1, 0.58, 0.2, 0.35) : Qt.rgba(1, 1, 1, 0.1)
                onActivated: content.controller.togglePin()
            }
            IslandButton {
                objectName: "settingsButton"
                text: qsTrId("island.settings")
                onActivated: content.controller.openSettings()
            }
        }

        Text {
            visible: rows.count === 0
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("island.empty")
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }

        Repeater {
            id: rows
            model: content.controller?.rows ?? []
            delegate: Rectangle {
                id: row
                required property var modelData
                objectName: "islandRow_" + modelData.id
                Layout.fillWidth: true
                implicitHeight: rowColumn.implicitHeight + 20
                radius: 10
                color: rowArea.containsMouse && modelData.finished ? Qt.rgba(1, 1, 1, 0.09)
                                                                   : Qt.rgba(1, 1, 1, 0.05)
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: content.controller.openSession(row.modelData.id)
                }
                ColumnLayout {
                    id: rowColumn
                    x: 12; y: 10
                    width: parent.width - 24
                    spacing: 6
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        Rectangle {
                            width: 8; height: 8; radius: 4
                            color: content.dotColor(row.modelData.state)
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            color: Qt.rgba(1, 1, 1, 0.94)
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        text: row.modelData.status
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: !!row.modelData.approvalTool
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        text: (row.modelData.approvalTool || "")
                              + (row.modelData.approvalDetail ? " · " + row.modelData.approvalDetail : "")
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 12
                        font.family: "monospace"
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: !!row.modelData.question
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        text: row.modelData.question || ""
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                    RowLayout {
                        visible: !!row.modelData.approvalTool
                        Layout.leftMargin: 16
                        spacing: 8
                        IslandButton {
                            objectName: "allowButton"
                            primary: true
                            busy: !!row.modelData.deciding
                            text: qsTrId("island.approval.allow")
                            onActivated: content.controller.decide(row.modelData.requestID, "allow", row.modelData.approvalTool)
                        }
                        IslandButton {
                            objectName: "denyButton"
                            busy: !!row.modelData.deciding
                            text: qsTrId("island.approval.deny")
                            onActivated: content.controller.decide(row.modelData.requestID, "deny", row.modelData.approvalTool)
                        }
                        IslandButton {
                            objectName: "dismissButton"
                            text: qsTrId("island.pending.dismiss")
                            onActivated: content.controller.dismissPending()
                        }
                    }
                    Text {
                        visible: !!row.modelData.error
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        text: row.modelData.error || ""
                        color: Qt.rgba(0.95, 0.42, 0.4, 1)
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                }
            }
        }

        Text {
            visible: (content.controller?.focusMode ?? false) && (content.controller?.activeSessionCount ?? 0) > 1
            text: qsTrId("island.pending.showAll")
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
            MouseArea {
                anchors.fill: parent
                onClicked: content.controller.showAllWhilePending()
            }
        }
    }
}
