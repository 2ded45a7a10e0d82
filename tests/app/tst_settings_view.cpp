// The settings view in a window: the pane header (Advanced shows General),
// the card's width, the pending tab handed back to the main window and the
// General page's scroll to its Intelligence section.

#include "app/settings/SettingsFocusRequest.h"
#include "app/shell/AppSetup.h"
#include "support/InlineQml.h"
#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

class TestSettingsView : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;

    QQuickItem *make(const QVariantMap &initial, int width = 1200)
    {
        m_window.resize(width, 800);
        return test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSettingsView { anchors.fill: parent }"_qs,
                m_window.contentItem(), nullptr, initial);
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void advancedShowsGeneral()
    {
        std::unique_ptr<QQuickItem> view(make({{u"selectedPane"_qs, u"advanced"_qs}}));
        QVERIFY(view);
        QQuickItem *title = test::visibleItem(view.get(), u"settingsPaneTitle"_qs);
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), u"General"_qs);
        QVERIFY(test::visibleItem(view.get(), u"generalSettingsPage"_qs));
    }

    void cardWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("card");
        QTest::newRow("narrow") << 700 << 668.0;
        QTest::newRow("wide") << 1200 << 880.0;
    }

    void cardWidth()
    {
        QFETCH(int, width);
        QFETCH(double, card);
        std::unique_ptr<QQuickItem> view(make({{u"selectedPane"_qs, u"voice"_qs}}, width));
        QVERIFY(view);
        QQuickItem *cardItem = test::visibleItem(view.get(), u"settingsCard"_qs);
        QVERIFY(cardItem);
        QTRY_COMPARE_WITH_TIMEOUT(cardItem->width(), card, 20000);
        QCOMPARE(test::visibleItem(view.get(), u"settingsPaneTitle"_qs)->property("text"),
                 QVariant(u"Voice"_qs));
    }

    // Tab 1 opens General scrolled to Intelligence; the tab is handed back,
    // the request ends with generation 1 and nothing pending.
    void intelligenceRequest()
    {
        std::unique_ptr<QQuickItem> view(
                make({{u"selectedPane"_qs, u"general"_qs}, {u"pendingTab"_qs, 1}}));
        QVERIFY(view);
        auto *state = view->property("viewState").value<SettingsViewState *>();
        QVERIFY(state);
        QCOMPARE(state->nextGeneration(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!state->focusRequest().pendingIntelligenceGeneration, 20000);

        // The main window clears the tab it handed over; the same number
        // sent again counts again, also before the first scroll has run.
        QSignalSpy consumed(view.get(), SIGNAL(pendingTabConsumed()));
        view->setProperty("pendingTab", QVariant());
        view->setProperty("pendingTab", 1);
        view->setProperty("pendingTab", QVariant());
        view->setProperty("pendingTab", 1);
        QCOMPARE(consumed.count(), 2);
        QCOMPARE(state->nextGeneration(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!state->focusRequest().pendingIntelligenceGeneration, 20000);

        view->setProperty("pendingTab", QVariant());
        view->setProperty("pendingTab", 7);
        QCOMPARE(consumed.count(), 3);
        QCOMPARE(state->nextGeneration(), 3);
    }
};

QTEST_MAIN(TestSettingsView)
#include "tst_settings_view.moc"
