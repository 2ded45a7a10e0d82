import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The top of the home page: the logo and the greeting, the two ways to
// start work (a new task, a voice call) and the overview panel. Holds no
// state: the page hands it the figures and takes its clicks.
ColumnLayout {
    id: hero
    objectName: "dashboardHero"

    property string greeting: ""
    property int awaiting: 0
    property int scheduled: 0
    property int agentCount: 0
    // DashboardPageState.usage.
    property dashboardUsage usage

    signal newTask
    signal tapAgents
    signal tapActivity
    signal tapSchedules
    signal tapBilling

    spacing: 18

    // The logo and the greeting, centred. The greeting is set smaller
    // (down to 16 px) when a long name or a longer language would not fit
    // beside the logo at 30 px, and elides only below that. Its size is
    // kept out of the layout's sums, which it would otherwise feed back.
    Item {
        Layout.fillWidth: true
        Layout.topMargin: 44
        Layout.bottomMargin: 4
        implicitHeight: 44
        TextMetrics {
            id: greetingMetrics
            text: hero.greeting
            font: greetingText.font
        }
        Row {
            anchors.centerIn: parent
            spacing: 14
            Image {
                width: 44
                height: 44
                source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                sourceSize: Qt.size(88, 88)
                fillMode: Image.PreserveAspectFit
            }
            Text {
                id: greetingText
                objectName: "heroGreeting"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(Math.ceil(greetingMetrics.advanceWidth) + 2,
                                Math.max(0, hero.width - 58))
                height: 44
                verticalAlignment: Text.AlignVCenter
                text: hero.greeting
                textFormat: Text.PlainText
                font.pixelSize: 30
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 16
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Item { Layout.fillWidth: true }
        DashboardNewTaskPill {
            Layout.alignment: Qt.AlignTop
            onTapped: hero.newTask()
        }
        DashboardVoiceCallPill {
            Layout.alignment: Qt.AlignTop
        }
        Item { Layout.fillWidth: true }
    }

    DashboardOverviewPanel {
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        awaiting: hero.awaiting
        scheduled: hero.scheduled
        agentCount: hero.agentCount
        usage: hero.usage
        onTapAgents: hero.tapAgents()
        onTapActivity: hero.tapActivity()
        onTapSchedules: hero.tapSchedules()
        onTapBilling: hero.tapBilling()
    }
}
