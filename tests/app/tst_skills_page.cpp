// The Skills page against orlo-stub: the working area's selections and keyed
// record loads (late answers dropped), uninstall with its usage check, the
// marketplace and official panes with their installs, search routing, the
// tab reloads, create in chat, notices and errors as toasts, and the views
// drawn over it.

#include "app/shell/AppSetup.h"
#include "app/shell/NewSessionPayload.h"
#include "app/skills/SkillsPage.h"
#include "app/skills/SkillsPresentation.h"
#include "core/SuggestionPrompts.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/feedback/ToastManager.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "support/FreePort.h"
#include "support/InlineQml.h"
#include "support/QueuedWork.h"
#include "support/SheetName.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"
#include "support/ZipBuilder.h"

#include <QAbstractItemModelTester>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

// The QML modules are linked in statically. Without these imports the linker may drop them, and
// the views could not find their types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;

namespace {

// Takes an array or an object. Any other kind of value would come out as an empty object.
QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The prompt is made from the name, "Do alpha" for "alpha", so a test can tell from the shown
// prompt whose record was loaded. Only a marketplace skill gets a slug, equal to its name; a test
// that needs the two to differ writes its own object.
QJsonObject skill(const QString &name, const QString &source, const QString &description = {})
{
    QJsonObject out {
            {u"name"_qs, name},
            {u"description"_qs, description.isEmpty() ? QString(u"About "_qs + name) : description},
            {u"prompt"_qs, QString(u"Do "_qs + name)},
            {u"source"_qs, source},
            {u"install_source"_qs, source}};
    if (source == u"marketplace")
        out.insert(u"marketplace_slug", name);
    return out;
}

// The marketplace is asked for with sort=downloads, so `downloads` decides the order of the rows:
// the seeded pdf-tools with 1,234,567 comes before weekly with 10, though it is seeded second.
QJsonObject listing(const QString &slug, qint64 downloads)
{
    return QJsonObject {
            {u"slug"_qs, slug},
            {u"name"_qs, slug},
            {u"description"_qs, QString(u"About "_qs + slug)},
            {u"author"_qs, u"docsmith"_qs},
            {u"license"_qs, u"MIT"_qs},
            {u"homepage"_qs, QString(u"https://pondrix.example/"_qs + slug)},
            {u"downloads"_qs, QJsonValue(downloads)},
            {u"stars"_qs, QJsonValue(7)},
            {u"version"_qs, u"1.0.0"_qs},
            {u"security"_qs, QJsonValue(QJsonObject {{u"virustotal"_qs, QJsonValue(u"clean"_qs)}})},
            {u"preview"_qs, QString(u"# "_qs + slug)}};
}

// The arguments are passed by value because the coroutine is suspended while it sleeps; they live
// in its frame and do not depend on the caller.
QCoro::Task<bool> answerAfter(int ms, bool answer)
{
    QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_await sleeping;
    co_return answer;
}

// Gives the rows as the list shows them, that is, sorted and with the search applied, not the
// engine's full list.
QStringList rowNames(SkillsSplitState &split)
{
    QStringList out;
    for (const InstalledSkillRow &row : split.installedRows()->rows())
        out.append(row.name);
    return out;
}

// A name that is not shown gives a default-built row and no failure. Check that the row is there
// first when a test depends on a flag being false.
InstalledSkillRow rowNamed(SkillsSplitState &split, const QString &name)
{
    for (const InstalledSkillRow &row : split.installedRows()->rows())
        if (row.name == name)
            return row;
    return {};
}

// Separators have an action of their own, "separator", so a comparison with the result checks the
// grouping of the menu too.
QStringList menuActions(const InstalledSkillRow &row)
{
    QStringList out;
    for (const QVariant &entry : row.menu)
        out.append(entry.toMap().value(u"action"_qs).toString());
    return out;
}

} // namespace

// One stub engine serves the whole class, and init() restores its data before each test. Most
// tests build a SkillsPage in C++ through makePage() and drive it without a window. Those about
// focus, clicks and layout load the QML instead, where the view holds the page in its `page`
// property.
class TestSkillsPage : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Links the page asked to open. They are recorded here, so no browser starts during the tests.
    QList<QUrl> m_opened;
    // Readiness answers: false makes every wait report an engine that did
    // not come up.
    bool m_engineReady = true;

    // Port 0 stands for the stub's port; another value, such as a closed port, gives a page whose
    // engine is unreachable. The clock is handed on as it is, null included;
    // searchRoutingAndTabReloads() passes a manual one.
    std::unique_ptr<SkillsPage> makePage(int port = 0, platform::Clock *clock = nullptr)
    {
        const int at = port ? port : m_stub.port();
        SkillsPage::Environment env;
        env.skillsClient = std::make_shared<DaemonClient>(at);
        env.storeClient = std::make_shared<DaemonClient>(at);
        env.officialClient = std::make_shared<DaemonClient>(at);
        // Copied when the page is made. A test that wants the engine to look late has to clear
        // m_engineReady before it calls makePage(); a later change does not reach a page that
        // exists.
        const bool ready = m_engineReady;
        // Answers after 10 ms and ignores the allowed waiting time, so a test for a late engine
        // does not have to sit through a real timeout.
        env.readiness = [ready](double) { return answerAfter(10, ready); };
        env.clock = clock;
        env.openUrl = [this](const QUrl &url) { m_opened.append(url); };
        auto page = std::make_unique<SkillsPage>(std::move(env));
        // Fixes the number format. The test of the marketplace facts expects "1,234,567", which
        // another system locale would group differently.
        page->split()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        return page;
    }

    // The page as the smallest window shows it, shown and active, with the
    // application's keeper of the keyboard.
    static std::unique_ptr<QQuickItem> smallestPageView(QQmlEngine &engine, QQuickWindow &window)
    {
        // Returns null when the view cannot be made or the window does not become active, so
        // callers check the result first. The returned pointer owns the view, and the window's
        // content item is just its visual parent. Declare engine and window before the view, as
        // the callers do, so that the view is destroyed first.
        engine.addImportPath(u"qrc:/"_qs);
        window.resize(900, 500);
        design::keepFocusShowing(&window);
        QQmlComponent component(&engine, QUrl(u"qrc:/Vantor/App/skills/SkillsView.qml"_qs));
        if (!component.isReady())
            qWarning().noquote() << component.errorString();
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"initialTab"_qs, 0}})));
        if (!view)
            return view;
        view->setParentItem(window.contentItem());
        // A visual parent does not size its children, so the view gets the window's size by hand.
        view->setSize(QSizeF(900, 500));
        window.show();
        window.requestActivate();
        // Key presses and activeFocusItem() depend on an active window, so a view in an inactive
        // one would be of no use to the focus tests.
        if (!QTest::qWaitForWindowActive(&window))
            view.reset();
        return view;
    }

    void seedSkills(const QJsonArray &skills)
    {
        // With `replace` set the given list becomes the engine's whole list, so a skill left out
        // of it is gone. searchKeepsAHiddenSelectionUntilTheListChanges() uses this to make
        // "alpha" disappear.
        m_stub.controlCall("POST", u"/control/skills"_qs,
                           compact(QJsonObject {{u"skills"_qs, skills}, {u"replace"_qs, true}}));
    }

    void seedStore(const QJsonArray &listings, const QJsonArray &official)
    {
        // The official list is sent even when empty; marketplacePagerAndOfficialRetry() needs that
        // to reach the empty state.
        m_stub.controlCall("POST", u"/control/skills/store"_qs,
                           compact(QJsonObject {{u"marketplace"_qs, listings},
                                                {u"official"_qs, official},
                                                {u"stale"_qs, QJsonValue::Null},
                                                {u"size"_qs, QJsonValue::Null}}));
    }

    // Starts the page and waits for its first installed list.
    void startLoaded(SkillsPage &page)
    {
        // The spy is in place before start(), so the end of the first refresh cannot be missed.
        QSignalSpy refreshed(&page, &SkillsPage::refreshEnded);
        page.start();
        QVERIFY(refreshed.wait(60000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        // The views loaded from QML make their own page and do not pass through makePage(), so the
        // stub's port reaches them through the environment. It must be set before the first view
        // is created.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub.port()));
    }

    void init()
    {
        m_stub.reset();
        m_opened.clear();
        m_engineReady = true;
        // Seeded out of order, xlsx, beta, alpha, so the alphabetical order that the tests expect
        // has to come from the program. One skill of each source gives rows of three categories.
        seedSkills(QJsonArray {skill(u"xlsx"_qs, u"bundled"_qs), skill(u"beta"_qs, u"local"_qs),
                               skill(u"alpha"_qs, u"marketplace"_qs)});
        seedStore(QJsonArray {listing(u"weekly"_qs, 10), listing(u"pdf-tools"_qs, 1234567)},
                  QJsonArray {QJsonObject {{u"name"_qs, u"csv"_qs},
                                           {u"description"_qs, u"Clean up CSV tables"_qs}}});
        // The uninstall check finds the agents that use a skill in this directory. A file left
        // behind by one test would show up in the next one's confirmation.
        QDir(m_stub.dataDir() + u"/agents"_qs).removeRecursively();
    }

    // ---- The installed section.

    // A selection, the switch's answer and the search change the installed
    // rows where they are: the delegate that holds the focus stays.
    void installedRowsChangeInPlace()
    {
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        InstalledSkillListModel *rows = split.installedRows();
        // Checks the model's signals and indexes at each change and reports a breach as a test
        // failure. A row inserted without its proper signals would be caught here even if the
        // final names were right.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows->roleNames().value(InstalledSkillListModel::EnabledRole), "skillEnabled");
        const auto selected = [rows](int row) {
            return rows->index(row).data(InstalledSkillListModel::IsSelectedRole).toBool();
        };
        QVERIFY(selected(0));
        // Each record this test asks for is in before it ends: one still on
        // its way to the stand-in would be counted by the next test.
        const auto recordIn = [&split] { return split.hasDetail() && !split.detailIsLoading(); };
        QTRY_VERIFY_WITH_TIMEOUT(recordIn(), 20000);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        split.selectInstalled(u"beta"_qs);
        QVERIFY(!selected(0));
        QVERIFY(selected(1));
        // One change for the row that lost the selection and one for the row that gained it. More
        // would mean that untouched rows were redrawn.
        QCOMPARE(changed.size(), 2);

        split.setSkillEnabled(u"beta"_qs, false);
        QTRY_VERIFY_WITH_TIMEOUT(
                !rows->index(1).data(InstalledSkillListModel::EnabledRole).toBool(), 20000);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);

        // The search hides rows and brings them back; the kept row is the
        // same row throughout.
        page->setSearchText(u"beta"_qs);
        QCOMPARE(rowNames(split), QStringList {u"beta"_qs});
        // "beta" was row 1 and is row 0 now that "alpha" above it is hidden; the selection moved
        // with it.
        QVERIFY(selected(0));
        page->setSearchText(QString());
        QCOMPARE(rowNames(split), (QStringList {u"alpha"_qs, u"beta"_qs, u"xlsx"_qs}));
        // "alpha" lies above the kept row and "xlsx" below it, so hiding them takes two separate
        // removals, and bringing them back two insertions. A single removal would mean that "beta"
        // had been taken out and put in again.
        QCOMPARE(removed.size(), 2);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(resets.size(), 0);
        // Selecting "beta" may have started another record load; see the note above on requests
        // that would spill into the next test.
        QTRY_VERIFY_WITH_TIMEOUT(recordIn(), 20000);
    }

    void installedListSelectsFirstAndLoadsItsRecord()
    {
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        // The model's order (by name); each row tinted by its source.
        QCOMPARE(rowNames(split), (QStringList {u"alpha"_qs, u"beta"_qs, u"xlsx"_qs}));
        QStringList categories;
        for (const InstalledSkillRow &row : split.installedRows()->rows())
            categories.append(row.category);
        QCOMPARE(categories, (QStringList {u"marketplace"_qs, u"local"_qs, u"bundled"_qs}));
        // The first row is "alpha", a marketplace skill, and the tint goes with that source. The
        // pane's gradient follows the source as well: amber here, lavender for the bundled "xlsx"
        // below.
        QCOMPARE(split.installedRows()->rows().first().tint, QColor::fromRgbF(1.0f, 0.78f, 0.40f));
        QCOMPARE(split.selectedName(), std::optional(u"alpha"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(split.hasDetail(), 20000);
        QCOMPARE(split.detailPrompt(), u"Do alpha"_qs);
        QVERIFY(!split.detailIsLoading());
        QCOMPARE(split.installedGradient(), u"amber"_qs);
        // The automatic selection of the first row reads its record once, although the list load
        // and the selection both touch it.
        QCOMPARE(m_stub.requests(u"/skills/alpha"_qs).size(), 1);

        split.selectInstalled(u"xlsx"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(split.detailPrompt(), u"Do xlsx"_qs, 20000);
        QCOMPARE(split.installedGradient(), u"lavender"_qs);
    }

    void quickSwitchDropsTheLateRecord()
    {
        // The hold comes before the page is made, because the first row is selected, and its
        // record asked for, as soon as the list arrives.
        m_stub.hold(u"alpha"_qs, u"GET"_qs, u"/skills/alpha"_qs);
        auto page = makePage();
        SkillsSplitState &split = *page->split();
        QSignalSpy ended(&split, &SkillsSplitState::detailLoadEnded);
        startLoaded(*page);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills/alpha"_qs).size(), 1, 20000);
        QVERIFY(split.detailIsLoading());
        split.selectInstalled(u"beta"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(split.detailPrompt(), u"Do beta"_qs, 20000);
        // The flag follows the shown skill: "beta" is loaded, so the pane is not loading although
        // the request for "alpha" is still open.
        QVERIFY(!split.detailIsLoading());
        m_stub.release(u"alpha"_qs);
        // Two ends: the load of "beta" and the late answer for "alpha". The second one tells the
        // test that the late answer has been handled and the prompt can be checked.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QCOMPARE(split.detailPrompt(), u"Do beta"_qs);
        QVERIFY(!split.detailIsLoading());
        QCOMPARE(page->viewModel()->error(), std::nullopt);
    }

    void failedRecordShowsItsErrorAndAToast()
    {
        m_stub.failNext(u"GET"_qs, u"/skills/alpha"_qs, 500, "{\"error\":\"disk gone\"}");
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        startLoaded(*page);
        QTRY_COMPARE_WITH_TIMEOUT(page->split()->detailErrorText(),
                                  qtTrId("Skills.Detail.LoadFailed"), 20000);
        QCOMPARE(toasts.count(), 1);
        // The page passes the error on as a toast and clears the field, so the same failure is not
        // shown twice.
        QCOMPARE(page->viewModel()->error(), std::nullopt);
    }

    // A record the engine sent without its prompt cannot be read: the pane
    // says its record did not load, and the toast says so in plain words,
    // never the decoder's ("key not found at prompt: …"), also when Edit
    // asks for the record again; the decoder's words stay behind the
    // toast's details.
    void recordWithoutItsPromptReadsInPlainWords()
    {
        QJsonObject bare = skill(u"alpha"_qs, u"local"_qs);
        // Without the prompt key the answer is a normal 200 whose body cannot be decoded. This is
        // a different path from the 500 in the test before.
        bare.remove(u"prompt"_qs);
        seedSkills(QJsonArray {bare});
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        startLoaded(*page);
        QTRY_COMPARE_WITH_TIMEOUT(page->split()->detailErrorText(),
                                  qtTrId("Skills.Detail.LoadFailed"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        // Asks for three things together: the plain sentence as the message, the class the error
        // was sorted into, and the decoder's mention of "prompt" in the original text behind the
        // details.
        const auto plain = [](const design::ToastItem &toast) {
            return toast.message == u"The data couldn't be read" && toast.presented
                    && toast.presented->classKey == u"data.unreadable"
                    && toast.presented->originalText.contains(u"prompt");
        };
        QVERIFY2(plain(toasts.items().constFirst()),
                 qPrintable(toasts.items().constFirst().message));
        // Dismissed so that the count is 0 again. The count of 1 below can then only come from the
        // edit.
        toasts.dismiss(toasts.items().constFirst().id);
        page->split()->editSkill(u"alpha"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        QVERIFY2(plain(toasts.items().constFirst()),
                 qPrintable(toasts.items().constFirst().message));
        QVERIFY(!page->editor());
    }

    void searchKeepsAHiddenSelectionUntilTheListChanges()
    {
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        split.selectInstalled(u"beta"_qs);
        page->setSearchText(u"XLS"_qs);
        // The search ignores case: "XLS" finds "xlsx". The selected "beta" is filtered out of the
        // rows but stays selected, so the pane does not jump while a person types.
        QCOMPARE(rowNames(split), QStringList {u"xlsx"_qs});
        QCOMPARE(split.selectedName(), std::optional(u"beta"_qs));
        QVERIFY(split.hasSelectedSkill());
        // A changed list of names replaces it by the first match.
        seedSkills(QJsonArray {skill(u"xlsx"_qs, u"bundled"_qs), skill(u"beta"_qs, u"local"_qs),
                               skill(u"gamma"_qs, u"local"_qs)});
        // The names change from alpha, beta, xlsx to beta, gamma, xlsx while "XLS" is still in the
        // search field. "beta" exists both before and after, yet the selection moves to "xlsx",
        // because the choice is made among the rows that match.
        test::wait(page->refreshInstalledSkills());
        QCOMPARE(split.selectedName(), std::optional(u"xlsx"_qs));

        page->setSearchText(u"nothing like it"_qs);
        QVERIFY(split.showsNoMatches());
        // A search without a match leaves the selection alone too; it empties the rows and not the
        // pane.
        QCOMPARE(split.selectedName(), std::optional(u"xlsx"_qs));
    }

    void emptyStateAndNoMatches()
    {
        seedSkills(QJsonArray {});
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        QVERIFY(split.showsEmptyState());
        QVERIFY(!split.showsNoMatches());
        QCOMPARE(split.skillExamples().size(), 3);
        page->setSearchText(u"PDF"_qs);
        // The two states exclude each other. With a search text the list says that nothing
        // matches, even though no skill is installed at all.
        QVERIFY(split.showsNoMatches());
        QVERIFY(!split.showsEmptyState());
        QVERIFY(!split.hasSelectedSkill());
        // A text of blanks and line breaks counts as no search, so the empty state comes back.
        page->setSearchText(u" \n "_qs);
        QVERIFY(split.showsEmptyState());
        QVERIFY(!split.showsNoMatches());
    }

    // Installed skills the engine cannot give: the list says so, in the
    // engine's words, with Retry, not the empty state's offer of a first
    // skill; Retry brings the list once the engine gives it.
    void installedListThatCannotBeReadSaysSo()
    {
        seedSkills(QJsonArray {skill(u"xlsx"_qs, u"bundled"_qs)});
        auto page = makePage();
        // Scripted before the page starts, so it meets the first list request. It is used up by
        // that one, which is why the retry below gets the seeded list.
        m_stub.failNext(u"GET"_qs, u"/skills"_qs, 500, "{\"error\":\"disk on fire\"}");
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        QTRY_VERIFY_WITH_TIMEOUT(split.showsLoadFailure(), 20000);
        QVERIFY(!split.showsEmptyState());
        // The program's own words followed by the engine's error text.
        QCOMPARE(split.loadFailureText(), u"Failed to load skills: disk on fire"_qs);
        split.retryInstalled();
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(split), QStringList {u"xlsx"_qs}, 20000);
        QVERIFY(!split.showsLoadFailure());
        QCOMPARE(split.loadFailureText(), QString());
    }

    void uninstallAsksWhichAgentsUseItThenDeletes()
    {
        QDir().mkpath(m_stub.dataDir() + u"/agents"_qs);
        QFile agent(m_stub.dataDir() + u"/agents/writer.json"_qs);
        QVERIFY(agent.open(QIODevice::WriteOnly));
        // An agent as the engine stores it, with "beta" among its skills. The confirmation must
        // name this agent.
        agent.write(R"({"name":"writer","skills":[{"name":"beta"}]})");
        agent.close();
        auto page = makePage();
        startLoaded(*page);
        page->split()->startUninstall(u"beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        QCOMPARE(page->pendingUninstallName(), u"beta"_qs);
        QCOMPARE(page->pendingUninstallAgents(), QStringList {u"writer"_qs});
        // Asking first sends nothing to the skill's own route. The DELETE waits for
        // confirmUninstall().
        QCOMPARE(m_stub.requests(u"/skills/beta"_qs).size(), 0);

        QSignalSpy ended(page.get(), &SkillsPage::uninstallEnded);
        page->confirmUninstall();
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().first().toBool(), true);
        const QJsonObject deletion = m_stub.lastRequest(u"/skills/beta"_qs);
        QCOMPARE(deletion[u"method"_qs].toString(), u"DELETE"_qs);
        // The confirm parameter goes with the deletion, since the person has agreed by then.
        QCOMPARE(deletion[u"target"_qs].toString(), u"/skills/beta?confirm=true"_qs);
        QCOMPARE(rowNames(*page->split()), (QStringList {u"alpha"_qs, u"xlsx"_qs}));
    }

    void listReplacedWhileAnUninstallRuns()
    {
        auto page = makePage();
        startLoaded(*page);
        // Keeps the uninstall running while the test swaps the list under it.
        m_stub.hold(u"delete"_qs, u"DELETE"_qs, u"/skills/beta"_qs);
        page->split()->startUninstall(u"beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        QSignalSpy ended(page.get(), &SkillsPage::uninstallEnded);
        page->confirmUninstall();
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->uninstallingSkillText(), u"beta"_qs, 20000);
        // Row 1 is "beta" in the order alpha, beta, xlsx. The row has to show that it is being
        // removed.
        QVERIFY(page->split()->installedRows()->rows().at(1).isUninstalling);
        SkillSummary other;
        other.name = u"zeta"_qs;
        // Set straight on the model, so the row being uninstalled vanishes before its answer
        // comes. The selection must not stay on a skill that is no longer listed.
        page->viewModel()->setInstalledSkills({other});
        QCOMPARE(rowNames(*page->split()), QStringList {u"zeta"_qs});
        QCOMPARE(page->split()->selectedName(), std::optional(u"zeta"_qs));
        // The release's own call runs the event loop: the uninstall may end
        // inside it.
        m_stub.release(u"delete"_qs);
        // Compares the count instead of calling wait(), which looks for a new signal and would
        // time out if the uninstall had already ended during the release.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QCOMPARE(page->viewModel()->uninstallingSkill(), std::nullopt);
        // After the uninstall the list is read from the engine again, so the made-up "zeta" gives
        // way to what the engine holds.
        QCOMPARE(rowNames(*page->split()), (QStringList {u"alpha"_qs, u"xlsx"_qs}));
    }

    // ---- The marketplace section.

    void marketplaceLoadsSelectsAndInstalls()
    {
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        StoreSkillListModel *rows = split.storeRows();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        split.selectSection(1);
        QCOMPARE(page->selectedTab(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(page->storeViewModel()->entries().size(), 2, 20000);
        QCOMPARE(m_stub.lastRequest(u"/skills/marketplace"_qs)[u"target"_qs].toString(),
                 u"/skills/marketplace?page=1&size=20&sort=downloads"_qs);
        // No row was clicked: the first listing is selected on its own, and the most downloaded
        // one comes first.
        QCOMPARE(split.selectedStoreSlug(), std::optional(u"pdf-tools"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(split.hasStoreDetail(), 20000);
        StoreSkillDetail shown = split.storeDetailForView();
        // The facts as the pane's Repeater reads them, through the roles.
        SkillFactListModel *facts = split.storeDetailFacts();
        const QAbstractItemModelTester factsTester(
                facts, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList values;
        for (int row = 0; row < facts->rowCount(); ++row)
            values.append(facts->index(row).data(SkillFactListModel::ValueRole).toString());
        // The order is version, licence, downloads, stars, security. The downloads are grouped by
        // the page's locale. The listing carries a verdict for one scanner only, so the other
        // shows a dash.
        QCOMPARE(values,
                 (QStringList {u"1.0.0"_qs, u"MIT"_qs, u"1,234,567"_qs, u"7"_qs,
                               u"VirusTotal: Clean · Yarnbeck: —"_qs}));
        QCOMPARE(facts->rows(), shown.facts);
        QCOMPARE(facts->roleNames().value(SkillFactListModel::LabelRole), "label");
        // The preview stays hidden while the skill is not installed, although the listing has one.
        // After the install below the same record shows "# pdf-tools".
        QCOMPARE(shown.preview, QString());
        QCOMPARE(shown.link, u"https://pondrix.example/pdf-tools"_qs);

        page->openLink(shown.link);
        // A link with a file scheme comes from outside and must not be opened. The list of opened
        // links below holds just the web address.
        page->openLink(u"file:///etc/passwd"_qs);
        QCOMPARE(m_opened, QList {QUrl(u"https://pondrix.example/pdf-tools"_qs)});

        // The rows: the listings with their flags, the selected one marked.
        const auto at = [rows](int row, StoreSkillListModel::Role role) {
            return rows->index(row).data(role);
        };
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(at(0, StoreSkillListModel::SlugRole).toString(), u"pdf-tools"_qs);
        QVERIFY(at(0, StoreSkillListModel::IsSelectedRole).toBool());
        QVERIFY(!at(1, StoreSkillListModel::IsSelectedRole).toBool());
        QVERIFY(!at(0, StoreSkillListModel::InstallingRole).toBool());
        QCOMPARE(rows->roleNames().value(StoreSkillListModel::InstallingRole), "installing");

        // An install that starts changes its row in place.
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        // The row and the pane change within the call, before the engine answers, so the checks
        // that follow do not wait.
        split.installStoreEntry();
        QVERIFY(split.storeIsInstalling());
        QVERIFY(at(0, StoreSkillListModel::InstallingRole).toBool());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        // The record is read again once the install ended: no "Install" for
        // an installed skill.
        QTRY_VERIFY_WITH_TIMEOUT(!split.storeIsInstalling(), 20000);
        // Waited for apart from the install itself: the record is read again after the install, so
        // its flag comes a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(split.storeDetailForView().installed, 20000);
        QCOMPARE(split.storeDetailForView().preview, u"# pdf-tools"_qs);

        // Uninstalled from the pane: asked, removed, and the record read again.
        split.uninstallStoreEntry();
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        QCOMPARE(page->pendingUninstallName(), u"pdf-tools"_qs);
        QSignalSpy ended(page.get(), &SkillsPage::uninstallEnded);
        page->confirmUninstall();
        QVERIFY(ended.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(!split.storeDetailForView().installed, 20000);

        // Another selection moves the mark between two rows where they are.
        changed.clear();
        split.selectStoreEntry(at(1, StoreSkillListModel::SlugRole).toString());
        QVERIFY(at(1, StoreSkillListModel::IsSelectedRole).toBool());
        QVERIFY(!at(0, StoreSkillListModel::IsSelectedRole).toBool());
        QSet<int> changedRows;
        // Gathers row numbers in a set, so it does not matter how many signals carried them. Just
        // the old and the new selection, rows 0 and 1, may appear.
        for (const QList<QVariant> &signal : std::as_const(changed))
            changedRows.insert(signal.at(0).value<QModelIndex>().row());
        QCOMPARE(changedRows, (QSet<int> {0, 1}));
        // These spies have watched since before the install. Installing, uninstalling and
        // selecting together must not have inserted, removed or reset anything.
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(resets.size(), 0);
    }

    void marketplacePagerAndOfficialRetry()
    {
        QJsonArray many;
        // The downloads fall by one per listing, 100, 99 and so on, so the order by downloads
        // equals the order by number. 45 in pages of 20 give 3 pages, and page 2 starts with
        // skill-20.
        for (int i = 0; i < 45; ++i)
            many.append(listing(u"skill-%1"_qs.arg(i, 2, 10, QLatin1Char('0')), 100 - i));
        seedStore(many, QJsonArray {});
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        split.selectSection(1);
        QTRY_COMPARE_WITH_TIMEOUT(page->storeViewModel()->entries().size(), 20, 20000);
        QCOMPARE(split.storeListState(), int(SkillsPresentation::ListState::rows));
        QVERIFY(split.pagerShown());
        QCOMPARE(split.pagerText(), u"1 / 3"_qs);
        QVERIFY(!split.pagerPreviousEnabled());
        QVERIFY(split.pagerNextEnabled());
        StoreSkillListModel *rows = split.storeRows();
        QCOMPARE(rows->rowCount(), 20);
        // The first row is selected; the rows carry the flag.
        QVERIFY(rows->index(0).data(StoreSkillListModel::IsSelectedRole).toBool());
        QVERIFY(!rows->index(19).data(StoreSkillListModel::IsSelectedRole).toBool());
        // On the first page this does nothing; the page must not become 0.
        split.previousStorePage();
        QCOMPARE(page->storeViewModel()->page(), 1);

        split.nextStorePage();
        QTRY_COMPARE_WITH_TIMEOUT(page->storeViewModel()->page(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(split.pagerText(), u"2 / 3"_qs, 20000);
        QCOMPARE(m_stub.lastRequest(u"/skills/marketplace"_qs)[u"target"_qs].toString(),
                 u"/skills/marketplace?page=2&size=20&sort=downloads"_qs);
        QCOMPARE(rows->index(0).data(StoreSkillListModel::SlugRole).toString(), u"skill-20"_qs);

        // A failed page empties the list: the registry-down panel, whose
        // retry goes back to page 1.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 503, "{\"error\":\"down\"}");
        split.nextStorePage();
        QTRY_COMPARE_WITH_TIMEOUT(split.storeListState(),
                                  int(SkillsPresentation::ListState::failed), 20000);
        // The failure came on the way to page 3. The retry does not repeat that request but starts
        // again from page 1.
        split.retryStore();
        QTRY_COMPARE_WITH_TIMEOUT(split.storeListState(), int(SkillsPresentation::ListState::rows),
                                  20000);
        QCOMPARE(page->storeViewModel()->page(), 1);

        // The official list: no skills at all, then its retry after a failure.
        split.selectSection(2);
        // The section's first load has run: nothing at all.
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub.requests(u"/skills/downloadable"_qs).isEmpty()
                                         && !page->officialViewModel()->isLoading(),
                                 20000);
        // A successful answer without skills is the empty state. It must differ from the failed
        // state, which offers a retry.
        QCOMPARE(split.officialListState(), int(SkillsPresentation::ListState::empty));
        seedStore(many,
                  QJsonArray {QJsonObject {{u"name"_qs, u"csv"_qs},
                                           {u"description"_qs, u"CSV tables"_qs}}});
        // The store has a skill by now, but the first retry meets this error, so the same button
        // is seen to lead to failure and then to rows.
        m_stub.failNext(u"GET"_qs, u"/skills/downloadable"_qs, 500, "{\"error\":\"boom\"}");
        split.retryOfficial();
        QTRY_COMPARE_WITH_TIMEOUT(split.officialListState(),
                                  int(SkillsPresentation::ListState::failed), 20000);
        split.retryOfficial();
        QTRY_COMPARE_WITH_TIMEOUT(split.officialListState(),
                                  int(SkillsPresentation::ListState::rows), 20000);
        // A search that matches nothing gives a state of its own, different from an empty store.
        // Two blanks count as no search and bring the rows back.
        page->setSearchText(u"zzz"_qs);
        QCOMPARE(split.officialListState(), int(SkillsPresentation::ListState::noMatches));
        page->setSearchText(u"  "_qs);
        QCOMPARE(split.officialListState(), int(SkillsPresentation::ListState::rows));
    }

    void secretsSheetStoresTheTypedKeysOnly()
    {
        // One required secret that is missing and one optional secret that is already configured,
        // so the form has to tell the two apart.
        QJsonObject needy = skill(u"mailer"_qs, u"local"_qs);
        needy.insert(u"required_secrets"_qs,
                     QJsonArray {QJsonObject {{u"key"_qs, u"API_KEY"_qs},
                                              {u"label"_qs, u"API key"_qs},
                                              {u"required"_qs, true}},
                                 QJsonObject {{u"key"_qs, u"REGION"_qs},
                                              {u"label"_qs, u"Region"_qs},
                                              {u"required"_qs, false}}});
        needy.insert(u"configured_secrets"_qs, QJsonArray {u"REGION"_qs});
        seedSkills(QJsonArray {needy, skill(u"plain"_qs, u"local"_qs)});
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        startLoaded(*page);
        // A skill that declares no secrets shows no sheet.
        page->split()->configureSecrets(u"plain"_qs);
        QVERIFY(!page->secretsForm());

        page->split()->configureSecrets(u"mailer"_qs);
        SkillSecretsForm *form = page->secretsForm();
        QVERIFY(form);
        QVERIFY(form->isConfigured(u"REGION"_qs));
        QVERIFY(!form->isConfigured(u"API_KEY"_qs));
        // A refused save keeps the sheet up with its values.
        m_stub.failNext(u"PUT"_qs, u"/skills/mailer/secrets"_qs, 500, "{\"error\":\"locked\"}");
        form->setValue(u"API_KEY"_qs, u"s3cret"_qs);
        QSignalSpy ended(form, &SkillSecretsForm::saveEnded);
        form->save();
        // The argument of the signal says whether the save worked. After a refusal the same form
        // object must still be there, able to save again without retyping.
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(page->secretsForm(), form);
        QVERIFY(form->canSave());

        // The refusal was scripted for one request, so this second save goes through and closes
        // the sheet.
        form->save();
        QTRY_VERIFY_WITH_TIMEOUT(!page->secretsForm(), 20000);
        QVERIFY(!page->pendingSecretsSkill());
        const QJsonObject stored = m_stub.lastRequest(u"/skills/mailer/secrets"_qs);
        QCOMPARE(stored[u"method"_qs].toString(), u"PUT"_qs);
        // REGION was configured before and left untouched in the form. It must be missing from the
        // body, since sending it empty could overwrite the stored value.
        QCOMPARE(QJsonDocument::fromJson(stored[u"body"_qs].toString().toUtf8()).object(),
                 (QJsonObject {{u"API_KEY"_qs, u"s3cret"_qs}}));
        // The list is read again and shows both keys configured.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    // Looks the skill up in the model on each try, because the list is replaced
                    // when it is read again and an older reference would not be valid.
                    for (const SkillSummary &s : page->viewModel()->installedSkills())
                        if (s.name == u"mailer" && s.configuredSecrets
                            && s.configuredSecrets->contains(u"API_KEY"_qs))
                            return true;
                    return false;
                }(),
                20000);
    }

    void lateMarketplaceRecordIsDropped()
    {
        // The record of the first selection takes 700 ms, long enough to choose another entry
        // before it arrives.
        m_stub.delayNext(u"GET"_qs, u"/skills/marketplace/entry/pdf-tools"_qs, 700);
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        QSignalSpy ended(&split, &SkillsSplitState::storeDetailLoadEnded);
        split.selectSection(1);
        QTRY_COMPARE_WITH_TIMEOUT(split.selectedStoreSlug(), std::optional(u"pdf-tools"_qs), 20000);
        split.selectStoreEntry(u"weekly"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(split.storeDetailForView().name, u"weekly"_qs, 20000);
        // Waits for both loads to end, "weekly" first and the delayed one after it. Only then does
        // the name below prove that the late record was dropped.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QCOMPARE(split.storeDetailForView().name, u"weekly"_qs);
        QVERIFY(!split.storeDetailLoadFailed());
        QVERIFY(!split.storeDetailIsLoading());
    }

    void marketplaceRecordFailureAndRetry()
    {
        // Fails the first record request alone, so the retry finds the entry.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace/entry/pdf-tools"_qs, 404,
                        "{\"error\":\"gone\"}");
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        split.selectSection(1);
        QTRY_VERIFY_WITH_TIMEOUT(split.storeDetailLoadFailed(), 20000);
        QVERIFY(!split.hasStoreDetail());
        QVERIFY(!split.storeDetailIsLoading());
        split.retryStoreDetail();
        // The retry clears the failure and shows loading within the call, so the error does not
        // linger beside a running load.
        QVERIFY(split.storeDetailIsLoading());
        QVERIFY(!split.storeDetailLoadFailed());
        QTRY_VERIFY_WITH_TIMEOUT(split.hasStoreDetail(), 20000);
    }

    void viewDetailsLooksTheEntryUpBySlug()
    {
        // Name and slug differ here, "PDF Tools" and "pdf-tools". The entry route takes the slug,
        // so a lookup by name would not find the listing.
        seedSkills(QJsonArray {QJsonObject {{u"name"_qs, u"PDF Tools"_qs},
                                            {u"description"_qs, u"d"_qs},
                                            {u"prompt"_qs, u"p"_qs},
                                            {u"source"_qs, u"marketplace"_qs},
                                            {u"install_source"_qs, u"marketplace"_qs},
                                            {u"marketplace_slug"_qs, u"pdf-tools"_qs}}});
        auto page = makePage();
        startLoaded(*page);
        page->split()->viewMarketplaceDetails();
        QTRY_VERIFY_WITH_TIMEOUT(page->storeViewModel()->selectedDetail().has_value(), 20000);
        QCOMPARE(page->storeViewModel()->selectedDetail()->slug, u"pdf-tools"_qs);
    }

    // ---- The official section.

    void officialInstallListsItUnderInstalled()
    {
        auto page = makePage();
        // The Installed section is loaded first and stays behind the official one, so the new
        // skill can be seen arriving in its rows without switching sections.
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        OfficialSkillListModel *officialRows = split.officialRows();
        const QAbstractItemModelTester tester(
                officialRows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        split.selectSection(2);
        QTRY_VERIFY_WITH_TIMEOUT(split.hasOfficialSelection(), 20000);
        QCOMPARE(split.officialSkillForView().name, u"csv"_qs);
        QCOMPARE(officialRows->rowCount(), 1);
        QVERIFY(officialRows->rows().first().isSelected);
        QVERIFY(!officialRows->rows().first().installed);
        QSignalSpy officialInserted(officialRows, &QAbstractItemModel::rowsInserted);
        QSignalSpy officialRemoved(officialRows, &QAbstractItemModel::rowsRemoved);
        // Watches the spoken announcements. An install that told of itself once when it ended and
        // again on the reload would be counted twice.
        QSignalSpy told(page.get(), &SkillsPage::announced);
        split.installOfficialSkill();
        QVERIFY(split.officialIsInstalling());
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(split).contains(u"csv"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!split.officialIsInstalling(), 20000);
        // Told once, as an install from the marketplace is.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), u"Installed “csv”"_qs);
        // The install marks the row where it is.
        QTRY_VERIFY_WITH_TIMEOUT(officialRows->rows().first().installed, 20000);
        // The row changed its flag where it was. A reload that rebuilt the list would show here as
        // removed and inserted rows.
        QCOMPARE(officialInserted.size(), 0);
        QCOMPARE(officialRemoved.size(), 0);
        // The kept copy follows its record: the pane says installed.
        QVERIFY(split.officialSkillForView().installed);
        split.selectSection(0);
        QVERIFY(rowNames(split).contains(u"csv"_qs));
        // Downloaded, it still reads as official, and it is the user's to
        // remove: the row's menu and the pane offer the uninstall.
        QTRY_VERIFY_WITH_TIMEOUT(!page->viewModel()->isLoading(), 20000);
        // The menu is read after loading has ended, because its entries are built from the record
        // the engine returns for the installed skill.
        QVERIFY(menuActions(rowNamed(split, u"csv"_qs)).contains(u"uninstall"_qs));
        split.selectInstalled(u"csv"_qs);
        const InstalledSkillDetail pane = split.selectedSkillForView();
        QCOMPARE(pane.sourceKey, u"Skills.Tab.Official"_qs);
        QVERIFY(pane.showsUninstall);
        split.startUninstall(u"csv"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        QSignalSpy ended(page.get(), &SkillsPage::uninstallEnded);
        page->confirmUninstall();
        QVERIFY(ended.wait(60000));
        QVERIFY(ended.first().first().toBool());
        QVERIFY(!rowNames(split).contains(u"csv"_qs));
        // The official list has to follow an uninstall made from the Installed section, or its row
        // would go on saying that the skill is installed. The list is checked for entries first,
        // since first() on an empty list is not allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!page->officialViewModel()->skills().isEmpty()
                                         && !page->officialViewModel()->skills().first().installed,
                                 20000);
    }

    // The switch of an installed row: the General Agent stops or starts
    // using the skill, the row shows it at once and the engine keeps it (a
    // new page reads it back); a refusal puts the switch back with a toast.
    void installedSwitchTurnsTheSkillOffForTheGeneralAgent()
    {
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        for (const QString &name : rowNames(split))
            QVERIFY2(rowNamed(split, name).enabled, qPrintable(name));

        split.setSkillEnabled(u"beta"_qs, false);
        // The row shows the new state before the engine has answered.
        QVERIFY(!rowNamed(split, u"beta"_qs).enabled);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub.lastRequest(u"/skills/disabled"_qs)[u"method"_qs].toString()
                                         == u"POST"_qs,
                                 20000);
        // The body names just the one skill, so switching one off does not send, and cannot
        // overwrite, the state of the others.
        QCOMPARE(QJsonDocument::fromJson(
                         m_stub.lastRequest(u"/skills/disabled"_qs)[u"body"_qs].toString().toUtf8())
                         .object(),
                 (QJsonObject {{u"skill"_qs, u"beta"_qs}}));
        // Once loading has ended the row shows what the engine returned, so the check below no
        // longer rests on the immediate change alone.
        QTRY_VERIFY_WITH_TIMEOUT(!page->viewModel()->isLoading(), 20000);
        QVERIFY(!rowNamed(split, u"beta"_qs).enabled);
        QVERIFY(rowNamed(split, u"alpha"_qs).enabled);
        {
            // A second page with its own clients shares nothing with the first but the engine, so
            // the state it shows was really stored there.
            auto again = makePage();
            startLoaded(*again);
            QVERIFY(!rowNamed(*again->split(), u"beta"_qs).enabled);
        }

        // Switching on again is a DELETE on the same route, so this refuses the next step.
        m_stub.failNext(u"DELETE"_qs, u"/skills/disabled"_qs, 500, "{\"error\":\"locked\"}");
        QSignalSpy errors(page->viewModel(), &SkillsViewModel::errorChanged);
        split.setSkillEnabled(u"beta"_qs, true);
        QVERIFY(rowNamed(split, u"beta"_qs).enabled);
        // The spy started before the switch, so it cannot miss the error. Reading error() instead
        // would fail, as the page turns the error into a toast and clears it.
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 20000);
        QVERIFY(!rowNamed(split, u"beta"_qs).enabled);

        split.setSkillEnabled(u"beta"_qs, true);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub.lastRequest(u"/skills/disabled"_qs)[u"method"_qs].toString()
                                         == u"DELETE"_qs,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
                !page->viewModel()->isLoading() && rowNamed(split, u"beta"_qs).enabled, 20000);
    }

    // A marketplace skill that needs a key asks for it once installed: the
    // key mark and the secrets entry, then configured once it is stored.
    void marketplaceInstallCarriesItsSecrets()
    {
        QJsonObject needy = listing(u"notes-sync"_qs, 5);
        // The listing declares the secret, and the installed skill must bring the declaration
        // along: the row's status is "required" until a value is stored.
        needy.insert(u"required_secrets"_qs,
                     QJsonArray {QJsonObject {{u"key"_qs, u"NOTES_API_KEY"_qs},
                                              {u"label"_qs, u"Notes API key"_qs},
                                              {u"required"_qs, true}}});
        seedStore(QJsonArray {needy}, QJsonArray {});
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        split.selectSection(1);
        QTRY_VERIFY_WITH_TIMEOUT(split.hasStoreDetail(), 20000);
        split.installStoreEntry();
        QTRY_VERIFY_WITH_TIMEOUT(!split.storeIsInstalling(), 20000);
        split.selectSection(0);
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(split).contains(u"notes-sync"_qs), 20000);
        const InstalledSkillRow row = rowNamed(split, u"notes-sync"_qs);
        QCOMPARE(row.secretsStatus, u"required"_qs);
        // The whole menu of a marketplace skill that needs a key: secrets and uninstall, with no
        // entry for editing.
        QCOMPARE(menuActions(row), (QStringList {u"secrets"_qs, u"separator"_qs, u"uninstall"_qs}));

        split.configureSecrets(u"notes-sync"_qs);
        SkillSecretsForm *form = page->secretsForm();
        QVERIFY(form);
        form->setValue(u"NOTES_API_KEY"_qs, u"k-123"_qs);
        form->save();
        QTRY_VERIFY_WITH_TIMEOUT(!page->secretsForm(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rowNamed(split, u"notes-sync"_qs).secretsStatus, u"configured"_qs,
                                  20000);
    }

    // ---- Faults.

    void listsLoadAnywayWhenTheEngineIsLate()
    {
        // Must come before makePage(), which copies the answer into the page.
        m_engineReady = false;
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace"_qs, 503, "{\"error\":\"offline\"}");
        m_stub.failNext(u"GET"_qs, u"/skills/downloadable"_qs, 500, "{\"error\":\"x\"}");
        auto page = makePage();
        startLoaded(*page);
        // The installed list is asked for although the wait for the engine failed, and it loads.
        // The two scripted failures then show that the other lists were really asked for too and
        // did not stop at the wait.
        QCOMPARE(page->viewModel()->installedSkills().size(), 3);
        page->split()->selectSection(1);
        QTRY_VERIFY_WITH_TIMEOUT(page->storeViewModel()->loadFailed(), 20000);
        page->split()->selectSection(2);
        QTRY_VERIFY_WITH_TIMEOUT(page->officialViewModel()->loadFailed(), 20000);
    }

    void engineDownGivesAToastAndFailureStates()
    {
        design::ToastManager toasts;
        auto page = makePage(vantor::test::closedPort());
        page->setToast(&toasts);
        startLoaded(*page);
        // One toast for the list that failed at the start. The marketplace failure shows in its
        // own section instead.
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(page->viewModel()->error(), std::nullopt);
        page->split()->selectSection(1);
        QTRY_VERIFY_WITH_TIMEOUT(page->storeViewModel()->loadFailed(), 20000);
        // The list's retry loads again and fails again.
        QSignalSpy fetched(page->storeViewModel(), &SkillStoreViewModel::fetchEnded);
        page->storeViewModel()->loadPage(1);
        QVERIFY(fetched.wait(60000));
        QVERIFY(page->storeViewModel()->loadFailed());
    }

    void uploadCancelledFromTheBanner()
    {
        m_stub.hold(u"upload"_qs, u"POST"_qs, u"/skills/upload"_qs);
        QTemporaryDir dir;
        QFile zip(dir.filePath(u"report.zip"_qs));
        QVERIFY(zip.open(QIODevice::WriteOnly));
        // A ZIP archive without entries: a lone end record of 4 + 18 = 22 bytes. The content does
        // not matter here, since the upload is held and then cancelled.
        zip.write("PK\x05\x06" + QByteArray(18, '\0'));
        zip.close();
        auto page = makePage();
        startLoaded(*page);
        page->viewModel()->startUpload(QUrl::fromLocalFile(zip.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(page->viewModel()->isUploading(), 20000);
        QCOMPARE(page->viewModel()->uploadingFileNameText(), u"report.zip"_qs);
        page->viewModel()->cancelUpload();
        // The banner's state ends with the call and does not wait for the held request.
        QVERIFY(!page->viewModel()->isUploading());
        // Lets the stub finish the held request, so it does not stay open into the next test.
        m_stub.release(u"upload"_qs);
    }

    // ---- Routing, reloads, chat, toasts.

    void searchRoutingAndTabReloads()
    {
        // The clock is never advanced, so a typed query is taken over but its delayed search does
        // not run. The test looks at where the text goes, not at results.
        platform::ManualClock clock;
        auto page = makePage(0, &clock);
        startLoaded(*page);
        SkillStoreViewModel &store = *page->storeViewModel();
        page->setSearchText(u"pdf"_qs);
        // In the Installed section the text filters locally, and the marketplace query stays
        // empty.
        QCOMPARE(store.query(), QString());
        // The picker hands a differing text to the marketplace first.
        page->split()->selectSection(1);
        QCOMPARE(store.query(), u"pdf"_qs);
        page->setSearchText(u"pdf x"_qs);
        QCOMPARE(store.query(), u"pdf x"_qs);
        page->split()->selectSection(2);
        page->setSearchText(u"csv"_qs);
        // The text typed in the official section stays out of the marketplace query, which keeps
        // its last value.
        QCOMPARE(store.query(), u"pdf x"_qs);

        const qsizetype lists = m_stub.requests(u"/skills"_qs).size();
        QSignalSpy refreshed(page.get(), &SkillsPage::refreshEnded);
        page->split()->selectSection(0);
        QVERIFY(refreshed.wait(60000));
        // Going back to Installed reads the list again, once. The count is taken just before, so
        // earlier reads do not matter.
        QCOMPARE(m_stub.requests(u"/skills"_qs).size(), lists + 1);
        page->split()->selectSection(1);
        page->split()->selectSection(2);
        // Neither of the other two sections may refresh the installed list, so this waits 300 ms
        // for a signal that must not come.
        QVERIFY(!refreshed.wait(300));
    }

    // ---- The dialogs.

    void clashPathThroughAlertAndComparison()
    {
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdNewSession);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"beta.zip"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The archive's skill has the name of an installed one, "beta", with another description;
        // the name makes the clash and the description tells the versions apart.
        file.write(test::skillZip(u"beta"_qs, u"Newer beta"_qs));
        file.close();
        const QUrl zip = QUrl::fromLocalFile(file.fileName());
        auto page = makePage();
        startLoaded(*page);
        SkillsViewModel &model = *page->viewModel();
        // Each part of the test needs a fresh clash, as each choice uses the pending one up. The
        // call returns when the model holds the conflict.
        auto clash = [&] {
            model.startUpload(zip, false);
            QTRY_VERIFY_WITH_TIMEOUT(model.hasPendingUploadConflict(), 20000);
        };

        // With no editor the page asks; Compare shows both versions.
        clash();
        QVERIFY(page->isConflictAlertShowing());
        page->conflictCompare();
        // The alert steps aside for the comparison while the conflict itself stays pending, so
        // compareDismiss() can bring the alert back.
        QVERIFY(!page->isConflictAlertShowing());
        QVERIFY(page->showingUploadCompare());
        QCOMPARE(page->compareConflict().existingName, u"beta"_qs);
        QCOMPARE(page->compareConflict().newDescription, u"Newer beta"_qs);
        // Closed without a choice: the alert comes back.
        page->compareDismiss();
        QVERIFY(!page->showingUploadCompare());
        QVERIFY(page->isConflictAlertShowing());
        // "Use new" overwrites without the alert.
        page->conflictCompare();
        QSignalSpy ended(&model, &SkillsViewModel::uploadTaskEnded);
        page->compareUseNew();
        QVERIFY(!page->showingUploadCompare());
        QVERIFY(!page->isConflictAlertShowing());
        QVERIFY(ended.wait(60000));
        // The forced upload tells the engine to overwrite, so it does not report the same clash
        // again.
        QCOMPARE(m_stub.lastRequest(u"/skills/upload"_qs)[u"query"_qs].toString(),
                 u"force=true"_qs);
        QVERIFY(!page->isConflictAlertShowing());

        // Keep existing drops the clash.
        clash();
        page->conflictCompare();
        page->compareKeepExisting();
        QVERIFY(!model.hasPendingUploadConflict());
        QVERIFY(!page->isConflictAlertShowing());

        // The clash gone while the sheet is up: an empty sheet, no alert after.
        clash();
        page->conflictCompare();
        // Takes the conflict away under the open sheet. The sheet must cope with showing nothing,
        // and closing it must not bring back an alert for a clash that no longer exists.
        model.setPendingUploadConflict(std::nullopt);
        QVERIFY(page->showingUploadCompare());
        QCOMPARE(page->compareConflict(), SkillCompareConflict {});
        page->compareDismiss();
        QVERIFY(!page->isConflictAlertShowing());

        // Ask hands the merge to a new chat that sends at once.
        clash();
        // Read before the call below, which clears the conflict and the prompt with it.
        const QString prompt = model.pendingUploadConflict()->comparePrompt();
        page->conflictCompare();
        posted.clear();
        page->compareAskVantor();
        QVERIFY(!model.hasPendingUploadConflict());
        QVERIFY(!page->showingUploadCompare());
        QVERIFY(!page->isConflictAlertShowing());
        QCOMPARE(posted.size(), 1);
        QVariant object = posted.first().first();
        // The signal's own parameter may be a QVariant, which the spy then wraps in another one,
        // so the inner value is taken out first.
        if (object.metaType() == QMetaType::fromType<QVariant>())
            object = object.value<QVariant>();
        NewSessionPayload expected;
        expected.prompt = prompt;
        expected.autoSend = true;
        QCOMPARE(object.value<NewSessionPayload>(), expected);
    }

    // An official skill installed from the keys: the keyboard goes to the
    // skill's row, not to whatever the window finds once Install has gone.
    void officialInstallFromTheKeysLeavesTheKeyboardOnItsRow()
    {
        // Another row below: the one the window would take the keyboard to.
        seedStore(QJsonArray {listing(u"weekly"_qs, 10)},
                  QJsonArray {QJsonObject {{u"name"_qs, u"csv"_qs},
                                           {u"description"_qs, u"Clean up CSV tables"_qs}},
                              QJsonObject {{u"name"_qs, u"pdf"_qs},
                                           {u"description"_qs, u"Read PDF files"_qs}}});
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view = smallestPageView(engine, window);
        QVERIFY(view);
        auto *page = view->property("page").value<SkillsPage *>();
        QVERIFY(page);
        page->split()->selectSection(2);
        QQuickItem *install = nullptr;
        // The assignment inside the condition is meant: each try looks the button up again until
        // it is visible, and the pointer then serves the steps below.
        QTRY_VERIFY_WITH_TIMEOUT((install = test::visibleItem(&window, u"officialInstall"_qs)),
                                 20000);
        // The engine takes its time: Install has gone long before.
        m_stub.hold(u"install"_qs, u"POST"_qs, u"/skills/install/csv"_qs);
        // Focus given as if by the Tab key, since the test is about a person who works from the
        // keyboard.
        install->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        // Waits for the in-between state: the button is hidden, the install is still held, and the
        // focus rests on some other visible item. Releasing earlier could skip the state in which
        // the keyboard may go astray.
        QTRY_VERIFY_WITH_TIMEOUT(!install->isVisible() && window.activeFocusItem()
                                         && window.activeFocusItem()->isVisible(),
                                 20000);
        m_stub.release(u"install"_qs);
        QQuickItem *row = test::itemNamed(view.get(), u"officialSkillRow-csv"_qs);
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(row->property("installed").toBool(), 20000);
        // The page has to bring the focus back to the csv row, even though the pdf row would have
        // been a place to go as well.
        QTRY_VERIFY_WITH_TIMEOUT(row->property("rowHasFocus").toBool(), 20000);
    }

    // The page's dialogs as a person meets them: each read out by its
    // title, the name-clash alert with the keyboard on Compare and the
    // comparison with it on Keep existing (their rings drawn), so that
    // Return or Space pressed at once replaces nothing.
    void dialogsAreNamedAndTheClashStartsOnTheSafeAnswer()
    {
        // Collects warnings from here on, including those QML prints while it builds the page and
        // tears it down.
        test::WarningCollector::install();
        QTemporaryDir dir;
        QFile file(dir.filePath(u"beta.zip"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(test::skillZip(u"beta"_qs, u"Newer beta"_qs));
        file.close();
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view = smallestPageView(engine, window);
        QVERIFY(view);
        auto *page = view->property("page").value<SkillsPage *>();
        QVERIFY(page);
        // The list must be there before the upload starts, so that the dialogs open over a page
        // that has settled.
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"installedSkillRow-beta"_qs), 20000);
        // Searches for plain QObjects, because a popup is not an item in the visual tree and the
        // item lookup would not find it.
        const auto popup = [&view](const char *name) {
            return view->findChild<QObject *>(QString::fromLatin1(name));
        };

        page->viewModel()->startUpload(QUrl::fromLocalFile(file.fileName()), false);
        QTRY_VERIFY_WITH_TIMEOUT(popup("skillConflictAlert")->property("opened").toBool(), 20000);
        QCOMPARE(test::sheetName(popup("skillConflictAlert")),
                 qtTrId("Skills.Upload.Conflict.Title"));
        QQuickItem *compare = test::visibleItem(&window, u"skillConflictCompare"_qs);
        QVERIFY(compare);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), compare, 20000);
        // Focus alone is not enough; the ring has to be drawn, or a person could not see which
        // button Return will press.
        QVERIFY(compare->property("visualFocus").toBool());

        page->conflictCompare();
        QTRY_VERIFY_WITH_TIMEOUT(popup("skillComparePopup")->property("opened").toBool(), 20000);
        QCOMPARE(test::sheetName(popup("skillComparePopup")),
                 qtTrId("Skills.Upload.Compare.Title"));
        QQuickItem *keep = test::visibleItem(&window, u"skillCompareExistingButton"_qs);
        QVERIFY(keep);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), keep, 20000);
        QVERIFY(keep->property("visualFocus").toBool());
        // Return keeps the installed skill: the clash goes, nothing is sent
        // again and the alert does not come back.
        const qsizetype uploads = m_stub.requests(u"/skills/upload"_qs).size();
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!popup("skillComparePopup")->property("visible").toBool(), 20000);
        QVERIFY(!page->viewModel()->hasPendingUploadConflict());
        QVERIFY(!page->isConflictAlertShowing());
        QCOMPARE(m_stub.requests(u"/skills/upload"_qs).size(), uploads);

        page->split()->startUninstall(u"beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(popup("skillUninstallConfirm")->property("opened").toBool(),
                                 20000);
        QCOMPARE(test::sheetName(popup("skillUninstallConfirm")),
                 qtTrId("Skills.Uninstall.TitleFormat").arg(u"beta"_qs));
        page->cancelUninstall();
        QTRY_VERIFY_WITH_TIMEOUT(!popup("skillUninstallConfirm")->property("visible").toBool(),
                                 20000);
        // The view is destroyed before the warnings are read, so that complaints from its teardown
        // are included.
        view.reset();
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
        test::WarningCollector::uninstall();
    }

    // A press on a sheet ends on the sheet. The New Skill sheet lies over
    // the installed rows; clicking its ZIP zone or "Start from scratch" does
    // what they say and leaves the skill selected behind the sheet as it was,
    // though a row lies under the press.
    void pressesOnTheNewSkillSheetStayOnIt()
    {
        // Rows enough to lie under the whole sheet, in a window that shows
        // the sheet whole.
        QStringList rows;
        QJsonArray skills;
        for (int i = 0; i < 10; ++i) {
            rows.append(u"skill-%1"_qs.arg(i));
            skills.append(skill(rows.last(), u"local"_qs));
        }
        seedSkills(skills);
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view = smallestPageView(engine, window);
        QVERIFY(view);
        // Taller than smallestPageView() makes it. The sheet must show whole here, and window and
        // view are resized together because neither follows the other.
        window.resize(900, 800);
        view->setSize(QSizeF(900, 800));
        auto *page = view->property("page").value<SkillsPage *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->split()->hasSelectedSkill(), 20000);
        // A copy of the name, compared after each press. The list selects its first skill by
        // itself, so there is one to lose.
        const QString selected = page->split()->selectedSkill()->name;
        // A point of `target` over a row that is not the selected one.
        const auto overAnotherRow = [&](QQuickItem *target) -> std::optional<QPoint> {
            // Brings the button's rectangle and each row's into scene coordinates and takes the
            // centre of the first overlap. For a button from y 300 to 360 and a row from 340 to
            // 400 the overlap is 340 to 360, so the press goes to y 350, which lies on both. The
            // selected row is skipped, because a press falling through to it would change nothing
            // and go unnoticed.
            const QRectF on = target->mapRectToScene(target->boundingRect());
            for (const QString &name : rows) {
                QQuickItem *row = test::itemNamed(view.get(), u"installedSkillRow-"_qs + name);
                if (!row || name == selected)
                    continue;
                const QRectF both = on.intersected(row->mapRectToScene(row->boundingRect()));
                if (!both.isEmpty())
                    return both.center().toPoint();
            }
            return std::nullopt;
        };
        const auto press = [&](const QString &objectName) {
            QQuickItem *target = test::visibleItem(&window, objectName);
            QVERIFY(target);
            const std::optional<QPoint> at = overAnotherRow(target);
            // Fails with the button's name when no row lies beneath. The press would otherwise
            // test nothing and the test would pass for the wrong reason.
            QVERIFY2(at, qPrintable(objectName + u" lies over no other row"_qs));
            QTest::mouseClick(&window, Qt::LeftButton, {}, *at);
        };

        page->createManually();
        QObject *sheet = view->findChild<QObject *>(u"skillEditorSheet"_qs);
        // The sheet has to be fully open. While it is still moving in, the point worked out could
        // miss the button.
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"skillZipDropZone"_qs), 20000);
        press(u"skillStartFromScratch"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->editor()->showsForm(), 20000);
        QCOMPARE(page->split()->selectedSkill()->name, selected);
        page->editor()->backToChooser();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"skillZipDropZone"_qs), 20000);

        press(u"skillZipDropZone"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->editor() && page->editor()->isShowingFilePicker(), 20000);
        QCOMPARE(page->split()->selectedSkill()->name, selected);
        // An empty answer stands for a file dialog closed without a choice; it must leave the
        // selection alone too.
        page->editor()->filePickerFinished({});
        QCOMPARE(page->split()->selectedSkill()->name, selected);
    }

    void createModeClashStaysInTheEditorUntilCompare()
    {
        QJsonObject clashing = skill(u"beta"_qs, u"local"_qs);
        // Makes the stub answer a save under this name with a clash.
        clashing.insert(u"conflict"_qs, true);
        seedSkills(QJsonArray {clashing});
        auto page = makePage();
        startLoaded(*page);
        page->createManually();
        SkillEditor *editor = page->editor();
        editor->selectScratch();
        editor->setName(u"beta"_qs);
        editor->setPrompt(u"Do beta my way"_qs);
        editor->save();
        QTRY_VERIFY_WITH_TIMEOUT(editor->isShowingConflictAlert(), 20000);
        // The editor asks; the page does not.
        QCOMPARE(page->editor(), editor);
        QVERIFY(!page->isConflictAlertShowing());
        // Compare closes the editor, then opens the comparison.
        editor->conflictCompare();
        // The editor goes within the call, before the comparison shows, so the two sheets do not
        // lie over each other. The pointer `editor` must not be used from here on.
        QVERIFY(!page->editor());
        QVERIFY(page->showingUploadCompare());
        // The new side of the comparison is the text typed into the editor, carried over although
        // the editor is closed.
        QCOMPARE(page->compareConflict().newPrompt, u"Do beta my way"_qs);
        page->compareDismiss();
        // The editor that asked first has gone, so now it is the page's own alert that comes back.
        QVERIFY(page->isConflictAlertShowing());
        page->conflictCancel();
        QVERIFY(!page->viewModel()->hasPendingUploadConflict());
    }

    void marketplaceDetailSheetAndItsUninstall()
    {
        QDir().mkpath(m_stub.dataDir() + u"/agents"_qs);
        QFile agent(m_stub.dataDir() + u"/agents/writer.json"_qs);
        QVERIFY(agent.open(QIODevice::WriteOnly));
        agent.write(R"({"name":"writer","skills":[{"name":"alpha"}]})");
        agent.close();
        // "alpha" is installed and also listed here, so its marketplace entry comes back as
        // installed and its sheet can offer the uninstall.
        seedStore(QJsonArray {listing(u"alpha"_qs, 3), listing(u"pdf-tools"_qs, 1234567)},
                  QJsonArray {QJsonObject {{u"name"_qs, u"csv"_qs},
                                           {u"description"_qs, u"Clean up CSV tables"_qs}}});
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        startLoaded(*page);
        SkillStoreViewModel &store = *page->storeViewModel();

        // A failed entry load: a toast and no sheet.
        m_stub.failNext(u"GET"_qs, u"/skills/marketplace/entry/alpha"_qs, 500, "{\"error\":\"x\"}");
        page->showMarketplaceDetail(u"alpha"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        QVERIFY(!page->hasMarketplaceDetail());

        // Asked for one, then another: the newest ask wins, and the first
        // one's answer, arriving later, opens nothing.
        test::WarningCollector::install(
                [](QtMsgType, const QMessageLogContext &, const QString &message) {
                    return message.contains(u"arrived after a newer ask");
                });
        m_stub.hold(u"entry"_qs, u"GET"_qs, u"/skills/marketplace/entry/alpha"_qs);
        page->showMarketplaceDetail(u"alpha"_qs);
        // The failed load above was the first request for this entry, so the second one is the one
        // being held.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills/marketplace/entry/alpha"_qs).size(), 2,
                                  20000);
        page->showMarketplaceDetail(u"pdf-tools"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasMarketplaceDetail(), 20000);
        m_stub.release(u"entry"_qs);
        // The late answer changes nothing that can be seen. The logged line is the sign that it
        // has arrived and been dropped, and until then the checks below would be premature.
        QTRY_VERIFY_WITH_TIMEOUT(!test::WarningCollector::isEmpty(), 20000);
        test::WarningCollector::uninstall();
        test::WarningCollector::clear();
        QCOMPARE(page->marketplaceDetail().name, u"pdf-tools"_qs);
        QCOMPARE(toasts.count(), 1);
        // Setting no detail closes the sheet, so the next part starts without one.
        store.setSelectedDetail(std::nullopt);

        // Two details in a row: the second replaces the first.
        page->showMarketplaceDetail(u"pdf-tools"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasMarketplaceDetail(), 20000);
        QCOMPARE(page->marketplaceDetail().name, u"pdf-tools"_qs);
        QCOMPARE(page->marketplaceDetailFacts()->rows(), page->marketplaceDetail().facts);
        QVERIFY(page->marketplaceDetailFacts()->rowCount() > 0);
        page->split()->selectInstalled(u"alpha"_qs);
        // The sheet for "pdf-tools" is still open. The wait below is for the name to change, since
        // hasMarketplaceDetail() is true the whole time.
        page->split()->viewMarketplaceDetails();
        QTRY_COMPARE_WITH_TIMEOUT(page->marketplaceDetail().name, u"alpha"_qs, 20000);
        const StoreSkillDetail shown = page->marketplaceDetail();
        QVERIFY(shown.installed);
        QCOMPARE(shown.preview, u"# alpha"_qs);
        QVERIFY(!page->marketplaceDetailIsInstalling());

        // Uninstall closes the sheet and asks about the skill by its name.
        page->uninstallMarketplaceDetail();
        QVERIFY(!page->hasMarketplaceDetail());
        QVERIFY(!store.selectedDetail());
        // The facts go with the sheet, so the next one does not open with rows from the last.
        QCOMPARE(page->marketplaceDetailFacts()->rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        QCOMPARE(page->pendingUninstallName(), u"alpha"_qs);
        QCOMPARE(page->pendingUninstallAgents(), QStringList {u"writer"_qs});
        // Starts the counting afresh, so the single marketplace and official reads below are due
        // to the uninstall.
        m_stub.clearRequests();
        QSignalSpy ended(page.get(), &SkillsPage::uninstallEnded);
        page->confirmUninstall();
        QVERIFY(ended.wait(60000));
        QVERIFY(ended.first().first().toBool());
        QCOMPARE(m_stub.lastRequest(u"/skills/alpha"_qs)[u"method"_qs].toString(), u"DELETE"_qs);
        // The marketplace page and the official list are read again.
        QCOMPARE(m_stub.requests(u"/skills/marketplace"_qs).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/skills/downloadable"_qs).size(), 1, 20000);

        // A refused removal refreshes nothing.
        page->split()->startUninstall(u"beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        m_stub.clearRequests();
        m_stub.failNext(u"DELETE"_qs, u"/skills/beta"_qs, 500, "{\"error\":\"busy\"}");
        ended.clear();
        page->confirmUninstall();
        QVERIFY(ended.wait(60000));
        QVERIFY(!ended.first().first().toBool());
        // Gives a wrongly started refresh the chance to be sent before the counts are checked.
        test::runQueuedWork();
        QCOMPARE(m_stub.requests(u"/skills/marketplace"_qs).size(), 0);
        QCOMPARE(m_stub.requests(u"/skills/downloadable"_qs).size(), 0);
    }

    void pageClosedWhileDialogTasksRun()
    {
        QJsonObject needy = skill(u"mailer"_qs, u"local"_qs);
        needy.insert(u"required_secrets"_qs,
                     QJsonArray {QJsonObject {{u"key"_qs, u"API_KEY"_qs},
                                              {u"label"_qs, u"API key"_qs},
                                              {u"required"_qs, true}}});
        seedSkills(QJsonArray {needy, skill(u"beta"_qs, u"local"_qs)});
        auto page = makePage();
        startLoaded(*page);
        // Three requests are held at once, for saving secrets, for a marketplace entry and for an
        // uninstall, so that closing the page leaves three tasks waiting.
        m_stub.hold(u"secrets"_qs, u"PUT"_qs, u"/skills/mailer/secrets"_qs);
        m_stub.hold(u"entry"_qs, u"GET"_qs, u"/skills/marketplace/entry/pdf-tools"_qs);
        m_stub.hold(u"delete"_qs, u"DELETE"_qs, u"/skills/beta"_qs);
        page->split()->configureSecrets(u"mailer"_qs);
        SkillSecretsForm *form = page->secretsForm();
        QVERIFY(form);
        form->setValue(u"API_KEY"_qs, u"k"_qs);
        form->save();
        // Cancel during the save waits for its answer: the sheet stays.
        form->cancel();
        // The form stays because its values are already on the way; closing it would hide whether
        // they were stored.
        QCOMPARE(page->secretsForm(), form);
        page->showMarketplaceDetail(u"pdf-tools"_qs);
        page->split()->startUninstall(u"beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasPendingUninstall(), 20000);
        page->confirmUninstall();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.lastRequest(u"/skills/beta"_qs)[u"method"_qs].toString(),
                                  u"DELETE"_qs, 20000);
        // Destroys the page with the three requests open. `form` belongs to the page and must not
        // be touched after this.
        page.reset();
        // The engine answers after the page has gone: the tasks end quietly.
        m_stub.release(u"secrets"_qs);
        m_stub.release(u"entry"_qs);
        m_stub.release(u"delete"_qs);
        test::runQueuedWork();
        // The save was sent once; the closing page neither repeated nor added a request.
        QCOMPARE(m_stub.requests(u"/skills/mailer/secrets"_qs).size(), 1);
    }

    void createInChatLeavesTheSeedUnsent()
    {
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdNewSession);
        auto page = makePage();
        // The page was not started: handing over the text needs no list from the engine.
        page->split()->createInChat();
        QCOMPARE(posted.size(), 1);
        QVariant object = posted.first().first();
        if (object.metaType() == QMetaType::fromType<QVariant>())
            object = object.value<QVariant>();
        const auto payload = object.value<NewSessionPayload>();
        NewSessionPayload expected;
        expected.prompt = SuggestionPrompts::skillSeedPrompt().resolved();
        // The new chat opens with the prompt in its field and does not send it, unlike the merge
        // request from the comparison, which goes off at once.
        expected.autoSend = false;
        QCOMPARE(payload, expected);
    }

    void noticesAndErrorsBecomeToasts()
    {
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        SkillsViewModel &model = *page->viewModel();
        model.setSaveMessage(u"Saved"_qs);
        QCOMPARE(toasts.count(), 1);
        // The field is cleared once the toast has it, so setting the same message again would
        // count as a change.
        QCOMPARE(model.saveMessage(), std::nullopt);

        page->createManually();
        QVERIFY(page->editor());
        model.setError(u"Name taken"_qs);
        QCOMPARE(toasts.count(), 1);
        // With the editor open the error belongs to its banner. The toast count above stays at 1
        // for that reason.
        QCOMPARE(page->editor()->saveErrorText(), u"Name taken"_qs);
        // A notice closes the editor; the editor's error goes without a toast.
        model.setSaveMessage(u"Saved again"_qs);
        QCOMPARE(toasts.count(), 2);
        QVERIFY(!page->editor());
        QCOMPARE(model.error(), std::nullopt);

        page->storeViewModel()->setLastError(SkillStoreError::other(u"Install failed"_qs));
        QCOMPARE(page->storeViewModel()->lastError(), std::nullopt);
        QCOMPARE(toasts.count(), 3);

        // Without a toast manager nothing shows, and the fields clear.
        page->setToast(nullptr);
        model.setError(u"x"_qs);
        QCOMPARE(model.error(), std::nullopt);
    }

    void editOpensTheEditorWithTheRecord()
    {
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        QTRY_VERIFY_WITH_TIMEOUT(split.hasDetail(), 20000);
        // Counted after the record has loaded. Opening the editor for the same skill must not
        // raise the number.
        const qsizetype reads = m_stub.requests(u"/skills/alpha"_qs).size();
        // The loaded record goes to the editor at once.
        split.editSkill(u"alpha"_qs);
        QVERIFY(page->editor());
        QVERIFY(page->editor()->isEditMode());
        QCOMPARE(page->editor()->prompt(), u"Do alpha"_qs);
        QCOMPARE(m_stub.requests(u"/skills/alpha"_qs).size(), reads);
        page->closeEditor();
        // Another skill's record is fetched for the editor, not kept.
        split.editSkill(u"beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->editor(), 20000);
        QCOMPARE(page->editor()->prompt(), u"Do beta"_qs);
        // The fetch for the editor does not touch the pane, which still shows the selected
        // "alpha".
        QCOMPARE(split.detailPrompt(), u"Do alpha"_qs);
        // Saving in edit mode keeps the editor up until the engine answers:
        // a refusal shows in its banner with the edits kept.
        SkillEditor *editor = page->editor();
        editor->setPrompt(u"Do beta better"_qs);
        m_stub.failNext(u"PUT"_qs, u"/skills/beta"_qs, 500, "{\"error\":\"disk full\"}");
        editor->save();
        // save() returns before the engine has answered, and the editor must still be the same
        // one, not a new one with the old text.
        QCOMPARE(page->editor(), editor);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->saveErrorText().isEmpty(), 20000);
        QCOMPARE(page->editor(), editor);
        QCOMPARE(editor->prompt(), u"Do beta better"_qs);
        // The scripted refusal is used up, so the same text now goes through without being typed
        // again, and the editor closes.
        editor->save();
        QTRY_VERIFY_WITH_TIMEOUT(!page->editor(), 20000);
        const QJsonObject put = m_stub.lastRequest(u"/skills/beta"_qs);
        QCOMPARE(put[u"method"_qs].toString(), u"PUT"_qs);
        QVERIFY(put[u"body"_qs].toString().contains(u"Do beta better"_qs));

        // A failed fetch opens nothing and reports the failure.
        design::ToastManager toasts;
        page->setToast(&toasts);
        m_stub.failNext(u"GET"_qs, u"/skills/xlsx"_qs, 500, "{\"error\":\"x\"}");
        split.editSkill(u"xlsx"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        QVERIFY(!page->editor());
    }

    // The shown skill saved from its editor: the pane shows what was saved,
    // and the next edit starts from it, not from the record read before.
    void aSavedSkillIsShownAndEditedAsSaved()
    {
        auto page = makePage();
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        QTRY_VERIFY_WITH_TIMEOUT(split.hasDetail(), 20000);
        QCOMPARE(split.detailPrompt(), u"Do alpha"_qs);
        // Two rounds, because one would not show a stale record. The second edit starts after the
        // first save, and the last check opens the editor again to see "Do alpha thrice" there.
        for (const QString &prompt : {u"Do alpha twice"_qs, u"Do alpha thrice"_qs}) {
            split.editSkill(u"alpha"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(page->editor(), 20000);
            page->editor()->setPrompt(prompt);
            page->editor()->save();
            QTRY_VERIFY_WITH_TIMEOUT(!page->editor(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(split.detailPrompt(), prompt, 20000);
        }
        split.editSkill(u"alpha"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->editor(), 20000);
        QCOMPARE(page->editor()->prompt(), u"Do alpha thrice"_qs);
        page->closeEditor();
    }

    void createSaveKeepsTheEditorOpenUntilItSucceeds()
    {
        auto page = makePage();
        startLoaded(*page);
        page->createManually();
        SkillEditor *editor = page->editor();
        QVERIFY(editor && !editor->isEditMode());
        // Creating a skill also goes out as a PUT on the skill's name, so this is the route to
        // refuse.
        m_stub.failNext(u"PUT"_qs, u"/skills/gamma"_qs, 500, "{\"error\":\"disk full\"}");
        editor->selectScratch();
        editor->setName(u"gamma"_qs);
        editor->setPrompt(u"Do gamma"_qs);
        editor->save();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->saveErrorText().isEmpty(), 20000);
        QCOMPARE(page->editor(), editor);
        editor->save();
        QTRY_VERIFY_WITH_TIMEOUT(!page->editor(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*page->split()).contains(u"gamma"_qs), 20000);
    }

    // Cancel while the engine holds the save, then its answer: nothing is
    // said (no notice, no error, no clash alert); a new skill it made all
    // the same is removed again, and an edited one shows as the engine now
    // holds it.
    void saveCancelledWhileTheEngineHoldsIt_data()
    {
        // The ending is a piece of the line that the program logs for a cancelled save. It tells
        // the three outcomes apart: made and removed again, refused because of the clash, and
        // stored as an edit.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("ending");
        QTest::newRow("a new skill") << u"delta"_qs << false << u"taken back"_qs;
        QTest::newRow("a clashing name") << u"beta"_qs << false << u"not saved"_qs;
        QTest::newRow("an edit") << u"alpha"_qs << true << u"saved"_qs;
    }
    void saveCancelledWhileTheEngineHoldsIt()
    {
        QFETCH(QString, name);
        QFETCH(bool, editing);
        QFETCH(QString, ending);
        QJsonObject clashing = skill(u"beta"_qs, u"local"_qs);
        clashing.insert(u"conflict"_qs, true);
        seedSkills(QJsonArray {skill(u"alpha"_qs, u"local"_qs), clashing});
        design::ToastManager toasts;
        auto page = makePage();
        page->setToast(&toasts);
        startLoaded(*page);
        SkillsSplitState &split = *page->split();
        if (editing) {
            QTRY_VERIFY_WITH_TIMEOUT(split.hasDetail(), 20000);
            split.editSkill(name);
        } else {
            page->createManually();
            page->editor()->selectScratch();
            page->editor()->setName(name);
        }
        QTRY_VERIFY_WITH_TIMEOUT(page->editor(), 20000);
        page->editor()->setPrompt(u"Never mind"_qs);
        const QString path = u"/skills/"_qs + name;
        // The hold is for PUT alone. Reads of the same path, as in editing, are not held up.
        m_stub.hold(u"put"_qs, u"PUT"_qs, path);
        page->editor()->save();
        // Counts PUTs and skips other methods, since the record's GET and the DELETE that takes a
        // new skill back use the same path.
        const auto puts = [&] {
            int n = 0;
            for (const QJsonValue &each : m_stub.requests(path))
                n += each[u"method"_qs].toString() == u"PUT";
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(puts(), 1, 20000);
        test::WarningCollector::install(
                [](QtMsgType, const QMessageLogContext &, const QString &message) {
                    return message.startsWith(u"skills: cancelled save");
                });
        // Closing the editor while its save is out is what cancels the save.
        page->closeEditor();
        m_stub.release(u"put"_qs);
        // Nothing is shown to the person, so the log line is what tells the test that the answer
        // has been dealt with.
        QTRY_VERIFY_WITH_TIMEOUT(test::WarningCollector::text().contains(ending), 20000);
        test::WarningCollector::uninstall();
        test::WarningCollector::clear();
        QStringList held;
        // The temporary client lasts until the whole range expression has been evaluated, and
        // wait() has its result by then, so the loop runs over a finished list.
        for (const SkillSummary &each : test::wait(DaemonClient(m_stub.port()).listSkills()))
            held.append(each.name);
        // Only "delta" was new and has to be gone. "beta" and "alpha" were there before the save,
        // and a cancelled save must not delete them.
        QCOMPARE(held.contains(name), name != u"delta");
        if (editing)
            QTRY_COMPARE_WITH_TIMEOUT(split.detailPrompt(), u"Never mind"_qs, 20000);
        QCOMPARE(toasts.count(), 0);
        QVERIFY(!page->isConflictAlertShowing());
        QVERIFY(!page->viewModel()->hasPendingUploadConflict());
        QCOMPARE(page->viewModel()->error(), std::nullopt);
        QCOMPARE(page->viewModel()->saveMessage(), std::nullopt);
        QVERIFY(!page->editor());
    }

    void emptyStateLinkAndInitialTab()
    {
        seedSkills(QJsonArray {});
        auto page = makePage();
        startLoaded(*page);
        SkillStoreViewModel &store = *page->storeViewModel();
        // An equal query only switches the section.
        QSignalSpy queried(&store, &SkillStoreViewModel::queryChanged);
        // Both texts are empty, so there is nothing to hand over and the query must not be set
        // again, which could start a needless search.
        page->split()->browseMarketplace();
        QCOMPARE(page->selectedTab(), 1);
        QCOMPARE(queried.size(), 0);

        auto onStore = makePage();
        // Set before start(), so the page loads for the section it opens with.
        onStore->setInitialTab(1);
        onStore->start();
        QCOMPARE(onStore->selectedTab(), 1);
        // The shown marketplace loads its first page.
        QTRY_COMPARE_WITH_TIMEOUT(onStore->storeViewModel()->entries().size(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(onStore->split()->hasStoreDetail(), 20000);
    }

    // ---- The views.

    // However long a skill's name or description, a row keeps its switch
    // inside it and cuts the texts to the room left.
    void aLongNameLeavesTheSwitchInItsRow_data()
    {
        // The short rows must show their texts whole, the long ones must be cut. The limit of 20
        // characters in the checks below separates them: the longest short name, "bundled-helper",
        // has 14, the long name 61.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("short") << u"alpha"_qs << u"Does alpha"_qs;
        // Names whose width falls between two whole pixels, whole as well.
        for (const QString &name : {u"Docx"_qs, u"bundled-helper"_qs, u"many-keys"_qs})
            QTest::addRow("short: %s", qPrintable(name)) << name << u"Short"_qs;
        QTest::newRow("long name")
                << u"quarterly-regional-storefront-inventory-reconciliation-helper"_qs
                << u"Short"_qs;
        QTest::newRow("long description")
                << u"beta"_qs
                << u"週次のメモをまとめて、会議の議事録と次回の予定を一つの文書に整理します"_qs
                           .repeated(3);
    }
    void aLongNameLeavesTheSwitchInItsRow()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(320, 80);
        // The row is made by itself at a fixed width of 280, without page or engine, so the room
        // for the texts is the same in each run.
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem *>(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nInstalledSkillListRow { width: 280; height: 60 }"_qs,
                window.contentItem(), nullptr,
                {{u"name"_qs, name}, {u"description"_qs, description}})));
        QVERIFY(row);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *toggle = test::itemNamed(row.get(), u"skillEnabledSwitch"_qs);
        QQuickItem *shownName = test::itemNamed(row.get(), u"installedSkillName"_qs);
        QQuickItem *shownDescription = test::itemNamed(row.get(), u"installedSkillDescription"_qs);
        QVERIFY(toggle && shownName && shownDescription);
        // Sizes and the cut of the text are settled when the items are polished. Measured earlier,
        // the positions could be those from before the layout.
        QVERIFY(QQuickTest::qWaitForPolish(row.get()));
        // Converted to the row's coordinates, because the switch may sit inside other items with
        // offsets of their own.
        const QRectF inRow = toggle->mapRectToItem(row.get(), toggle->boundingRect());
        QVERIFY2(inRow.right() <= row->width(), qPrintable(QString::number(inRow.right())));
        const qreal nameEnd = shownName->mapToItem(row.get(), {shownName->width(), 0}).x();
        const qreal descriptionEnd =
                shownDescription->mapToItem(row.get(), {shownDescription->width(), 0}).x();
        // The texts have to end where the switch begins or before. Staying within the row is not
        // enough, as they could still run under the switch.
        QVERIFY(nameEnd <= inRow.left() && descriptionEnd <= inRow.left());
        // Checks both directions: a long name must be cut, and a short one must not be cut by a
        // fraction of a pixel.
        QCOMPARE(shownName->property("truncated").toBool(), name.size() > 20);
        QCOMPARE(shownDescription->property("truncated").toBool(), description.size() > 20);
    }

    void pageViewDrawsTheWorkingArea()
    {
        test::WarningCollector::install();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(1100, 700);
        QQmlComponent component(&engine, QUrl(u"qrc:/Vantor/App/skills/SkillsView.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"initialTab"_qs, 0}})));
        QVERIFY(view);
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1100, 700));
        window.show();
        auto *page = view->property("page").value<SkillsPage *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"installedSkillRow-alpha"_qs), 20000);
        // The row appears before the record of the selected skill is in, so the pane's texts are
        // read after this second wait.
        QTRY_VERIFY_WITH_TIMEOUT(page->split()->hasDetail(), 20000);
        QQuickItem *name = test::itemNamed(view.get(), u"skillDetailName"_qs);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), u"alpha"_qs);
        QQuickItem *prompt = test::itemNamed(view.get(), u"skillDetailPromptText"_qs);
        QCOMPARE(prompt->property("text").toString(), u"Do alpha"_qs);
        QVERIFY(prompt->isVisible());
        // Each row's switch: a click turns the skill off for the General
        // Agent, the keyboard turns it on again. The rows are drawn afresh
        // from the list, so the switch is looked up each time.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Looks up the row first and the switch inside it, because each row has a switch of the
        // same name.
        const auto betaSwitch = [&view] {
            return test::itemNamed(test::itemNamed(view.get(), u"installedSkillRow-beta"_qs),
                                   u"skillEnabledSwitch"_qs);
        };
        QVERIFY(betaSwitch() && betaSwitch()->isVisible());
        QVERIFY(betaSwitch()->property("checked").toBool());
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(betaSwitch()));
        QTRY_VERIFY_WITH_TIMEOUT(m_stub.lastRequest(u"/skills/disabled"_qs)[u"method"_qs].toString()
                                         == u"POST"_qs,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(betaSwitch() && !betaSwitch()->property("checked").toBool(),
                                 20000);
        // The reload after the click must be over before the focus is set, so that the key press
        // meets a settled list.
        QTRY_VERIFY_WITH_TIMEOUT(!page->viewModel()->isLoading(), 20000);
        betaSwitch()->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub.lastRequest(u"/skills/disabled"_qs)[u"method"_qs].toString()
                                         == u"DELETE"_qs,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(betaSwitch() && betaSwitch()->property("checked").toBool(), 20000);
        // The keyboard stays on the switch through the list's redraw, and
        // only until the person does something else with the list: then a
        // redraw leaves the keyboard where it is.
        QTRY_VERIFY_WITH_TIMEOUT(betaSwitch() && betaSwitch()->hasActiveFocus(), 20000);
        // The menu key opens the row's menu from its switch.
        QTest::keyClick(&window, Qt::Key_Menu);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"skillMenu-uninstall"_qs), 20000);
        QVERIFY(test::visibleItem(&window, u"skillMenu-edit"_qs));
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"skillMenu-uninstall"_qs), 20000);
        QQuickItem *search = test::itemNamed(view.get(), u"skillsSearchField"_qs);
        QVERIFY(search);
        // Moves the keyboard to the search field, as a person would who starts to type there. The
        // redraws that follow must not pull it back to the switch.
        search->forceActiveFocus(Qt::TabFocusReason);
        page->setSearchText(u"a"_qs);
        page->setSearchText(QString());
        QTRY_VERIFY_WITH_TIMEOUT(betaSwitch(), 20000);
        QVERIFY(!betaSwitch()->hasActiveFocus());
        // The creation menu belongs to the Installed tab only.
        QQuickItem *create = test::itemNamed(view.get(), u"skillsCreateMenuButton"_qs);
        QVERIFY(create->isVisible());
        page->split()->selectSection(1);
        QVERIFY(!create->isVisible());
        QVERIFY(test::itemNamed(view.get(), u"skillsSearchField"_qs)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"storeFacts"_qs)->isVisible(), 20000);
        // "pdf-tools" is not installed, so its facts show and its preview does not.
        QVERIFY(!test::itemNamed(view.get(), u"storePreview"_qs)->isVisible());
        // The marketplace column: its rows, no pager for one page.
        QVERIFY(test::itemNamed(view.get(), u"storeList"_qs)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"storeSkillRow-pdf-tools"_qs), 20000);
        QVERIFY(test::itemNamed(view.get(), u"storeSkillRow-weekly"_qs)->isVisible());
        // Two listings fit on one page, so there is nothing to turn.
        QVERIFY(!test::itemNamed(view.get(), u"storePager"_qs)->isVisible());
        QVERIFY(!test::itemNamed(view.get(), u"storeListFailed"_qs)->isVisible());
        page->split()->selectSection(2);
        QVERIFY(test::itemNamed(view.get(), u"officialList"_qs)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"officialListScroll"_qs)->isVisible(),
                                 20000);
        page->split()->selectSection(1);
        // The upload banner shows while an archive uploads; its cancel stops it.
        m_stub.hold(u"upload"_qs, u"POST"_qs, u"/skills/upload"_qs);
        QTemporaryDir dir;
        QFile zip(dir.filePath(u"notes.zip"_qs));
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write("PK\x05\x06" + QByteArray(18, '\0'));
        zip.close();
        QQuickItem *banner = test::itemNamed(view.get(), u"skillsUploadBanner"_qs);
        QVERIFY(!banner->isVisible());
        page->viewModel()->startUpload(QUrl::fromLocalFile(zip.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 20000);
        page->viewModel()->cancelUpload();
        // The banner goes as soon as the upload is cancelled, while the request is still held at
        // the stub.
        QVERIFY(!banner->isVisible());
        m_stub.release(u"upload"_qs);
        view.reset();
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
        test::WarningCollector::uninstall();
    }
};

// Needs a full GUI application, as several tests open windows and send them clicks and keys.
QTEST_MAIN(TestSkillsPage)
#include "tst_skills_page.moc"
