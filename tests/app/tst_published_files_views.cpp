// The published files page's views offscreen against orlo-stub: the tile's
// thumbnail phases (a thumbnail answering 404 falls back to the photo tile),
// the row's hover-only buttons that keep their place, its title on one line
// cut in the middle however narrow the row, the progress note in
// place of the buttons, the delete sheet's width and buttons, the preview
// panel's header and body from the previewed file, and Quick Look's table.
// No QML warning.
#include "app/published/PublishedFilePreview.h"
#include "app/published/PublishedFileQuickLookController.h"
#include "app/shell/AppSetup.h"
#include "design/models/OptionListModel.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML modules are linked in statically. Without these imports the linker may drop their
// plugins, and the engine would not find the modules' types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::itemNamed;

// All tests share one engine and one window, while each builds its own view with make() and
// cleanup() deletes it. A QML warning raised during a test fails that test, even if its own checks
// passed.
class TestPublishedFilesViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Destroyed before the engine: members go first, and the engine is a QObject child of this
    // class.
    std::unique_ptr<QQuickWindow> m_window;
    // The object made last, owned by the class until cleanup() deletes it. A test that deletes its
    // view itself has to set this to null.
    QObject *m_view = nullptr;
    test::StubEngineProcess m_stub;

    // Creates a view from the published folder of the resources. The properties are handed over at
    // creation, since required ones must have a value by then. On failure it prints the
    // component's errors and returns null, which callers check first.
    QObject *make(const QString &file, const QVariantMap &properties)
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/published/"_qs + file));
        QObject *object = component.createWithInitialProperties(properties);
        if (!object)
            qWarning().noquote() << component.errorString();
        // An item needs a place in the window's scene to be laid out and to count as visible. This
        // sets the visual parent and does not pass on ownership. Popups such as the menu are not
        // items and get their parent as a property.
        if (auto *item = qobject_cast<QQuickItem *>(object))
            item->setParentItem(m_window->contentItem());
        m_view = object;
        return object;
    }
    // Null when the last object made is not an item, as with a menu.
    QQuickItem *view() const { return qobject_cast<QQuickItem *>(m_view); }
    // Turns a path into an address on the running stub; the port is known once initTestCase has
    // started it.
    QString served(const QString &path) const
    {
        return u"http://127.0.0.1:%1"_qs.arg(m_stub.port()) + path;
    }
    // A complete, ordinary row: agent and session present, an empty note and no download. Tests
    // change single entries of the returned copy, so what they check follows from that one change.
    static QVariantMap rowFacts()
    {
        return {{u"fileID"_qs, u"u1"_qs},          {u"displayTitle"_qs, u"Q3 report"_qs},
                {u"typeLabel"_qs, u"HTML"_qs},     {u"sizeText"_qs, u"48.2 KB"_qs},
                {u"ageText"_qs, u"1 hour ago"_qs}, {u"hasAgent"_qs, true},
                {u"agentName"_qs, u"Analyst"_qs},  {u"hasSession"_qs, true},
                {u"tile"_qs, u"kind"_qs},          {u"tileSymbol"_qs, u"globe"_qs},
                {u"tileColor"_qs, u"blue"_qs},     {u"note"_qs, QString()},
                {u"showsDownload"_qs, false},      {u"isSelected"_qs, false}};
    }

    // At 700 the row is well above the 400 below which it turns compact.
    static QVariantMap withWidth(QVariantMap facts)
    {
        facts.insert(u"width"_qs, 700);
        return facts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        // Installed before the engine exists, so warnings from the very first component are caught
        // as well.
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        // Lets the engine resolve the Vantor modules, which lie under the root of the resources.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 600);
        m_window->show();
        // Layout runs as the window prepares its frames, so the tests that wait for a width or for
        // visibility need a window that is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { test::WarningCollector::uninstall(); }
    // Clears what was logged earlier, so a warning is counted against the test that caused it.
    void init() { test::WarningCollector::clear(); }
    void cleanup()
    {
        // The view is deleted before the check so that warnings from its destruction count too.
        // Deleting null is harmless, which covers a failed make() and tests that build no view.
        delete m_view;
        m_view = nullptr;
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    void thumbnailPhases_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loads");
        // The stub serves the first path and answers 404 to the second; the flag says which of the
        // two tiles should end up showing.
        QTest::newRow("served") << "/files/upl-chart/thumbnail.png" << true;
        QTest::newRow("404") << "/files/missing/thumbnail.png" << false;
    }
    void thumbnailPhases()
    {
        QFETCH(QString, path);
        QFETCH(bool, loads);
        QVERIFY(make(u"PublishedFileTile.qml"_qs,
                     {{u"mode"_qs, u"thumbnail"_qs},
                      {u"symbol"_qs, u"photo"_qs},
                      {u"tint"_qs, u"purple"_qs},
                      {u"thumbnailUrl"_qs, QUrl(served(path))}}));
        QQuickItem *thumbnail = itemNamed(view(), u"publishedTileThumbnail"_qs);
        QQuickItem *kindTile = itemNamed(view(), u"publishedTileKind"_qs);
        QVERIFY(thumbnail && kindTile);
        // The image loads asynchronously, so the tile expected to appear is waited for before the
        // other one is checked to be hidden.
        if (loads) {
            QTRY_VERIFY_WITH_TIMEOUT(thumbnail->isVisible(), 20000);
            QVERIFY(!kindTile->isVisible());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(kindTile->isVisible(), 20000);
            QVERIFY(!thumbnail->isVisible());
            // The fallback shows the symbol the tile was given, not a general error sign.
            QCOMPARE(view()->property("shownSymbol").toString(), u"photo"_qs);
        }
        // Checked for both outcomes: the tile is 36 wide whether or not the image arrived, so what
        // stands beside it does not shift.
        QCOMPARE(view()->width(), 36.0);
    }

    // The header reads the typed preview: title, the facts line (the agent
    // only when there is one), the task button only with a session; the body
    // is the web view for a supported kind, else the download note.
    void previewPanelShowsTheFile_data()
    {
        QTest::addColumn<bool>("withAgent");
        QTest::addColumn<bool>("supported");
        QTest::newRow("page by an agent") << true << true;
        QTest::newRow("unsupported, no agent") << false << false;
    }
    void previewPanelShowsTheFile()
    {
        QFETCH(bool, withAgent);
        QFETCH(bool, supported);
        app::PublishedFilePreview file;
        file.id = u"u1"_qs;
        file.url = u"https://example.com/q3.html"_qs;
        file.displayTitle = u"Q3 report"_qs;
        file.typeLabel = u"HTML"_qs;
        // Agent and session follow the same flag here, so the facts line and the task button
        // change together between the two rows.
        file.hasAgent = withAgent;
        file.agentName = withAgent ? u"Analyst"_qs : QString();
        file.hasSession = withAgent;
        file.dateText = u"1/1/27 10:00"_qs;
        file.kind = supported ? u"html"_qs : u"unsupported"_qs;
        file.isSupported = supported;
        QVERIFY(make(u"PublishedFilePreviewPanel.qml"_qs,
                     {{u"file"_qs, QVariant::fromValue(file)},
                      {u"width"_qs, 520},
                      {u"height"_qs, 480}}));
        QCOMPARE(itemNamed(view(), u"publishedPreviewTitle"_qs)->property("text").toString(),
                 u"Q3 report"_qs);
        // Without an agent its separator goes too: "HTML  ·  1/1/27 10:00", with no gap between
        // two dots.
        QCOMPARE(itemNamed(view(), u"publishedPreviewDetails"_qs)->property("text").toString(),
                 withAgent ? u"HTML  ·  Analyst  ·  1/1/27 10:00"_qs : u"HTML  ·  1/1/27 10:00"_qs);
        QCOMPARE(itemNamed(view(), u"publishedPreviewOpenTask"_qs)->isVisible(), withAgent);
        // Reloading makes sense for the web view alone, so the button follows isSupported, and the
        // download note is shown in exactly the opposite case.
        QCOMPARE(itemNamed(view(), u"publishedPreviewReload"_qs)->isVisible(), supported);
        QCOMPARE(itemNamed(view(), u"publishedPreviewUnsupported"_qs)->isVisible(), !supported);
    }

    void hoverOnlyButtonsKeepTheirPlace()
    {
        QVERIFY(make(u"PublishedFileRow.qml"_qs, withWidth(rowFacts())));
        QQuickItem *remove = itemNamed(view(), u"publishedRowDelete"_qs);
        QQuickItem *openTask = itemNamed(view(), u"publishedRowOpenTask"_qs);
        QQuickItem *copy = itemNamed(view(), u"publishedRowCopy"_qs);
        QVERIFY(remove && openTask && copy);
        // A width above zero means the row has been laid out. A position taken earlier would not
        // be the one to compare with after hovering.
        QTRY_VERIFY_WITH_TIMEOUT(copy->width() > 0, 20000);
        const QPointF copyAt = copy->mapToScene(QPointF());
        // The buttons are hidden by opacity and not by visibility, because a layout gives no room
        // to invisible items and the others would jump on hover. They are also disabled, since an
        // item that is merely transparent would still take clicks.
        QCOMPARE(remove->opacity(), 0.0);
        QVERIFY(!remove->isEnabled());
        QVERIFY(!openTask->isEnabled());
        QCOMPARE(copy->opacity(), 1.0);
        QVERIFY(copy->isEnabled());
        QVERIFY(!itemNamed(view(), u"publishedRowDownload"_qs)->isVisible());

        // Hovering is set as a property, so the test does not depend on where the pointer is.
        view()->setProperty("isHovering", true);
        QCOMPARE(remove->opacity(), 1.0);
        QVERIFY(remove->isEnabled());
        QCOMPARE(copy->mapToScene(QPointF()), copyAt);
        // A selected row that is also hovered uses the 10 % highlight.
        view()->setProperty("isSelected", true);
        // Rounded to whole per cent because QColor stores alpha in integer steps and does not
        // return exactly 0.1.
        QCOMPARE(qRound(view()->property("rowBackground").value<QColor>().alphaF() * 100), 10);
        QCOMPARE(itemNamed(view(), u"publishedRowFill"_qs)->property("color"),
                 view()->property("rowBackground"));
    }

    // The title is one line however narrow the row, cut in the middle so
    // that a file name keeps its ending; a row with room shows it whole.
    void theTitleKeepsItsEnding_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        const QString english = u"quarterly report for the board final version.html"_qs;
        // Japanese text may break between characters without any blank, so this name would wrap at
        // many places if the title were not held to one line.
        const QString japanese = u"四半期レポート最終版のまとめ資料-quarterly-report.html"_qs;
        QTest::newRow("words, room") << english << 900 << false;
        QTest::newRow("words, beside the preview") << english << 330 << true;
        QTest::newRow("Japanese, beside the preview") << japanese << 330 << true;
    }
    void theTitleKeepsItsEnding()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(bool, cut);
        QVariantMap facts = rowFacts();
        facts[u"displayTitle"_qs] = title;
        facts[u"width"_qs] = width;
        QVERIFY(make(u"PublishedFileRow.qml"_qs, facts));
        QQuickItem *shown = itemNamed(view(), u"publishedRowTitle"_qs);
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shown->width() > 0, 20000);
        // The narrow rows, at 330, must also switch to the compact form, and the one at 900 must
        // not.
        QCOMPARE(view()->property("compact").toBool(), width < 400);
        QCOMPARE(shown->property("lineCount").toInt(), 1);
        // Truncated is the text item's own report that it had to cut, so it also proves that the
        // long name is shown whole at 900.
        QCOMPARE(shown->property("truncated").toBool(), cut);
        QCOMPARE(shown->property("elide").toInt(), int(Qt::ElideMiddle));
    }

    void theNoteReplacesTheButtons()
    {
        QVariantMap facts = rowFacts();
        // A note that is not empty is what switches the row: the note appears and the whole group
        // of buttons goes, not just single ones. With agent and session gone as well, the
        // provenance line has nothing to show and is hidden.
        facts[u"note"_qs] = u"Removing…"_qs;
        facts[u"hasAgent"_qs] = false;
        facts[u"hasSession"_qs] = false;
        QVERIFY(make(u"PublishedFileRow.qml"_qs, withWidth(facts)));
        QTRY_VERIFY_WITH_TIMEOUT(itemNamed(view(), u"publishedRowNote"_qs)->isVisible(), 20000);
        QVERIFY(!itemNamed(view(), u"publishedRowActions"_qs)->isVisible());
        QVERIFY(!itemNamed(view(), u"publishedRowProvenance"_qs)->isVisible());
    }

    // The filter and page-size menus: their choices in order with a
    // checkmark on the current one that follows the model; a click or the
    // keyboard reports the entry's value.
    void theChoiceMenu()
    {
        design::OptionListModel options;
        options.setRows({{.title = u"All"_qs, .value = u"all"_qs, .isSelected = true},
                         {.title = u"PDF"_qs, .value = u"pdf"_qs},
                         {.title = u"Other"_qs, .value = u"other"_qs}});
        // The menu keeps a pointer to the options, which live on this function's stack. Its parent
        // is passed here because make() can place items only.
        QObject *menu =
                make(u"PublishedChoiceMenu.qml"_qs,
                     {{u"options"_qs, QVariant::fromValue(&options)},
                      {u"parent"_qs, QVariant::fromValue<QObject *>(m_window->contentItem())}});
        QVERIFY(menu);
        // The signal is declared in QML and has no C++ member to point to, hence the connection by
        // its signature.
        QSignalSpy chosen(menu, SIGNAL(chosen(QString)));
        // Reads the entries through the menu's own itemAt, in the order shown, and marks a checked
        // one with a star: "All*", "PDF", "Other". One comparison thus covers order, titles and
        // the checkmark.
        const auto entries = [menu] {
            QStringList out;
            for (int at = 0; at < menu->property("count").toInt(); ++at) {
                QQuickItem *item = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                          Q_ARG(int, at));
                out.append(item->property("text").toString()
                           + (item->property("checkedEntry").toBool() ? u"*"_qs : QString()));
            }
            return out;
        };
        QCOMPARE(entries(), (QStringList {u"All*"_qs, u"PDF"_qs, u"Other"_qs}));
        // The selection moves from All to PDF in the model alone; the open question is whether the
        // existing menu follows without being built again.
        options.setRows({{.title = u"All"_qs, .value = u"all"_qs},
                         {.title = u"PDF"_qs, .value = u"pdf"_qs, .isSelected = true},
                         {.title = u"Other"_qs, .value = u"other"_qs}});
        QCOMPARE(entries(), (QStringList {u"All"_qs, u"PDF*"_qs, u"Other"_qs}));

        // Fetched after the rows were replaced, since an item taken before might no longer be the
        // one in the menu.
        QQuickItem *other = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, other), Q_ARG(int, 2));
        // Entries are named after their value, not their title, so the name does not change with
        // the language.
        QCOMPARE(other->objectName(), u"publishedMenu-other"_qs);
        // Key events go to the active window's focus item, so the keyboard part below needs this.
        m_window->requestActivate();
        QMetaObject::invokeMethod(menu, "open");
        // opened turns true once the opening transition is over; a click sent earlier could miss
        // an entry that is still moving.
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        QTest::mouseClick(
                m_window.get(), Qt::LeftButton, {},
                other->mapToScene(QPointF(other->width() / 2, other->height() / 2)).toPoint());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), u"other"_qs);
        // The menu must be gone before it is opened again, or the second wait for opened could
        // pass on the old state.
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);

        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        // A menu that has just opened has no current entry: the first Down goes to All, the second
        // to PDF, and Return triggers it.
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(chosen.size(), 2, 20000);
        QCOMPARE(chosen.at(1).at(0).toString(), u"pdf"_qs);
        // The options end with this function, before cleanup() runs, so the menu that points to
        // them has to go first. Setting m_view to null keeps cleanup() from deleting it a second
        // time.
        delete menu;
        m_view = nullptr;
    }

    void theDeleteSheet()
    {
        // The name is 305 characters long without a blank, the hard case for a sheet of fixed
        // width: it must stay 460 wide and let the title grow in height.
        QObject *sheet = make(u"PublishedFileDeleteSheet.qml"_qs,
                              {{u"filename"_qs, QVariant(QString(300, u'x') + u".html"_qs)}});
        QVERIFY(sheet);
        QSignalSpy cancelled(sheet, SIGNAL(cancelRequested()));
        QSignalSpy confirmed(sheet, SIGNAL(confirmRequested()));
        // Shown over a window of its own, as the page shows it.
        sheet->setProperty("parent", QVariant::fromValue<QObject *>(m_window->contentItem()));
        sheet->setProperty("visible", true);
        // The buttons are looked up from the window's content and not from the sheet, because it
        // is shown there; they can be found once it is up.
        QTRY_VERIFY_WITH_TIMEOUT(itemNamed(m_window->contentItem(), u"publishedDeleteConfirm"_qs),
                                 20000);
        QCOMPARE(sheet->property("width").toDouble(), 460.0);
        // Emits the button's signal directly, which tests how the sheet is wired without depending
        // on the pointer. Both counters are read after each button, so a button that set off the
        // other's signal as well would be noticed.
        QMetaObject::invokeMethod(itemNamed(m_window->contentItem(), u"publishedDeleteCancel"_qs),
                                  "clicked");
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(confirmed.count(), 0);
        QMetaObject::invokeMethod(itemNamed(m_window->contentItem(), u"publishedDeleteConfirm"_qs),
                                  "clicked");
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(cancelled.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
                itemNamed(m_window->contentItem(), u"publishedDeleteTitle"_qs)->height() > 40,
                20000);
    }

    // A CSV shows as a table: a line of cells a row, the header first.
    void quickLookDrawsATable()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"deals.csv"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name,stage\nAcme,won\nBeta,lost\n");
        // Closed before it is shown, so that the buffered text is on disk when the controller
        // reads it.
        file.close();
        // Declared before the window object that refers to it, and therefore destroyed after it.
        app::PublishedFileQuickLookController controller;
        QQmlComponent component(
                m_engine, QUrl(u"qrc:/Vantor/App/published/PublishedFileQuickLookWindow.qml"_qs));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
                {{u"controller"_qs, QVariant::fromValue<QObject *>(&controller)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        // The spy is in place before show(), since the content may be loaded before that call
        // returns.
        QSignalSpy loaded(&controller, &app::PublishedFileQuickLookController::contentLoaded);
        controller.show(QUrl::fromLocalFile(path));
        // The offscreen platform's word on raising a window is no fault here.
        test::WarningCollector::clear();
        // wait() sees only signals still to come, so one that has already arrived is checked for
        // first.
        QVERIFY(loaded.count() > 0 || loaded.wait(60000));
        QCOMPARE(controller.kind(), u"table"_qs);
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        QQuickItem *table = itemNamed(window->contentItem(), u"quickLookTable"_qs);
        QVERIFY(table && table->isVisible());
        QStringList shown;
        QList<QQuickItem *> pending {table};
        // Walks the visual tree from the table down, because the cells sit inside nested delegates
        // and their texts are not direct children.
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            // Compared by class name, as QQuickText is not part of Qt's public headers.
            if (item->inherits("QQuickText"))
                shown.append(item->property("text").toString());
            pending.append(item->childItems());
        }
        // Checks that the cells are there, not where: the walk takes the last child first, so the
        // collected texts are not in reading order.
        for (const QString cell : {u"name"_qs, u"stage"_qs, u"Acme"_qs, u"won"_qs, u"lost"_qs})
            QVERIFY2(shown.contains(cell), qPrintable(cell));
        controller.close();
    }
};

// Starts a GUI application, which the windows here need, unlike the plain core application that is
// enough for the model's tests.
QTEST_MAIN(TestPublishedFilesViews)
#include "tst_published_files_views.moc"
