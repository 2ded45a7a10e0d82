import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Plans & Billing pane: the promotion, the current plan with the
// period's usage, the credits with purchase and automatic refill, and the
// plans to compare. Everything shown and done goes through the
// application's billing coordinator (BillingTabModel).
Flickable {
    id: tab
    objectName: "billingTab"

    property BillingCoordinator coordinator: null
    readonly property alias model: billing

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Rectangle {
        parent: tab
        anchors.fill: parent
        z: -1
        color: Theme.vdSurface
    }

    BillingTabModel {
        id: billing
        coordinator: tab.coordinator
    }
    Component.onDestruction: billing.leave()

    // ---- Where the keyboard is.
    // A button the page disables while its action runs (Upgrade, Buy, Cancel
    // downgrade) would lose the keyboard to the window's first control, the
    // sidebar's: the page holds it meanwhile, and gives it back to the button
    // once it can be pressed again (with its ring, when the keys took it
    // there).
    property Item keyboardControl: null
    property bool keyboardKeyed: false
    readonly property Item keyboardItem: Window.activeFocusItem
    function within(item, holder) {
        for (let at = item; at; at = at.parent) {
            if (at === holder)
                return true
        }
        return false
    }
    function holdsControl(item) { return within(item, column) }
    onKeyboardItemChanged: {
        if (keyboardItem && keyboardItem.enabled && holdsControl(keyboardItem)) {
            keyboardControl = keyboardItem
            keyboardKeyed = keyboardItem.visualFocus === true
        }
    }
    readonly property bool keyboardControlEnabled: keyboardControl !== null && keyboardControl.enabled
    onKeyboardControlEnabledChanged: Qt.callLater(followKeyboardControl)
    function followKeyboardControl() {
        const control = keyboardControl
        if (!control)
            return
        const now = keyboardItem
        if (!control.enabled) {
            // Only what the disabling left behind: not a place the person
            // went to meanwhile.
            if (!now || within(tab, now))
                tab.forceActiveFocus(Qt.OtherFocusReason)
        } else if (now === tab && control.visible) {
            control.forceActiveFocus(keyboardKeyed ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
    }

    // ---- What the person pressed stays where it is.
    // The error row and the waiting page's row come and go above the credits
    // and the plans: the control the person works with there is kept in its
    // place on the screen by scrolling as much as they add or take.
    function notesHeight() {
        let height = 0
        for (const row of [errorRow, waitingRow]) {
            if (row.visible)
                height += row.implicitHeight + column.spacing
        }
        return height
    }
    property real keptNotesHeight: 0
    function keepControlInPlace() {
        const added = notesHeight() - keptNotesHeight
        keptNotesHeight += added
        const control = keyboardControl
        if (added === 0 || !control || !control.visible
            || !(within(control, billingCredits) || within(control, plans)))
            return
        wantedContentY = contentY + added
        applyWantedContentY()
    }
    // Where the view is to be once its content has grown by what was added
    // (the column tells its new height a moment later).
    property real wantedContentY: -1
    function applyWantedContentY() {
        const top = Math.max(0, contentHeight - height)
        contentY = Math.max(0, Math.min(top, wantedContentY))
        if (contentY === wantedContentY)
            wantedContentY = -1
    }
    onContentHeightChanged: if (wantedContentY >= 0) applyWantedContentY()
    onMovementStarted: wantedContentY = -1

    function badgeColor(name) {
        switch (name) {
        case "gray": return Theme.systemGray
        case "blue": return Theme.systemBlue
        case "purple": return Theme.systemPurple
        default: return Theme.systemOrange
        }
    }
    function usageColor(level) {
        switch (level) {
        case "critical": return Theme.systemRed
        case "warning": return Theme.systemOrange
        default: return Theme.faded(Theme.vdTextSecondary, 0.6)
        }
    }

    component SurfaceCard: Rectangle {
        default property alias content: inner.data
        property alias contentSpacing: inner.spacing
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 36
        radius: 12
        color: Theme.vdSurfaceSecondary
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)
        ColumnLayout {
            id: inner
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 14
        }
    }
    component SectionHeader: ColumnLayout {
        property string title: ""
        property string subtitle: ""
        Layout.fillWidth: true
        spacing: 2
        Text {
            text: parent.title
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            text: parent.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
    }
    component Caption13: Text {
        textFormat: Text.PlainText
        font: VdFont.poppins(13)
        // As it reads on the pane's cards.
        color: Theme.readableText(Theme.vdTextSecondary, Theme.vdSurfaceSecondary)
    }
    // A button's small progress indicator: the label stays for the width
    // but is not drawn.
    // Drawn in the button's own label colour, which keeps its contrast on
    // the disabled button it turns in.
    component ButtonSpinner: ActivitySpinner {
        property bool busy: false
        anchors.centerIn: parent
        size: 16
        running: busy
        visible: busy
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.vdBorderColor
    }

    // The width the column is laid out at: the pane's, once it has settled.
    // A pane made inside a page that is being made passes through widths of
    // nothing and of a few dozen points on its way to its own in one go;
    // laid out at those, the column's wrapping texts take heights of one
    // character a line, which the layouts keep once the width is right again
    // (a row as tall as its label stood at the narrow width, its button
    // drawn under the next section). Until the pane has a width, the column
    // takes its natural one.
    property real layoutWidth: 0
    function settleWidth() {
        if (layoutWidth === width)
            return
        layoutWidth = width
        Qt.callLater(measureAgain)
    }
    // Every layout of the column measures what it holds anew: a wrapping
    // text that took another height at the new width is laid out at it. So
    // too once the column has grown or shrunk (a section come with the
    // account, a picker with its packs): a layout that missed a part's new
    // height drew the next part over it. Measured again, the column keeps
    // its height, and it rests.
    function measureAgain() {
        const todo = [column]
        while (todo.length > 0) {
            const item = todo.pop()
            if (item.layoutDirection !== undefined && typeof item.spacing === "number") {
                const spacing = item.spacing
                item.spacing = spacing + 1
                item.spacing = spacing
            }
            for (let i = 0; i < item.children.length; ++i)
                todo.push(item.children[i])
        }
    }
    onWidthChanged: Qt.callLater(settleWidth)
    Component.onCompleted: {
        Qt.callLater(settleWidth)
        keptNotesHeight = notesHeight()
        billing.appear()
    }

    ColumnLayout {
        id: column
        onImplicitHeightChanged: Qt.callLater(tab.measureAgain)
        x: 24
        y: 24
        width: tab.layoutWidth > 0 ? Math.min(tab.layoutWidth - 48, 860) : implicitWidth
        spacing: 20

        // ---- Promotion.
        Rectangle {
            objectName: "billingPromoBanner"
            visible: billing.promoText !== ""
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            implicitHeight: promoLabel.implicitHeight + 20
            radius: 10
            color: Theme.faded(Theme.systemPink, 0.12)
            Text {
                id: promoLabel
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: billing.promoText
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                // The pink as it reads on its own tint.
                color: Theme.readableText(Theme.systemPink, parent.color)
            }
        }

        // ---- Plan section.
        SurfaceCard {
            objectName: "billingLoadingCard"
            visible: billing.showsLoadingCard
            BusyIndicator {
                Layout.fillWidth: true
                Layout.minimumHeight: 140
                running: parent.visible
            }
        }
        // No account to read a plan from: say so where the plan and its
        // usage would be.
        SurfaceCard {
            objectName: "billingPlanNote"
            visible: billing.planNote !== ""
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                VantorIcon {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    name: "person.crop.circle"
                    size: 16
                    color: Theme.vdTextSecondary
                }
                Caption13 {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: billing.planNote
                }
            }
        }
        SurfaceCard {
            id: planCard
            objectName: "billingPlanCard"
            visible: billing.hasPlanCard
            readonly property billingPlanSummary card: billing.planCard
            contentSpacing: 18

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 7
                    Caption13 { text: qsTrId("billing.plan.yourPlan") }
                    RowLayout {
                        spacing: 8
                        Rectangle {
                            implicitWidth: badgeText.implicitWidth + 16
                            implicitHeight: badgeText.implicitHeight + 8
                            radius: 4
                            // Deep enough that the white label reads on it.
                            color: Theme.readableMark(tab.badgeColor(planCard.card.badgeColor || ""),
                                                      "white")
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: planCard.card.badge || ""
                                font.pixelSize: 11
                                font.bold: true
                                color: "white"
                            }
                        }
                        Text {
                            objectName: "billingPlanName"
                            text: planCard.card.name || ""
                            font.pixelSize: 22
                            font.weight: Font.DemiBold
                            color: Theme.vdTextPrimary
                        }
                    }
                    Caption13 {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: planCard.card.description || ""
                    }
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 16 }
                RowLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 8
                    VdButton {
                        id: cancelDowngradeButton
                        objectName: "billingCancelDowngrade"
                        visible: planCard.card.showsDowngradeNotice === true
                        variant: VdButton.Secondary
                        enabled: !planCard.card.isCancellingDowngrade
                        text: qsTrId("Cancel downgrade")
                        contentItem.opacity: planCard.card.isCancellingDowngrade ? 0 : 1
                        onClicked: billing.cancelDowngrade()
                        PointerCursor { }
                        ButtonSpinner {
                            busy: planCard.card.isCancellingDowngrade === true
                            color: cancelDowngradeButton.foreground
                        }
                    }
                    VdButton {
                        objectName: "billingManageSubscription"
                        visible: planCard.card.showsManage === true
                        variant: VdButton.Secondary
                        text: qsTrId("Manage Subscription")
                        onClicked: billing.manageSubscription()
                        PointerCursor { }
                    }
                }
            }

            // Payment trouble.
            Rectangle {
                objectName: "billingPaymentBanner"
                visible: planCard.card.hasPaymentBanner === true
                Layout.fillWidth: true
                implicitHeight: bannerRow.implicitHeight + 24
                radius: 10
                color: Theme.faded(Theme.vdWarning, 0.1)
                RowLayout {
                    id: bannerRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10
                    VantorIcon {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                        name: "exclamationmark.triangle.fill"
                        size: 14
                        color: Theme.vdWarning
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: planCard.card.paymentTitle || ""
                            font.family: VdFont.poppins(13).family
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.vdTextPrimary
                        }
                        Caption13 {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: planCard.card.paymentMessage || ""
                            // As it reads on the banner's tint of the warning.
                            color: Theme.readableText(Theme.vdTextSecondary,
                                                      Theme.faded(Theme.vdWarning, 0.1),
                                                      Theme.vdSurfaceSecondary)
                        }
                    }
                    Item { Layout.minimumWidth: 12 }
                    VdButton {
                        variant: VdButton.Secondary
                        text: qsTrId("Manage Subscription")
                        onClicked: billing.manageSubscription()
                        PointerCursor { }
                    }
                }
            }

            Divider { }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    spacing: 4
                    Caption13 { text: qsTrId("billing.usage.thisPeriod") }
                    Text {
                        objectName: "billingUsageFigure"
                        text: planCard.card.usageFigure || ""
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Theme.vdTextPrimary
                    }
                }
                Item { Layout.fillWidth: true }
                Caption13 {
                    Layout.alignment: Qt.AlignBottom
                    text: planCard.card.usageCaption || ""
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: qsTrId("Monthly Tokens")
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "billingMonthlyValue"
                        text: planCard.card.monthlyValue || ""
                        font.pixelSize: 13
                        color: Theme.vdTextPrimary
                    }
                }
                Rectangle {
                    objectName: "billingUsageBar"
                    visible: planCard.card.showsBar === true
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: Theme.faded(Theme.vdTextSecondary, 0.15)
                    Rectangle {
                        objectName: "billingUsageFill"
                        width: parent.width * (planCard.card.barFraction || 0)
                        height: parent.height
                        radius: 3
                        color: tab.usageColor(planCard.card.usageLevel || "")
                    }
                }
            }

            RowLayout {
                visible: planCard.card.showsRemaining === true
                Layout.fillWidth: true
                Caption13 { text: planCard.card.remainingText || "" }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "billingUsedPercent"
                    text: planCard.card.usedPercentText || ""
                    font.family: VdFont.poppins(13).family
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    // The level's colour as it reads on the card.
                    color: Theme.readableText(tab.usageColor(planCard.card.usageLevel || ""),
                                              Theme.vdSurfaceSecondary)
                }
            }

            ColumnLayout {
                visible: planCard.card.showsGraceBlock === true
                Layout.fillWidth: true
                spacing: 8
                Divider { }
                RowLayout {
                    visible: planCard.card.showsGrace === true
                    Layout.fillWidth: true
                    Text { text: qsTrId("Grace Tokens"); font.pixelSize: 13; color: Theme.vdTextSecondary }
                    Item { Layout.fillWidth: true }
                    Text { text: planCard.card.graceText || ""; font.pixelSize: 13; color: Theme.vdTextSecondary }
                }
                RowLayout {
                    visible: planCard.card.showsOverage === true
                    Layout.fillWidth: true
                    Text { text: qsTrId("Overage Tokens"); font.pixelSize: 13; color: Theme.vdTextSecondary }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: planCard.card.overageText || ""
                        font.pixelSize: 13
                        // The warning's orange as it reads on the card.
                        color: Theme.readableText(Theme.vdWarning, Theme.vdSurfaceSecondary)
                    }
                }
            }

            RowLayout {
                objectName: "billingDowngradeNotice"
                visible: planCard.card.showsDowngradeNotice === true
                Layout.fillWidth: true
                spacing: 6
                VantorIcon { name: "clock"; size: 14; color: Theme.systemOrange }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: planCard.card.downgradeNotice || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
            }
        }

        RowLayout {
            id: errorRow
            objectName: "billingErrorRow"
            visible: billing.loadError !== ""
            onVisibleChanged: tab.keepControlInPlace()
            onImplicitHeightChanged: tab.keepControlInPlace()
            Layout.fillWidth: true
            spacing: 12
            VantorIcon { name: "exclamationmark.triangle.fill"; size: 14; color: Theme.vdWarning }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: billing.loadError
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            VdButton {
                objectName: "billingTryAgain"
                variant: VdButton.Secondary
                enabled: !billing.isLoading
                text: qsTrId("Try Again")
                onClicked: billing.tryAgain()
            }
        }

        // A page the cloud handed out after the person had left: kept here
        // for them, opened only when they ask.
        RowLayout {
            id: waitingRow
            objectName: "billingWaitingPage"
            visible: billing.waitingPage !== ""
            onVisibleChanged: tab.keepControlInPlace()
            onImplicitHeightChanged: tab.keepControlInPlace()
            Layout.fillWidth: true
            spacing: 12
            VantorIcon { name: "arrow.up.right.square"; size: 14; color: Theme.vdAccent }
            Text {
                id: waitingText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: billing.waitingPage
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            VdButton {
                objectName: "billingOpenWaitingPage"
                variant: VdButton.Secondary
                text: qsTrId("Open")
                Accessible.description: waitingText.text
                onClicked: billing.openWaitingPage()
                PointerCursor { }
            }
        }

        // ---- Credits.
        ColumnLayout {
            id: billingCredits
            objectName: "billingCredits"
            visible: billing.showsCredits
            // The refill row comes into view with the section.
            onVisibleChanged: if (visible) Qt.callLater(billing.refillRowAppeared)
            Component.onCompleted: if (visible) Qt.callLater(billing.refillRowAppeared)
            Layout.fillWidth: true
            spacing: 10
            readonly property billingCreditsSummary credits: billing.credits

            SectionHeader {
                id: creditsHeader
                title: qsTrId("Credits")
                subtitle: qsTrId("billing.credits.detail")
            }
            SurfaceCard {
                RowLayout {
                    Layout.fillWidth: true
                    Caption13 { text: qsTrId("Credit Balance") }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "billingBalance"
                        text: billingCredits.credits.balanceText || ""
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        color: billingCredits.credits.balanceIsLow ? Theme.vdDestructive
                                                                   : Theme.vdTextPrimary
                    }
                }
                Divider { }

                // The pack to buy.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        VdSegmentedControl {
                            objectName: "billingPackPicker"
                            // Read by the heading it sits under: the refill
                            // picker offers the same packs.
                            Accessible.name: creditsHeader.title
                            Layout.maximumWidth: 260
                            options: billing.packs
                            selection: String(billing.selectedPack)
                            onActivated: (value) => billing.choosePack(Number(value))
                        }
                        Item { Layout.fillWidth: true }
                        VdButton {
                            id: buyButton
                            objectName: "billingBuy"
                            variant: VdButton.Primary
                            enabled: billingCredits.credits.buyEnabled === true
                            text: qsTrId("Buy")
                            contentItem.opacity: billingCredits.credits.isBuying ? 0 : 1
                            onClicked: billing.buy()
                            PointerCursor { }
                            ButtonSpinner {
                                busy: billingCredits.credits.isBuying === true
                                color: buyButton.foreground
                            }
                        }
                    }
                    Caption13 {
                        visible: !billingCredits.credits.promoActive
                        text: billingCredits.credits.rateText || ""
                        font: VdFont.vdCaption
                    }
                    ColumnLayout {
                        visible: billingCredits.credits.promoActive === true
                        spacing: 3
                        Caption13 { text: billingCredits.credits.amountText || ""; font: VdFont.vdCaption }
                        RowLayout {
                            spacing: 6
                            Caption13 {
                                text: billingCredits.credits.regularRateText || ""
                                font.strikeout: true
                                font.pixelSize: 11
                            }
                            Text {
                                text: billingCredits.credits.promoRateText || ""
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: Theme.vdTextPrimary
                            }
                            Rectangle {
                                visible: (billingCredits.credits.discountText || "") !== ""
                                implicitWidth: discount.implicitWidth + 10
                                implicitHeight: discount.implicitHeight + 2
                                radius: height / 2
                                color: Theme.faded(Theme.systemPink, 0.15)
                                Text {
                                    id: discount
                                    anchors.centerIn: parent
                                    text: billingCredits.credits.discountText || ""
                                    font.pixelSize: 10
                                    font.bold: true
                                    // The pink as it reads on its own tint.
                                    color: Theme.readableText(Theme.systemPink, parent.color,
                                                              Theme.vdSurfaceSecondary)
                                }
                            }
                        }
                    }
                }

                // Automatic refill.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    VdSwitch {
                        objectName: "billingAutoRefill"
                        text: qsTrId("Auto-refill when balance runs out")
                        font.pixelSize: 13
                        checked: billingCredits.credits.autoRefillEnabled === true
                        // The switch follows the account: it shows the new
                        // state once the refreshed billing info arrives.
                        onToggled: {
                            const wanted = checked
                            checked = Qt.binding(() => billingCredits.credits.autoRefillEnabled === true)
                            billing.setAutoRefill(wanted)
                        }
                    }
                    RowLayout {
                        visible: billingCredits.credits.autoRefillEnabled === true
                        spacing: 6
                        Caption13 {
                            id: refillLabel
                            text: qsTrId("Refill amount:")
                            font: VdFont.vdCaption
                        }
                        VdSegmentedControl {
                            objectName: "billingRefillPicker"
                            Accessible.name: refillLabel.text
                            Layout.maximumWidth: 240
                            options: billing.packs
                            selection: String(billing.refillSelectedPack)
                            onActivated: (value) => billing.chooseRefillPack(Number(value))
                        }
                    }
                    Text {
                        objectName: "billingCreditsError"
                        visible: text !== ""
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: billingCredits.credits.creditsError || ""
                        textFormat: Text.PlainText
                        font: VdFont.vdCaption
                        color: Theme.systemRed
                    }
                }
                Caption13 {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: billingCredits.credits.footer || ""
                }
            }
            RowLayout {
                visible: (billingCredits.credits.refillLastError || "") !== ""
                Layout.fillWidth: true
                spacing: 6
                VantorIcon { name: "exclamationmark.triangle.fill"; size: 14; color: Theme.vdWarning }
                Caption13 {
                    objectName: "billingRefillLastError"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: billingCredits.credits.refillLastError || ""
                }
            }
        }

        // ---- Plans.
        ColumnLayout {
            id: plans
            objectName: "billingPlans"
            visible: planRepeater.count > 0
            Layout.fillWidth: true
            spacing: 10
            SectionHeader {
                title: qsTrId("billing.plan.choose")
                subtitle: qsTrId("billing.plan.compareDetail")
            }
            // Adaptive columns of 190 to 280 points, 12 apart.
            Flow {
                id: grid
                Layout.fillWidth: true
                Layout.preferredWidth: column.width
                spacing: 12
                readonly property int columns: Math.max(1, Math.floor((column.width + 12) / (190 + 12)))
                readonly property real cardWidth: Math.min(280, (column.width - 12 * (columns - 1)) / columns)
                // Every card as tall as the tallest, so a card without a
                // button does not stand shorter than its neighbours.
                readonly property real cardHeight: {
                    let tallest = 214
                    for (let i = 0; i < children.length; ++i) {
                        if (children[i].contentHeight !== undefined)
                            tallest = Math.max(tallest, children[i].contentHeight)
                    }
                    return tallest
                }
                Repeater {
                    id: planRepeater
                    model: billing.planCards
                    delegate: Rectangle {
                        id: card
                        // PlanCardListModel's roles.
                        required property string tier
                        required property string title
                        required property bool isCurrent
                        required property string badge
                        required property string description
                        required property string struckPrice
                        required property string price
                        required property string allotment
                        required property string action
                        required property bool primary
                        required property bool spinning
                        required property bool actionEnabled
                        required property string disabledReason
                        objectName: "billingPlanCard_" + tier
                        readonly property real contentHeight: cardColumn.implicitHeight + 32
                        width: grid.cardWidth
                        height: grid.cardHeight
                        radius: 12
                        color: card.isCurrent ? Theme.faded(Theme.vdAccent, 0.08)
                                              : Theme.vdSurfaceSecondary
                        border.width: 1
                        border.color: card.isCurrent ? Theme.faded(Theme.vdAccent, 0.55)
                                                     : Theme.faded(Theme.vdBorderColor, 0.6)
                        ColumnLayout {
                            id: cardColumn
                            x: 16
                            y: 16
                            width: parent.width - 32
                            height: parent.height - 32
                            spacing: 12
                            RowLayout {
                                Layout.fillWidth: true
                                Text {
                                    text: card.title
                                    textFormat: Text.PlainText
                                    font.pixelSize: 17
                                    font.weight: Font.DemiBold
                                    color: Theme.vdTextPrimary
                                }
                                Item { Layout.fillWidth: true }
                                Text {
                                    objectName: "planBadge"
                                    text: card.badge
                                    visible: text !== ""
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: Theme.vdAccent
                                }
                            }
                            Caption13 {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 34
                                verticalAlignment: Text.AlignTop
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 17
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                text: card.description
                            }
                            ColumnLayout {
                                spacing: 2
                                Caption13 {
                                    visible: card.struckPrice !== ""
                                    text: card.struckPrice
                                    font.strikeout: true
                                }
                                Text {
                                    objectName: "planPrice"
                                    text: card.price
                                    font.pixelSize: 22
                                    font.weight: Font.DemiBold
                                    color: Theme.vdTextPrimary
                                }
                                Caption13 { text: card.allotment }
                            }
                            Item { Layout.fillHeight: true; Layout.minimumHeight: 4 }
                            Caption13 {
                                visible: card.action === "current"
                                text: qsTrId("billing.plan.current")
                            }
                            Text {
                                visible: card.action === "downgradeScheduled"
                                text: qsTrId("Downgrade scheduled")
                                font.family: VdFont.poppins(13).family
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Theme.vdWarning
                            }
                            VdButton {
                                id: planAction
                                objectName: "planAction"
                                visible: card.action === "upgrade" || card.action === "change"
                                Layout.fillWidth: card.action === "upgrade"
                                variant: card.action === "change" ? VdButton.Ghost
                                         : card.primary ? VdButton.Primary : VdButton.Secondary
                                enabled: card.actionEnabled
                                text: card.action === "change" ? qsTrId("billing.plan.viewChange")
                                                               : qsTrId("Upgrade")
                                // Each plan has one: the plan's name tells them apart, and
                                // why it cannot be pressed now when it cannot.
                                Accessible.description: enabled || !card.disabledReason
                                                        ? card.title
                                                        : card.title + ": " + card.disabledReason
                                contentItem.opacity: card.spinning && card.action === "upgrade" ? 0 : 1
                                onClicked: billing.startPlanChange(card.tier)
                                PointerCursor { }
                                ButtonSpinner {
                                    busy: card.spinning && card.action === "upgrade"
                                    color: planAction.foreground
                                }
                            }
                            // Why the button cannot be pressed now. Its two
                            // lines are kept under every button, shown or
                            // not: a reason that comes (another card's change
                            // under way) moves no button of the row.
                            Caption13 {
                                objectName: "planActionReason"
                                readonly property bool shown: !card.actionEnabled && text !== ""
                                visible: planAction.visible
                                opacity: shown ? 1 : 0
                                Accessible.ignored: !shown
                                Layout.fillWidth: true
                                Layout.topMargin: -6
                                Layout.preferredHeight: Math.max(implicitHeight, 2 * lineSpace.height)
                                verticalAlignment: Text.AlignTop
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: VdFont.vdCaption
                                text: card.disabledReason
                                TextMetrics {
                                    id: lineSpace
                                    font: VdFont.vdCaption
                                    text: "Ag"
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- The success notice at the top edge.
    Rectangle {
        objectName: "billingSuccessToast"
        parent: tab
        z: 10
        visible: billing.successToast !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        implicitWidth: toastText.implicitWidth + 32
        implicitHeight: toastText.implicitHeight + 16
        radius: height / 2
        color: Theme.systemGreen
        Text {
            id: toastText
            anchors.centerIn: parent
            text: billing.successToast
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: billing.dismissSuccessToast()
        }
    }

    // ---- The plan change confirmation.
    VdSheet {
        id: confirmation
        objectName: "billingConfirmation"
        accessibleName: billing.confirmation.title
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 420
        padding: 24
        visible: billing.hasPendingChange
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        onClosed: billing.cancelPlanChange()
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: ColumnLayout {
            spacing: 14
            Text {
                objectName: "billingConfirmationTitle"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: billing.confirmation.title
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(15)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: billing.confirmation.message
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                VdButton {
                    objectName: "billingConfirmationCancel"
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    onClicked: billing.cancelPlanChange()
                }
                VdButton {
                    objectName: "billingConfirmationConfirm"
                    variant: billing.confirmation.destructive ? VdButton.Destructive : VdButton.Primary
                    text: billing.confirmation.action
                    onClicked: billing.confirmPlanChange()
                }
            }
        }
    }
}
