import QtQuick
import Vantor.Design

// The step counter and two progress capsules: the current step's capsule
// is long and opaque, the other short and faded; steps reached are in the
// text colour, the step ahead in the border colour.
Row {
    id: header

    property int current: 1

    spacing: 12

    Text {
        objectName: "stepCounter"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTrId("步骤 %1 / 2").arg(Number(header.current).toLocaleString(Qt.locale(), "f", 0))
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Theme.vdTextSecondary
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Repeater {
            model: 2
            Rectangle {
                required property int index
                readonly property int step: index + 1
                objectName: "stepCapsule" + step
                width: step === header.current ? 34 : 18
                height: 5
                radius: 2.5
                color: step <= header.current ? Theme.vdTextPrimary : Theme.vdBorderColor
                opacity: step === header.current ? 1.0 : 0.72
            }
        }
    }
}
