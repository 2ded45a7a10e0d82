// Nothing clipped at the sizes a person uses: the home page's hero and its
// overview at the width the window's default and minimum sizes leave it, the
// Permissions pane at the minimum's, and at both the Artifacts page with its
// preview open (against the stand-in engine's files), the first-run
// questionnaire's two steps, the new-schedule sheet with its templates, the
// new task's composer with its controls, a table of the other pages beside
// the sidebar (Home, Meetings, Projects, Agents, the agent editor, Connectors
// and its panes, every Settings pane), one of the sheets over the window and
// the Delete Task question, in English, Japanese and Simplified Chinese. A
// text that elides, or is cut at its line limit, while it could wrap fails
// the test with its words (unless it shows its whole text on hover); so does
// a text pushed past its own box, a layout's or a row's item pushed past it,
// where it is clipped or drawn under its neighbours, and a text or control
// of a page or sheet that lies past its edges where no scrolling reaches it.

#include "app/TaskSurfaceFixture.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentItemListModel.h"
#include "app/billing/BillingCoordinator.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardHero.h"
#include "app/navigation/NavigationShell.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "app/projects/MoveToProjectSheet.h"
#include "app/published/PublishedFilesPageState.h"
#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SidebarListDeriver.h"
#include "app/skills/SkillEditor.h"
#include "app/skills/SkillsPage.h"
#include "app/skills/SkillsSplitState.h"
#include "app/skills/SkillsViewModel.h"
#include "app/updates/ReleaseNote.h"
#include "app/updates/WhatsNewController.h"
#include "design/feedback/ToastManager.h"
#include "e2e/WebViewTestMain.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/DaemonStatus.h"
#include "platform/Defaults.h"
#include "support/InlineQml.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"
#include "support/ZipBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;

namespace {

// The window's sizes: the default and the minimum, less the sidebar.
constexpr double sidebarWidth = 290;
constexpr double defaultWindowWidth = 1100;
constexpr double minimumWindowWidth = 900;

// The items a walk goes through: a web view's own are the web engine's
// (a page's text is no item), of classes that library builds without type
// information, which the undefined-behaviour checks of any call on them
// report as no object at all.
QList<QQuickItem *> walkedChildren(QQuickItem *item)
{
    return item->inherits("QQuickWebEngineView") ? QList<QQuickItem *>() : item->childItems();
}

// Pictures of another application's screens, drawn as it draws them: the
// Connectors example's phone and desktop cut a long message after three or
// four lines and a title after one, on purpose.
bool isPicture(QQuickItem *item)
{
    static const QStringList pictures {u"connectorMobileMock"_qs, u"connectorDadezizMock"_qs};
    return pictures.contains(item->objectName());
}

// Every visible text under `item` that is cut (elided or stopped at its
// line limit), with its words.
QStringList cutTexts(QQuickItem *item)
{
    QStringList cut;
    if (!item->isVisible() || isPicture(item))
        return cut;
    // A text set smaller to fit (fontSizeMode) may report itself truncated
    // from a larger size it tried: what counts is whether it fits.
    bool fitted = false;
    if (item->property("fontSizeMode").toInt() != 0) {
        QFont smallest = item->property("font").value<QFont>();
        smallest.setPixelSize(item->property("minimumPixelSize").toInt());
        fitted = QFontMetricsF(smallest).horizontalAdvance(item->property("text").toString())
                <= item->width();
    }
    // A line kept to one line on purpose shows its whole text on hover.
    const bool wholeOnHover = item->property("showsWholeTextOnHover").toBool();
    if (item->inherits("QQuickText") && item->property("truncated").toBool() && !fitted
        && !wholeOnHover)
        cut << item->property("text").toString();
    for (QQuickItem *child : walkedChildren(item))
        cut << cutTexts(child);
    return cut;
}

QString describe(QQuickItem *item)
{
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        return text;
    const QString name = item->objectName();
    return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
}

// Every visible text under `item` wider than its own box (so clipped, or
// drawn over what lies beside it), and every item a layout placed past the
// layout's own edges, with their words or names.
QStringList overflowing(QQuickItem *item)
{
    QStringList out;
    if (!item->isVisible() || item->opacity() == 0 || isPicture(item))
        return out;
    const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
    if (text && item->property("elide").toInt() == 0 && item->property("fontSizeMode").toInt() == 0
        && item->property("contentWidth").toDouble() > item->width() + 1)
        out << u"%1 (%2 px in %3)"_qs.arg(describe(item))
                        .arg(item->property("contentWidth").toDouble())
                        .arg(item->width());
    // A flow wraps what it holds: a piece past its trailing edge is cut; so
    // is a piece of a row held narrower than what it holds.
    if (QQuickItem *parent = item->parentItem(); parent
        && (parent->inherits("QQuickFlow")
            || (parent->inherits("QQuickRow") && parent->width() > 0
                && parent->width() < parent->implicitWidth() - 0.5))) {
        const QRectF box = item->mapRectToItem(parent, QRectF(0, 0, item->width(), item->height()));
        if (box.right() > parent->width() + 1)
            out << u"%1 (ends at %2 in a row or flow %3 px wide)"_qs.arg(describe(item))
                            .arg(box.right())
                            .arg(parent->width());
    }
    if (QQuickItem *parent = item->parentItem(); parent && parent->inherits("QQuickLayout")) {
        const QRectF box = item->mapRectToItem(parent, QRectF(0, 0, item->width(), item->height()));
        if (box.left() < -1 || box.right() > parent->width() + 1)
            out << u"%1 (at %2 to %3 in a layout %4 px wide)"_qs.arg(describe(item))
                            .arg(box.left())
                            .arg(box.right())
                            .arg(parent->width());
    }
    for (QQuickItem *child : walkedChildren(item))
        out << overflowing(child);
    return out;
}

QList<QQuickItem *> visualDescendants(QQuickItem *item)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : walkedChildren(item))
        out << child << visualDescendants(child);
    return out;
}

// Each of `items` that reaches past the left or right edge of `frame`,
// with where it lies.
QStringList pastEdges(QQuickItem *frame, const QList<QQuickItem *> &items, const QString &frameName)
{
    QStringList out;
    for (QQuickItem *item : items) {
        const QRectF box = item->mapRectToItem(frame, QRectF(0, 0, item->width(), item->height()));
        if (box.left() < -0.5 || box.right() > frame->width() + 0.5)
            out << u"%1 (%2 to %3 in a %4 %5 px wide)"_qs.arg(describe(item))
                            .arg(box.left())
                            .arg(box.right())
                            .arg(frameName)
                            .arg(frame->width());
    }
    return out;
}

// Whether a person reads or works `item`: a text, a control, or an item
// that takes presses or the keyboard (not a shadow or a frame).
bool isContent(QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit")
            || item->inherits("QQuickTextInput") || item->inherits("QQuickControl")
            || item->acceptedMouseButtons() != Qt::NoButton || item->activeFocusOnTab()
            || item->inherits("QQuickFlickable");
}

// Every visible text or control under `frame` that lies past its edges
// where nothing scrolls to it: a flickable's content is reached by
// scrolling, so only the flickable itself must lie inside.
QStringList outOfReach(QQuickItem *frame, QQuickItem *item, const QString &frameName)
{
    QStringList out;
    for (QQuickItem *child : walkedChildren(item)) {
        if (!child->isVisible() || child->opacity() == 0 || child->width() <= 0
            || child->height() <= 0)
            continue;
        const QRectF box =
                child->mapRectToItem(frame, QRectF(0, 0, child->width(), child->height()));
        if (isContent(child)
            && (box.left() < -0.5 || box.top() < -0.5 || box.right() > frame->width() + 0.5
                || box.bottom() > frame->height() + 0.5))
            out << u"%1 (%2,%3 to %4,%5 in a %6 %7x%8)"_qs.arg(describe(child))
                            .arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom())
                            .arg(frameName)
                            .arg(frame->width())
                            .arg(frame->height());
        else if (!child->inherits("QQuickFlickable"))
            out << outOfReach(frame, child, frameName);
    }
    return out;
}

// A page's or a sheet's cuts: texts cut or pushed past their boxes, items
// past their layouts, and what lies out of reach of `frame`.
QStringList cutsIn(QQuickItem *frame, const QString &frameName)
{
    return cutTexts(frame) + overflowing(frame) + outOfReach(frame, frame, frameName);
}

// Where `frame`, a sheet's box, reaches past the window's edges.
QStringList pastWindow(QQuickItem *frame, QSize windowSize, const QString &frameName)
{
    const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    if (box.top() < -0.5 || box.bottom() > windowSize.height() + 0.5 || box.left() < -0.5
        || box.right() > windowSize.width() + 0.5)
        return {u"the %1 (%2,%3 to %4,%5 in a window %6x%7)"_qs.arg(frameName)
                        .arg(box.left())
                        .arg(box.top())
                        .arg(box.right())
                        .arg(box.bottom())
                        .arg(windowSize.width())
                        .arg(windowSize.height())};
    return {};
}

DaemonStatus statusWith(const QStringList &capabilities)
{
    DaemonStatus status;
    status.capabilities = capabilities;
    status.version = u"1.0"_qs;
    status.uptime = 5;
    return status;
}

// Names and sentences as long as a person gives them.
const QString longProjectName = u"Quarterly planning for the garden and the new greenhouse"_qs;
const QString longDescription = u"Everything about the spring planting: seeds to order, the "
                                u"beds to dig, the watering plan and the budget for the year."_qs;

// Removes the translators installed since `before` was taken.
void removeTranslatorsSince(const QList<QTranslator *> &before)
{
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        if (!before.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}

// A case of each language at the window's default and at its minimum size
// (each as high as the window leaves the page under its menu bar).
void addLanguageAndSizeRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("windowSize");
    for (const char *language : {"en", "ja", "zh-Hans"}) {
        QTest::addRow("%s, default size", language)
                << QString::fromLatin1(language) << QSize(int(defaultWindowWidth), 700);
        QTest::addRow("%s, minimum size", language)
                << QString::fromLatin1(language) << QSize(int(minimumWindowWidth), 500);
    }
}

// The application's texts in `language` for as long as it lives.
class Translated
{
public:
    explicit Translated(const QString &language)
        : m_before(QCoreApplication::instance()->findChildren<QTranslator *>())
    {
        app::installTranslations(*QCoreApplication::instance(), {language});
    }
    ~Translated() { removeTranslatorsSince(m_before); }
    Q_DISABLE_COPY_MOVE(Translated)

private:
    QList<QTranslator *> m_before;
};

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;
    QTemporaryDir m_dir;
    test::StubEngineProcess m_stub;
    // What the pages beside the sidebar are handed, made once.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<AgentConfigCoordinator> m_agentConfig;
    std::unique_ptr<app::AgentEditorViewModel> m_editor;
    std::unique_ptr<app::AgentItemListModel> m_agents;
    std::unique_ptr<app::BillingCoordinator> m_billing;

    // The stand-in engine's agents and projects, the projects' capability,
    // and the models the Agents, agent editor and billing pages read.
    void preparePages()
    {
        if (m_agents)
            return;
        m_stub.controlCall(
                "POST", u"/control/agents"_qs,
                QJsonDocument(QJsonObject {{u"name"_qs, u"writer"_qs},
                                           {u"display_name"_qs, u"Weekly report writer"_qs},
                                           {u"description"_qs, longDescription},
                                           {u"prompt"_qs, longDescription}})
                        .toJson(QJsonDocument::Compact));
        QJsonArray projects;
        for (int day = 1; day <= 3; ++day)
            projects.append(
                    QJsonObject {{u"id"_qs, u"p%1"_qs.arg(day)},
                                 {u"name"_qs, day == 1 ? longProjectName : u"Trip %1"_qs.arg(day)},
                                 {u"description"_qs, longDescription},
                                 {u"color"_qs, u"green"_qs},
                                 {u"icon"_qs, u"rocket"_qs},
                                 {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs},
                                 {u"updated_at"_qs, u"2026-01-0%1T00:00:00Z"_qs.arg(day)},
                                 {u"session_count"_qs, day}});
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           QJsonDocument(QJsonObject {{u"projects"_qs, projects}})
                                   .toJson(QJsonDocument::Compact));
        ProjectsStore::shared().applyDaemonStatus(statusWith({u"project_entity_v1"_qs}));
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"pages.ini"_qs));
        m_agentConfig = std::make_unique<AgentConfigCoordinator>(DaemonClient(m_stub.port()));
        m_editor = std::make_unique<app::AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(m_stub.port())),
                m_agentConfig.get());
        test::wait(m_editor->load(u"writer"_qs));
        m_agents = std::make_unique<app::AgentItemListModel>();
        DaemonChatViewModelTypes::AgentItem writer;
        writer.id = u"writer"_qs;
        writer.name = u"writer"_qs;
        writer.displayName = u"Weekly report writer"_qs;
        writer.skillCount = 2;
        writer.commandCount = 1;
        m_agents->setAgents({DaemonChatViewModelTypes::AgentItem::defaultAgent(), writer});
        // No cloud: the plans are the built-in catalogue's.
        m_billing = std::make_unique<app::BillingCoordinator>(
                app::BillingCoordinator::Environment {m_defaults.get(), nullptr, nullptr});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Artifacts page lists the stand-in engine's published files.
        QVERIFY(m_stub.startAsEngine(m_dir.filePath(u"engine"_qs)));
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.resize(1400, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void heroFits_data() { addLanguageAndSizeRows(); }

    void heroFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const Translated translated(language);
        platform::Defaults defaults(m_dir.filePath(language + u".ini"));
        defaults.setValue(u"userDisplayName"_qs, u"demo"_qs);
        const QString greeting = app::DashboardControlCenterHero::greeting(defaults);
        // The page's own margins are 40 each side.
        const double width =
                app::DashboardControlCenterHero::contentWidth(windowWidth - sidebarWidth - 80);
        std::unique_ptr<QQuickItem> hero(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nDashboardControlCenterHero { width: %1; greeting: \"%2\" }"_qs
                        .arg(width)
                        .arg(greeting),
                m_window.contentItem()));
        QVERIFY(hero);
        // Laid out and drawn before its texts are measured.
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(hero.get());
        hero.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }

    // The Permissions pane at the width the minimum window leaves it: its
    // rows' titles, details and states wrap (no engine here: its rows read
    // as unknown, its errors show).
    void permissionsPaneFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "ja", "zh-Hans"})
            QTest::addRow("%s", language) << QString::fromLatin1(language);
    }

    void permissionsPaneFits()
    {
        QFETCH(QString, language);
        const Translated translated(language);
        const double width = minimumWindowWidth - sidebarWidth;
        std::unique_ptr<QQuickItem> pane(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nPermissionsTab { width: %1; height: 900 }"_qs
                        .arg(width),
                m_window.contentItem()));
        QVERIFY(pane);
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(pane.get()) + overflowing(pane.get());
        pane.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }

    // The Artifacts page as the window's default and minimum sizes leave it,
    // with the first file's preview open beside the list: the rows' titles,
    // facts and buttons, the header, the paging bar and the preview's header.
    void artifactsPageFits_data() { addLanguageAndSizeRows(); }

    void artifactsPageFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const double windowHeight = windowSize.height();
        const Translated translated(language);
        const double width = windowWidth - sidebarWidth;
        // The window's menu bar and the page's own top edge.
        const double height = windowHeight - 30;
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nPublishedFilesView { width: %1; height: %2; title: \"Artifacts\" }"_qs
                        .arg(width)
                        .arg(height),
                m_window.contentItem()));
        QVERIFY(page);
        // The files are listed and the first one's preview has slid in.
        QTRY_VERIFY_WITH_TIMEOUT(
                test::itemNamed(page.get(), u"publishedPreviewTitle"_qs)
                        && !test::itemNamed(page.get(), u"publishedPreviewTitle"_qs)
                                    ->property("text")
                                    .toString()
                                    .isEmpty(),
                20000);
        QQuickItem *panel = test::itemNamed(page.get(), u"publishedPreviewContainer"_qs);
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->x() + panel->width(), width, 10000);
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(page.get());
        const QStringList over = overflowing(page.get());
        // The list column ends where the panel begins.
        QQuickItem *list = test::itemNamed(page.get(), u"publishedListColumn"_qs);
        QVERIFY(list);
        const double listWidth = list->width();
        page.reset();
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut in a list %1 px wide: "_qs.arg(listWidth) + cut.join(u" | ")));
        QVERIFY2(over.isEmpty(),
                 qPrintable(u"overflowing in a list %1 px wide: "_qs.arg(listWidth)
                            + over.join(u" | ")));
    }

    // The first-run questionnaire fills the window: both steps' choices at
    // the window's default and minimum sizes (under the menu bar).
    void questionnaireFits_data() { addLanguageAndSizeRows(); }

    void questionnaireFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const double windowHeight = windowSize.height();
        const Translated translated(language);
        // The choices' labels follow the application's language setting.
        platform::Defaults::standard().setValue(u"AppleLanguages"_qs, QStringList {language});
        app::OnboardingViewModel model;
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nOnboardingView { width: %1; height: %2 }"_qs
                        .arg(windowWidth)
                        .arg(windowHeight - 28),
                m_window.contentItem(), nullptr, {{u"viewModel"_qs, QVariant::fromValue(&model)}}));
        QVERIFY(view);
        QStringList cut;
        model.chooseRole(u"other"_qs);
        (void)m_window.grabWindow();
        cut << cutTexts(view.get()) << overflowing(view.get());
        model.setStep(app::OnboardingViewModel::Step::useCases);
        model.setSelectedUseCases({u"coding"_qs, u"research"_qs});
        (void)m_window.grabWindow();
        cut << cutTexts(view.get()) << overflowing(view.get());
        view.reset();
        platform::Defaults::standard().remove(u"AppleLanguages"_qs);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The new-schedule sheet over the Schedules page in a window of the
    // default and the minimum size: every template chip within the sheet,
    // the sheet within the window (a low window scrolls it), nothing cut.
    void scheduleSheetFits_data() { addLanguageAndSizeRows(); }

    void scheduleSheetFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSchedulesView { anchors.fill: parent }"_qs,
                m_window.contentItem()));
        QVERIFY(page);
        QQmlProperty(page.get(), u"page.isAddingNew"_qs).write(true);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = test::itemNamed(m_window.contentItem(), u"scheduleNewEditor"_qs)), 10000);
        QQuickItem *create = test::itemNamed(editor, u"scheduleEditorSave"_qs);
        QVERIFY(create);
        // Opened and settled in its place.
        QTRY_VERIFY_WITH_TIMEOUT(editor->height() > 0 && editor->isVisible(), 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(editor) + overflowing(editor);
        const QRectF sheet =
                editor->mapRectToScene(QRectF(0, 0, editor->width(), editor->height()));
        if (sheet.top() < -0.5 || sheet.bottom() > windowSize.height() + 0.5)
            cut << u"the sheet (%1 to %2 in a window %3 px high)"_qs.arg(sheet.top())
                            .arg(sheet.bottom())
                            .arg(windowSize.height());
        for (QQuickItem *chip : visualDescendants(editor)) {
            if (!chip->objectName().startsWith(u"scheduleTemplate_"_qs))
                continue;
            const QRectF box =
                    chip->mapRectToItem(editor, QRectF(0, 0, chip->width(), chip->height()));
            if (box.right() > editor->width() - 20 + 0.5)
                cut << u"%1 (ends at %2 in a sheet %3 px wide)"_qs.arg(chip->objectName())
                                .arg(box.right())
                                .arg(editor->width());
        }
        // Whatever does not fit is reached by scrolling.
        QQuickItem *scroll = test::itemNamed(editor, u"scheduleEditorSheetScroll"_qs);
        QQuickItem *frame = scroll ? scroll : editor;
        const QRectF button =
                create->mapRectToItem(frame, QRectF(0, 0, create->width(), create->height()));
        const double reach = scroll && scroll->property("interactive").toBool()
                ? scroll->property("contentHeight").toDouble() - scroll->height()
                : 0;
        if (button.bottom() - std::max(0.0, reach) > frame->height() + 0.5)
            cut << u"Create (%1 px below the sheet's end)"_qs.arg(
                    button.bottom() - std::max(0.0, reach) - frame->height());
        QQmlProperty(page.get(), u"page.isAddingNew"_qs).write(false);
        page.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // Customize's Skills page with an installed skill selected, as the
    // window's default and minimum sizes leave it: the section tabs, the
    // list's row, and the detail card's name, actions (Uninstall among them),
    // description and prompt inside the card.
    void skillsPageFits_data() { addLanguageAndSizeRows(); }

    void skillsPageFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        const QString description = u"Turns a week of notes, meetings and messages into one short "
                                    u"report with the decisions taken and the work still open."_qs;
        // A prompt with a line no space breaks: it wraps anywhere.
        const QString promptText = QString(description + u"\n"_qs).repeated(3)
                + u"https://example.com/reports/weekly/"_qs + QString(120, u'x');
        m_stub.controlCall(
                "POST", u"/control/skills"_qs,
                QJsonDocument(
                        QJsonObject {
                                {u"replace"_qs, true},
                                {u"skills"_qs,
                                 QJsonArray {QJsonObject {
                                         {u"name"_qs, u"weekly-report"_qs},
                                         {u"description"_qs, description},
                                         {u"prompt"_qs, promptText},
                                         {u"source"_qs, u"marketplace"_qs},
                                         {u"install_source"_qs, u"marketplace"_qs},
                                         {u"marketplace_slug"_qs, u"weekly-report"_qs},
                                         // Its secret unset: Configure secrets too.
                                         {u"required_secrets"_qs,
                                          QJsonArray {QJsonObject {{u"key"_qs, u"NOTES_TOKEN"_qs},
                                                                   {u"label"_qs, u"Notes token"_qs},
                                                                   {u"required"_qs, true}}}}}}}})
                        .toJson(QJsonDocument::Compact));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSkillsView { width: %1; height: %2; initialTab: 0 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(view);
        QQuickItem *prompt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((prompt = test::itemNamed(view.get(), u"skillDetailPromptText"_qs))
                                         && prompt->isVisible()
                                         && !prompt->property("text").toString().isEmpty(),
                                 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(view.get()) + overflowing(view.get());
        QQuickItem *card = test::itemNamed(view.get(), u"installedCard"_qs);
        QVERIFY(card);
        QList<QQuickItem *> parts;
        for (const QString &name :
             {u"skillUninstallButton"_qs, u"skillViewDetailsButton"_qs, u"skillSecretsButton"_qs,
              u"skillDetailDescription"_qs, u"skillDetailPromptText"_qs}) {
            parts << test::itemNamed(card, name);
            QVERIFY2(parts.last(), qPrintable(name));
        }
        cut << pastEdges(card, parts, u"card"_qs);
        view.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // A page's empty state in the column the Memory Atlas gives it (at most
    // 420 wide, 24 in from each edge of the page at the minimum size), told
    // that column's width: its title and sentence wrap within it.
    void emptyStateFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "ja", "zh-Hans"})
            QTest::addRow("%s", language) << QString::fromLatin1(language);
    }

    void emptyStateFits()
    {
        QFETCH(QString, language);
        const Translated translated(language);
        const double pageWidth = minimumWindowWidth - sidebarWidth;
        std::unique_ptr<QQuickItem> page(test::createInlineItem(m_engine, uR"(import QtQuick
import QtQuick.Layouts
import Vantor.Design
Item {
    width: %1
    height: 500
    ColumnLayout {
        objectName: "column"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        EmptyStateView {
            objectName: "emptyState"
            Layout.alignment: Qt.AlignHCenter
            maximumTextWidth: Math.min(%1 - 48, 420)
            icon: "brain"
            title: qsTrId("MemoryAtlas.Empty.Title")
            subtitle: qsTrId("MemoryAtlas.Empty.Subtitle")
            fillsAvailableSpace: false
        }
    }
})"_qs.arg(pageWidth),
                                                                m_window.contentItem()));
        QVERIFY(page);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(page.get()) + overflowing(page.get());
        QQuickItem *state = test::itemNamed(page.get(), u"emptyState"_qs);
        QVERIFY(state);
        QList<QQuickItem *> texts;
        for (QQuickItem *text : visualDescendants(state)) {
            if (text->inherits("QQuickText") && text->isVisible())
                texts << text;
        }
        cut << pastEdges(page.get(), texts, u"page"_qs);
        page.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The Schedules page with a schedule's detail beside the list, in a
    // window of the default and the minimum size: the header's status, its
    // meta line (timing, agent, next run) and run mode beside the switch and
    // the delete button, and the prompt below.
    void scheduleDetailFits_data() { addLanguageAndSizeRows(); }

    void scheduleDetailFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        // Beside the sidebar, under the menu bar.
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSchedulesView { width: %1; height: %2 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(page);
        QObject *state = QQmlProperty(page.get(), u"page"_qs).read().value<QObject *>();
        QVERIFY(state);
        // One named schedule, made once for the whole run; the oldest is
        // selected.
        QQuickItem *header = nullptr;
        const auto detailShown = [&] {
            header = test::itemNamed(page.get(), u"scheduleDetailHeader"_qs);
            return header && header->isVisible() && header->width() > 0;
        };
        QTest::qWait(0);
        if (!QTest::qWaitFor(detailShown, 3000)) {
            QVERIFY(QMetaObject::invokeMethod(
                    state, "saveNew", Q_ARG(QVariant, QVariant()), Q_ARG(QString, u"@daily"_qs),
                    Q_ARG(QString, u"Summarise the news of the day in five short points"_qs),
                    Q_ARG(bool, false), Q_ARG(QVariant, QVariant())));
        }
        QTRY_VERIFY_WITH_TIMEOUT(detailShown(), 20000);
        QQuickItem *meta = test::itemNamed(header, u"scheduleDetailMeta"_qs);
        QVERIFY(meta);
        // Its sentence, agent and next run are in.
        QTRY_VERIFY_WITH_TIMEOUT(meta->childItems().size() >= 5, 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(header) + overflowing(header);
        const QRectF box =
                header->mapRectToItem(page.get(), QRectF(0, 0, header->width(), header->height()));
        if (box.right() > page->width() + 0.5)
            cut << u"the header (ends at %1 in a page %2 px wide)"_qs.arg(box.right())
                            .arg(page->width());
        page.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The new task's composer as wide as the window's default and minimum
    // sizes leave it, with the chat screen's controls under the text: the
    // working folder and the project, the agent, and the send button kept
    // inside the card by its padding.
    void composerFits_data() { addLanguageAndSizeRows(); }

    void composerFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const double windowWidth = windowSize.width();
        const Translated translated(language);
        // The new task's column keeps 36 each side and is at most 820 wide.
        const double width = std::min(windowWidth - sidebarWidth - 72, 820.0);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(m_engine, uR"(import QtQuick
import QtQuick.Layouts
import Vantor.Chat
ComposerView {
    width: %1
    bottomLeadingAccessory: Component {
        RowLayout {
            spacing: 8
            ComposerWorkFolderControl { Layout.alignment: Qt.AlignVCenter }
            ComposerProjectPickerControl { Layout.alignment: Qt.AlignVCenter }
        }
    }
    bottomTrailingAccessory: Component { ComposerAgentPickerControl {} }
})"_qs.arg(width),
                                                                m_window.contentItem()));
        QVERIFY(view);
        (void)m_window.grabWindow();
        QStringList cut = cutTexts(view.get()) + overflowing(view.get());
        QQuickItem *card = test::itemNamed(view.get(), u"composerCard"_qs);
        QQuickItem *send = test::itemNamed(view.get(), u"composerSendButton"_qs);
        QVERIFY(card && send);
        const QRectF box = send->mapRectToItem(card, QRectF(0, 0, send->width(), send->height()));
        if (box.right() > card->width() - 12 + 0.5)
            cut << u"the send button (ends at %1 in a card %2 px wide)"_qs.arg(box.right())
                            .arg(card->width());
        view.reset();
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }
    // Each page beside the sidebar as the window's default and minimum sizes
    // leave it (under the menu bar), in each language: Home, Meetings, Projects with a
    // project's detail, Agents with the default agent's card, an agent's
    // editor, the skills' marketplace, Connectors with Slack's panel, Browser,
    // MCP servers and every pane of Settings. Nothing is cut, and nothing
    // lies where no scrolling reaches it.
    void pageFits_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        const QStringList pages {u"home"_qs,
                                 u"meetings"_qs,
                                 u"projects"_qs,
                                 u"agents"_qs,
                                 u"agent editor"_qs,
                                 u"skills marketplace"_qs,
                                 u"connectors"_qs,
                                 u"connectors browser"_qs,
                                 u"connectors mcp"_qs,
                                 u"settings general"_qs,
                                 u"settings voice"_qs,
                                 u"settings meetings"_qs,
                                 u"settings permissions"_qs,
                                 u"settings billing"_qs,
                                 u"settings remote"_qs};
        for (const QString &page : pages) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", qPrintable(page), language)
                        << page << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", qPrintable(page), language)
                        << page << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void pageFits()
    {
        QFETCH(QString, page);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        const double width = windowSize.width() - sidebarWidth;
        const double height = windowSize.height() - 30;
        QString document;
        QVariantMap initial;
        // The connectors' model, handed to the page as it is made.
        app::IntegrationsViewModel connectors;
        QVariantMap hostInitial;
        // What shows once the page has what it reads.
        QString shown;
        if (page == u"home") {
            document = u"DashboardView { anchors.fill: parent }"_qs;
        } else if (page == u"meetings") {
            document = u"MeetingsView { anchors.fill: parent; title: \"Meetings\" }"_qs;
        } else if (page == u"skills marketplace") {
            document = u"SkillsView { anchors.fill: parent; initialTab: 1 }"_qs;
        } else if (page == u"projects") {
            document = u"ProjectsView { anchors.fill: parent; title: \"Projects\" }"_qs;
            shown = u"projectDetailPane"_qs;
        } else if (page == u"agents") {
            document = u"AgentSplitView { anchors.fill: parent; title: \"Agents\" }"_qs;
            initial = {{u"agents"_qs, QVariant::fromValue(m_agents.get())},
                       {u"agentEditorVM"_qs, QVariant::fromValue(m_editor.get())}};
            shown = u"agentDetailName"_qs;
        } else if (page == u"agent editor") {
            document = u"AgentEditorView { anchors.fill: parent }"_qs;
            initial = {{u"viewModel"_qs, QVariant::fromValue(m_editor.get())}};
            shown = u"agentEditorView"_qs;
        } else if (page.startsWith(u"connectors")) {
            // Connectors, Browser and MCP servers are the panes of one page.
            const QString pane = page == u"connectors" ? page : page.section(u' ', 1);
            document = u"IntegrationsView { anchors.fill: parent; title: \"Connectors\"; "
                       u"pane: \"%1\"; viewModel: parent.connectors }"_qs.arg(pane);
            hostInitial = {{u"connectors"_qs, QVariant::fromValue(&connectors)}};
            if (page == u"connectors")
                shown = u"providerHeader"_qs;
        } else {
            document = u"SettingsView { anchors.fill: parent; selectedPane: \"%1\" }"_qs.arg(
                    page.section(u' ', 1));
            initial = {{u"billingCoordinator"_qs, QVariant::fromValue(m_billing.get())}};
            shown = {};
        }
        // The page fills a box of the size it is given, which cuts what
        // it pushes past its edges.
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nItem { width: %1; height: %2; clip: true\n"
                u"property IntegrationsViewModel connectors\n%3 }"_qs.arg(width)
                        .arg(height)
                        .arg(document),
                m_window.contentItem(), nullptr, hostInitial));
        QVERIFY(view);
        QQuickItem *content = view->childItems().value(0);
        QVERIFY(content);
        for (auto it = initial.cbegin(); it != initial.cend(); ++it)
            QVERIFY2(content->setProperty(qPrintable(it.key()), it.value()), qPrintable(it.key()));
        if (!shown.isEmpty())
            QTRY_VERIFY2_WITH_TIMEOUT(test::visibleItem(view.get(), shown), qPrintable(shown),
                                      20000);
        if (page == u"agents")
            QTRY_VERIFY_WITH_TIMEOUT(
                    !test::visibleItem(view.get(), shown)->property("text").toString().isEmpty(),
                    20000);
        // Laid out, and what the first frames load is in.
        QTest::qWait(0);
        (void)m_window.grabWindow();
        (void)m_window.grabWindow();
        const QStringList cut = cutsIn(view.get(), u"page"_qs);
        view.reset();
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut at %1x%2: "_qs.arg(width).arg(height) + cut.join(u" | ")));
    }

    // The sheets over a window of the default and the minimum size, in each
    // language: New Project, New Agent, Move to Project, an artifact's
    // deletion, the episodic memory's first run, Permissions, the browser
    // setup, the agent editor's skill and avatar pickers, the server setup,
    // the WeCom, Teams, WeChat and LINE connections and every release's
    // notes (Feishu's and Lark's sheet opens from the Connectors page's own
    // state only, and is not among them). Each sheet lies within the
    // window, nothing in it is cut, and what does not fit is reached by
    // scrolling.
    void sheetFits_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        const QStringList sheets {
                u"new project"_qs,     u"new agent"_qs,       u"move to project"_qs,
                u"delete artifact"_qs, u"episodic memory"_qs, u"permissions"_qs,
                u"browser setup"_qs,   u"skill picker"_qs,    u"WeCom"_qs,
                u"Teams"_qs,           u"WeChat"_qs,          u"LINE"_qs,
                u"server setup"_qs,    u"avatar picker"_qs,   u"What's New"_qs};
        for (const QString &sheet : sheets) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", qPrintable(sheet), language)
                        << sheet << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", qPrintable(sheet), language)
                        << sheet << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void sheetFits()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        DaemonSession session;
        session.id = u"s1"_qs;
        session.title = u"Plan the spring planting and order the seeds for the greenhouse"_qs;
        app::MoveToProjectSheet move(session, nullptr, {});
        app::WhatsNewController whatsNew(
                m_defaults.get(), [] { return app::ReleaseNote::catalog(); },
                [] { return std::optional<qint64>(1000000); }, true);
        whatsNew.showAll();
        QString document;
        QString frameName;
        if (sheet == u"new project") {
            document = u"ProjectsView { anchors.fill: parent }"_qs;
            frameName = u"projectSheetEditor"_qs;
        } else if (sheet == u"new agent") {
            document = u"CreateAgentSheet { anchors.fill: parent }"_qs;
            frameName = u"createAgentPickStep"_qs;
        } else if (sheet == u"move to project") {
            document = u"Item { anchors.fill: parent; property alias sheet: sheetView.sheet\n"
                       u"MoveToProjectSheetView { id: sheetView } }"_qs;
            frameName = u"moveSheetBody"_qs;
        } else {
            // A sheet of its own, opened over an empty window.
            const QMap<QString, QString> sheetDocuments {
                    {u"delete artifact"_qs,
                     u"PublishedFileDeleteSheet { visible: true; filename: "
                     u"\"quarterly-report-for-the-garden-and-the-new-greenhouse.html\" }"_qs},
                    {u"episodic memory"_qs, u"EpisodicMemoryFirstRunSheet { visible: true }"_qs},
                    {u"permissions"_qs, u"PermissionsSheet { visible: true }"_qs},
                    {u"browser setup"_qs, u"BrowserSetupSheet { visible: true }"_qs},
                    {u"skill picker"_qs,
                     u"AgentSkillPickerSheet { visible: true; viewModel: parent.editor }"_qs},
                    {u"WeCom"_qs, u"WeComRegistrationSheet { isShown: true }"_qs},
                    {u"Teams"_qs, u"TeamsRegistrationSheet { isShown: true }"_qs},
                    {u"WeChat"_qs, u"WeChatConnectSheet { isShown: true }"_qs},
                    {u"LINE"_qs, u"CodeLinkSheet { isShown: true; channel: \"line\" }"_qs},
                    {u"server setup"_qs, u"SetupSheet { visible: true }"_qs},
                    {u"avatar picker"_qs,
                     u"AvatarPickerView { visible: true; viewModel: parent.editor }"_qs},
                    // Every release's notes, as Help shows them.
                    {u"What's New"_qs,
                     u"WhatsNewSheet { visible: true; controller: parent.whatsNew }"_qs}};
            document = u"Item { anchors.fill: parent; property AgentEditorViewModel editor\n"
                       u"property WhatsNewController whatsNew\n%1 }"_qs.arg(
                               sheetDocuments.value(sheet));
        }
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                m_engine, u"import QtQuick\nimport Vantor.App\n"_qs + document,
                m_window.contentItem(), nullptr,
                sheet == u"skill picker" || sheet == u"avatar picker"
                        ? QVariantMap {{u"editor"_qs, QVariant::fromValue(m_editor.get())}}
                        : QVariantMap {{u"whatsNew"_qs, QVariant::fromValue(&whatsNew)}}));
        QVERIFY(host);
        if (sheet == u"new project")
            QQmlProperty(host.get(), u"page.isAddingNew"_qs).write(true);
        else if (sheet == u"move to project")
            host->setProperty("sheet", QVariant::fromValue(&move));
        // The sheet's own box: the popup's item, which holds what it shows.
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            if (!frameName.isEmpty()) {
                frame = test::visibleItem(&m_window, frameName);
                while (frame && !frame->inherits("QQuickPopupItem"))
                    frame = frame->parentItem();
                return frame != nullptr;
            }
            for (QObject *popup : host->findChildren<QObject *>()) {
                if (!popup->inherits("QQuickPopup") || !popup->property("opened").toBool())
                    continue;
                auto *content = popup->property("contentItem").value<QQuickItem *>();
                frame = content ? content->parentItem() : nullptr;
                return frame != nullptr;
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(opened(), qPrintable(sheet), 20000);
        // Opened and settled in its place.
        QTRY_VERIFY_WITH_TIMEOUT(frame->height() > 0 && frame->opacity() == 1, 20000);
        QTest::qWait(0);
        (void)m_window.grabWindow();
        QStringList cut = cutsIn(frame, u"sheet"_qs);
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        if (box.top() < -0.5 || box.bottom() > windowSize.height() + 0.5 || box.left() < -0.5
            || box.right() > windowSize.width() + 0.5)
            cut << u"the sheet (%1,%2 to %3,%4 in a window %5x%6)"_qs.arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom())
                            .arg(windowSize.width())
                            .arg(windowSize.height());
        if (sheet == u"new project")
            QQmlProperty(host.get(), u"page.isAddingNew"_qs).write(false);
        host.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }

    // The Skills page's sheets over a window of the default and the minimum
    // size, in each language: a marketplace skill's detail (installed, with
    // a long description, its facts and its preview), the secrets of a skill
    // that declares three, the new skill's chooser and its form, the
    // comparison of an uploaded skill with the installed one of its name,
    // the question that clash asks first, and the uninstall warning.
    // Each sheet lies within the window with its buttons, nothing in it is
    // cut, and what does not fit is reached by scrolling.
    void skillSheetFits_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        for (const char *sheet :
             {"detail", "secrets", "chooser", "form", "compare", "clash", "uninstall"}) {
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", sheet, language)
                        << QString::fromLatin1(sheet) << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", sheet, language)
                        << QString::fromLatin1(sheet) << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void skillSheetFits()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        const QString description =
                u"Turns a week of notes, meetings and messages into one short report with the "
                u"decisions taken, the work still open, who holds it and when it is due, and "
                u"sends it to the people who asked for it before the Monday meeting."_qs;
        const QString prompt = QString(description + u"\n"_qs).repeated(8);
        QJsonArray secrets;
        for (const QString &label : {u"Notes service token for the shared workspace"_qs,
                                     u"Calendar account"_qs, u"Mail server password"_qs})
            secrets.append(QJsonObject {{u"key"_qs, label.section(u' ', 0, 0).toUpper()},
                                        {u"label"_qs, label},
                                        {u"required"_qs, true}});
        m_stub.controlCall(
                "POST", u"/control/skills"_qs,
                QJsonDocument(QJsonObject {{u"replace"_qs, true},
                                           {u"skills"_qs,
                                            QJsonArray {QJsonObject {
                                                    {u"name"_qs, u"weekly-report"_qs},
                                                    {u"description"_qs, description},
                                                    {u"prompt"_qs, prompt},
                                                    {u"source"_qs, u"marketplace"_qs},
                                                    {u"install_source"_qs, u"marketplace"_qs},
                                                    {u"marketplace_slug"_qs, u"weekly-report"_qs},
                                                    {u"required_secrets"_qs, secrets}}}}})
                        .toJson(QJsonDocument::Compact));
        m_stub.controlCall(
                "POST", u"/control/skills/store"_qs,
                QJsonDocument(
                        QJsonObject {
                                {u"marketplace"_qs,
                                 QJsonArray {QJsonObject {
                                         {u"slug"_qs, u"weekly-report"_qs},
                                         {u"name"_qs, u"weekly-report"_qs},
                                         {u"description"_qs,
                                          QString(description + u" "_qs).repeated(3)},
                                         {u"author"_qs,
                                          u"the garden and greenhouse cooperative"_qs},
                                         {u"license"_qs, u"MIT"_qs},
                                         {u"homepage"_qs,
                                          u"https://pondrix.example/weekly-report"_qs},
                                         {u"downloads"_qs, QJsonValue(1234567)},
                                         {u"stars"_qs, QJsonValue(4321)},
                                         {u"version"_qs, u"1.0.0"_qs},
                                         {u"security"_qs,
                                          QJsonObject {{u"virustotal"_qs, u"clean"_qs},
                                                       {u"yarnbeck"_qs, u"no known issues"_qs}}},
                                         {u"preview"_qs, prompt}}}},
                                {u"official"_qs, QJsonArray {}},
                                {u"stale"_qs, QJsonValue::Null},
                                {u"size"_qs, QJsonValue::Null}})
                        .toJson(QJsonDocument::Compact));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSkillsView { width: %1; height: %2 }"_qs
                        .arg(windowSize.width() - sidebarWidth)
                        .arg(windowSize.height() - 30),
                m_window.contentItem()));
        QVERIFY(view);
        auto *page = view->property("page").value<app::SkillsPage *>();
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->installedSkills().size(), qsizetype(1), 20000);
        QString popupName;
        if (sheet == u"detail") {
            page->showMarketplaceDetail(u"weekly-report"_qs);
            popupName = u"skillDetailPopup"_qs;
        } else if (sheet == u"secrets") {
            page->split()->configureSecrets(u"weekly-report"_qs);
            popupName = u"skillSecretsPopup"_qs;
        } else if (sheet == u"chooser" || sheet == u"form") {
            page->createManually();
            QVERIFY(page->editor());
            if (sheet == u"form")
                page->editor()->selectScratch();
            popupName = u"skillEditorSheet"_qs;
        } else if (sheet == u"uninstall") {
            page->split()->startUninstall(u"weekly-report"_qs);
            popupName = u"skillUninstallConfirm"_qs;
        } else {
            QTemporaryDir dir;
            QFile file(dir.filePath(u"weekly-report.zip"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(test::skillZip(u"weekly-report"_qs, description, prompt));
            file.close();
            page->viewModel()->startUpload(QUrl::fromLocalFile(file.fileName()), false);
            QTRY_VERIFY_WITH_TIMEOUT(page->isConflictAlertShowing(), 20000);
            if (sheet == u"compare")
                page->conflictCompare();
            popupName = sheet == u"compare" ? u"skillComparePopup"_qs : u"skillConflictAlert"_qs;
        }
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            QObject *popup = view->findChild<QObject *>(popupName);
            if (!popup || !popup->property("opened").toBool())
                return false;
            auto *content = popup->property("contentItem").value<QQuickItem *>();
            frame = content ? content->parentItem() : nullptr;
            return frame != nullptr;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(opened(), qPrintable(popupName), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(frame->height() > 0 && frame->opacity() == 1, 20000);
        QTest::qWait(0);
        (void)m_window.grabWindow();
        (void)m_window.grabWindow();
        const QStringList cut =
                cutsIn(frame, u"sheet"_qs) + pastWindow(frame, windowSize, u"sheet"_qs);
        if (page->editor())
            page->closeEditor();
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }
    // The sidebar beside a page, as high as the window's default and minimum
    // sizes make it, with More open, in each language: the new-task row, the
    // section rows, the task list with tasks of long titles and the account
    // button. Nothing in it is cut, and what does not fit is reached by
    // scrolling.
    void sidebarFits_data() { addLanguageAndSizeRows(); }

    void sidebarFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        preparePages();
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        apptest::StoreFixture fixture(m_stub.port(), m_dir.filePath(u"engine"_qs));
        auto client = apptest::connectedClient(m_stub);
        QVERIFY(fixture.store.bind(*client));
        DaemonChatViewModel &model = fixture.model();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QStringList titles {
                u"Plan the spring planting, order the seeds for the greenhouse and write to the "
                u"neighbours about the shared hedge"_qs,
                u"Weekly report"_qs,
                u"Compare the quotes for the new greenhouse roof and the heating"_qs};
        for (qsizetype i = 0; i < titles.size(); ++i)
            m_stub.controlCall(
                    "POST", u"/control/sessions"_qs,
                    QJsonDocument(QJsonObject {{u"id"_qs, u"fit-sidebar-%1"_qs.arg(i)},
                                               {u"title"_qs, titles.at(i)},
                                               {u"msg_count"_qs, 1},
                                               {u"created_at"_qs,
                                                now.addSecs(-60 * (i + 1)).toString(Qt::ISODate)}})
                            .toJson(QJsonDocument::Compact));
        model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
        fixture.clock.setWallTime(now);
        DaemonSidebarView::Environment environment;
        environment.model = &model;
        environment.inbox = fixture.store.inboxVM();
        environment.clock = &fixture.clock;
        DaemonSidebarView taskList(std::move(environment));
        PendingTaskRequestBox box;
        design::ToastManager toasts(fixture.clock);
        NavigationShell::Environment shellEnvironment;
        shellEnvironment.chatModel = &model;
        shellEnvironment.agentEditor = m_editor.get();
        shellEnvironment.pendingBox = &box;
        shellEnvironment.openTaskWindow = [](const TaskWindowRequest &) {};
        shellEnvironment.openNewSessionWithAgent = [](const QString &) {};
        shellEnvironment.projectsSupported = [] { return true; };
        shellEnvironment.meetingCaptureAvailable = [] { return true; };
        shellEnvironment.defaults = m_defaults.get();
        shellEnvironment.openUrl = [](const QUrl &) {};
        shellEnvironment.preferredLanguages = [language] { return QStringList {language}; };
        shellEnvironment.toasts = &toasts;
        shellEnvironment.setClipboardText = [](const QString &) {};
        NavigationShell shell(std::move(shellEnvironment));
        shell.setSidebarMoreExpanded(true);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nChatSidebar { width: %1; height: %2 }"_qs
                        .arg(sidebarWidth)
                        .arg(windowSize.height()),
                m_window.contentItem(), nullptr,
                {{u"shell"_qs, QVariant::fromValue(&shell)},
                 {u"taskList"_qs, QVariant::fromValue(&taskList)}}));
        QVERIFY(view);
        // The tasks are listed (the manual clock moves on whenever something
        // waits on it).
        const auto listed = [&] {
            return taskList.deriver().derivation().rows.recent.size() >= titles.size()
                    && test::visibleItem(view.get(), u"navRow_4"_qs);
        };
        QElapsedTimer timer;
        timer.start();
        while (!listed() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (fixture.clock.pendingCalls() > 0)
                fixture.clock.advance(1000);
        }
        QVERIFY2(listed(), "the tasks are not listed");
        QTest::qWait(0);
        (void)m_window.grabWindow();
        (void)m_window.grabWindow();
        const QStringList cut = cutsIn(view.get(), u"sidebar"_qs);
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }
    // The sign-in screens filling a window of the default and the minimum
    // size, in each language: the welcome screen, the e-mail sign-in, the
    // sign-up, the forgotten password, the check-your-mail screens of a
    // sign-up and of a reset (for a long address), the browser login and the
    // progress of a sign-in. Nothing in them is cut, and what does not fit
    // is reached by scrolling.
    void signInScreenFits_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("windowSize");
        const QStringList screens {
                u"WelcomeView { anchors.fill: parent }"_qs,
                u"SignInView { anchors.fill: parent }"_qs,
                u"SignUpView { anchors.fill: parent }"_qs,
                u"ForgotPasswordView { anchors.fill: parent }"_qs,
                u"CheckEmailView { anchors.fill: parent; email: \"%1\" }"_qs,
                u"CheckEmailView { anchors.fill: parent; resetMode: true; email: \"%1\" }"_qs,
                u"LoginView { anchors.fill: parent }"_qs,
                u"AuthLoadingView { anchors.fill: parent }"_qs};
        for (const QString &screen : screens) {
            const QString name = screen.section(u' ', 0, 0)
                    + (screen.contains(u"resetMode"_qs) ? u" (reset)"_qs : QString());
            for (const char *language : {"en", "ja", "zh-Hans"}) {
                QTest::addRow("%s, %s, default size", qPrintable(name), language)
                        << screen << QString::fromLatin1(language)
                        << QSize(int(defaultWindowWidth), 700);
                QTest::addRow("%s, %s, minimum size", qPrintable(name), language)
                        << screen << QString::fromLatin1(language)
                        << QSize(int(minimumWindowWidth), 500);
            }
        }
    }

    void signInScreenFits()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        const QString document = screen.arg(
                u"margaret.hollingsworth-vandermeer@garden-and-greenhouse-cooperative.example"_qs);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nItem { width: %1; height: %2; clip: true\n"
                u"%3 }"_qs.arg(windowSize.width())
                        .arg(windowSize.height())
                        .arg(document),
                m_window.contentItem()));
        QVERIFY(view);
        QTest::qWait(0);
        (void)m_window.grabWindow();
        (void)m_window.grabWindow();
        const QStringList cut = cutsIn(view.get(), u"window"_qs);
        view.reset();
        QVERIFY2(cut.isEmpty(),
                 qPrintable(u"cut at %1x%2: "_qs.arg(windowSize.width()).arg(windowSize.height())
                            + cut.join(u" | ")));
    }
    // The Delete Task question over a window of the default and the minimum
    // size, in each language, for a task with a long title: the title and
    // the sentence whole, the question within the window.
    void deleteTaskFits_data() { addLanguageAndSizeRows(); }

    void deleteTaskFits()
    {
        QFETCH(QString, language);
        QFETCH(QSize, windowSize);
        const Translated translated(language);
        m_window.resize(windowSize);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.size(), windowSize, 20000);
        apptest::StoreFixture fixture(m_stub.port(), m_dir.filePath(u"engine"_qs));
        auto client = apptest::connectedClient(m_stub);
        QVERIFY(fixture.store.bind(*client));
        DaemonChatViewModel &model = fixture.model();
        const QString id = u"fit-delete"_qs;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_stub.controlCall(
                "POST", u"/control/sessions"_qs,
                QJsonDocument(
                        QJsonObject {{u"id"_qs, id},
                                     {u"title"_qs,
                                      u"Plan the spring planting, order the seeds for "
                                      u"the greenhouse and write to the neighbours "
                                      u"about the shared hedge before the end of March"_qs},
                                     {u"msg_count"_qs, 1},
                                     {u"created_at"_qs, now.addSecs(-60).toString(Qt::ISODate)}})
                        .toJson(QJsonDocument::Compact));
        model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
        fixture.clock.setWallTime(now);
        DaemonSidebarView::Environment environment;
        environment.model = &model;
        environment.inbox = fixture.store.inboxVM();
        environment.clock = &fixture.clock;
        DaemonSidebarView sidebar(std::move(environment));
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nDaemonSidebarView { width: %1; height: %2 }"_qs
                        .arg(sidebarWidth)
                        .arg(windowSize.height()),
                m_window.contentItem(), nullptr, {{u"view"_qs, QVariant::fromValue(&sidebar)}}));
        QVERIFY(view);
        // The task is listed (the manual clock moves on whenever something
        // waits on it).
        std::optional<SessionRow> row;
        const auto listed = [&] {
            for (const SessionRow &candidate : sidebar.deriver().derivation().rows.recent) {
                if (candidate.displayTarget == id)
                    row = candidate;
            }
            return row.has_value();
        };
        QElapsedTimer timer;
        timer.start();
        while (!listed() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (fixture.clock.pendingCalls() > 0)
                fixture.clock.advance(1000);
        }
        QVERIFY2(row, "the task is not listed");
        sidebar.requestDelete(*row);
        QQuickItem *frame = nullptr;
        const auto opened = [&] {
            for (QObject *popup : view->findChildren<QObject *>(u"deleteTaskAlert"_qs)) {
                if (!popup->property("opened").toBool())
                    continue;
                auto *content = popup->property("contentItem").value<QQuickItem *>();
                frame = content ? content->parentItem() : nullptr;
            }
            return frame != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(frame->opacity() == 1, 20000);
        (void)m_window.grabWindow();
        QStringList cut = cutsIn(frame, u"question"_qs);
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        if (box.top() < -0.5 || box.bottom() > windowSize.height() + 0.5 || box.left() < -0.5
            || box.right() > windowSize.width() + 0.5)
            cut << u"the question (%1,%2 to %3,%4 in a window %5x%6)"_qs.arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom())
                            .arg(windowSize.width())
                            .arg(windowSize.height());
        sidebar.dismissDeleteAlert();
        view.reset();
        m_window.resize(1400, 900);
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut: "_qs + cut.join(u" | ")));
    }
};

// The preview panel shows the file in a web view.
VANTOR_WEB_VIEW_TEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
