// The agent editor screen in a window, driven by keys and clicks: the header
// and its Save enabling, the two forms and their sections, the alerts, the
// save outcomes as toasts, the avatar choice, the name message, the folder
// row with a scripted folder chooser, the memory placeholder and the advanced
// area; then the screen against orlo-stub: a folder chosen in the chooser is
// saved as "cwd", one deleted on disk afterwards is marked and refused, a
// running save shows itself and a second press sends nothing, and the default
// agent's memory is written.

#include "app/agents/editor/AgentEditorAvatarLook.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentEditTarget.h"
#include "app/shell/AppSetup.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/feedback/ToastManager.h"
#include "engine/agents/AgentEditorClient.h"

#include "support/FrameDrawn.h"
#include "support/InlineQml.h"
#include "support/RequestBodies.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be referenced from the executable, or the linker may drop
// it. The import of Vantor.App in initTestCase() would then find no module.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::design::ToastManager;
using vantor::design::ToastStyle;
using vantor::test::StubEngineProcess;

// A folder chooser whose answer the test sets: open() answers at once with
// the scripted folders, or with nothing (a cancelled chooser).
class ScriptedFolderChooser : public QObject
{
    Q_OBJECT

public:
    // No value stands for a cancelled chooser: open() then emits nothing. A value stays in force
    // for every later open() until init() resets it, so one test can click Choose twice and script
    // only the second answer.
    std::optional<QList<QUrl>> answer;
    // Set back to 0 by init(), so a test can compare it with the exact number of clicks it made.
    int opened = 0;

    // Invokable, because the screen receives the chooser as a plain QObject property and can reach
    // it only by name. The answer is emitted before open() returns, which lets a test check the
    // view model right after its click, without waiting.
    Q_INVOKABLE void open()
    {
        // Counted before the answer is looked at, so a cancelled opening counts too.
        ++opened;
        if (answer)
            Q_EMIT chosen(*answer);
    }

Q_SIGNALS:
    void chosen(const QList<QUrl> &urls);
};

namespace {

// Encodes a small picture in memory, so that avatarChoice() has bytes that really decode. Its
// counterpart rows use plain text as the picture and must fall through to the next choice.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The agent both stub tests create before loading. Its config has no "cwd", so the folder row
// starts out empty and offers Choose, and a "cwd" seen in the saved body can only come from the
// test.
const QByteArray writerAgent = R"({
    "name": "writer", "display_name": "Writer", "prompt": "Write well",
    "config": {"agent": {}}})";

} // namespace

// One window, one screen and one view model serve every test. init() puts the form, the chooser
// and the toasts back before each data row, but not the view's width, "toast" or "justMade". A
// test that changes one of those must restore it itself, or the tests after it run against the
// changed screen.
class TestAgentEditorView : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    QTemporaryDir m_home;
    // Shared by the tests and the screen: tests write to it directly to set up a state, and read
    // it to see what a key or click did.
    std::unique_ptr<AgentEditorViewModel> m_vm;
    std::unique_ptr<AgentConfigCoordinator> m_coordinator;
    ToastManager m_toasts;
    ScriptedFolderChooser m_chooser;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Created in initTestCase() and deleted by hand in cleanupTestCase(), so that its teardown
    // happens while warnings are still being collected.
    QQuickItem *m_view = nullptr;

    // An item by name: in the screen's own objects, else anywhere in the
    // window (the alerts live in its overlay).
    QQuickItem *find(const QString &name) const
    {
        // Several items can carry one name, for instance the memory editor in the named and in the
        // default form. isVisible() is false as well when an ancestor is hidden, so the item
        // returned is the one in the form on view. Opacity plays no part in it.
        for (QQuickItem *item : m_view->findChildren<QQuickItem *>(name)) {
            if (item->isVisible())
                return item;
        }
        QQuickItem *top = m_window->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        // The second pass walks the visual tree from its topmost item, since an alert's contents
        // are placed in the window's overlay and need not be QObject descendants of the screen.
        for (QQuickItem *item : test::itemsNamed(top, name)) {
            if (item->isVisible())
                return item;
        }
        return nullptr;
    }
    void type(const QString &text)
    {
        // The keys go to whatever has the focus, so click a field first. Only Latin-1 characters
        // can be typed this way: toLatin1() gives 0 for the others.
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    bool shows(const QString &name) const { return find(name) != nullptr; }
    QObject *alert(const char *name) const
    {
        // Looked up as a QObject and not through find(), because an alert or sheet is not itself
        // an item, and because it must be found while closed too. The name has to exist: callers
        // read properties from the result without checking it.
        return m_view->findChild<QObject *>(QString::fromLatin1(name));
    }
    // True as soon as the alert is on view in any form. Tests that go on to click inside one wait
    // for its "opened" property instead, so that the click does not land while it is still
    // appearing.
    bool alertOpen(const char *name) const { return alert(name)->property("visible").toBool(); }
    // Lets the window draw a frame, so that layouts place what just appeared.
    void settle() { QVERIFY(vantor::test::waitForFrameDrawn(m_window.get(), 60000)); }
    void click(const QString &name)
    {
        // The frame comes first because the click goes to a position: an item that has just
        // appeared may not have been laid out yet, and its centre would be wrong.
        settle();
        QQuickItem *target = find(name);
        // A failed check here leaves only this helper. The failure is recorded, but the calling
        // test carries on with its next line.
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(target));
    }
    QString textOf(const QString &name) const
    {
        QQuickItem *item = find(name);
        // The marker keeps an item that is not on view apart from one that is shown with empty
        // text.
        return item ? item->property("text").toString() : u"<hidden>"_qs;
    }
    // The visible sections of the form shown, top to bottom.
    QStringList sections() const
    {
        // Goes from the body to the form it currently holds, and from there to that form's column.
        // Each step may give null, for example while the progress indicator stands in for the
        // form, and the result is then an empty list.
        auto *body = m_view->findChild<QObject *>(u"agentEditorBody"_qs);
        auto *form = body ? qobject_cast<QQuickItem *>(body->property("item").value<QObject *>())
                          : nullptr;
        auto *column = form
                ? qobject_cast<QQuickItem *>(form->property("column").value<QObject *>())
                : nullptr;
        if (!column)
            return {};
        QStringList keys;
        // Child items come in the order they are stacked in the column, and the expected lists
        // rely on that order. Hidden sections remain children, so visibility is checked, and
        // children without the name prefix are passed over.
        for (QQuickItem *child : column->childItems()) {
            if (child->isVisible() && child->objectName().startsWith(u"agentEditorSection_"))
                keys.append(child->property("sectionKey").toString());
        }
        return keys;
    }
    QStringList toastTexts() const
    {
        QStringList out;
        // A toast that carries a presented error with an original text is compared by that text,
        // any other by its message. Error toasts get a prefix, so a test also notices an error
        // shown in the style of a plain notice.
        for (const auto &item : m_toasts.items())
            out.append((item.style == ToastStyle::error ? u"error: "_qs : u""_qs)
                       + (item.presented && !item.presented->originalText.isEmpty()
                                  ? item.presented->originalText
                                  : item.message));
        return out;
    }
    void clearToasts()
    {
        // Takes the first item anew each time, since dismissing changes the list. The loop relies
        // on dismiss() removing the item at once.
        while (!m_toasts.items().isEmpty())
            m_toasts.dismiss(m_toasts.items().first().id);
    }

    // A named agent held in the form as if just loaded.
    void showNamed(const QString &name = u"writer"_qs, const QString &displayName = u"Writer"_qs)
    {
        m_vm->setIsLoading(false);
        m_vm->setIsDefaultAgent(false);
        m_vm->setAgentName(name);
        m_vm->setDisplayName(displayName);
        m_vm->setLoadedDisplayName(displayName);
        // Taken after all the fields are set, so that the form compares equal to it and has no
        // unsaved changes. Taken earlier, Back would raise the unsaved alert in tests that expect
        // to leave directly.
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        // Set after the model is filled. A target that differs from the one before also makes the
        // screen drop its own state, such as an open picker or the advanced area.
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget::named(name)));
        QTRY_COMPARE_WITH_TIMEOUT(find(u"agentEditorNamedForm"_qs) != nullptr, true, 20000);
    }
    void showDefault()
    {
        m_vm->setIsLoading(false);
        m_vm->setIsDefaultAgent(true);
        m_vm->setAgentName(u"Default"_qs);
        m_vm->setDisplayName({});
        // As in showNamed(), the snapshot follows the last field, so the default form starts out
        // unchanged.
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget::defaultAgent()));
        QTRY_COMPARE_WITH_TIMEOUT(find(u"agentEditorDefaultForm"_qs) != nullptr, true, 20000);
    }
    void setCapabilities(bool all)
    {
        // All three flags move together, to stand for a current or an older engine. With them off,
        // the named form loses "folder" and "mcpServers", and the default form loses "skills" and
        // "mcpServers".
        m_vm->setSupportsAgentDefaultCWD(all);
        m_vm->setSupportsPerAgentMCPScope(all);
        m_vm->setSupportsDefaultAgentSkillDenylist(all);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The stub has to be running before the clients below are made, because they take its port
        // when they are constructed.
        QVERIFY(m_stub.start());
        // Many checks compare English wording, such as "Agent saved", so the language is fixed and
        // does not depend on the machine's locale.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_coordinator = std::make_unique<AgentConfigCoordinator>(DaemonClient(m_stub.port()));
        m_vm = std::make_unique<AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(m_stub.port())),
                m_coordinator.get());
        // With no window for duplicates, equal toasts are not folded into one. saveOutcomes()
        // depends on this when it expects "Agent saved" twice.
        m_toasts.setDedupeWindow(0);
        // Installed before the engine and the screen exist, so that warnings given while the QML
        // loads are collected as well. cleanupTestCase() fails the run if there were any.
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 1500);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        // Key events and active focus need an active window; being exposed is not enough for the
        // typing tests or for the hasActiveFocus() check.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The three objects are handed over as the screen is created, in the form of QObject
        // pointers. The test keeps ownership of them, and they outlive the view because it is
        // deleted in cleanupTestCase().
        m_view = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nAgentEditorView { width: 900; height: 1500 }"_qs,
                m_window->contentItem(), this,
                {{u"viewModel"_qs, QVariant::fromValue(static_cast<QObject *>(m_vm.get()))},
                 {u"toast"_qs, QVariant::fromValue(static_cast<QObject *>(&m_toasts))},
                 {u"folderChooser"_qs, QVariant::fromValue(static_cast<QObject *>(&m_chooser))}});
        QVERIFY(m_view);
    }

    void cleanupTestCase()
    {
        // Deleted before the collector is removed, so that a binding which complains while the
        // screen is taken down is caught too.
        delete m_view;
        m_view = nullptr;
        test::WarningCollector::uninstall();
        // Covers the whole run: one QML warning from any test fails here and not in the test that
        // caused it. The compared text shows what it was.
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    void init()
    {
        // Runs before every data row, not only before every test function. The form is emptied
        // first; the outcome members are then cleared one by one, so that nothing left from the
        // previous row is still set.
        m_vm->resetForm();
        m_vm->setIsSaving(false);
        m_vm->clearError();
        m_vm->clearWarningMessage();
        m_vm->clearSaveSuccess();
        setCapabilities(true);
        m_chooser.answer.reset();
        m_chooser.opened = 0;
        // The empty target comes first because setting the same agent again leaves the screen's
        // state alone, as anotherAgentResetsTheScreen() checks. If the last test ended on
        // "writer", showNamed() by itself would not close an open advanced area.
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget {}));
        showNamed();
        // Comes last, so that toasts raised by the earlier tests or by the steps above are gone
        // when the test body starts.
        clearToasts();
    }

    // ---- The header and the forms.

    void formsAndSections_data()
    {
        QTest::addColumn<bool>("defaultAgent");
        QTest::addColumn<bool>("features");
        QTest::addColumn<QStringList>("expected");
        // The lists are compared in order, so moving a section in a form fails these rows just as
        // hiding one does.
        QTest::newRow("named, every feature")
                << false << true << QStringList {u"avatar"_qs,     u"name"_qs,     u"folder"_qs,
                                                 u"prompt"_qs,     u"memory"_qs,   u"skills"_qs,
                                                 u"mcpServers"_qs, u"advanced"_qs, u"delete"_qs};
        QTest::newRow("named, an older engine")
                << false << false
                << QStringList {u"avatar"_qs, u"name"_qs,     u"prompt"_qs, u"memory"_qs,
                                u"skills"_qs, u"advanced"_qs, u"delete"_qs};
        QTest::newRow("default, every feature")
                << true << true << QStringList {u"memory"_qs, u"skills"_qs, u"mcpServers"_qs};
        QTest::newRow("default, an older engine") << true << false << QStringList {u"memory"_qs};
    }

    void formsAndSections()
    {
        QFETCH(bool, defaultAgent);
        QFETCH(bool, features);
        QFETCH(QStringList, expected);
        // init() has already shown the named form with every feature. The rows for an older engine
        // therefore start by taking sections away from a form that is on view.
        setCapabilities(features);
        if (defaultAgent)
            showDefault();
        QCOMPARE(sections(), expected);
        QCOMPARE(shows(u"agentEditorDefaultTag"_qs), defaultAgent);
        QCOMPARE(textOf(u"agentEditorTitle"_qs), defaultAgent ? u"Default"_qs : u"Writer"_qs);
        QCOMPARE(shows(u"agentEditorDelete"_qs), !defaultAgent);
        if (defaultAgent)
            QCOMPARE(find(u"agentEditorDefaultTag"_qs)->property("text").toString(),
                     u"General Agent"_qs);
        // The optional sections follow the flags at once.
        setCapabilities(!features);
        // Waits only for some difference before switching back, so the next wait cannot pass on
        // the old state. For the named form with every feature, the list goes from nine sections
        // to seven and back to nine.
        QTRY_VERIFY_WITH_TIMEOUT(sections() != expected, 20000);
        setCapabilities(features);
        QTRY_COMPARE_WITH_TIMEOUT(sections(), expected, 20000);
        // While loading, the body is a progress indicator under the same header.
        m_vm->setIsLoading(true);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorProgress"_qs), 20000);
        // The body holds no form now, so sections() finds no column. The header is separate from
        // the body, which is why Back and Save must still be on view.
        QVERIFY(sections().isEmpty());
        QVERIFY(shows(u"agentEditorBack"_qs) && shows(u"agentEditorSave"_qs));
        m_vm->setIsLoading(false);
        QTRY_COMPARE_WITH_TIMEOUT(sections(), expected, 20000);
    }

    void saveEnabling_data()
    {
        // The column's type and the type each row streams in must be the same. A bare lambda has a
        // type of its own, which is why the rows wrap theirs in Edit.
        QTest::addColumn<std::function<void(AgentEditorViewModel &)>>("edit");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("label");
        using Edit = std::function<void(AgentEditorViewModel &)>;
        QTest::newRow("a valid form") << Edit([](AgentEditorViewModel &) {}) << true << u"Save"_qs;
        // Two blanks count as no name, although the text is not empty.
        QTest::newRow("blank display name")
                << Edit([](AgentEditorViewModel &vm) { vm.setDisplayName(u"  "_qs); }) << false
                << u"Save"_qs;
        QTest::newRow("blank watched path") << Edit([](AgentEditorViewModel &vm) {
            vm.setWatchEntries({WatchEntry {u" \t"_qs, {}}});
        }) << false << u"Save"_qs;
        // Only an enabled heartbeat is tested here. The row switches it on first, and then empties
        // the interval.
        QTest::newRow("heartbeat without interval") << Edit([](AgentEditorViewModel &vm) {
            vm.setHeartbeatEnabled(true);
            vm.setHeartbeatEvery({});
        }) << false << u"Save"_qs;
        QTest::newRow("heartbeat with badly shaped hours") << Edit([](AgentEditorViewModel &vm) {
            vm.setHeartbeatEnabled(true);
            vm.setHeartbeatActiveHours(u"9:00-18:00"_qs);
        }) << false << u"Save"_qs;
        // The one row whose label changes as well. Its edit does not touch the form, so Save is
        // off purely because a save is running.
        QTest::newRow("saving") << Edit([](AgentEditorViewModel &vm) { vm.setIsSaving(true); })
                                << false << u"Saving…"_qs;
    }

    void saveEnabling()
    {
        QFETCH(std::function<void(AgentEditorViewModel &)>, edit);
        QFETCH(bool, enabled);
        QFETCH(QString, label);
        edit(*m_vm);
        QQuickItem *save = find(u"agentEditorSave"_qs);
        QVERIFY(save);
        QTRY_COMPARE_WITH_TIMEOUT(save->isEnabled(), enabled, 20000);
        QCOMPARE(save->property("text").toString(), label);
        // Ends the "saving" row's state and changes nothing in the others. The label is then
        // compared without a wait, so it has to follow the flag at once.
        m_vm->setIsSaving(false);
        QCOMPARE(save->property("text").toString(), u"Save"_qs);
    }

    // A long name: the header's title elides between Back and Save instead
    // of running under Save; one longer than the create sheet takes is
    // refused here too, with its message and Save disabled.
    void longNameInTheHeader_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        // These rows bracket the limit: 256 characters is the longest name accepted and 257 the
        // first refused. The two accepted long names still overflow the header, so eliding and
        // refusing are tested apart from each other.
        QTest::newRow("short") << 12 << false;
        QTest::newRow("200, accepted") << 200 << false;
        QTest::newRow("256, accepted") << 256 << false;
        QTest::newRow("257, refused") << 257 << true;
        QTest::newRow("500, refused") << 500 << true;
    }
    void longNameInTheHeader()
    {
        QFETCH(int, length);
        QFETCH(bool, refused);
        showNamed();
        // The phrase has 19 characters, so 30 repeats give 570, enough for the longest row.
        // left(12) gives "Research ass".
        const QString name = u"Research assistant "_qs.repeated(30).left(length);
        m_vm->setDisplayName(name);
        settle();
        QQuickItem *title = find(u"agentEditorTitle"_qs);
        QQuickItem *back = find(u"agentEditorBack"_qs);
        QQuickItem *save = find(u"agentEditorSave"_qs);
        QVERIFY(title && back && save);
        QCOMPARE(title->property("text").toString(), name);
        // The three items may have different parents, so their edges can be compared only in scene
        // coordinates.
        const QRectF shown = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        const QRectF backRect = back->mapRectToScene(QRectF(0, 0, back->width(), back->height()));
        const QRectF saveRect = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
        QVERIFY2(shown.left() >= backRect.right() && shown.right() <= saveRect.left(),
                 qPrintable(u"title %1..%2, back ends %3, save starts %4"_qs.arg(shown.left())
                                    .arg(shown.right())
                                    .arg(backRect.right())
                                    .arg(saveRect.left())));
        // A title squeezed to nothing would pass the check on the edges above, so some width is
        // asked for as well.
        QVERIFY(shown.width() > 0);
        // The "text" property keeps the full name even when the title is elided, so "truncated" is
        // what tells. At the view's 900 pixels, only the 12-character name fits whole.
        QCOMPARE(title->property("truncated").toBool(), length > 12);
        QTRY_COMPARE_WITH_TIMEOUT(shows(u"agentEditorNameError"_qs), refused, 20000);
        if (refused)
            QCOMPARE(textOf(u"agentEditorNameError"_qs), qtTrId("Agent.DisplayName.Error.TooLong"));
        QTRY_COMPARE_WITH_TIMEOUT(save->isEnabled(), !refused, 20000);
        showNamed();
    }

    // The default agent's header at the editor's widths down to the
    // narrowest a window leaves it: the title comes whole first, and the
    // "General Agent" tag takes what is left between the buttons, or gives
    // way, never the title.
    void defaultTitleBeforeItsTag_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 900;
        QTest::newRow("half") << 450;
        QTest::newRow("narrow") << 340;
        QTest::newRow("narrowest") << 290;
    }
    void defaultTitleBeforeItsTag()
    {
        QFETCH(int, width);
        showDefault();
        m_view->setWidth(width);
        // A failing check returns from the test early, and init() does not restore the width. The
        // guard puts both the width and the form back on every way out.
        const auto restore = qScopeGuard([&] {
            m_view->setWidth(900);
            showNamed();
        });
        settle();
        QQuickItem *title = find(u"agentEditorTitle"_qs);
        // Looked up directly and not with find(), because the tag may be hidden at the narrow
        // widths. find() would then give null and the check below would fail.
        QQuickItem *tag = m_view->findChild<QQuickItem *>(u"agentEditorDefaultTag"_qs);
        QQuickItem *back = find(u"agentEditorBack"_qs);
        QQuickItem *save = find(u"agentEditorSave"_qs);
        QVERIFY(title && tag && back && save);
        const auto scene = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QCOMPARE(title->property("truncated").toBool(), false);
        // A width equal to the implicit width means the title got all the room its text asks for,
        // so it was not shortened to make room for the tag.
        QCOMPARE(title->width(), title->implicitWidth());
        // Spans from Back's right edge to Save's left edge. Only the left and right of this
        // rectangle are used.
        const QRectF between(scene(back).topRight(), scene(save).bottomLeft());
        QVERIFY(scene(title).left() >= between.left() && scene(title).right() <= between.right());
        // At 900 and 450 the tag has to be there. At 340 and 290 it may be shown or hidden, but
        // wherever it is shown it must fit between the title and Save.
        if (width >= 450)
            QVERIFY(tag->isVisible());
        if (tag->isVisible()) {
            QVERIFY(scene(tag).left() >= scene(title).right());
            QVERIFY2(scene(tag).right() <= between.right(),
                     qPrintable(u"tag ends %1, save starts %2"_qs.arg(scene(tag).right())
                                        .arg(between.right())));
        }
    }

    // The display name's message under the field, typed by hand.
    void nameMessage()
    {
        QVERIFY(!shows(u"agentEditorNameError"_qs));
        // The click gives the field the focus; the select-all and Backspace that follow then empty
        // it whatever it held.
        click(u"agentEditorNameField"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        QCOMPARE(m_vm->displayName(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorNameError"_qs), 20000);
        // The message is compared with the model's own and not with fixed wording, so the screen
        // must show exactly the reason the model gives. value() would throw if the model had none.
        QCOMPARE(textOf(u"agentEditorNameError"_qs), m_vm->displayNameError().value());
        QVERIFY(!find(u"agentEditorSave"_qs)->isEnabled());
        // Titled by the agent's name meanwhile, in the header and the delete message.
        QCOMPARE(textOf(u"agentEditorTitle"_qs), u"writer"_qs);
        click(u"agentEditorDelete"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(alertOpen("agentEditorDeleteAlert"), 20000);
        QCOMPARE(textOf(u"agentEditorDeleteMessage"_qs),
                 u"Delete \"writer\" and all its sessions? This cannot be undone."_qs);
        // Escape closes the alert here. The lines below go on using the same editor.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!alertOpen("agentEditorDeleteAlert"), 20000);
        // Typed text is stored as typed.
        click(u"agentEditorNameField"_qs);
        // The blanks around the name reach the model untouched, and Save comes back on: a name is
        // refused for being blank throughout, not for having blanks at its ends.
        type(u" Ann "_qs);
        QCOMPARE(m_vm->displayName(), u" Ann "_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"agentEditorNameError"_qs), 20000);
        QVERIFY(find(u"agentEditorSave"_qs)->isEnabled());
    }

    void promptKeepsWhatIsTyped()
    {
        click(u"agentEditorPrompt"_qs);
        // A click puts the cursor where it lands, so Ctrl+End moves it to the end of the text
        // before typing starts. The final comparison also relies on resetForm() having left the
        // prompt empty.
        QTest::keyClick(m_window.get(), Qt::Key_End, Qt::ControlModifier);
        type(u"  first"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        type(u"second  "_qs);
        QCOMPARE(m_vm->prompt(), u"  first\nsecond  "_qs);
        QVERIFY(m_vm->hasUnsavedChanges());
        // The editor still follows the model after typing (a new load).
        m_vm->setPrompt(u"loaded"_qs);
        // Typing changes the editor's own text, and in QML that can cut the link by which it
        // follows the model. A prompt set from outside afterwards has to appear all the same.
        QCOMPARE(textOf(u"agentEditorPrompt"_qs), u"loaded"_qs);
    }

    // Escape with a modifier is not Back.
    void escapeWithModifiers()
    {
        // The signal is declared by the screen's QML type and has no C++ member pointer, so the
        // spy has to be set up by its signature.
        QSignalSpy backs(m_view, SIGNAL(back()));
        for (Qt::KeyboardModifier modifier :
             {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
            QTest::keyClick(m_window.get(), Qt::Key_Escape, modifier);
        QCOMPARE(backs.size(), 0);
        // Plain Escape afterwards proves that the key does reach the screen. Without it, the zero
        // above could just mean that nothing was listening.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(backs.size(), 1);
    }

    // ---- Back and the two alerts.

    void back_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("answer"); // the alert's button, when it shows
        QTest::addColumn<bool>("leaves");
        // Two ways of leaving times three cases gives six rows. The answer is empty where no alert
        // is expected, and back() returns before it would use it.
        for (bool byEscape : {false, true}) {
            const QString how = byEscape ? u"escape"_qs : u"button"_qs;
            QTest::newRow(qPrintable(how + u", no changes"_qs))
                    << byEscape << false << QString() << true;
            QTest::newRow(qPrintable(how + u", changes, discard"_qs))
                    << byEscape << true << u"agentEditorDiscard"_qs << true;
            QTest::newRow(qPrintable(how + u", changes, cancel"_qs))
                    << byEscape << true << u"agentEditorUnsavedCancel"_qs << false;
        }
    }

    void back()
    {
        QFETCH(bool, byEscape);
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(bool, leaves);
        QSignalSpy backs(m_view, SIGNAL(back()));
        // Set after the snapshot was taken in showNamed(), so the form now differs from it and
        // counts as changed.
        if (changed)
            m_vm->setPrompt(u"new prompt"_qs);
        if (byEscape)
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else
            click(u"agentEditorBack"_qs);
        if (!changed) {
            QCOMPARE(backs.size(), 1);
            QVERIFY(!alertOpen("agentEditorUnsavedAlert"));
            return;
        }
        QCOMPARE(backs.size(), 0);
        // First the screen's flag, then the alert itself once it is fully open; only then can its
        // buttons be clicked by position.
        QTRY_VERIFY_WITH_TIMEOUT(m_view->property("showUnsavedAlert").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(alert("agentEditorUnsavedAlert")->property("opened").toBool(),
                                 20000);
        click(answer);
        QTRY_VERIFY_WITH_TIMEOUT(!alertOpen("agentEditorUnsavedAlert"), 20000);
        QVERIFY(!m_view->property("showUnsavedAlert").toBool());
        // The signal is sent at most once, and only for Discard. The host does the leaving, so the
        // editor is still there for the checks below.
        QCOMPARE(backs.size(), leaves ? 1 : 0);
        // Discard leaves without saving; Cancel keeps the changes.
        QCOMPARE(m_vm->prompt(), u"new prompt"_qs);
        QVERIFY(m_vm->hasUnsavedChanges());
        QVERIFY(!m_vm->isSaving());
    }

    // A new agent's editor, its agent still being read, has the keyboard on
    // Back: one Return that comes then is the tail of the one that made the
    // agent and leaves nothing; the next is Back's.
    void backTakesOneReturnWhileANewAgentIsRead()
    {
        QSignalSpy backs(m_view, SIGNAL(back()));
        // The flag alone brings in this behaviour: init() has left the model not loading, and no
        // agent is actually created here.
        m_view->setProperty("justMade", true);
        QQuickItem *back = find(u"agentEditorBack"_qs);
        back->forceActiveFocus(Qt::TabFocusReason);
        // The first Return is used up without effect, so the count stays at 0. The second is an
        // ordinary press of Back and brings it to 1.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(backs.size(), 0);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(backs.size(), 1);
        // init() does not touch this flag. Left on, it could swallow a Return in a later test.
        m_view->setProperty("justMade", false);
    }

    void deleteAlert_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("deletes");
        QTest::newRow("cancel") << u"agentEditorDeleteCancel"_qs << 0;
        QTest::newRow("delete") << u"agentEditorDeleteConfirm"_qs << 1;
    }

    void deleteAlert()
    {
        QFETCH(QString, answer);
        QFETCH(int, deletes);
        // The screen only announces that deletion was confirmed. Nothing is deleted here, and the
        // spy is the whole of the evidence.
        QSignalSpy deleted(m_view, SIGNAL(deleteConfirmed()));
        click(u"agentEditorDelete"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(alert("agentEditorDeleteAlert")->property("opened").toBool(),
                                 20000);
        QCOMPARE(textOf(u"agentEditorDeleteMessage"_qs),
                 u"Delete \"Writer\" and all its sessions? This cannot be undone."_qs);
        // Checked while the alert is open: pressing Delete must only ask.
        QCOMPARE(deleted.size(), 0);
        click(answer);
        QTRY_VERIFY_WITH_TIMEOUT(!alertOpen("agentEditorDeleteAlert"), 20000);
        QVERIFY(!m_view->property("showDeleteAlert").toBool());
        QCOMPARE(deleted.size(), deletes);
    }

    // A new agent starts the screen's own state afresh.
    void anotherAgentResetsTheScreen()
    {
        click(u"advancedDisclosureRow"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"advancedGroups"_qs), 20000);
        click(u"agentEditorAvatarButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->property("showAvatarPicker").toBool(), 20000);
        // Another name makes this a change of agent, so both the open advanced area and the open
        // picker have to go, without any click that closes them.
        showNamed(u"reader"_qs, u"Reader"_qs);
        QVERIFY(!m_view->property("showAdvanced").toBool());
        QVERIFY(!m_view->property("showAvatarPicker").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!alertOpen("avatarPickerSheet"), 20000);
        QVERIFY(!shows(u"advancedGroups"_qs));
        // The same agent again leaves the state alone.
        click(u"advancedDisclosureRow"_qs);
        // A newly built target with an equal name stands for the same agent, so the advanced area
        // that was just opened has to remain.
        m_view->setProperty("editingAgent",
                            QVariant::fromValue(AgentEditTarget::named(u"reader"_qs)));
        QVERIFY(m_view->property("showAdvanced").toBool());
    }

    // The pickers are sheets over the editor; each way of closing one clears
    // the screen's flag, and Escape closes the sheet, not the editor.
    void pickerSheetsClose()
    {
        QSignalSpy backs(m_view, SIGNAL(back()));
        // The first two entries are names of buttons and are clicked in the final branch; "escape"
        // and "return" are keys. Each way starts from a freshly opened sheet.
        for (const QString &how :
             {u"avatarDone"_qs, u"avatarCancel"_qs, u"escape"_qs, u"return"_qs}) {
            click(u"agentEditorAvatarButton"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(alert("avatarPickerSheet")->property("opened").toBool(),
                                     20000);
            settle();
            if (how == u"escape")
                QTest::keyClick(m_window.get(), Qt::Key_Escape);
            else if (how == u"return")
                QTest::keyClick(m_window.get(), Qt::Key_Return);
            else
                click(how);
            QTRY_VERIFY2_WITH_TIMEOUT(!m_view->property("showAvatarPicker").toBool(),
                                      qPrintable(how), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!alertOpen("avatarPickerSheet"), 20000);
        }
        for (const QString &how : {u"skillPickerDone"_qs, u"escape"_qs}) {
            // Opened through the screen's flag and not by a click, so only the closing is under
            // test here.
            m_view->setProperty("showSkillPicker", true);
            QTRY_VERIFY_WITH_TIMEOUT(alert("skillPickerSheet")->property("opened").toBool(), 20000);
            settle();
            if (how == u"escape")
                QTest::keyClick(m_window.get(), Qt::Key_Escape);
            else
                click(how);
            QTRY_VERIFY2_WITH_TIMEOUT(!m_view->property("showSkillPicker").toBool(),
                                      qPrintable(how), 20000);
        }
        // One spy covers all six closings, so an Escape that went through a sheet to the editor
        // shows up here.
        QCOMPARE(backs.size(), 0);
    }

    // ---- What the screen does with a save's outcome.

    void saveOutcomes()
    {
        QSignalSpy saved(m_view, SIGNAL(saved()));
        for (int round = 1; round <= 2; ++round) {
            m_vm->setSaveSuccess(true);
            // The host hears of the save at once, while the clearing of the member is waited for
            // because it may come later. The second round shows that, once cleared, the same
            // outcome is announced again.
            QCOMPARE(saved.size(), round);
            QTRY_VERIFY_WITH_TIMEOUT(!m_vm->saveSuccess(), 20000);
        }
        QCOMPARE(toastTexts(), (QStringList {u"Agent saved"_qs, u"Agent saved"_qs}));
        clearToasts();
        // An error is shown and cleared, and the same error again is offered again.
        for (int round = 1; round <= 2; ++round) {
            m_vm->setError(u"Could not reach the engine"_qs);
            // The screen takes the error off the model after showing it. Clearing the toasts at
            // the end of each round then lets the second round prove that an equal error makes a
            // new toast.
            QTRY_COMPARE_WITH_TIMEOUT(m_vm->error(), std::nullopt, 20000);
            QCOMPARE(toastTexts(), QStringList {u"error: Could not reach the engine"_qs});
            clearToasts();
        }
        m_vm->setWarningMessage(u"Daemon doesn't support model tier yet."_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->warningMessage(), std::nullopt, 20000);
        QCOMPARE(toastTexts(), QStringList {u"Daemon doesn't support model tier yet."_qs});
        clearToasts();
        // Without a toast manager nothing shows, but the host still hears of
        // the save and the members are still cleared.
        QVERIFY(m_view->setProperty("toast", QVariant::fromValue<ToastManager *>(nullptr)));
        // Makes sure the screen really has no toast manager before the outcomes are set. If the
        // property had kept the old one, the empty list checked below would mean something else.
        QCOMPARE(m_view->property("toast").value<QObject *>(), nullptr);
        m_vm->setSaveSuccess(true);
        m_vm->setError(u"boom"_qs);
        m_vm->setWarningMessage(u"careful"_qs);
        // Two from the rounds above and one from this save.
        QCOMPARE(saved.size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->saveSuccess() && !m_vm->error() && !m_vm->warningMessage(),
                                 20000);
        QVERIFY(m_toasts.items().isEmpty());
        // init() does not set this property, so later tests that wait for toasts depend on its
        // being put back here.
        m_view->setProperty("toast", QVariant::fromValue(static_cast<QObject *>(&m_toasts)));
    }

    // ---- The avatar.

    void avatarChoice_data()
    {
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<QVariant>("avatarURL");
        QTest::addColumn<QString>("agentName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("paletteIndex");
        QTest::addColumn<QString>("monogram");
        // Taken from the palette and not written out, so the rows remain right if its entries
        // change. It is keyed by the agent's name: rows with quite different display names expect
        // the same entry.
        const int writer = design::AgentAvatarPalette::stableIndex(u"writer"_qs);
        // On a closed loopback port: the picture fails, and the test stays
        // on this machine.
        const QString remote = u"http://127.0.0.1:9/a.png"_qs;
        // A remote address is set too, so this row also shows that a picked image takes precedence
        // over it.
        QTest::newRow("a picked image that decodes")
                << pngBytes() << QVariant(remote) << u"writer"_qs << u"Writer"_qs << u"picked"_qs
                << writer << u"W"_qs;
        QTest::newRow("picked bytes that do not decode fall to the remote picture")
                << QByteArray("not a picture") << QVariant(remote) << u"writer"_qs << u"Writer"_qs
                << u"remote"_qs << writer << u"W"_qs;
        QTest::newRow("no picture at all")
                << QByteArray("not a picture") << QVariant() << u"writer"_qs << u"Writer"_qs
                << u"generated"_qs << writer << u"W"_qs;
        // Entry 5 is asked for outright, in place of the entry the agent's name would give.
        QTest::newRow("a heart reference picks its entry")
                << QByteArray() << QVariant(u"vantor-heart://5"_qs) << u"writer"_qs << u"Writer"_qs
                << u"generated"_qs << 5 << u"W"_qs;
        // A number beyond the palette is neither refused nor replaced by the name's entry: 14
        // comes out as entry 2.
        QTest::newRow("a heart reference past the end wraps")
                << QByteArray() << QVariant(u"vantor-heart://14"_qs) << u"writer"_qs << u"Writer"_qs
                << u"generated"_qs << 2 << u"W"_qs;
        QTest::newRow("a preset id uses the name's entry")
                << QByteArray() << QVariant(u"a-03"_qs) << u"writer"_qs << u"Writer"_qs
                << u"generated"_qs << writer << u"W"_qs;
        QTest::newRow("a display name after blanks, accented")
                << QByteArray() << QVariant() << u"writer"_qs << u"  émile"_qs << u"generated"_qs
                << writer << u"é"_qs;
        // The letter and its combining accent are two code units but one character to a reader.
        // Taking just the first unit would lose the accent.
        QTest::newRow("a decomposed accent stays whole")
                << QByteArray() << QVariant() << u"writer"_qs << u"e\u0301mile"_qs
                << u"generated"_qs << writer << u"e\u0301"_qs;
        // This emoji is several code points held together by a joiner, and the monogram has to
        // contain all of them.
        QTest::newRow("an emoji") << QByteArray() << QVariant() << u"writer"_qs
                                  << u"👩‍💻 Dev"_qs << u"generated"_qs << writer
                                  << u"👩‍💻"_qs;
        // The fallback keeps the letter's case: "writer" gives "w", where the display name
        // "Writer" gives "W".
        QTest::newRow("a blank display name gives the agent name's first letter")
                << QByteArray() << QVariant() << u"writer"_qs << u"   "_qs << u"generated"_qs
                << writer << u"w"_qs;
        QTest::newRow("an empty display name") << QByteArray() << QVariant() << u"writer"_qs
                                               << QString() << u"generated"_qs << writer << u"w"_qs;
        QTest::newRow("nothing at all")
                << QByteArray() << QVariant() << QString() << QString() << u"generated"_qs
                << design::AgentAvatarPalette::stableIndex({}) << QString();
    }

    void avatarChoice()
    {
        QFETCH(QByteArray, picked);
        QFETCH(QVariant, avatarURL);
        QFETCH(QString, agentName);
        QFETCH(QString, displayName);
        QFETCH(QString, kind);
        QFETCH(int, paletteIndex);
        QFETCH(QString, monogram);
        m_vm->setAgentName(agentName);
        m_vm->setDisplayName(displayName);
        m_vm->setCurrentAvatarURLValue(avatarURL);
        // An empty column means that nothing was picked, which the model holds as no value and not
        // as empty bytes.
        m_vm->setPendingLocalImageData(picked.isEmpty() ? std::nullopt
                                                        : std::optional<QByteArray>(picked));
        QQuickItem *row = find(u"agentEditorAvatarRow"_qs);
        QVERIFY(row);
        auto *look = row->property("look").value<QObject *>();
        QCOMPARE(look->property("kind").toString(), kind);
        QCOMPARE(look->property("paletteIndex").toInt(), paletteIndex);
        QCOMPARE(look->property("monogram").toString(), monogram);
        // Both colours have to come from the one palette entry the index names: the pair's bottom
        // colour for the icon and its tint for the container.
        const design::AgentGradientPair pair =
                design::AgentAvatarPalette::pairAtIndex(paletteIndex);
        QCOMPARE(look->property("iconColor").value<QColor>(), pair.bottom);
        QCOMPARE(look->property("containerColor").value<QColor>(), pair.containerTint);
        // The view shows the chosen one, and the generated face for a
        // picture (remote here) that has not loaded.
        QCOMPARE(shows(u"avatarPicked"_qs), kind == u"picked");
        QCOMPARE(shows(u"avatarRemote"_qs), kind == u"remote");
        QCOMPARE(shows(u"avatarGenerated"_qs), kind == u"generated");
        QVERIFY(shows(u"avatarBadge"_qs));
    }

    // ---- The folder row.

    void folderRow_data()
    {
        QTest::addColumn<QVariant>("cwd");
        QTest::addColumn<QString>("shown"); // the path shown, empty for the empty row
        QTest::addColumn<bool>("warning");
        const QString home = QDir::homePath();
        QDir().mkpath(home + u"/work"_qs);
        QFile file(home + u"/notes.txt"_qs);
        // Opening for writing is enough to create the file, and it is closed when the function
        // returns. The last row needs a path that exists without being a folder.
        file.open(QIODevice::WriteOnly);
        QTest::newRow("none") << QVariant() << QString() << false;
        // An empty text is a valid variant, unlike the row above. Both look like "no folder" on
        // screen, but folderRow() tells them apart when the folder is cleared.
        QTest::newRow("empty text") << QVariant(QString()) << QString() << false;
        QTest::newRow("a folder") << QVariant(home + u"/work"_qs) << home + u"/work"_qs << false;
        // The path is shown with its tilde as stored, yet it raises no warning, so the check on
        // disk must look in the home folder.
        QTest::newRow("with a tilde") << QVariant(u"~/work"_qs) << u"~/work"_qs << false;
        QTest::newRow("gone") << QVariant(home + u"/gone"_qs) << home + u"/gone"_qs << true;
        QTest::newRow("a file") << QVariant(home + u"/notes.txt"_qs) << home + u"/notes.txt"_qs
                                << true;
    }

    void folderRow()
    {
        QFETCH(QVariant, cwd);
        QFETCH(QString, shown);
        QFETCH(bool, warning);
        m_vm->setCwdValue(cwd);
        // Makes this row's folder the loaded state, so the later checks for unsaved changes
        // measure only what the clicks do.
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        const bool empty = shown.isEmpty();
        QTRY_COMPARE_WITH_TIMEOUT(shows(u"folderEmptyText"_qs), empty, 20000);
        QCOMPARE(shows(u"folderChoose"_qs), empty);
        QCOMPARE(shows(u"folderChange"_qs), !empty);
        QCOMPARE(shows(u"folderClear"_qs), !empty);
        QCOMPARE(shows(u"folderWarningSymbol"_qs), warning);
        if (!empty)
            QCOMPARE(textOf(u"folderPath"_qs), shown);
        // A cancelled chooser changes nothing.
        click(empty ? u"folderChoose"_qs : u"folderChange"_qs);
        // The chooser was really opened and gave no answer, so the unchanged folder checked next
        // is the result of cancelling.
        QCOMPARE(m_chooser.opened, 1);
        QCOMPARE(m_vm->cwdValue(), cwd.isValid() ? cwd : QVariant());
        // A chosen folder becomes its absolute path.
        const QString chosen = QDir::homePath() + u"/chosen folder"_qs;
        QVERIFY(QDir().mkpath(chosen));
        // The chooser hands over a URL, in which the blank in this name may be encoded. The model
        // must end up with the plain path.
        m_chooser.answer = QList<QUrl> {QUrl::fromLocalFile(chosen)};
        click(empty ? u"folderChoose"_qs : u"folderChange"_qs);
        // No wait is needed, as the scripted chooser answers within the click.
        QCOMPARE(m_vm->cwd(), chosen);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"folderPath"_qs), chosen, 20000);
        QVERIFY(!shows(u"folderWarningSymbol"_qs));
        QVERIFY(m_vm->hasUnsavedChanges());
        // Clear, then Back, asks when the agent had a folder.
        click(u"folderClear"_qs);
        QCOMPARE(m_vm->cwd(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"folderChoose"_qs), 20000);
        // Cleared is absent, which differs from a loaded empty text too.
        const bool hadFolder = cwd.isValid();
        // For "none", clearing leads back to what was loaded, so nothing has changed and Back
        // leaves at once. The other rows, "empty text" among them, started with a valid value, so
        // Back has to ask first.
        QCOMPARE(m_vm->hasUnsavedChanges(), hadFolder);
        QSignalSpy backs(m_view, SIGNAL(back()));
        click(u"agentEditorBack"_qs);
        QCOMPARE(backs.size(), hadFolder ? 0 : 1);
        QCOMPARE(m_view->property("showUnsavedAlert").toBool(), hadFolder);
        // Clearing the flag closes the alert without answering it, and waiting for that keeps it
        // from covering the window in the next row.
        m_view->setProperty("showUnsavedAlert", false);
        QTRY_VERIFY_WITH_TIMEOUT(!alertOpen("agentEditorUnsavedAlert"), 20000);
    }

    // ---- Memory and the advanced area.

    void memoryPlaceholder()
    {
        QVERIFY(shows(u"memoryPlaceholder"_qs));
        QCOMPARE(textOf(u"memoryPlaceholder"_qs),
                 u"Tell me “remember…” in chat and it'll be saved here."_qs);
        // A click on the placeholder reaches the editor.
        click(u"memoryPlaceholder"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"agentEditorMemory"_qs)->hasActiveFocus(), 20000);
        // One blank is enough to hide the placeholder: it depends on the text being empty and not
        // on its being blank.
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QCOMPARE(m_vm->memory(), u" "_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"memoryPlaceholder"_qs), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        QCOMPARE(m_vm->memory(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"memoryPlaceholder"_qs), 20000);
        // The default form's editor is at least twice as tall, with the footer.
        const qreal namedHeight = find(u"agentEditorMemory"_qs)->height();
        QVERIFY(namedHeight >= 60);
        showDefault();
        QTRY_VERIFY_WITH_TIMEOUT(find(u"agentEditorMemory"_qs), 20000);
        QVERIFY(find(u"agentEditorMemory"_qs)->height() >= 120);
        QQuickItem *section = find(u"agentEditorSection_memory"_qs);
        QVERIFY(test::visibleInTree(section, u"sectionFooter"_qs));
    }

    void advancedArea()
    {
        QVERIFY(!shows(u"advancedGroups"_qs));
        QQuickItem *row = find(u"advancedDisclosureRow"_qs);
        QVERIFY(row);
        // Its empty middle is part of the button.
        const QPoint middle =
                row->mapToScene(QPointF(row->width() * 0.6, row->height() / 2)).toPoint();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, middle);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"advancedGroups"_qs), 20000);
        // The chevron turns from 0 to 90 degrees, so the test waits for the final angle instead of
        // reading it during the turn.
        QTRY_COMPARE_WITH_TIMEOUT(find(u"advancedRowChevron"_qs)->rotation(), 90.0, 20000);
        QStringList titles;
        for (QQuickItem *title :
             test::itemsNamed(find(u"advancedGroups"_qs), u"advancedGroupTitle"_qs))
            titles.append(title->property("text").toString());
        QCOMPARE(titles,
                 (QStringList {u"Model"_qs, u"Reply language"_qs, u"Tools"_qs, u"Tool Approval"_qs,
                               u"Commands"_qs, u"Watch Paths"_qs, u"Heartbeat"_qs}));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, middle);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"advancedGroups"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(find(u"advancedRowChevron"_qs)->rotation(), 0.0, 20000);
    }

    // ---- Against orlo-stub: the chosen folder is saved; one gone from disk
    // is marked and its save sends nothing.

    void chosenFolderIsSavedAndAGoneOneIsRefused()
    {
        // The stub is shared by the tests, so it is emptied first. The agent and the capabilities
        // then have to be in place before startLoad() asks for them.
        m_stub.reset();
        m_stub.controlCall("POST", u"/control/agents"_qs, writerAgent);
        m_stub.controlCall("POST", u"/control/status"_qs,
                           R"({"capabilities":["per_agent_mcp_scope","agent_default_cwd_v1"]})");
        m_vm->startLoad(u"writer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->isLoading(), 20000);
        QCOMPARE(m_vm->error(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"folderChoose"_qs), 20000);
        const QString folder = QDir::homePath() + u"/project"_qs;
        QVERIFY(QDir().mkpath(folder));
        m_chooser.answer = QList<QUrl> {QUrl::fromLocalFile(folder)};
        click(u"folderChoose"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"folderPath"_qs), folder, 20000);
        // Drops what the load requested, so the list checked below holds only the save's own
        // requests.
        m_stub.clearRequests();
        click(u"agentEditorSave"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(), QStringList {u"Agent saved"_qs}, 20000);
        // The stand-in may list the last request a moment after the save has
        // reported back.
        const auto sent = [this] {
            QStringList lines;
            for (const QJsonValue &request : m_stub.requests()) {
                const QString path = request[u"path"].toString();
                if (path.startsWith(u"/agents/"_qs) || path.startsWith(u"/config/reload"_qs))
                    lines.append(request[u"method"].toString() + u' ' + path);
            }
            return lines;
        };
        // The order matters: the save reads the agent again, writes it, and then asks the engine
        // to reload its configuration.
        QTRY_COMPARE_WITH_TIMEOUT(sent(),
                                  (QStringList {u"GET /agents/writer"_qs, u"PUT /agents/writer"_qs,
                                                u"POST /config/reload"_qs}),
                                  20000);
        // Both the read and the write go to this path. The last body belongs to the write.
        const QJsonObject body = vantor::test::requestBodies(m_stub, u"/agents/writer"_qs).last();
        QCOMPARE(body[u"config"][u"cwd"].toString(), folder);
        QVERIFY(!m_vm->hasUnsavedChanges());
        clearToasts();

        // Removed on disk: marked when the window comes back, and refused.
        QVERIFY(QDir(folder).removeRecursively());
        // Asks the row to look at the disk again, in place of the window coming back, which a test
        // cannot easily bring about.
        QMetaObject::invokeMethod(find(u"agentEditorFolderRow"_qs), "refresh");
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"folderWarningSymbol"_qs), 20000);
        // Gives the form a change, so that the refused save has something to lose and the check
        // for unsaved changes below means something.
        m_vm->setPrompt(u"Write even better"_qs);
        m_stub.clearRequests();
        click(u"agentEditorSave"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(
                toastTexts(),
                QStringList {u"error: "_qs + qtTrId("Settings.DefaultWorkingFolder.MissingOnSave")},
                20000);
        // The missing folder is noticed before anything is sent: not even the read that starts a
        // normal save goes out.
        QVERIFY(m_stub.requests(u"/agents/writer"_qs).isEmpty());
        QVERIFY(m_vm->hasUnsavedChanges());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"agentEditorSave"_qs), u"Save"_qs, 20000);
    }

    // While the engine works on the save: "Saving…", Save off and Back off
    // too (the save cannot be called back, so nothing offers to discard
    // it); a second press sends nothing more, and Back (or Escape) asks
    // nothing.
    void aRunningSave()
    {
        m_stub.reset();
        m_stub.controlCall("POST", u"/control/agents"_qs, writerAgent);
        m_vm->startLoad(u"writer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->isLoading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorNamedForm"_qs), 20000);
        m_vm->setPrompt(u"Write briefly"_qs);
        // The stub holds back its answer to the write until release() is called with the same
        // name. It is set before the click; otherwise the save could finish before the running
        // state is looked at.
        m_stub.hold(u"put"_qs, u"PUT"_qs, u"/agents/writer"_qs);
        m_stub.clearRequests();
        click(u"agentEditorSave"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"agentEditorSave"_qs), u"Saving…"_qs, 20000);
        QVERIFY(!find(u"agentEditorSave"_qs)->isEnabled());
        QVERIFY(!find(u"agentEditorBack"_qs)->isEnabled());
        click(u"agentEditorSave"_qs);
        // Calls the screen's function directly, since the disabled button above only shows that a
        // click is stopped. The function itself has to refuse a second save too, and goBack()
        // below is tested the same way.
        QMetaObject::invokeMethod(m_view, "save");
        QSignalSpy backs(m_view, SIGNAL(back()));
        QMetaObject::invokeMethod(m_view, "goBack");
        QVERIFY(!m_view->property("showUnsavedAlert").toBool());
        QCOMPARE(backs.count(), 0);
        m_stub.release(u"put"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(), QStringList {u"Agent saved"_qs}, 20000);
        // The save ends after its success is announced (the reload follows).
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"agentEditorSave"_qs), u"Save"_qs, 20000);
        QVERIFY(find(u"agentEditorSave"_qs)->isEnabled());
        QVERIFY(find(u"agentEditorBack"_qs)->isEnabled());
        int puts = 0;
        for (const QJsonValue &request : m_stub.requests(u"/agents/writer"_qs))
            puts += request[u"method"].toString() == u"PUT";
        // The list for this path includes reads as well, so only the PUT requests are added up,
        // each comparison counting as 0 or 1.
        QCOMPARE(puts, 1);
        QVERIFY(!m_vm->hasUnsavedChanges());
    }

    // The default agent's memory typed into its form and saved to MEMORY.md.
    void theDefaultAgentSavesItsMemory()
    {
        m_vm->startLoadDefaultAgent();
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->isLoading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorDefaultForm"_qs), 20000);
        QVERIFY(shows(u"agentEditorDefaultTag"_qs));
        click(u"agentEditorMemory"_qs);
        type(u"Ann likes tea."_qs);
        QCOMPARE(m_vm->memory(), u"Ann likes tea."_qs);
        click(u"agentEditorSave"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(), QStringList {u"Agent saved"_qs}, 20000);
        // The path is taken from the view model's own folders, so the test reads the file where
        // the editor is set to write it.
        QFile memory(m_vm->folders().engineHome + u"/memory/MEMORY.md"_qs);
        QVERIFY(memory.open(QIODevice::ReadOnly));
        // An exact match: the file holds the typed text and nothing more, not even a line break at
        // the end.
        QCOMPARE(memory.readAll(), QByteArray("Ann likes tea."));
    }
};

// Supplies main() with a GUI application and runs the slots. The include below is needed because
// the classes marked Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(TestAgentEditorView)
#include "tst_agent_editor_view.moc"
