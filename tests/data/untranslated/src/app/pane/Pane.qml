import QtQuick
import QtQuick.Controls

Item {
    // A row whose title is shown as it is.
    component Row: Item {
        property string title: ""
        Text { text: parent.title }
    }

    Column {
        Text { text: "Checking connection..." }
        Text { text: qsTrId("Checking connection...") }
        Text { text: ready ? qsTrId("Done") : "Still working" }
        Text { text: mode === "Compact" ? qsTrId("Small") : qsTrId("Large") }
        Text { text: "Ctrl+N" }
        Text { text: "Vantor Dadeziz" }
        Text { text: "Skills.Tab.Official" }
        Text { text: "lowercase words are no sentence" }
        TextMetrics { text: "Ag" }
        Button { ToolTip.text: "Open the pane" }
        Button { Accessible.name: "Close" }
        Row { title: "Quit Vantor" }
        Row { title: "Quit Vantor" } // a fixed word, not translated
        IdLabel { title: "Known id" }
        IdLabel { title: "Unknown id" }
        // Not shown: a comment saying text: "Hidden words"
    }
}
