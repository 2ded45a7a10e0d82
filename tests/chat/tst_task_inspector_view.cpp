// The task inspector as views: the panel's header, tabs and empty states,
// a thousand resources that make only the cards in view, the gallery over
// the panel with its counter, the keyboard kept from what the gallery or a
// file's preview covers, the card's clicks and pencil, the overview's rows,
// and the gallery's image view stepping faster than images load.
#include "chat/inspector/DeliverablePreviewSchemeHandler.h"
#include "chat/inspector/ResourceImageItem.h"
#include "chat/inspector/ResourcesInspectorModel.h"
#include "design/accessibility/FocusKeeper.h"
#include "platform/WebEngine.h"
#include "support/InlineQml.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>
#include <QtTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <qcorotimer.h>

#include <chrono>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using namespace std::chrono_literals;
using Kind = SessionResource::Kind;
using Source = SessionResource::Source;

namespace {

QStringList g_warnings;

void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The web engine's own module says this of three of its types when it
    // registers them (Qt 6.4).
    if (message.contains(u"is neither a QObject, nor default- and copy-constructible"))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings.append(message);
    fprintf(stderr, "%s\n", qPrintable(message));
}

QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QList<QQuickItem *> findAll(QQuickItem *from, const QString &name)
{
    QList<QQuickItem *> found;
    if (from->objectName() == name)
        found.append(from);
    for (QQuickItem *child : from->childItems())
        found += findAll(child, name);
    return found;
}

SessionResource remoteImage(int i)
{
    SessionResource r;
    r.id = QStringLiteral("img-%1").arg(i);
    r.kind = Kind::image;
    r.source = Source::remoteURL;
    r.url = QStringLiteral("https://e.test/%1.png").arg(i);
    r.messageID = QStringLiteral("m-%1").arg(i);
    return r;
}

// A file an agent delivered, written into `folder`.
SessionResource notes(const QTemporaryDir &folder, int i)
{
    const QString path = folder.filePath(QStringLiteral("notes-%1.md").arg(i));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write("# Notes\n\nWhat was said.\n");
    SessionResource r;
    r.id = QStringLiteral("f-%1").arg(i);
    r.kind = Kind::file;
    r.source = Source::deliverable;
    r.filePath = path;
    r.url = QUrl::fromLocalFile(path).toString();
    r.messageID = QStringLiteral("m-%1").arg(i);
    return r;
}

// A picture whose colour names the image it belongs to.
QByteArray coloured(int i)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(i * 5 % 256, 100, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Made and visible: the tabs are made only while shown.
bool shown(QQuickItem *from, const QString &name)
{
    QQuickItem *item = findItem(from, name);
    return item && item->isVisible();
}

void click(QQuickItem *item)
{
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, center.toPoint());
}

} // namespace

class TestTaskInspectorView : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    ResourceThumbnailCache m_images;
    DeliverableThumbnailCache m_files;

    // Built like the inline items, but waiting for the web engine's
    // module, which the deliverable pane imports, to finish loading.
    std::unique_ptr<QQuickItem> make(const QString &body, ResourcesInspectorModel &model)
    {
        QQmlComponent component(m_engine);
        component.setData((test::designAndChatImports() + body).toUtf8(),
                          QUrl(u"qrc:/test.qml"_qs));
        for (int waited = 0; component.isLoading() && waited < 20000; waited += 20)
            QTest::qWait(20);
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"inspector"_qs, QVariant::fromValue(&model)}}));
        if (item)
            item->setParentItem(m_window->contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }
    std::unique_ptr<QQuickItem> panel(ResourcesInspectorModel &model)
    {
        return make(u"ResourcesInspectorView { width: 340; height: 640 }"_qs, model);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qInstallMessageHandler(recordWarnings);
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 700);
        // As the application's windows: the keyboard kept on a control that shows.
        design::keepFocusShowing(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_images.setDownloader([](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            const int i = url.section(u'/', -1).section(u'.', 0, 0).toInt();
            co_await QCoro::sleepFor(5ms);
            co_return coloured(i);
        });
    }
    void init() { g_warnings.clear(); }
    void cleanup() { QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(u'\n'))); }

    void headerAndEmptyTabs()
    {
        ResourcesInspectorModel model;
        auto view = panel(model);
        QVERIFY(view);
        QVERIFY(!findItem(view.get(), u"sideChatButton"_qs)->isVisible());
        model.setCanOpenSideChat(true);
        QVERIFY(findItem(view.get(), u"sideChatButton"_qs)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(shown(view.get(), u"overviewTab"_qs), 20000);
        model.setSelectedSection(InspectorSection::artifacts);
        QTRY_VERIFY_WITH_TIMEOUT(shown(view.get(), u"artifactsEmpty"_qs), 20000);
        // Sources and decisions do not fill the Artifacts tab.
        model.setSources({{u"a"_qs, QUrl(u"https://e.test"_qs)}});
        QTRY_VERIFY_WITH_TIMEOUT(shown(view.get(), u"artifactsEmpty"_qs), 20000);
        model.setSelectedSection(InspectorSection::sources);
        QVERIFY(!shown(view.get(), u"sourcesEmpty"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(findAll(view.get(), u"sourceRow"_qs).size(), 1, 20000);
    }

    // The title whole at every width the pane takes: too narrow for it
    // beside the side chat's labelled button, the button keeps only its
    // picture (its name and tooltip stay).
    void titleWholeBesideTheSideChatButton_data()
    {
        QTest::addColumn<bool>("labelled");
        QTest::newRow("wide") << true;
        QTest::newRow("narrow") << false;
    }
    void titleWholeBesideTheSideChatButton()
    {
        QFETCH(bool, labelled);
        ResourcesInspectorModel model;
        model.setCanOpenSideChat(true);
        auto view = panel(model);
        QVERIFY(view);
        QQuickItem *title = findItem(view.get(), u"inspectorTitle"_qs);
        QQuickItem *button = findItem(view.get(), u"sideChatButton"_qs);
        QQuickItem *close = findItem(view.get(), u"inspectorClose"_qs);
        QVERIFY(title && button && close);
        // Wide: room to spare; narrow: the title, a square button, the
        // close button and their gaps, with a few points over.
        const qreal narrow =
                title->implicitWidth() + 8 + button->height() + 8 + close->width() + 16 + 4;
        view->setWidth(labelled ? 700 : narrow);
        QTRY_COMPARE_WITH_TIMEOUT(findItem(view.get(), u"sideChatLabel"_qs)->isVisible(), labelled,
                                  20000);
        // The button's row is laid out anew on the next polish.
        QVERIFY(QQuickTest::qWaitForPolish(button->parentItem()));
        QTRY_COMPARE_WITH_TIMEOUT(title->property("truncated").toBool(), false, 20000);
        QVERIFY(title->mapToItem(view.get(), {title->width(), 0}).x()
                <= button->mapToItem(view.get(), {0, 0}).x());
    }

    void thousandResourcesMakeOnlyVisibleCards()
    {
        ResourcesInspectorModel model;
        model.setCaches(&m_images, &m_files);
        QList<SessionResource> list;
        for (int i = 0; i < 1000; ++i)
            list.append(remoteImage(i));
        QElapsedTimer timer;
        timer.start();
        model.setResources(list);
        auto view = panel(model);
        model.setSelectedSection(InspectorSection::artifacts);
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.elapsed();
        const int cards = int(findAll(view.get(), u"resourceCard"_qs).size());
        QVERIFY2(cards > 0 && cards < 60, qPrintable(QString::number(cards)));
        QVERIFY(model.grid()->cardValuesMade() < 100);
        qInfo("1000 resources: %d cards made, ready in %lld ms", cards, elapsed);
    }

    void cardClicksAndGallery()
    {
        ResourcesInspectorModel model;
        model.setCaches(&m_images, &m_files);
        QStringList jumps;
        QStringList pastes;
        ResourcesInspectorModel::Actions actions;
        actions.jumpToMessage = [&](const QString &id) { jumps.append(id); };
        actions.pasteToComposer = [&](const SessionResource &r) { pastes.append(r.id); };
        model.setActions(actions);
        model.setResources({remoteImage(1), remoteImage(2), remoteImage(3)});
        auto view = panel(model);
        model.setSelectedSection(InspectorSection::artifacts);
        QTRY_COMPARE_WITH_TIMEOUT(findAll(view.get(), u"resourceCard"_qs).size(), 3, 20000);
        QQuickItem *card = findAll(view.get(), u"resourceCard"_qs).at(1);
        // A double click jumps and never opens.
        const QPointF center = card->mapToScene(QPointF(60, 60));
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, center.toPoint());
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QCOMPARE(jumps, QStringList {u"m-2"_qs});
        QCOMPARE(model.selectedResourceID(), std::nullopt);
        // The pencil pastes and never opens.
        QTest::mouseMove(m_window.get(), center.toPoint());
        QQuickItem *pencil = findItem(card, u"pasteButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(pencil->isVisible(), 20000);
        click(pencil);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QCOMPARE(pastes, QStringList {u"img-2"_qs});
        QCOMPARE(model.selectedResourceID(), std::nullopt);
        // A single click opens the gallery once no second click follows.
        click(card);
        QTRY_COMPARE_WITH_TIMEOUT(model.selectedResourceIDText(), u"img-2"_qs, 20000);
        QQuickItem *counter = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((counter = findItem(view.get(), u"previewCounter"_qs)), 20000);
        QCOMPARE(counter->property("text").toString(), u"Resources.Preview.Counter"_qs);
        QCOMPARE(model.selectedImageIndex(), 1);
        click(findItem(view.get(), u"nextButton"_qs));
        QCOMPARE(model.selectedResourceIDText(), u"img-3"_qs);
        click(findItem(view.get(), u"imageBack"_qs));
        QCOMPARE(model.selectedResourceID(), std::nullopt);
        QCOMPARE(model.selectedSection(), InspectorSection::artifacts);
    }

    // A preview over the panel hides what it covers: opened from a card
    // with the keyboard it takes the keyboard, and keeps it while what it
    // shows loads; Tab walks only its own controls, in order, never the
    // header's or a card's under it; back from it, the cards show again as
    // they were, and the card has the keyboard again. The gallery, whose
    // controls Tab walks round, and a file's preview (its header's controls;
    // the page that shows the file takes and passes on keys of its own).
    void previewTakesTabFromWhatItCovers_data()
    {
        QTest::addColumn<bool>("file");
        // Where the keyboard goes as the preview opens.
        QTest::addColumn<QString>("wayBack");
        // Where each Tab from there takes it.
        QTest::addColumn<QStringList>("path");
        const QString gallery = qtTrId("Resources");
        QTest::newRow("gallery") << false << gallery
                                 << QStringList {qtTrId("Close"),
                                                 qtTrId("Resources.Preview.Previous"),
                                                 qtTrId("Resources.Preview.Next"), gallery,
                                                 qtTrId("Close")};
        QTest::newRow("file") << true << u"notes-2.md"_qs
                              << QStringList {qtTrId("Resources.Action.OpenInApp"),
                                              qtTrId("Close")};
    }
    void previewTakesTabFromWhatItCovers()
    {
        QFETCH(bool, file);
        QFETCH(QString, wayBack);
        QFETCH(QStringList, path);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        ResourcesInspectorModel model;
        model.setCaches(&m_images, &m_files);
        model.setCanOpenSideChat(true);
        QTemporaryDir folder;
        QList<SessionResource> resources;
        for (int i = 1; i <= 3; ++i)
            resources.append(file ? notes(folder, i) : remoteImage(i));
        model.setResources(resources);
        auto view = panel(model);
        QVERIFY(view);
        model.setSelectedSection(InspectorSection::artifacts);
        QTRY_COMPARE_WITH_TIMEOUT(findAll(view.get(), u"resourceCard"_qs).size(), 3, 20000);
        QQuickItem *card = findAll(view.get(), u"resourceCard"_qs).at(1);
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActive(), 20000);
        // Space on a card opens it; the keyboard goes on to the preview's way back.
        QQuickItem *cardKeys = nullptr;
        for (QQuickItem *child : card->childItems())
            if (child->activeFocusOnTab())
                cardKeys = child;
        QVERIFY(cardKeys);
        cardKeys->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        const auto focusedName = [&] {
            QQuickItem *focused = m_window->activeFocusItem();
            QAccessibleInterface *face =
                    focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
            return face ? face->text(QAccessible::Name) : QString();
        };
        if (file) {
            // The file shown, the keyboard still on the way back (the
            // window's keeper of the keyboard moves it on from a control
            // that does not show).
            DeliverablePreviewModel *preview = model.deliverablePreviewModel();
            QTRY_VERIFY_WITH_TIMEOUT(!preview->isLoading() && preview->loadedKey() == u"f-2"_qs,
                                     60000);
            QCOMPARE(preview->loadErrorText(), QString());
            QQuickItem *page = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((page = findItem(view.get(), u"deliverableWebView"_qs)),
                                     20000);
            QTRY_COMPARE_WITH_TIMEOUT(page->property("loadProgress").toInt(), 100, 60000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(shown(view.get(), u"nextButton"_qs), 20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(focusedName(), wayBack, 20000);
        // It has its size: a place to click, and for the keyboard to stay.
        QVERIFY(m_window->activeFocusItem()->width() >= 1);

        QStringList reached;
        for (qsizetype step = 0; step < path.size(); ++step) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY(focused && focused->isVisible());
            reached << focusedName();
        }
        QCOMPARE(reached, path);

        // Return on the way back: the cards are there again, not made anew,
        // and the card that opened the preview has the keyboard again.
        // Shift+Tab as many times back as Tab came from it last.
        for (qsizetype step = path.lastIndexOf(wayBack) + 1; step < path.size(); ++step)
            QTest::keyClick(m_window.get(), Qt::Key_Backtab);
        QCOMPARE(focusedName(), wayBack);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(model.selectedResourceID(), std::nullopt);
        QCOMPARE(model.selectedDeliverableID(), std::nullopt);
        QVERIFY(findItem(view.get(), u"inspectorHeader"_qs)->isVisible());
        QCOMPARE(findAll(view.get(), u"resourceCard"_qs).at(1), card);
        QVERIFY(card->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), cardKeys, 20000);
    }

    void overviewRows()
    {
        ResourcesInspectorModel model;
        TaskInspectorContext context;
        context.isDraft = true;
        context.artifactCount = 7;
        context.sourceCount = 2;
        model.setContext(context);
        QStringList jumps;
        ResourcesInspectorModel::Actions actions;
        actions.jumpToMessage = [&](const QString &id) { jumps.append(id); };
        model.setActions(actions);
        auto view = panel(model);
        QCOMPARE(findItem(view.get(), u"statusLabel"_qs)->property("text").toString(),
                 u"TaskInspector.Draft"_qs);
        const QList<QQuickItem *> counts = findAll(view.get(), u"countValue"_qs);
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts.at(0)->property("text").toString(), u"7"_qs);
        QVERIFY(!findItem(view.get(), u"workPlanHeader"_qs)->isVisible());
        QVERIFY(!findItem(view.get(), u"decisionsHeader"_qs)->isVisible());

        DaemonWorkPlan plan;
        plan.lifecycle = u"active"_qs;
        plan.steps = {{u"Same"_qs, u"complete"_qs}, {u"Same"_qs, u"in_progress"_qs}};
        model.setWorkPlan(plan);
        model.setDecisions({{u"r1"_qs, u"m1"_qs, u"file_write"_qs, QString(), QDateTime()}});
        QVERIFY(findItem(view.get(), u"workPlanHeader"_qs)->isVisible());
        // Equal step texts are two rows.
        QTRY_COMPARE_WITH_TIMEOUT(findAll(view.get(), u"planStepRow"_qs).size(), 2, 20000);
        QVERIFY(!findItem(view.get(), u"planStoppedLine"_qs)->isVisible());
        // A step done: its row changes where it is and keeps its delegate.
        InspectorPlanStepModel &steps = *model.planStepRows();
        const QAbstractItemModelTester tester(
                &steps, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<QQuickItem *> stepRows = findAll(view.get(), u"planStepRow"_qs);
        QSignalSpy stepChanged(&steps, &QAbstractItemModel::dataChanged);
        QSignalSpy stepRemoved(&steps, &QAbstractItemModel::rowsRemoved);
        plan.steps[1].status = u"complete"_qs;
        model.setWorkPlan(plan);
        QCOMPARE(stepChanged.size(), 1);
        QCOMPARE(stepChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QVERIFY(stepRemoved.isEmpty());
        QCOMPARE(steps.index(1).data(InspectorPlanStepModel::MarkRole).toString(), u"complete"_qs);
        QCOMPARE(findAll(view.get(), u"planStepRow"_qs), stepRows);
        QCOMPARE(stepRows.at(1)->property("mark").toString(), u"complete"_qs);
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = findItem(view.get(), u"decisionRow"_qs)), 20000);
        // Laid out before it is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(row->mapToScene(QPointF(0, 0)).y() > 100, 20000);
        QVERIFY(!findItem(row, u"decisionDetail"_qs)->isVisible());
        click(row);
        QCOMPARE(jumps, QStringList {u"m1"_qs});
    }

    void steppingFasterThanLoadsNeverShowsAnOlderImage()
    {
        // Earlier images take longer than later ones.
        ResourceThumbnailCache images;
        images.setDownloader([](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            const int i = url.section(u'/', -1).section(u'.', 0, 0).toInt();
            co_await QCoro::sleepFor(std::chrono::milliseconds(5 + (50 - i) * 2));
            co_return coloured(i);
        });
        ResourcesInspectorModel model;
        model.setCaches(&images, &m_files);
        QList<SessionResource> list;
        for (int i = 0; i < 50; ++i)
            list.append(remoteImage(i));
        model.setResources(list);
        std::unique_ptr<QQuickItem> item =
                make(u"ResourceImageItem { width: 100; height: 100; mode: \"full\" }"_qs, model);
        auto *view = qobject_cast<ResourceImageItem *>(item.get());
        QVERIFY(view);
        int wrong = 0;
        connect(view, &ResourceImageItem::loadStateChanged, this, [&] {
            if (view->image().isNull())
                return;
            const int shown = view->resourceID().section(u'-', 1).toInt();
            if (view->image().pixelColor(4, 4).red() != shown * 5 % 256)
                ++wrong;
        });
        for (int i = 0; i < 50; ++i) {
            view->setResourceID(list.at(i).id);
            QTest::qWait(2);
        }
        QTRY_COMPARE_WITH_TIMEOUT(view->loadState(), u"full"_qs, 20000);
        QCOMPARE(view->image().pixelColor(4, 4).red(), 49 * 5 % 256);
        // Let every earlier load finish: none may write.
        QTRY_COMPARE_WITH_TIMEOUT(images.inflightCount(), 0, 20000);
        QCOMPARE(view->image().pixelColor(4, 4).red(), 49 * 5 % 256);
        QCOMPARE(wrong, 0);
        // A full image the cache kept: shown at once, without a load.
        const int loads = view->loadsStarted();
        int cached = -1;
        for (int i = 0; i < 49 && cached < 0; ++i) {
            if (images.cachedFullImage(list.at(i)))
                cached = i;
        }
        QVERIFY(cached >= 0);
        view->setResourceID(list.at(cached).id);
        QCOMPARE(view->loadState(), u"full"_qs);
        QCOMPARE(view->loadsStarted(), loads);
    }

    void galleryStates()
    {
        ResourceThumbnailCache images;
        images.setDownloader([](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            co_await QCoro::sleepFor(10ms);
            if (url.contains(u"/1.png"))
                co_return coloured(1);
            co_return std::nullopt;
        });
        ResourcesInspectorModel model;
        model.setCaches(&images, &m_files);
        model.setResources({remoteImage(1), remoteImage(2), remoteImage(3)});
        // A cached thumbnail stays when its full image cannot be had.
        images.storeThumb(QImage(4, 4, QImage::Format_RGB32), u"img-3"_qs);
        std::unique_ptr<QQuickItem> item =
                make(u"ResourceImageItem { width: 100; height: 100; mode: \"full\" }"_qs, model);
        auto *view = qobject_cast<ResourceImageItem *>(item.get());
        view->setResourceID(u"img-1"_qs);
        QCOMPARE(view->loadState(), u"loading"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(view->loadState(), u"full"_qs, 20000);
        view->setResourceID(u"img-2"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(view->loadState(), u"failed"_qs, 20000);
        QVERIFY(!view->hasImage());
        view->setResourceID(u"img-3"_qs);
        QCOMPARE(view->loadState(), u"upgrading"_qs);
        QVERIFY(view->hasImage());
        QTRY_COMPARE_WITH_TIMEOUT(view->loadState(), u"thumbnailOnly"_qs, 20000);
        QVERIFY(view->hasImage());
    }
};

int main(int argc, char **argv)
{
    // The preview's schemes before the application object, as the application registers them.
    vantor::DeliverablePreviewSchemeHandler::registerUrlSchemes();
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    // The web engine as the application opens it: its module, then its schemes.
    if (!vantor::platform::WebEngine::shared().load())
        return 1;
    TestTaskInspectorView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_task_inspector_view.moc"
