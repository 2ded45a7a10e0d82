// The composer's controls: the pickers' rules and list heights, the
// working-folder control's choice and folder names, the sent-attachment
// pills, the flow layout, the thumbnails, the Ctrl-hold monitor, the file
// drop catcher, the file manager calls, and the pickers as views.

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/AttachmentThumbnailImage.h"
#include "chat/composer/CommandHoldMonitor.h"
#include "chat/composer/ComposerAgentListModel.h"
#include "chat/composer/ComposerPickers.h"
#include "chat/composer/ComposerProjectListModel.h"
#include "chat/composer/FileDropCatcher.h"
#include "chat/composer/FlowLayout.h"
#include "chat/model/AgentAvatar.h"
#include "platform/FileManager.h"
#include "support/InlineQml.h"
#include "support/QueuedWork.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

#include <functional>

// A statically linked QML plugin has to be named in the program, or the linker may leave it out
// and the imports of the inline QML below fail.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using namespace vantor::ComposerPickers;

namespace {

// The id also serves as the name, and as the display name when none is given. With an empty id the
// result is the agent that the pickers take for the default row.
AgentItem agent(const QString &id, const QString &display = {})
{
    AgentItem item;
    item.id = id;
    item.name = id;
    item.displayName = display.isEmpty() ? id : display;
    return item;
}

// Gives a plain blue picture as PNG in base64, the form in which thumbnails arrive. The tests
// compare sizes, so the size is what matters.
QString base64Png(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// The desktop's file manager on the test's private session bus.
class MockFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry for each call, holding the URIs of that call, so both the calls and their
    // arguments can be counted.
    QList<QStringList> shown;

public Q_SLOTS:
    // The slot is exported to the bus as it stands: its name and parameter types form the D-Bus
    // method that the caller looks for, and the class info above gives the interface. Renaming
    // either breaks the match.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

// Stands in for the desktop as the handler of file URLs, so that nothing really opens and the test
// can read what would have been opened.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this slot by its name, given as a string where the handler is set. A
    // rename would still compile.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// The slots share one engine and one window. A slot that creates an item in the window deletes it
// again, because items are looked up by object name and a leftover from an earlier slot could be
// found first.
class TestComposerControls : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // As a member the window is destroyed before the QObject base deletes its children, the engine
    // among them. The items in the window therefore go before the engine they came from.
    std::unique_ptr<QQuickWindow> m_window;

    // The text passed in is one root element without import lines, which are put in front here.
    // The item is placed in the window's content, and the callers below delete it themselves.
    QQuickItem *create(const QString &qml)
    {
        return test::createInlineItem(*m_engine, test::designAndChatImports() + qml,
                                      m_window->contentItem(), m_window->contentItem());
    }

    // Items by object name anywhere in the window, popups included.
    QQuickItem *findItem(const QString &name, QQuickItem *from = nullptr)
    {
        // Popups are drawn in an overlay beside the content item, not under it, so the default
        // search starts one level higher. The search goes depth first and the first match wins.
        if (!from)
            from = m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                         : m_window->contentItem();
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = findItem(name, child))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        // The modules are compiled into the program as resources, and the engine has to be told to
        // look for them there.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 700);
        // The window has to be shown, since Quick lays items out and opens popups for a visible
        // window.
        m_window->show();
    }

    // The agent list is 45 plus 46 for each agent, up to 360: six give 321, and seven would give
    // 367 and are capped. The project list is 70 plus 40 for each project, up to 320: six give
    // 310, and seven would give 350.
    void listHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("agentHeight");
        QTest::addColumn<double>("projectHeight");
        QTest::newRow("none") << 0 << 45.0 << 70.0;
        QTest::newRow("six") << 6 << 321.0 << 310.0;
        QTest::newRow("seven") << 7 << 360.0 << 320.0;
        QTest::newRow("fifty") << 50 << 360.0 << 320.0;
    }
    void listHeights()
    {
        QFETCH(int, count);
        QFETCH(double, agentHeight);
        QFETCH(double, projectHeight);
        QCOMPARE(agentListHeight(count), agentHeight);
        QCOMPARE(projectListHeight(count), projectHeight);
    }

    // The picker's rows follow the agents in place: the default row first,
    // a renamed agent changes only its row, a new one is inserted where it
    // stands, and the same agents again move nothing.
    void agentPickerRows()
    {
        ComposerAgentListModel rows;
        const QAbstractItemModelTester tester(
                &rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Looks the role up by the name QML uses. A name the model does not have gives key 0, the
        // display role, so a misspelt name shows up as a wrong value and not as an error.
        const auto role = [&rows](int row, const char *name) {
            return rows.data(rows.index(row, 0), rows.roleNames().key(name));
        };
        // No agents: the placeholder default row alone.
        QCOMPARE(rows.rowCount(), 1);
        QVERIFY(role(0, "isDefaultRow").toBool());
        QCOMPARE(role(0, "displayName").toString(), u"Default"_qs);

        // The default agent is placed in the middle of the list on purpose. It still has to come
        // out as row 0, with a and b following in their own order.
        AgentItem listedDefault = agent(QString(), u"House agent"_qs);
        QList<AgentItem> agents {agent(u"a"_qs), listedDefault, agent(u"b"_qs)};
        rows.setAgents(agents);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(role(0, "displayName").toString(), u"House agent"_qs);
        QCOMPARE(role(1, "agent").toMap().value(u"id"_qs).toString(), u"a"_qs);
        QCOMPARE(role(1, "avatarAgent").value<AvatarAgent>(), AvatarAgent::of(agent(u"a"_qs)));
        QCOMPARE(role(0, "avatarAgent").value<AvatarAgent>(), AvatarAgent::of(listedDefault));
        QVERIFY(!role(1, "isDefaultRow").toBool());
        // The default row is not among the display names.
        QCOMPARE(rows.displayNames(), (QStringList {u"a"_qs, u"b"_qs}));
        QCOMPARE(rows.defaultAgent(), AgentAvatarImages::agentToVariant(listedDefault));

        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(&rows, &ComposerAgentListModel::agentsChanged);
        agents[0].displayName = u"Alpha"_qs;
        // The list is now a, the default, c, b. With the default taken to the front, c stands at
        // row 2 and a stays at row 1.
        agents.insert(2, agent(u"c"_qs));
        rows.setAgents(agents);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(inserted.size(), 1);
        // The second argument of the signal is the first inserted row.
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(role(1, "displayName").toString(), u"Alpha"_qs);
        // A rename and an insertion in one call are told as one change of the agents.
        QCOMPARE(moved.size(), 1);
        // The list is the same as before, so neither the rows nor the agents may report a change.
        rows.setAgents(agents);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(changed.size(), 1);
    }

    // The project picker's rows: the no-project row first, then the
    // projects keyed by id, changed in place.
    void projectPickerRows()
    {
        ComposerProjectListModel rows;
        const QAbstractItemModelTester tester(
                &rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto role = [&rows](int row, const char *name) {
            return rows.data(rows.index(row, 0), rows.roleNames().key(name));
        };
        // The row for no project is there without any projects and is not part of the project
        // count.
        QCOMPARE(rows.rowCount(), 1);
        QVERIFY(role(0, "isNoProject").toBool());
        QCOMPARE(rows.projectCount(), 0);

        const auto project = [](const QString &id, const QString &name) {
            ProjectEntity entity;
            entity.id = id;
            entity.name = name;
            entity.color = u"green"_qs;
            return entity;
        };
        QList<ProjectEntity> projects {project(u"p1"_qs, u"One"_qs), project(u"p2"_qs, u"Two"_qs)};
        rows.setProjects(projects);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(role(1, "projectID").toString(), u"p1"_qs);
        QCOMPARE(role(2, "name").toString(), u"Two"_qs);
        QCOMPARE(role(2, "color").toString(), u"green"_qs);
        QVERIFY(!role(2, "isNoProject").toBool());
        // The lookup takes the id as a variant, as QML passes it, and returns the project as a
        // map. An unknown or invalid id gives an invalid variant, which QML sees as undefined.
        QCOMPARE(rows.project(u"p2"_qs).toMap().value(u"name"_qs), QVariant(u"Two"_qs));
        QVERIFY(!rows.project(u"p9"_qs).isValid());
        QVERIFY(!rows.project(QVariant()).isValid());

        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy moves(&rows, &QAbstractItemModel::rowsMoved);
        const int revision = rows.revision();
        // The two projects change places and p2 gets a new name. Matched by id, that is one move
        // and one changed row; matched by position, it would be two changed rows and no move.
        projects = {project(u"p2"_qs, u"Second"_qs), project(u"p1"_qs, u"One"_qs)};
        rows.setProjects(projects);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(role(1, "name").toString(), u"Second"_qs);
        // The revision has to differ after a change. By how much is left open.
        QVERIFY(rows.revision() != revision);
        QVERIFY(role(0, "isNoProject").toBool());
    }

    void agentPickerRules()
    {
        // No agents: the placeholder "Default".
        const AgentItem placeholder = defaultAgentItem({});
        // The placeholder carries nothing but its display name.
        QVERIFY(placeholder.id.isEmpty() && placeholder.name.isEmpty());
        QCOMPARE(placeholder.displayName, u"Default"_qs);
        QVERIFY(!placeholder.avatar);
        // An agent without id in the list is the default row, not a named one.
        AgentItem listedDefault = agent(QString(), u"House agent"_qs);
        // The avatar makes this agent differ from a bare one, so the comparison below shows that
        // the whole listed item is returned.
        listedDefault.avatar = u"vantor-heart://1"_qs;
        const QList<AgentItem> agents {agent(u"a"_qs), listedDefault, agent(u"b"_qs)};
        QCOMPARE(defaultAgentItem(agents), listedDefault);
        QCOMPARE(namedAgents(agents), (QList<AgentItem> {agent(u"a"_qs), agent(u"b"_qs)}));
        // The trigger: the selection even without id, else the default.
        QCOMPARE(triggerAgent(agents, std::nullopt), listedDefault);
        // This selection has no id and is not the listed default either. It is returned as it is,
        // but its own name is not used for the trigger, which then shows the default label.
        const AgentItem selectedDefault = agent(QString(), u"Mine"_qs);
        QCOMPARE(triggerAgent(agents, selectedDefault), selectedDefault);
        QVERIFY(!triggerName(selectedDefault)); // the default label
        // The name comes from the selection itself, so an agent missing from the list still has
        // its name on the trigger.
        QCOMPARE(triggerName(agent(u"gone"_qs, u"Gone"_qs)), std::optional(u"Gone"_qs));
        QVERIFY(!triggerName(std::nullopt));

        // The same rules as QML reaches them, with agents as variants and an invalid variant for
        // no selection.
        ComposerPickerSupport support;
        const QVariant row = AgentAvatarImages::agentToVariant(agent(u"a"_qs));
        const QVariant defaultRow = AgentAvatarImages::agentToVariant(listedDefault);
        QVERIFY(support.isSelectedAgent(defaultRow, QVariant()));
        // The names differ, "House agent" and "Mine". Both lack an id, and that is what makes the
        // default row the selected one.
        QVERIFY(support.isSelectedAgent(defaultRow,
                                        AgentAvatarImages::agentToVariant(selectedDefault)));
        QVERIFY(!support.isSelectedAgent(row, QVariant()));
        QVERIFY(support.isSelectedAgent(row, row));
        // A selection that is not listed marks no row.
        const QVariant gone = AgentAvatarImages::agentToVariant(agent(u"gone"_qs));
        QVERIFY(!support.isSelectedAgent(row, gone) && !support.isSelectedAgent(defaultRow, gone));
        QCOMPARE(support.triggerLabel(gone), u"gone"_qs);
        // The expected text goes through the same translation lookup, so the comparison holds with
        // or without a loaded translation.
        QCOMPARE(support.triggerLabel(QVariant()), qtTrId("Dashboard.AgentPicker.DefaultLabel"));
    }

    // The match is by id, and an id that is unknown or not given yields nothing instead of the
    // first project.
    void selectedProjectMatchesByID()
    {
        ProjectEntity p1;
        p1.id = u"p1"_qs;
        ProjectEntity p2;
        p2.id = u"p2"_qs;
        QCOMPARE(selectedProject({p1, p2}, u"p2"_qs), std::optional(p2));
        QVERIFY(!selectedProject({p1, p2}, u"p9"_qs));
        QVERIFY(!selectedProject({p1, p2}, std::nullopt));
    }

    // The lock is looked at first: with a path it shows the locked chip whatever the origin,
    // without one it shows nothing. Unlocked, only the agent default and the ad hoc choice have a
    // chip, and only with a path; the rest show the button.
    void folderDisplay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("origin");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("display");
        using O = WorkFolderOrigin;
        using D = FolderDisplay;
        QTest::newRow("locked") << u"/w"_qs << int(O::resumedSession) << true << int(D::lockedChip);
        QTest::newRow("locked without path")
                << QString() << int(O::adHoc) << true << int(D::nothing);
        QTest::newRow("standard with path")
                << u"/w"_qs << int(O::standard) << false << int(D::workInFolderButton);
        QTest::newRow("resumed") << u"/w"_qs << int(O::resumedSession) << false
                                 << int(D::workInFolderButton);
        QTest::newRow("agent default")
                << u"/w"_qs << int(O::agentDefault) << false << int(D::agentDefaultChip);
        QTest::newRow("agent default without path")
                << QString() << int(O::agentDefault) << false << int(D::workInFolderButton);
        QTest::newRow("ad hoc") << u"/w"_qs << int(O::adHoc) << false << int(D::adHocChip);
        QTest::newRow("ad hoc without path")
                << QString() << int(O::adHoc) << false << int(D::workInFolderButton);
    }
    void folderDisplay()
    {
        QFETCH(QString, path);
        QFETCH(int, origin);
        QFETCH(bool, locked);
        QFETCH(int, display);
        WorkFolderSelection selection;
        // An empty path in the data means that no path is set, which is not the same as a path
        // with empty text.
        if (!path.isEmpty())
            selection.path = path;
        selection.origin = WorkFolderOrigin(origin);
        QCOMPARE(int(ComposerPickers::folderDisplay(selection, locked)), display);
        // Asks the rule again through the object QML uses, where the origin is a plain number.
        // Both ways must agree, so the two sets of enum values have to stay in step.
        ComposerPickerSupport support;
        QCOMPARE(
                support.folderDisplay(path.isEmpty() ? QVariant() : QVariant(path), origin, locked),
                display);
    }

    void folderNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("26 whole") << u"/w/abcdefghijklmnopqrstuvwxyz"_qs
                                  << u"abcdefghijklmnopqrstuvwxyz"_qs;
        // 26 characters are shown whole. From 27 on, the first 12 and the last 13 remain with
        // three dots between them, so the m and the n drop out here.
        QTest::newRow("27 shortened")
                << u"/w/abcdefghijklmnopqrstuvwxyz0"_qs << u"abcdefghijkl...opqrstuvwxyz0"_qs;
        // The slash at the end is ignored. For the root no name is left after that, so the path
        // itself is shown.
        QTest::newRow("trailing slash") << u"/home/ada/Projects/"_qs << u"Projects"_qs;
        QTest::newRow("root") << u"/"_qs << u"/"_qs;
        // User-perceived characters: a flag is one.
        QTest::newRow("graphemes")
                << u"/w/🇯🇵abcdefghijklmnopqrstuvwxyz"_qs << u"🇯🇵abcdefghijk...nopqrstuvwxyz"_qs;
    }
    void folderNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(folderDisplayName(path), name);
    }

    // The symbol and the first part of the subtitle depend on the file name's extension alone,
    // since the support object is given no content to look at.
    void pills_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("pdf") << u"report.pdf"_qs << u"doc.richtext"_qs << u"PDF · 1.5 KB"_qs;
        QTest::newRow("zip is a document") << u"a.zip"_qs << u"doc"_qs << u"ZIP · 1.5 KB"_qs;
        QTest::newRow("png without thumbnail") << u"a.png"_qs << u"doc"_qs << u"PNG · 1.5 KB"_qs;
        QTest::newRow("svg is code") << u"a.svg"_qs << u"chevron.left.forwardslash.chevron.right"_qs
                                     << u"SVG · 1.5 KB"_qs;
        // Without an extension the separator goes too, and the size stands alone.
        QTest::newRow("no extension") << u"Makefile"_qs << u"doc"_qs << u"1.5 KB"_qs;
    }
    void pills()
    {
        QFETCH(QString, filename);
        QFETCH(QString, symbol);
        QFETCH(QString, subtitle);
        ComposerPickerSupport support;
        QCOMPARE(support.pillSymbol(filename), symbol);
        // 1536 / 1024 is 1.5, so a KB has 1024 bytes here.
        QCOMPARE(support.pillSubtitle(filename, 1536), subtitle);
    }

    void flowLayoutRows()
    {
        // Three of 120 in 250: two on the first row, one on the second.
        auto placed =
                FlowLayout::place({QSizeF(120, 30), QSizeF(120, 30), QSizeF(120, 30)}, 250, 6);
        // Two items and a gap take 120 + 6 + 120 = 246 of 250. The third would end at 372, so it
        // moves down by the row's 30 and a gap of 6.
        QCOMPARE(placed.origins, (QList<QPointF> {{0, 0}, {126, 0}, {0, 36}}));
        // The width is the one offered, 250, and not the 246 in use; the height is 36 + 30.
        QCOMPARE(placed.size, QSizeF(250, 66));
        // Too wide: alone on its row, not shrunk.
        placed = FlowLayout::place({QSizeF(50, 10), QSizeF(400, 20), QSizeF(50, 10)}, 250, 6);
        // The wide item starts a new row at 10 + 6 = 16, and the next one follows at 16 + 20 + 6 =
        // 42. An item wider than the row still gets placed, so the loop must not wait for a row
        // that fits it.
        QCOMPARE(placed.origins, (QList<QPointF> {{0, 0}, {0, 16}, {0, 42}}));
        // A row is as high as its tallest item; items sit at its top.
        placed = FlowLayout::place({QSizeF(120, 120), QSizeF(100, 40), QSizeF(200, 40)}, 250, 6);
        // The first row holds 120 + 6 + 100 = 226 and is 120 high, so the next starts at 126. Its
        // 40 bring the total to 166.
        QCOMPARE(placed.origins, (QList<QPointF> {{0, 0}, {126, 0}, {0, 126}}));
        QCOMPARE(placed.size.height(), 166.0);
        // No width: one row, width 0; nothing: height 0.
        placed = FlowLayout::place({QSizeF(500, 10), QSizeF(500, 12)}, std::nullopt, 6);
        // Without a limit nothing wraps: the second item starts at 500 + 6. The height is that of
        // the taller item.
        QCOMPARE(placed.origins, (QList<QPointF> {{0, 0}, {506, 0}}));
        QCOMPARE(placed.size, QSizeF(0, 12));
        QCOMPARE(FlowLayout::place({}, 250, 6).size, QSizeF(250, 0));
    }

    // A thumbnail that is not base64 or not a picture fails (the view shows
    // the pill); a changed thumbnail is decoded again.
    void thumbnailDecoding()
    {
        // The three calls cover data that does not decode, data that decodes to something else
        // than a picture, and no data. Each gives a null image.
        QVERIFY(AttachmentThumbnailImage::decodeThumbnail(u"not*base64"_qs).isNull());
        QVERIFY(AttachmentThumbnailImage::decodeThumbnail(u"aGVsbG8="_qs).isNull());
        QVERIFY(AttachmentThumbnailImage::decodeThumbnail(QString()).isNull());
        QCOMPARE(AttachmentThumbnailImage::decodeThumbnail(base64Png(QSize(30, 20))).size(),
                 QSize(30, 20));

        AttachmentThumbnailImage item;
        // Empty data has to end in the failed state as well, or a view waiting for a result would
        // not turn to the pill.
        item.setThumbnailData(QString());
        QTRY_COMPARE_WITH_TIMEOUT(item.status(), AttachmentThumbnailImage::Failed, 20000);
        item.setThumbnailData(base64Png(QSize(400, 100)));
        QTRY_COMPARE_WITH_TIMEOUT(item.status(), AttachmentThumbnailImage::Ready, 20000);
        // 400 by 100 is halved to fit a side of 200, with its proportions kept. The smaller
        // picture below keeps its own size and is not enlarged.
        QCOMPARE(QSizeF(item.implicitWidth(), item.implicitHeight()), QSizeF(200, 50));
        item.setThumbnailData(base64Png(QSize(60, 90)));
        // The status is still ready from the picture before, so waiting for it could succeed too
        // early. The new image's size tells the two apart.
        QTRY_COMPARE_WITH_TIMEOUT(item.image().size(), QSize(60, 90), 20000);
        QCOMPARE(QSizeF(item.implicitWidth(), item.implicitHeight()), QSizeF(60, 90));
        item.setThumbnailData(u"%%%"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(item.status(), AttachmentThumbnailImage::Failed, 20000);
    }

    void thumbnailPreviewFromTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"big.png"_qs);
        QImage big(2400, 1200, QImage::Format_RGB32);
        big.fill(Qt::green);
        QVERIFY(big.save(path));
        AttachmentThumbnailImage item;
        item.setMaxSize(600);
        item.setThumbnailData(base64Png(QSize(40, 20)));
        // The thumbnail is in place before the preview is asked for, so there is something to
        // return to later.
        QTRY_COMPARE_WITH_TIMEOUT(item.status(), AttachmentThumbnailImage::Ready, 20000);
        item.setPreviewFile(QUrl::fromLocalFile(path));
        // The preview comes out at half the file's size: 1200 on the long side, twice the maximum
        // of 600, and not the full 2400.
        QTRY_COMPARE_WITH_TIMEOUT(item.image().size(), QSize(1200, 600), 20000);
        // Closing forgets the preview: the thumbnail shows again.
        item.setPreviewFile(QUrl());
        // Checked without waiting: the thumbnail must be back at once when the preview is closed.
        QCOMPARE(item.image().size(), QSize(40, 20));
        // A file that cannot be read keeps the thumbnail.
        item.setPreviewFile(QUrl::fromLocalFile(dir.filePath(u"none.png"_qs)));
        // There is no change to wait for, so the failing load gets a fixed time in which it could
        // do damage.
        QTest::qWait(200);
        QCOMPARE(item.image().size(), QSize(40, 20));
    }

    void commandHold()
    {
        CommandHoldMonitor monitor;
        // A short dwell keeps the real waiting below short. The other times, 50 and 150
        // milliseconds, are chosen to lie under and over it.
        monitor.setDwell(80);
        QSignalSpy revealed(&monitor, &CommandHoldMonitor::isRevealedChanged);
        // The keys go to a bare object that has nothing to do with the monitor, so the monitor has
        // to watch the events of the whole application.
        QObject target;
        // The modifiers describe the state before the key itself: a press of Ctrl comes without
        // the Ctrl modifier and its release still carries it. The monitor therefore cannot go by
        // the modifiers alone.
        const auto key = [&target](QEvent::Type type, int code, Qt::KeyboardModifiers mods) {
            QKeyEvent event(type, code, mods);
            QCoreApplication::sendEvent(&target, &event);
            return event.isAccepted();
        };
        // Not started: nothing is seen.
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(!monitor.commandDown());
        monitor.start();
        monitor.start(); // once only
        QVERIFY(monitor.isStarted());

        // A quick press reveals nothing.
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(monitor.commandDown());
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        // Well past the dwell of 80, so a reveal left pending by the released key would have
        // happened by now.
        QTest::qWait(150);
        QVERIFY(!monitor.isRevealed());
        QCOMPARE(revealed.size(), 0);

        // Held: revealed; Shift on the way keeps the dwell; released: hidden.
        QElapsedTimer clock;
        // Started before the press, so that the time measured cannot be shorter than the time
        // held.
        clock.start();
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier);
        key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(monitor.isRevealed(), 20000);
        // 75 instead of 80 leaves room for Qt's coarse timers, which may fire up to 5 percent
        // early.
        QVERIFY(clock.elapsed() >= 75);
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(!monitor.isRevealed());
        // One change for showing and one for hiding. Shift in between adds none.
        QCOMPARE(revealed.size(), 2);

        // Press, release, press: the dwell counts from the second press.
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        // Two waits of 50 make 100 since the first press, more than the dwell, but 50 since the
        // second. A timer not restarted by the second press would have revealed already.
        QTest::qWait(50);
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QTest::qWait(50);
        QVERIFY(!monitor.isRevealed());
        QTRY_VERIFY_WITH_TIMEOUT(monitor.isRevealed(), 20000);

        // Another window taking the keyboard (the quick bar after its
        // shortcut) reads the keys as they are: the release the shortcut's
        // grab took is not waited for.
        QMetaObject::invokeMethod(qGuiApp, "focusWindowChanged", Q_ARG(QWindow *, nullptr));
        // Forgetting the key also hides the hint, in the same call and without a release event.
        QVERIFY(!monitor.isRevealed() && !monitor.commandDown());
        // The press comes with no release before it. It has to count as a new one and start the
        // dwell again.
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QTRY_VERIFY_WITH_TIMEOUT(monitor.isRevealed(), 20000);

        // The application turning inactive forgets the key.
        QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged",
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        QVERIFY(!monitor.isRevealed() && !monitor.commandDown());
        key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier); // next event shows Ctrl down
        QVERIFY(monitor.commandDown());
        // The dwell also starts when Ctrl is noticed through another key's modifiers.
        QTRY_VERIFY_WITH_TIMEOUT(monitor.isRevealed(), 20000);

        // Events pass unchanged; stop hides and stops watching.
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QCoreApplication::sendEvent(&target, &copy);
        QCOMPARE(copy.modifiers(), Qt::ControlModifier);
        // Called while the hint is showing, so that stopping has something to hide.
        monitor.stop();
        QVERIFY(!monitor.isRevealed() && !monitor.isStarted());
        key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(!monitor.commandDown());
    }

    // What counts is a local file among the URLs. Text, a web link and bare image data are no
    // files, even though a link is a URL too.
    void fileDropTest()
    {
        QMimeData text;
        text.setText(u"hello"_qs);
        QMimeData links;
        links.setUrls({QUrl(u"https://example.com/a"_qs)});
        QMimeData image;
        image.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QMimeData mixed;
        mixed.setUrls({QUrl(u"https://example.com/a"_qs), QUrl::fromLocalFile(u"/tmp/b.txt"_qs),
                       QUrl::fromLocalFile(u"/tmp/folder"_qs)});
        for (const QMimeData *none : {&text, &links, &image})
            QVERIFY(!FileDropCatcher::canReadFileURLs(none));
        QVERIFY(FileDropCatcher::canReadFileURLs(&mixed));
        // The web link is left out, and the rest keep their order. The folder passes like a file,
        // and neither path has to exist, since only the form of the URL is looked at.
        QCOMPARE(FileDropCatcher::fileURLs(&mixed),
                 (QList<QUrl> {QUrl::fromLocalFile(u"/tmp/b.txt"_qs),
                               QUrl::fromLocalFile(u"/tmp/folder"_qs)}));
    }

    // Synthetic drags: only file drags get the copy operation; the files
    // arrive after the drop was answered, at whoever listens then.
    void fileDropHandOff()
    {
        FileDropCatcher catcher;
        QMimeData links;
        links.setUrls({QUrl(u"https://example.com/a"_qs)});
        QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &links, Qt::LeftButton,
                                Qt::NoModifier);
        // sendEvent() delivers before it returns, so the answer can be read from the event right
        // after it.
        QCoreApplication::sendEvent(&catcher, &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData mixed;
        mixed.setText(u"not a file"_qs);
        mixed.setUrls({QUrl(u"https://example.com/a"_qs), QUrl::fromLocalFile(u"/tmp/b.txt"_qs)});
        // The source offers both copy and move. Copy must be chosen, because a source may remove
        // its files after a move.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &mixed, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&catcher, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QVERIFY(catcher.containsDrag());

        QList<QList<QUrl>> first;
        QList<QList<QUrl>> second;
        // The connection is kept so that this listener can be taken away between the drop and the
        // delivery.
        auto connection = connect(&catcher, &FileDropCatcher::filesDropped, this,
                                  [&first](const QList<QUrl> &urls) { first.append(urls); });
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&catcher, &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(!catcher.containsDrag());
        // The drop has been answered but the files are still held back. The source waits for that
        // answer, so a slow handler must not run inside it.
        QVERIFY(first.isEmpty()); // never inside the drop
        // The handler replaced before delivery is the one called.
        disconnect(connection);
        connect(&catcher, &FileDropCatcher::filesDropped, this,
                [&second](const QList<QUrl> &urls) { second.append(urls); });
        QTRY_COMPARE_WITH_TIMEOUT(second.size(), 1, 20000);
        QCOMPARE(second[0], QList<QUrl> {QUrl::fromLocalFile(u"/tmp/b.txt"_qs)});
        // The first listener was gone when the files were handed over. Had the receiver been fixed
        // at the time of the drop, it would have been called here.
        QVERIFY(first.isEmpty());
    }

    void revealInFileManager()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The test claims the file manager's well-known name further down, so it needs a bus where
        // no real one can answer.
        QVERIFY2(bus.isConnected(), "the test runs on a private session bus");
        UrlCatcher urls;
        // The handler is registered for the whole process and is a local object, so it has to be
        // unset before this function ends.
        QDesktopServices::setUrlHandler(u"file"_qs, &urls, "open");

        // Without a file manager on the bus: the containing folder opens,
        // and only when it is a folder; with nothing shown, the caller hears
        // of it once.
        QTemporaryDir home;
        const QString folder = home.filePath(u"My Files"_qs);
        QVERIFY(QDir().mkpath(folder));
        platform::FileManager manager;
        int failures = 0;
        const auto failed = [&failures] { ++failures; };
        // Neither the file nor its folder exists, so there is nothing to open and the failure
        // callback runs once.
        manager.revealFile(u"/nonexistent-folder/report.pdf"_qs, failed);
        QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 20000);
        QVERIFY(urls.opened.isEmpty());
        // The file does not exist but its folder does, which is enough. The space and the # would
        // break a URL put together as text, where # starts the fragment.
        manager.revealFile(folder + u"/report #1.pdf"_qs, failed);
        QTRY_COMPARE_WITH_TIMEOUT(urls.opened.size(), 1, 20000);
        QCOMPARE(urls.opened[0], QUrl::fromLocalFile(folder));
        manager.revealFile(QString(), failed);
        // An empty path fails before the call returns, so no wait is needed.
        QCOMPARE(failures, 2);

        // With one: the file, as one file URL argument.
        QDBusConnection service =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"mock-file-manager"_qs);
        // The mock sits on a connection of its own, so the calls really cross the bus like those
        // to another program.
        MockFileManager mock;
        QVERIFY(service.registerObject(u"/org/freedesktop/FileManager1"_qs, &mock,
                                       QDBusConnection::ExportAllSlots));
        // The name is claimed after the object is registered. In the other order a caller could
        // find the service before it had anything to call.
        QVERIFY(service.registerService(u"org.freedesktop.FileManager1"_qs));
        // The spaces, the quote and the shell characters have to arrive as part of one path,
        // percent-encoded and split nowhere.
        const QString odd = u"/tmp/a b/$(touch x);'q.txt"_qs;
        manager.revealFile(odd, failed);
        QTRY_COMPARE_WITH_TIMEOUT(mock.shown.size(), 1, 20000);
        QCOMPARE(mock.shown[0],
                 QStringList {QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded)});
        QCOMPARE(QUrl(mock.shown[0][0]).toLocalFile(), odd);
        // With a file manager answering, the fallback of opening the folder must not run as well,
        // nor the failure callback.
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(failures, 2);

        // A folder opens as a file URL; an empty path does nothing.
        platform::FileManager::openFolder(u"/home/ada/Projects"_qs);
        QCOMPARE(urls.opened.last(), QUrl::fromLocalFile(u"/home/ada/Projects"_qs));
        ComposerPickerSupport support;
        support.revealInFileManager(QString());
        support.openFolder(QVariant());
        // Work that is still queued gets its turn first, otherwise the unchanged counts below
        // would prove nothing.
        test::runQueuedWork();
        QCOMPARE(mock.shown.size(), 1);
        // One is the fallback from above and one the folder just opened.
        QCOMPARE(urls.opened.size(), 2);
        service.unregisterService(u"org.freedesktop.FileManager1"_qs);
        QDBusConnection::disconnectFromBus(u"mock-file-manager"_qs);
        QDesktopServices::unsetUrlHandler(u"file"_qs);
    }

    // The avatar view draws the agent it is given: unset, the grey face; an
    // image reference, the picture; otherwise the generated face, which an
    // override that is in force replaces.
    void avatarViewDrawsItsAgent()
    {
        QQuickItem *view = create(u"AgentAvatarView { size: 30 }"_qs);
        QVERIFY(view);
        QCOMPARE(view->property("agent").value<AvatarAgent>().isSet(), false);
        // Asked anew each time, because the view may replace what it draws when the agent changes.
        // value(0) gives null if there is no child, where an index would be out of range.
        const auto drawn = [view] { return view->childItems().value(0); };
        QVERIFY(drawn());
        // The expected colours come from the same function the avatars use, so a change of the
        // palette does not break the test.
        const AgentAvatarImages::AvatarLook grey =
                AgentAvatarImages::avatarLook(std::nullopt, std::nullopt, false);
        QCOMPARE(drawn()->property("iconColor").value<QColor>(), grey.iconColor);
        QCOMPARE(drawn()->property("containerColor").value<QColor>(), grey.containerColor);

        AgentItem pictured = agent(u"painter"_qs, u"Painter"_qs);
        pictured.avatar = u"https://img.test/painter.png"_qs;
        view->setProperty("agent", QVariant::fromValue(AvatarAgent::of(pictured)));
        QCOMPARE(drawn()->property("explicitURL").toUrl(), QUrl(*pictured.avatar));

        AgentItem faced = agent(u"writer"_qs, u"Writer"_qs);
        faced.avatar = u"vantor-heart://4"_qs;
        view->setProperty("agent", QVariant::fromValue(AvatarAgent::of(faced)));
        const AgentGeneratedAvatarStyle face = agentGeneratedAvatarStyle(faced, faced.avatar);
        // The picture of the agent before must not linger once the new one has a generated face.
        QCOMPARE(drawn()->property("explicitURL").toUrl(), QUrl());
        QCOMPARE(drawn()->property("iconColor").value<QColor>(), face.iconColor);
        QCOMPARE(drawn()->property("monogram").toString(), face.monogram);

        // An override with a value is in force by itself, without the flag set below.
        view->setProperty("rawAvatarOverride", u"https://img.test/other.png"_qs);
        QCOMPARE(drawn()->property("explicitURL").toUrl(), QUrl(u"https://img.test/other.png"_qs));
        view->setProperty("rawAvatarOverride", QVariant());
        // The flag puts an empty override in force. The face is then the one the agent has without
        // any avatar reference, and not the one its own reference asks for.
        view->setProperty("usesRawAvatarOverride", true);
        const AgentGeneratedAvatarStyle bare = agentGeneratedAvatarStyle(faced, std::nullopt);
        QCOMPARE(drawn()->property("iconColor").value<QColor>(), bare.iconColor);
        delete view;
    }

    // The agent picker as a view: its rows, its marks, its height and its
    // callback, which is called with the default item for the default row.
    void agentPickerView()
    {
        // The list is replaced by a longer one instead of being appended to, since a var property
        // reports a change when it is assigned. The array also shows how often the callback ran.
        QQuickItem *picker = create(u"ComposerAgentPickerControl { property var picked: []\n"
                                    "  onSelect: (agent) => picked = picked.concat([agent]) }"_qs);
        QVERIFY(picker);
        QList<AgentItem> agents {AgentItem::defaultAgent()};
        for (int i = 0; i < 6; ++i)
            agents << agent(QStringLiteral("agent%1").arg(i));
        ComposerAgentListModel rows;
        rows.setAgents(agents);
        // The picker gets a pointer to a local model, so the picker is deleted before this
        // function returns.
        picker->setProperty("agents", QVariant::fromValue(&rows));
        // Index 3 is agent2, because the default agent takes index 0. Its row has the same number.
        picker->setProperty("selectedAgent", AgentAvatarImages::agentToVariant(agents[3]));
        // Six named agents make 45 + 6 * 46 = 321. The default agent is not counted as one of
        // them.
        QCOMPARE(picker->property("listHeight").toDouble(), 321.0);
        QCOMPARE(picker->property("triggerLabel").toString(), u"agent2"_qs);
        QCOMPARE(picker->property("triggerAgent").value<AvatarAgent>(), AvatarAgent::of(agents[3]));
        QVERIFY(picker->implicitWidth() <= 160);
        picker->setProperty("isPresented", true);
        auto *list = findItem(u"agentPickerList"_qs);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 20000);
        QCOMPARE(list->height(), 321.0);
        QQuickItem *defaultRow = nullptr;
        // The lookup sits inside the waiting macro, which evaluates it again on each try; the
        // pointer ends up set to the row once it exists.
        QTRY_VERIFY_WITH_TIMEOUT((defaultRow = findItem(u"agentRow0"_qs, list)), 20000);
        // The rows are laid out as the list settles.
        QQuickItem *thirdRow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((thirdRow = findItem(u"agentRow3"_qs, list)), 20000);
        QVERIFY(thirdRow->property("isSelected").toBool());
        QVERIFY(!defaultRow->property("isSelected").toBool());
        // Emits the row's signal by name, so the result does not hang on mouse positions or on
        // what lies above the row.
        QMetaObject::invokeMethod(defaultRow, "clicked");
        const QVariantList picked = picker->property("picked").toList();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(AgentAvatarImages::agentFromVariant(picked[0]),
                 std::optional(AgentItem::defaultAgent()));
        // Choosing a row also closes the menu.
        QTRY_VERIFY_WITH_TIMEOUT(!picker->property("isPresented").toBool(), 20000);

        // A long name widens the menu rather than being cut short; past the
        // menu's bound it is cut at the tail.
        AgentItem longName = agent(u"long"_qs);
        longName.displayName = u"A research assistant with a rather long name"_qs;
        AgentItem endless = agent(u"endless"_qs);
        endless.displayName = QString(u"An agent whose name goes on "_qs).repeated(4);
        for (const auto &entry : {std::pair {longName, false}, std::pair {endless, true}}) {
            const auto &item = entry.first;
            const bool cut = entry.second;
            // One named agent: row 0 is the default again and the agent is row 1.
            rows.setAgents({item});
            picker->setProperty("isPresented", true);
            QQuickItem *row = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((row = findItem(u"agentRow1"_qs, list)), 20000);
            QQuickItem *name = nullptr;
            // The text element is found by the text it shows, as its object name is not relied on.
            // A std::function is used because the lambda has to call itself.
            const std::function<void(QQuickItem *)> findName = [&](QQuickItem *at) {
                if (at->property("text").toString() == item.displayName)
                    name = at;
                for (QQuickItem *child : at->childItems())
                    findName(child);
            };
            // The comma runs the search on each try and then tests its result, since the row's
            // children may come later than the row.
            QTRY_VERIFY_WITH_TIMEOUT((findName(row), name), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(name->property("truncated").toBool(), cut, 20000);
            // Both names push the menu beyond 220, and even the endless one must stop at 420.
            QVERIFY(list->width() > 220);
            QVERIFY(list->width() <= 420);
            picker->setProperty("isPresented", false);
            // The menu has to be gone before the next name is set, or the next round would look at
            // a menu still open from this one.
            QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), 20000);
        }
        delete picker;
    }

    void projectPickerView()
    {
        QQuickItem *picker = create(
                u"ComposerProjectPickerControl { property int opened: 0; property var picked: []\n"
                "  onOpen: opened += 1\n"
                "  onSelect: (id) => picked = picked.concat([id === undefined ? 'none' : id]) }"_qs);
        QVERIFY(picker);
        QList<ProjectEntity> projects;
        for (int i = 0; i < 7; ++i) {
            ProjectEntity project;
            project.id = QStringLiteral("p%1").arg(i);
            project.name = QStringLiteral("Project %1").arg(i);
            project.description = i == 1 ? u"Two lines"_qs : QString();
            project.color = u"blue"_qs;
            projects << project;
        }
        ComposerProjectListModel rows;
        rows.setProjects(projects);
        picker->setProperty("projects", QVariant::fromValue(&rows));
        // An id without a project behind it is neither a valid choice nor the choice of no
        // project, so the row for no project is not marked either.
        picker->setProperty("selectedProjectID", u"p9"_qs); // matches nothing
        // Seven projects would need 70 + 7 * 40 = 350 and are held at 320.
        QCOMPARE(picker->property("listHeight").toDouble(), 320.0);
        QVERIFY(!picker->property("plainTrigger").toBool());
        // Opened twice, since the open signal has to come on each opening and not just the first.
        for (int round = 1; round <= 2; ++round) {
            picker->setProperty("isPresented", true);
            QTRY_COMPARE_WITH_TIMEOUT(picker->property("opened").toInt(), round, 20000);
            auto *list = findItem(u"projectPickerList"_qs);
            QVERIFY(list);
            QQuickItem *none = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((none = findItem(u"projectRow0"_qs, list)), 20000);
            QVERIFY(!none->property("isSelected").toBool());
            QMetaObject::invokeMethod(none, "clicked");
            QTRY_VERIFY_WITH_TIMEOUT(!picker->property("isPresented").toBool(), 20000);
        }
        // The callback gets undefined for no project, which the handler above writes down as the
        // word none. One entry for each round.
        QCOMPARE(picker->property("picked").toList(), (QVariantList {u"none"_qs, u"none"_qs}));
        picker->setProperty("selectedProjectID", u"p1"_qs);
        QVERIFY(picker->property("plainTrigger").toBool());
        QCOMPARE(picker->property("selectedProject").toMap().value(u"description"_qs),
                 QVariant(u"Two lines"_qs));
        // A renamed project renames the trigger's tag.
        projects[1].name = u"Renamed"_qs;
        // The selected id is not set again. The trigger has to follow the model's change by
        // itself, or it would keep the old name.
        rows.setProjects(projects);
        QCOMPARE(picker->property("selectedProject").toMap().value(u"name"_qs),
                 QVariant(u"Renamed"_qs));

        // A short list is as tall as its rows: no empty band under them.
        rows.setProjects({});
        // 70 is what the height rule gives without projects. The list itself shrinks below it to
        // fit its one row.
        QCOMPARE(picker->property("listHeight").toDouble(), 70.0);
        picker->setProperty("isPresented", true);
        auto *list = findItem(u"projectPickerList"_qs);
        QQuickItem *none = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((none = findItem(u"projectRow0"_qs, list)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(list->height(), none->height(), 20000);
        QVERIFY(list->height() < 70);
        delete picker;
    }

    // A load that fails shows the failure view, without a warning of the
    // image element; no address shows the placeholder and loads nothing.
    void cachedAvatarImageStates()
    {
        // The address is port 1 of this machine, so the load fails without any outside network.
        QQuickItem *failing =
                create(u"AgentCachedAvatarImage { size: 24; url: 'http://127.0.0.1:1/a.png'\n"
                       "  placeholder: Rectangle { objectName: 'placeholder' }\n"
                       "  failure: Rectangle { objectName: 'failure' } }"_qs);
        QVERIFY(failing);
        QTRY_COMPARE_WITH_TIMEOUT(failing->property("status").toInt(), 3, 20000); // Image.Error
        QTRY_VERIFY_WITH_TIMEOUT(findItem(u"failure"_qs, failing), 20000);
        // The search is limited to this item, because the second one below has an element of the
        // same name.
        QVERIFY(!findItem(u"placeholder"_qs, failing));
        QQuickItem *empty = create(u"AgentCachedAvatarImage { size: 24\n"
                                   "  placeholder: Rectangle { objectName: 'placeholder' } }"_qs);
        QVERIFY(empty);
        QCOMPARE(empty->property("status").toInt(), 0); // Image.Null
        QVERIFY(findItem(u"placeholder"_qs, empty));
        delete failing;
        delete empty;
    }

    void workFolderView()
    {
        // The three callbacks write to one list, so their order can be checked and not just that
        // they ran.
        QQuickItem *control = create(u"ComposerWorkFolderControl { property var calls: []\n"
                                     "  onPick: calls = calls.concat(['pick'])\n"
                                     "  onRevert: calls = calls.concat(['revert'])\n"
                                     "  onSetAsDefault: calls = calls.concat(['default']) }"_qs);
        QVERIFY(control);
        // Locked with no path set: the control hides and also gives up its width, so that no gap
        // stays in the row.
        control->setProperty("isLocked", true);
        QVERIFY(!control->isVisible());
        QCOMPARE(control->implicitWidth(), 0.0);
        control->setProperty("isLocked", false);
        control->setProperty("path", u"/w/project"_qs);
        control->setProperty("origin", int(ComposerPickerSupport::AgentDefault));
        QQuickItem *chip = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chip = findItem(u"folderChip"_qs, control)), 20000);
        // The chip for the agent's default folder asks to pick another; the chip for an ad hoc
        // folder, clicked further down, goes back.
        QMetaObject::invokeMethod(chip, "clicked");
        control->setProperty("origin", int(ComposerPickerSupport::AdHoc));
        control->setProperty("canSetDefault", true);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(u"setAsDefaultButton"_qs, control), 20000);
        // Looked up again, because the change of origin may have replaced the chip and the old
        // pointer might then be dead.
        chip = findItem(u"folderChip"_qs, control);
        QMetaObject::invokeMethod(chip, "clicked");
        QMetaObject::invokeMethod(findItem(u"setAsDefaultButton"_qs, control), "clicked");
        QCOMPARE(control->property("calls").toList(),
                 (QVariantList {u"pick"_qs, u"revert"_qs, u"default"_qs}));
        control->setProperty("canSetDefault", false);
        // The button is hidden but still exists, so the lookup finds it. If it were removed
        // instead, this line would follow a null pointer.
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(u"setAsDefaultButton"_qs, control)->isVisible(), 20000);
        delete control;
    }
};

// Needs an application with a window system connection, since the slots show a window and read the
// focus and state signals of qGuiApp.
QTEST_MAIN(TestComposerControls)
#include "tst_composer_controls.moc"
