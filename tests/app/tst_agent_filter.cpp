// The sidebar's agent filter in a window, over the real chat model and
// sidebar view against orlo-stub: the button's icon, tooltip and fills, the
// popover's rows, checkmarks and bounds, and what a pick reloads (request
// log), including a pick of the current choice.
#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "chat/avatars/AvatarAgent.h"
#include "design/theme/DesignTokens.h"

#include "chat/ChatModelFixture.h"
#include "support/InlineQml.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::chattest;
using namespace Qt::StringLiterals;

namespace {

const char *const filterDocument = R"(
import QtQuick
import Vantor.Design
import Vantor.App
AgentFilterDropdown {
    property QtObject sidebar: null
    readonly property color selectedFill: Theme.vdSelectedFill
    readonly property color restingFill: Theme.vdSurfaceSecondary
    x: 20; y: 20
    agents: sidebar ? sidebar.agents : null
    property sidebarAgentFilterState noFilter
    selection: sidebar ? sidebar.agentFilter : noFilter
    onSelected: agent => sidebar.selectAgentFilter(agent)
}
)";

QList<DaemonChatViewModel::AgentItem> someAgents(int count)
{
    QList<DaemonChatViewModel::AgentItem> list {DaemonChatViewModel::AgentItem::defaultAgent()};
    for (int i = 0; i < count; ++i)
        list << agent(u"agent-%1"_s.arg(i), u"Agent %1"_s.arg(i));
    return list;
}

} // namespace

class TestAgentFilter : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;

    struct Harness
    {
        Fixture f;
        ProjectsFixture projects;
        std::unique_ptr<DaemonSidebarView> view;
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> button;

        Harness()
        {
            f.model.setProjectsStore(&projects.store);
            DaemonSidebarView::Environment env;
            env.model = &f.model;
            env.projects = &projects.store;
            env.clock = &f.clock;
            view = std::make_unique<DaemonSidebarView>(std::move(env));
            engine.addImportPath(u"qrc:/"_s);
            window.resize(500, 500);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            button.reset(test::createInlineItem(
                    engine, QString::fromUtf8(filterDocument), window.contentItem(), nullptr,
                    {{u"sidebar"_s, QVariant::fromValue<QObject *>(view.get())}}));
            QVERIFY(button);
        }
        DaemonChatViewModel &m() { return f.model; }
        QObject *popover() { return button->property("popover").value<QObject *>(); }
        bool isOpen() { return popover()->property("visible").toBool(); }
        void open()
        {
            if (!isOpen())
                QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(button.get()));
            QTRY_VERIFY_WITH_TIMEOUT(isOpen(), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(popover()->property("opened").toBool(), 20000);
            // Its rows are made and the list sized when the window next
            // lays it out, which a busy machine does after `opened`.
            QQuickItem *rows = test::visibleItem(&window, u"agentFilterRows"_s);
            QVERIFY(rows);
            QVERIFY(test::waitSettled(rows));
        }
        QQuickItem *rowFor(const QString &name) { return test::visibleItem(&window, name); }
        // A click on the row once the open popover shows it where it stays:
        // its rows may come a little after it has opened.
        void clickRow(const QString &name)
        {
            QQuickItem *row = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((row = rowFor(name)) && test::waitSettled(row),
                                      qPrintable(name), 20000);
            QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(row));
        }
        QColor fill()
        {
            return test::itemNamed(button.get(), u"agentFilterFill"_s)
                    ->property("color")
                    .value<QColor>();
        }
        bool checked(const QString &row)
        {
            QQuickItem *item = rowFor(row);
            return item && item->property("isSelected").toBool();
        }
    };

    int sessionLoads(const QString &agentName)
    {
        int n = 0;
        for (const QJsonValue &r : m_stub.requests(u"/sessions"_s)) {
            const QJsonObject request = r.toObject();
            if (request.value(u"method"_s).toString() != u"GET")
                continue;
            const QStringList query = request.value(u"query"_s).toString().split(u'&');
            if (agentName.isEmpty() ? !request.value(u"query"_s).toString().contains(u"agent=")
                                    : query.contains(u"agent="_s + agentName))
                ++n;
        }
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_s});
        // The shipped face, as in the application: the rows are measured in it.
        design::PoppinsFont::registerIfNeeded();
        QVERIFY(m_stub.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub.port()));
    }

    void init() { m_stub.reset(); }

    void noAgentsShowsTheAllAgentsRowOnly()
    {
        Harness h;
        QCOMPARE(h.button->width(), 43.0);
        QCOMPARE(h.button->height(), 30.0);
        QCOMPARE(h.fill(), h.button->property("restingFill").value<QColor>());
        QCOMPARE(h.button->property("tooltipText").toString(), u"Filter by agent: All agents"_s);
        h.open();
        auto *rows = qobject_cast<QQuickItem *>(test::visibleItem(&h.window, u"agentFilterRows"_s));
        QVERIFY(rows);
        QCOMPARE(rows->property("count").toInt(), 1);
        QVERIFY(h.checked(u"agentFilterAllRow"_s));
        QVERIFY(test::visibleItem(&h.window, u"agentFilterCheckmark"_s));
        // The chosen row's title is set in the heavier weight, and fits.
        QQuickItem *allTitle = test::itemNamed(test::visibleItem(&h.window, u"agentFilterAllRow"_s),
                                               u"agentFilterRowTitle"_s);
        QVERIFY(allTitle);
        QVERIFY2(!allTitle->property("truncated").toBool(),
                 qPrintable(u"%1 of %2"_s.arg(allTitle->width())
                                    .arg(allTitle->property("implicitWidth").toReal())));
        // Open, the button keeps the selected fill with the pointer away.
        QTest::mouseMove(&h.window, QPoint(480, 480));
        QCOMPARE(h.fill(), h.button->property("selectedFill").value<QColor>());
    }

    void filterAgentMissingFromTheList()
    {
        Harness h;
        h.m().setAgents(someAgents(2));
        h.m().sidebarSessions()->setSidebarAgentFilter(agent(u"Scout"_s, u"Scout"_s));
        // The tooltip: the key's text, ": ", the agent's name.
        QCOMPARE(h.button->property("tooltipText").toString(), u"Filter by agent: Scout"_s);
        QQuickItem *icon = test::itemNamed(h.button.get(), u"agentFilterButtonIcon"_s);
        QVERIFY(icon);
        QQuickItem *face = icon->childItems().value(0);
        QVERIFY(face);
        QCOMPARE(face->property("agent").value<AvatarAgent>().displayName(), u"Scout"_s);
        h.open();
        QVERIFY(!h.checked(u"agentFilterAllRow"_s));
        QVERIFY(!h.checked(u"agentFilterRow_agent-0"_s));
        QVERIFY(!h.checked(u"agentFilterRow_agent-1"_s));
        QVERIFY(h.rowFor(u"agentFilterRow_agent-1"_s));
    }

    // A pick closes the popover and reloads once for a new agent; the same
    // agent again, or all agents while none is set, reloads nothing.
    void pickReloadsOnlyForANewChoice()
    {
        Harness h;
        QList<DaemonChatViewModel::AgentItem> agents {
                DaemonChatViewModel::AgentItem::defaultAgent(), agent(u"Scout"_s, u"Scout"_s),
                agent(u"Ivy"_s, u"Ivy"_s)};
        h.m().setAgents(agents);

        h.open();
        h.clickRow(u"agentFilterAllRow"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!h.isOpen(), 20000);
        test::runQueuedWork();
        QCOMPARE(sessionLoads(QString()), 0);

        h.open();
        h.clickRow(u"agentFilterRow_Scout"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!h.isOpen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(sessionLoads(u"Scout"_s), 1, 20000);
        QCOMPARE(h.m().sidebarSessions()->sidebarAgentFilter()->id, u"Scout"_s);

        h.open();
        QVERIFY(h.checked(u"agentFilterRow_Scout"_s));
        QVERIFY(!h.checked(u"agentFilterAllRow"_s));
        h.clickRow(u"agentFilterRow_Scout"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!h.isOpen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(sessionLoads(u"Scout"_s), 1, 20000);

        // Back to all agents: one load without the agent.
        h.open();
        h.clickRow(u"agentFilterAllRow"_s);
        QTRY_COMPARE_WITH_TIMEOUT(sessionLoads(QString()), 1, 20000);
        QVERIFY(!h.m().sidebarSessions()->sidebarAgentFilter());
    }

    // From the keyboard: the button opens on Return with no row lit, Down
    // walks the rows (lighting one at a time), Up walks back, and Return
    // picks the lit row, as a click on it would.
    void keyboardWalksAndPicks()
    {
        Harness h;
        h.m().setAgents({DaemonChatViewModel::AgentItem::defaultAgent(),
                         agent(u"Scout"_s, u"Scout"_s), agent(u"Ivy"_s, u"Ivy"_s)});
        h.button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&h.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(h.popover()->property("opened").toBool(), 20000);
        QVERIFY(test::waitSettled(test::visibleItem(&h.window, u"agentFilterRows"_s)));
        const QStringList rows {u"agentFilterAllRow"_s, u"agentFilterRow_"_s,
                                u"agentFilterRow_Scout"_s, u"agentFilterRow_Ivy"_s};
        const auto lit = [&] {
            QStringList out;
            for (const QString &row : rows) {
                QQuickItem *item = h.rowFor(row);
                if (item && item->property("isCurrent").toBool())
                    out << row;
            }
            return out;
        };
        QCOMPARE(lit(), QStringList());
        for (const int step : {0, 1, 2, 3}) {
            QTest::keyClick(&h.window, Qt::Key_Down);
            QTRY_COMPARE_WITH_TIMEOUT(lit(), QStringList {rows.at(step)}, 20000);
        }
        QTest::keyClick(&h.window, Qt::Key_Up);
        QTRY_COMPARE_WITH_TIMEOUT(lit(), QStringList {rows.at(2)}, 20000);
        QTest::keyClick(&h.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!h.isOpen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(sessionLoads(u"Scout"_s), 1, 20000);
        QCOMPARE(h.m().sidebarSessions()->sidebarAgentFilter()->id, u"Scout"_s);
    }

    // 500 agents: the popover stops at 320 high, scrolls, is as wide as its
    // widest row, and builds only the rows in view.
    void longListsScrollAndBuildOnlyTheRowsInView()
    {
        Harness h;
        QList<DaemonChatViewModel::AgentItem> agents = someAgents(499);
        agents[250].displayName = u"An agent with a rather longer display name"_s;
        h.m().setAgents(agents);
        h.open();
        auto *popup = h.popover();
        QCOMPARE(popup->property("height").toReal(), 320.0);
        auto *rows = test::visibleItem(&h.window, u"agentFilterRows"_s);
        QCOMPARE(rows->property("count").toInt(), 501);
        const QList<QQuickItem *> built = test::itemsNamed(rows, u"agentFilterRowTitle"_s);
        QVERIFY2(built.size() < 40, qPrintable(QString::number(built.size())));
        // The long name's row fits without eliding once scrolled to.
        const qreal width = popup->property("width").toReal();
        QVERIFY(width > 200);
        QMetaObject::invokeMethod(rows, "positionViewAtIndex", Q_ARG(int, 251),
                                  Q_ARG(int, 0 /* Beginning */));
        QQuickItem *longRow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((longRow = h.rowFor(u"agentFilterRow_agent-249"_s)) != nullptr,
                                 20000);
        QQuickItem *title = test::itemNamed(longRow, u"agentFilterRowTitle"_s);
        QVERIFY(title);
        QVERIFY(!title->property("truncated").toBool());
    }
};

QTEST_MAIN(TestAgentFilter)
#include "tst_agent_filter.moc"
