import QtQuick
import Vantor.Design
import Vantor.Chat

// The run-status line in its states and the queue notices with a queued
// row, from sample data. Shown by the design gallery's "Run status" tab
// (--gallery-status); --sample-dark starts it in the dark appearance.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1440
    implicitHeight: 900

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
    }

    component Heading: Text {
        font: VdFont.vdLabel
        color: Theme.vdTextPrimary
        topPadding: 10
        bottomPadding: 2
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 40
        clip: true

        // The columns wrap to the width of the page, so that none is cut off.
        Flow {
            id: content
            x: 24
            y: 16
            width: Math.max(720, root.width - 48)
            spacing: 32

            // The toolbar, the work-plan card, the scroll button, the banners,
            // the search bar and the starter cards over a sample model.
            Column {
                id: chrome
                width: 720
                spacing: 8
                readonly property var sampleModel: ChatStatusSamples.viewModel()

                DaemonChatView {
                    id: sampleView
                    viewModel: chrome.sampleModel
                    Component.onCompleted: hasMessagesForChrome = true
                }

                Heading {
                    text: "Toolbar"
                }
                ChatToolbar {
                    width: parent.width
                    view: sampleView
                }
                Heading {
                    text: "Work plan, expanded, one step in progress"
                }
                WorkPlanCardView {
                    width: parent.width
                    viewModel: chrome.sampleModel
                }
                Heading {
                    text: "Scroll to bottom: idle, hovered look, turning ring"
                }
                Row {
                    spacing: 24
                    leftPadding: 8
                    topPadding: 4
                    bottomPadding: 8
                    ScrollToBottomButton {}
                    ScrollToBottomButton { isProcessing: true }
                }
                Heading {
                    text: "Quota and credit banners"
                }
                QuotaBanner {
                    width: parent.width
                    view: sampleView
                }
                CreditBanner {
                    width: parent.width
                    view: sampleView
                }
                Heading {
                    text: "Search navigation bar"
                }
                SearchNavigationBar {
                    width: parent.width
                    query: "invoices from March"
                    current: 3
                    total: 12
                }
                Heading {
                    text: "Starter cards"
                }
                Row {
                    spacing: 10
                    GuidePromptStarterCard {
                        width: 300
                        title: "Summarise this week's meetings and list the decisions"
                        prompt: "Go through the meeting notes of this week and list every decision with its owner."
                    }
                    GuidePromptStarterCard {
                        width: 300
                        title: "Draft a reply to the latest customer e-mail"
                        prompt: "Read the newest customer e-mail and draft a friendly reply."
                    }
                }
            }

            Column {
                width: 680
                spacing: 8

                Heading {
                    text: "Run-status line: tools, sub-agent, progress, plan, retry"
                }
                StreamingStatusView {
                    width: parent.width
                    feed: ChatStatusSamples.runStatusFeed("busy")
                }
                Heading {
                    text: "Seven tools scroll; activity line and idle time"
                }
                StreamingStatusView {
                    width: parent.width
                    feed: ChatStatusSamples.runStatusFeed("scrolling")
                }
                Heading {
                    text: "Stalled"
                }
                StreamingStatusView {
                    width: parent.width
                    feed: ChatStatusSamples.runStatusFeed("stalled")
                }
                Heading {
                    text: "Compacting"
                }
                StreamingStatusView {
                    width: parent.width
                    feed: ChatStatusSamples.runStatusFeed("compacting")
                }
            }

            Column {
                width: 620
                spacing: 8

                Heading {
                    text: "Queue notices above the composer"
                }
                QueueNotices {
                    width: parent.width
                    externalMessages: ChatStatusSamples.externalMessages
                    queuedDrafts: ChatStatusSamples.queuedDrafts
                    texts: ChatStatusSamples.texts()
                }
                Heading {
                    text: "Queued row while the pointer is over it"
                }
                QueuedDraftRow {
                    width: parent.width
                    displayText: ChatStatusSamples.queuedDraftText
                    isHovering: true
                    editHelp: ChatStatusSamples.texts().editHelp
                    retractHelp: ChatStatusSamples.texts().retractHelp
                }
                Heading {
                    text: "Research plan card"
                }
                Blueprint {
                    width: parent.width
                    plan: ({ "type": "research_plan", "content": "1. Collect sources\n2. Compare\n3. Summarise" })
                }
                Blueprint {
                    width: parent.width
                    plan: ({ "type": "approved", "content": "1. Collect sources\n2. Compare\n3. Summarise" })
                }
            }
        }
    }
}
