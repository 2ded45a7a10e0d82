import QtQuick
import Vantor.Design

// A connector's icon: until the images behind the asset names ship, a
// rounded square in the connector's colour with its initial.
Rectangle {
    id: icon

    // The asset name ("SlackIcon", ...) and the connector's raw value.
    property string name: ""
    property string provider: ""
    property real size: 28

    readonly property var tints: ({
        slack: "#8c5fc8", line: "#06c755", lark: "#3370ff", feishu: "#3370ff",
        wecom: "#2f9e6a", wechat: "#22b84a", teams: "#4b5fd6"
    })

    objectName: "integrationIcon_" + name
    implicitWidth: size
    implicitHeight: size
    radius: size * 0.24
    color: tints[provider] !== undefined ? tints[provider] : Theme.vdTextSecondary

    Text {
        anchors.centerIn: parent
        text: icon.provider === "teams" ? "T" : icon.provider === "wecom" ? "W"
              : icon.provider.length > 0 ? icon.provider.charAt(0).toUpperCase() : ""
        color: "white"
        font: VdFont.poppinsMedium(icon.size * 0.45)
    }
}
