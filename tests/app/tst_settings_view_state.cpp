// The settings view's state: the pane table, the pending tab and the
// General page's scroll request, the card's width.

#include "app/settings/SettingsFocusRequest.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantor::app;

// Drives SettingsViewState and the settingspane helpers directly, with no window and no QML. A tab
// number goes in through consumePendingTab, which answers whether there was a tab to hand back and
// raises the generation for tab 1. beginScroll then gives out the pending generation and
// finishScroll takes it back, so a scroll request passes through those three calls in that order.
// Tests that need a state make their own, so generations count from 0 again in each row.
class TestSettingsViewState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paneTable()
    {
        const QList<SettingsPane> panes = settingspane::allCases();
        QList<int> raw;
        for (const SettingsPane pane : panes)
            raw.append(int(pane));
        // The list order is not the numeric order: the raw values 0 to 6 each appear once, with 4
        // and 6 placed right after 0. Changing a raw value or moving a pane breaks this line.
        QCOMPARE(raw, (QList<int> {0, 4, 6, 1, 2, 3, 5}));
        for (const SettingsPane pane : panes) {
            QCOMPARE(settingspane::fromName(settingspane::name(pane)), pane);
            QCOMPARE(settingsPaneFromRaw(int(pane)), pane);
        }
        // 7 and -1 lie just outside the raw range 0 to 6 and must give no pane.
        QCOMPARE(settingsPaneFromRaw(7), std::nullopt);
        QCOMPARE(settingsPaneFromRaw(-1), std::nullopt);
        QCOMPARE(SettingsViewState::activePane(u"advanced"_qs), u"general"_qs);
        // The title lookup does not redirect: "advanced" keeps its own title here, and shows
        // "General" only after activePane has mapped it.
        QCOMPARE(SettingsViewState::paneTitle(u"advanced"_qs), u"Advanced"_qs);
        QCOMPARE(settingspane::title(settingspane::activePane(SettingsPane::advanced)),
                 u"General"_qs);
        QCOMPARE(settingspane::subtitle(SettingsPane::advanced),
                 settingspane::subtitle(SettingsPane::general));
        QCOMPARE(settingspane::icon(SettingsPane::remote), u"iphone.and.arrow.forward"_qs);
        QVERIFY(!settingspane::subtitle(SettingsPane::permissions).contains(u"Mac"_qs));
    }

    void pendingTabs_data()
    {
        QTest::addColumn<QVariant>("tab");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("nextGeneration");
        QTest::newRow("none") << QVariant() << false << 0;
        QTest::newRow("general") << QVariant(0) << true << 0;
        QTest::newRow("intelligence") << QVariant(1) << true << 1;
        QTest::newRow("meetings") << QVariant(6) << true << 0;
        // A number with no pane behind it still counts as consumed, so the sender clears it, but
        // it starts no scroll.
        QTest::newRow("7") << QVariant(7) << true << 0;
        QTest::newRow("-1") << QVariant(-1) << true << 0;
    }

    void pendingTabs()
    {
        QFETCH(QVariant, tab);
        QFETCH(bool, cleared);
        QFETCH(int, nextGeneration);
        SettingsViewState state;
        QCOMPARE(state.consumePendingTab(tab), cleared);
        QCOMPARE(state.nextGeneration(), nextGeneration);
        // beginScroll answers -1 when nothing is pending, so an expected generation of 0 becomes
        // -1 here.
        QCOMPARE(state.beginScroll(), nextGeneration ? nextGeneration : -1);
    }

    // A second request while the first scroll is pending scrolls again; the
    // older run writes nothing back, the newer one clears the request.
    void scrollRequestsByGeneration()
    {
        SettingsViewState state;
        state.consumePendingTab(QVariant(1));
        const int first = state.beginScroll();
        state.consumePendingTab(QVariant(1));
        const int second = state.beginScroll();
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
        state.finishScroll(first);
        // Finishing run 1 while generation 2 is pending changes nothing: the counter and the
        // pending generation both stay 2.
        QCOMPARE(state.focusRequest(), (SettingsFocusRequest {2, 2}));
        state.finishScroll(second);
        QCOMPARE(state.focusRequest(), (SettingsFocusRequest {2, std::nullopt}));
        QCOMPARE(state.beginScroll(), -1);
    }

    void cardWidth_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("width");
        QTest::newRow("narrow") << 600.0 << 568.0;
        // The card takes the available width less 32, at most 880 and never below 0: 911 gives
        // 879, 912 reaches 880, and 10 gives 0.
        QTest::newRow("just under") << 911.0 << 879.0;
        QTest::newRow("exact") << 912.0 << 880.0;
        QTest::newRow("wide") << 1400.0 << 880.0;
        QTest::newRow("tiny") << 10.0 << 0.0;
    }

    void cardWidth()
    {
        QFETCH(double, available);
        QFETCH(double, width);
        QCOMPARE(SettingsViewState::cardWidth(available), width);
    }

    void vocabularyDraft()
    {
        SettingsViewState state;
        QSignalSpy changes(&state, &SettingsViewState::meetingVocabularyDraftChanged);
        QVERIFY(!state.meetingVocabularyDraft().isValid());
        state.setMeetingVocabularyDraft(u"Kubernetes"_qs);
        // The same draft set again emits no change signal, hence one signal for two calls.
        state.setMeetingVocabularyDraft(u"Kubernetes"_qs);
        QCOMPARE(state.meetingVocabularyDraft().toString(), u"Kubernetes"_qs);
        QCOMPARE(changes.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsViewState)
#include "tst_settings_view_state.moc"
