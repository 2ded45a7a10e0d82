import QtQuick
import Vantor.Design
import Vantor.Chat

// The account's credit balance is exhausted: the way to buy more on the
// Plans & Billing page.
AccountLimitBanner {
    objectName: "CreditsBanner"

    property DaemonChatView view: null

    color: Qt.rgba(1, 0.23, 0.19, 0.1)
    heading: qsTrId("Credit balance exhausted")
    caption: qsTrId("Purchase credits to continue.")
    actionTitle: qsTrId("Buy Credits")
    onActionTriggered: view.openPlansPage()
    onDismissed: view.dismissCreditsError()
}
