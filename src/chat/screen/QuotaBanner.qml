import QtQuick
import Vantor.Design
import Vantor.Chat

// The account's usage quota is used up: the engine's message, when it will
// reset, and the way to the Plans & Billing page.
AccountLimitBanner {
    objectName: "QuotaBanner"

    property DaemonChatView view: null

    color: Qt.rgba(1, 0.58, 0, 0.15)
    heading: view ? view.quotaMessage : ""
    caption: view ? view.quotaResetText : ""
    actionTitle: qsTrId("View Plans")
    onActionTriggered: view.openPlansPage()
    onDismissed: view.dismissQuotaError()
}
