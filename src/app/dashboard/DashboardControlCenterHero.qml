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
    property var usage: ({ hasBillingInfo: false, monthlyText: "—", showsBar: false,
                           barFraction: 0, graceText: "", overageText: "", hasExtraRows: false })

    signal newTask
    signal tapAgents
    signal tapActivity
    signal tapSchedules
    signal tapBilling

    spacing: 18

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 44
        Layout.bottomMargin: 4
        spacing: 14
        Item { Layout.fillWidth: true }
        Image {
            Layout.preferredHeight: 44
            Layout.preferredWidth: 44
            source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
            sourceSize: Qt.size(88, 88)
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "heroGreeting"
            text: hero.greeting
            textFormat: Text.PlainText
            font.pixelSize: 30
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
            Layout.maximumWidth: hero.width - 60
        }
        Item { Layout.fillWidth: true }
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
