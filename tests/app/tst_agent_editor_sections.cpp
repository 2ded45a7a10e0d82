// The agent editor's sections in a window, driven by clicks, keys and the
// pointer: the model and reply-language overrides with the large tier's tip,
// tools and approval, commands, watched paths and heartbeat, skills and MCP
// servers on both forms, the skill picker and the avatar picker with a
// scripted image chooser; then one named agent edited through all of them and
// saved against orlo-stub and morvane-stub, and capabilities switched off
// through the engine stand-in's control port.

#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/editor/AvatarPickerModel.h"
#include "app/agents/list/AgentEditTarget.h"
#include "app/shell/AppSetup.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/feedback/ToastManager.h"
#include "engine/agents/AgentEditorClient.h"

#include "e2e/FakePortal.h"
#include "support/DrawnContrast.h"
#include "support/FrameDrawn.h"
#include "support/InlineQml.h"
#include "support/KeyboardChecks.h"
#include "support/QueuedWork.h"
#include "support/RequestBodies.h"
#include "support/SegmentGroup.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::app::agenteditor::ApprovalMode;
using vantor::app::agenteditor::ToolsMode;
using vantor::design::ToastManager;
using vantor::test::StubCloudProcess;
using vantor::test::StubEngineProcess;

// A chooser whose answer the test sets: open() answers at once with the
// scripted files or folders, or with nothing (a cancelled chooser). It keeps
// the title and button text the screen gave it.
class ScriptedChooser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString acceptLabel MEMBER acceptLabel)

public:
    // Unset means a cancelled chooser: nothing is emitted at all. A set value is emitted as it
    // stands, so an empty list would still count as an answer. It stays in force for later
    // openings until a test replaces it or init() resets it.
    std::optional<QList<QUrl>> answer;
    // Counts cancelled openings too, so a test can tell that the screen did ask. init() sets it
    // back to 0, which is why the tests compare it with 1.
    int opened = 0;
    // The screen writes this before an opening. watchPathRows expects it to be empty again after
    // the default folder was chosen, so a title left over from a watch row would be noticed.
    QString title;
    QString acceptLabel;

    Q_INVOKABLE void open()
    {
        // Counted before the signal goes out, so whatever reacts to the answer already sees this
        // opening.
        ++opened;
        // The signal is emitted inside open(), so the screen has its files before open() returns
        // and a test can check the result straight after the click.
        if (answer)
            Q_EMIT chosen(*answer);
    }

Q_SIGNALS:
    void chosen(const QList<QUrl> &urls);
};

namespace {

// Encodes a plain blue square in memory. When Qt has no writer for the format the result stays
// empty, so avatarImageFiles asks for WebP support before it uses such a row.
QByteArray imageBytes(const char *format, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG of exactly `size` bytes: a real image with padding after its end,
// which decoders ignore.
QByteArray pngOfSize(qint64 size)
{
    // The wanted size must not be smaller than the encoded image, or there is nothing to pad and
    // the result comes out longer than asked. If the image took 100 bytes and 1000 were asked for,
    // 900 zero bytes would follow it.
    QByteArray bytes = imageBytes("PNG");
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

const QByteArray writerAgent = R"({
    "name": "writer", "display_name": "Writer", "prompt": "Write well",
    "config": {"agent": {}}})";

} // namespace

class TestAgentEditorSections : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Started by editedAndSaved, the one test that saves with a cloud client in place.
    StubCloudProcess m_cloud;
    // Removed with its contents when the test object goes. File names are shared between tests,
    // and writeFile() replaces what an earlier test left there.
    QTemporaryDir m_files;
    std::unique_ptr<AgentEditorViewModel> m_vm;
    std::unique_ptr<AgentConfigCoordinator> m_coordinator;
    ToastManager m_toasts;
    // Serves the watched paths and the default working folder alike, so watchPathRows can check
    // that each answer lands where it was asked for.
    ScriptedChooser m_folders;
    ScriptedChooser m_images;
    // Owned by the test object as its parent, so there is no delete for it in the clean-up.
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Deleted by hand in cleanupTestCase(), while the window and the view model it uses still
    // exist.
    QQuickItem *m_view = nullptr;

    QQuickItem *top() const
    {
        // Climbs from the content item to the uppermost item, so a search starts above everything
        // drawn in the window. A content item without a parent is itself the top.
        QQuickItem *item = m_window->contentItem();
        while (item->parentItem())
            item = item->parentItem();
        return item;
    }
    // Every visible item of that name in the window, overlay included, in
    // tree order.
    QList<QQuickItem *> all(const QString &name) const
    {
        QList<QQuickItem *> out;
        // isVisible() takes the parents into account, so items in a hidden section drop out. An
        // item scrolled out of its form still counts as visible, which is why clicks go through
        // reveal() first.
        for (QQuickItem *item : test::itemsNamed(top(), name)) {
            if (item->isVisible())
                out.append(item);
        }
        return out;
    }
    QQuickItem *find(const QString &name) const
    {
        // Takes the first match in tree order and gives null when none is visible. Look an item up
        // again after a change that may rebuild it, rather than keep the pointer.
        const QList<QQuickItem *> items = all(name);
        return items.isEmpty() ? nullptr : items.first();
    }
    bool shows(const QString &name) const { return find(name) != nullptr; }
    QString textOf(const QString &name) const
    {
        QQuickItem *item = find(name);
        // The marker keeps a hidden item apart from a visible one with no text. A comparison with
        // an empty QString therefore also proves that the item is there.
        return item ? item->property("text").toString() : u"<hidden>"_qs;
    }
    QStringList textsOf(const QString &name) const
    {
        // One text for each visible item, top row first for lists, so a single comparison checks
        // number, order and content of the rows together.
        QStringList out;
        for (QQuickItem *item : all(name))
            out.append(item->property("text").toString());
        return out;
    }
    QObject *sheet(const char *name) const
    {
        // Searches the view's object tree and not the visible items, so it finds a sheet while it
        // is closed as well. closeSheets() depends on that at the start of each test.
        return m_view->findChild<QObject *>(QString::fromLatin1(name));
    }
    // Waits until a frame has been drawn, so that the layout has placed the items before their
    // positions are read. A failed QVERIFY in a helper like this one is recorded and by default
    // leaves the helper alone; the calling test goes on.
    void settle() { QVERIFY(vantor::test::waitForFrameDrawn(m_window.get(), 60000)); }
    // Scrolls the form that holds `item` so that the item is in view, as a
    // person would before clicking it.
    void reveal(QQuickItem *item)
    {
        // Walks up to the surrounding form, found by its name, such as agentEditorNamedForm or
        // agentEditorDefaultForm. An item outside such a form is left where it is, and a null item
        // makes the loop end at once.
        for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
            if (!p->objectName().startsWith(u"agentEditor"_qs)
                || !p->objectName().endsWith(u"Form"_qs))
                continue;
            // Measured against the form itself and not its scrolled content, so y is the distance
            // from the top of the visible part: negative above it, larger than the form's height
            // below it.
            const qreal y = item->mapToItem(p, QPointF()).y();
            if (y >= 0 && y + item->height() <= p->height())
                return;
            // The furthest the form can scroll is its content height less its own height, or 0
            // when everything fits. Without that bound the item could be clicked at a place the
            // form does not stay at.
            const qreal contentY = p->property("contentY").toReal();
            const qreal most =
                    std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
            // Puts the top of the item a third of the way down the form, within the scroll range.
            // With contentY 100, y 1600 and a height of 1500 the aim is 100 + 1600 - 500 = 1200;
            // if the content is 2500 high, the limit of 1000 applies instead.
            p->setProperty("contentY", std::clamp<qreal>(contentY + y - p->height() / 3, 0, most));
            // The click position is read right after this returns, so the scrolled form has to be
            // drawn first.
            settle();
            return;
        }
    }
    void clickItem(QQuickItem *target)
    {
        // For an item already in hand, such as one row's button among several of the same name. It
        // does not wait for a frame before reading the position, so callers settle() first when
        // the layout has just changed.
        QVERIFY(target);
        reveal(target);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(target));
    }
    void click(const QString &name)
    {
        // Settles before the lookup, so that the item found belongs to the layout now drawn. The
        // message of the check below names the item that was missing.
        settle();
        QQuickItem *target = find(name);
        QVERIFY2(target, qPrintable(name));
        reveal(target);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(target));
    }
    void type(const QString &text)
    {
        // Keys go to whatever has the focus, one character at a time. toLatin1() limits this to
        // Latin-1 text, so the Japanese language name is chosen from the picker and not typed.
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    // Focuses a field and replaces its text by typing.
    void typeInto(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        settle();
        clickItem(field);
        // The keys below would go elsewhere if they were sent before the click had given this
        // field the focus.
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        // Select all and delete first, so an empty `text` clears the field. Tests use that to
        // empty a glob or an interval as a user would, through the keyboard.
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        type(text);
    }
    // Chooses in a segmented control as a click on the segment does.
    void segment(const QString &name, int index)
    {
        // Calls the control's own QML function, whose argument arrives as a QVariant. No pointer
        // is involved, so the control need not be scrolled into view, and the view model can be
        // checked straight after. Positions count from 0.
        QQuickItem *control = find(name);
        QVERIFY2(control, qPrintable(name));
        QVERIFY(QMetaObject::invokeMethod(control, "choose", Q_ARG(QVariant, index)));
    }
    // Opens a menu picker by a click and clicks its entry.
    void pick(const QString &name, int index)
    {
        click(name);
        // Menu entries are named after their picker and their position from 0: entry 3 of
        // effortPicker is effortPicker_3.
        const QString entry = name + u'_' + QString::number(index);
        QTRY_VERIFY2_WITH_TIMEOUT(shows(entry), qPrintable(entry), 20000);
        settle();
        click(entry);
        // The menu has to be closed before the test goes on, or the next click could land on it
        // instead of on the form.
        QTRY_VERIFY_WITH_TIMEOUT(!find(name)->property("isOpen").toBool(), 20000);
        QTest::qWait(0); // the choice lands once the click has ended
        QCoreApplication::processEvents();
    }
    void openAdvanced()
    {
        // Works whether or not the advanced part is open already. The groups have to be visible
        // and drawn before a test looks for anything inside them.
        if (!m_view->property("showAdvanced").toBool())
            m_view->setProperty("showAdvanced", true);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"advancedGroups"_qs), 20000);
        settle();
    }
    void showNamed(const QString &name = u"writer"_qs)
    {
        // Fills the view model by hand, with no request to the engine, and turns the view to the
        // agent last, so the form appears with its values already in place.
        m_vm->setIsLoading(false);
        m_vm->setIsDefaultAgent(false);
        m_vm->setAgentName(name);
        m_vm->setDisplayName(u"Writer"_qs);
        m_vm->setLoadedDisplayName(u"Writer"_qs);
        // Taken after the names are set, so the form begins without unsaved changes. Taken
        // earlier, the names themselves would count as edits.
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget::named(name)));
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorNamedForm"_qs), 20000);
    }
    void showDefault()
    {
        // Touches the identity of the agent and nothing else. Skill and server sets that a test
        // put in beforehand are still there when the default form appears, and several tests rely
        // on it.
        m_vm->setIsLoading(false);
        m_vm->setIsDefaultAgent(true);
        m_vm->setAgentName(u"Default"_qs);
        m_vm->setDisplayName({});
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget::defaultAgent()));
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorDefaultForm"_qs), 20000);
    }
    void installSkills(const QStringList &names)
    {
        // Each skill gets a made-up description, "About a" for "a". The list order matters: the
        // chips are expected in this order whatever the order of attaching.
        QList<SkillSummary> skills;
        for (const QString &name : names)
            skills.append(SkillSummary {name, u"About "_qs + name});
        m_vm->setAvailableSkillNames(skills);
    }
    QStringList chips() const { return textsOf(u"skillChipText"_qs); }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Gives an empty path when the file cannot be opened for writing. The file is closed as
        // the function returns, so its content is on disk before a picker reads it.
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        return path;
    }
    AvatarPickerModel *avatarPicker() const
    {
        // The picker belongs to the sheet. avatarChoices keeps this pointer over a closing and a
        // new opening, so the sheet has to go on using the same object.
        return sheet("avatarPickerSheet")->property("picker").value<AvatarPickerModel *>();
    }
    void openAvatarPicker()
    {
        // Sets the view's flag directly instead of clicking the avatar button; editedAndSaved
        // takes the way through the button. The sheet must be fully open and drawn before its
        // cells are clicked.
        m_view->setProperty("showAvatarPicker", true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("avatarPickerSheet")->property("opened").toBool(), 20000);
        settle();
    }
    void closeSheets()
    {
        // Waits on `visible`, so the sheets are really gone and cannot take the next test's
        // clicks. With both already closed it returns without waiting.
        m_view->setProperty("showAvatarPicker", false);
        m_view->setProperty("showSkillPicker", false);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet("avatarPickerSheet")->property("visible").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet("skillPickerSheet")->property("visible").toBool(), 20000);
    }
    int selectedCell() const
    {
        // Gives the position of the one selected colour, -1 when no visible cell is selected and
        // -2 when several are. The -2 makes a double selection fail a comparison that the first
        // match alone would pass.
        int selected = -1;
        for (int i = 0; i < design::AgentAvatarPalette::count; ++i) {
            QQuickItem *cell = find(u"avatarHue_"_qs + QString::number(i));
            if (cell && cell->property("selected").toBool()) {
                if (selected >= 0)
                    return -2; // more than one
                selected = i;
            }
        }
        return selected;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the application reads its controls' declared roles and states.
        design::installDimmedAccessibility();
        QVERIFY(m_files.isValid());
        QVERIFY(m_stub.start());
        // Installed before the view is made, since the checks compare English texts and look
        // others up by their ids.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_coordinator = std::make_unique<AgentConfigCoordinator>(DaemonClient(m_stub.port()));
        m_vm = std::make_unique<AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(m_stub.port())),
                m_coordinator.get());
        m_toasts.setDedupeWindow(0);
        // Every warning but the cloud client's note that it trusts the test
        // authorities counts.
        test::WarningCollector::install(
                [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                    return type != QtDebugMsg && type != QtInfoMsg
                            && !message.startsWith(u"cloud: trusting the test authorities"_qs);
                });
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        // The same size as the view in the inline QML below, so the view fills the window and
        // every part of it can take a click.
        m_window->resize(900, 1500);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        // An item has active focus only in an active window, and typeInto() waits for exactly that
        // before it sends keys.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The choosers are handed over with the view's other properties, so no real folder or file
        // dialog opens unless a test takes the image chooser away. The casts to QObject pointers
        // give the variants the one type the properties take.
        m_view = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nAgentEditorView { width: 900; height: 1500 }"_qs,
                m_window->contentItem(), this,
                {{u"viewModel"_qs, QVariant::fromValue(static_cast<QObject *>(m_vm.get()))},
                 {u"toast"_qs, QVariant::fromValue(static_cast<QObject *>(&m_toasts))},
                 {u"folderChooser"_qs, QVariant::fromValue(static_cast<QObject *>(&m_folders))},
                 {u"imagePicker"_qs, QVariant::fromValue(static_cast<QObject *>(&m_images))}});
        QVERIFY(m_view);
    }

    void cleanupTestCase()
    {
        // The view goes while warnings are still collected, so one caused by taking it down counts
        // as well. Only then is the collector removed and its text compared with the empty string,
        // which prints any warning it kept.
        delete m_view;
        m_view = nullptr;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    void init()
    {
        // Comes first because a test may end, or fail, with a sheet still open over the form.
        closeSheets();
        // Besides the fields this has to leave no skills installed: skillPickerWithoutSkills runs
        // after tests that installed some and does not clear them itself.
        m_vm->resetForm();
        m_vm->setIsSaving(false);
        m_vm->clearError();
        m_vm->clearWarningMessage();
        m_vm->clearSaveSuccess();
        // Every capability starts switched on. Tests that need one missing switch it off
        // themselves and leave it so, relying on these lines for the next test.
        m_vm->setSupportsAgentDefaultCWD(true);
        m_vm->setSupportsPerAgentMCPScope(true);
        m_vm->setSupportsDefaultAgentSkillDenylist(true);
        m_vm->setSupportsResponseDetail(true);
        for (ScriptedChooser *chooser : {&m_folders, &m_images}) {
            chooser->answer.reset();
            chooser->opened = 0;
        }
        // The empty target comes between two tests that both show "writer", so that showNamed()
        // below is a real change of target and not the same value again.
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget {}));
        showNamed();
        // Each dismissal takes the first toast off the list, so the loop ends when the list is
        // empty. It comes last, to catch a toast raised by the steps above as well.
        while (!m_toasts.items().isEmpty())
            m_toasts.dismiss(m_toasts.items().first().id);
    }

    // ---- Model and reply language.

    void modelPickersAndHints()
    {
        // In the tier, effort and detail pickers position 0 means inherit and is stored as an
        // empty text. The hint belongs to that empty value, so it goes as soon as a picker has a
        // value of its own.
        openAdvanced();
        // A form without overrides inherits everything, each with its hint.
        QCOMPARE(textOf(u"effortPickerLabel"_qs), u"Inherit"_qs);
        QCOMPARE(textOf(u"responseDetailPickerLabel"_qs), u"Inherit"_qs);
        for (const QString &hint :
             {u"modelTierHint"_qs, u"effortHint"_qs, u"responseDetailHint"_qs})
            QCOMPARE(textOf(hint), u"Inheriting global default"_qs);
        QVERIFY(!shows(u"largeTierInfo"_qs));
        // The tier's segments are read in the group of the label beside them.
        QCOMPARE(test::segmentsGroupName(find(u"modelTierPicker"_qs)), qtTrId("Tier"));

        segment(u"modelTierPicker"_qs, 1);
        QCOMPARE(m_vm->modelTier(), u"medium"_qs);
        // The view model changes inside the choice, so it is compared at once; the items follow
        // through the view and are waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"modelTierHint"_qs), 20000);
        QVERIFY(!shows(u"largeTierInfo"_qs));
        QVERIFY(shows(u"effortHint"_qs)); // each hint follows its own picker
        segment(u"modelTierPicker"_qs, 2);
        QCOMPARE(m_vm->modelTier(), u"large"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"largeTierInfo"_qs), 20000);
        // The symbol has just appeared, so a frame has to be drawn before its place beside the
        // picker can be compared.
        settle();
        QVERIFY(find(u"largeTierInfo"_qs)->mapToScene({}).x()
                > find(u"modelTierPicker"_qs)->mapToScene({}).x());

        pick(u"effortPicker"_qs, 3);
        // The label and the stored value differ: entry 3 reads "Deep" and is stored as "xhigh".
        // Each is checked, since the engine gets the stored one.
        QCOMPARE(m_vm->effortTier(), u"xhigh"_qs);
        QCOMPARE(textOf(u"effortPickerLabel"_qs), u"Deep"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"effortHint"_qs), 20000);
        QStringList efforts;
        // The click path was tried once above, so the rest of the entries are chosen directly.
        // Entry 0 must write the empty text again, which shows that inheriting can be restored
        // after a choice.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(QMetaObject::invokeMethod(find(u"effortPicker"_qs), "choose",
                                              Q_ARG(QVariant, i)));
            efforts.append(m_vm->effortTier());
        }
        QCOMPARE(efforts, (QStringList {{}, u"low"_qs, u"high"_qs, u"xhigh"_qs, u"max"_qs}));
        QStringList details;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(QMetaObject::invokeMethod(find(u"responseDetailPicker"_qs), "choose",
                                              Q_ARG(QVariant, i)));
            details.append(m_vm->responseDetail());
        }
        QCOMPARE(details, (QStringList {{}, u"concise"_qs, u"balanced"_qs, u"detailed"_qs}));

        // Without the engine's response detail the three elements go and the
        // value stays.
        m_vm->setSupportsResponseDetail(false);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"responseDetailPicker"_qs), 20000);
        QVERIFY(!textsOf(u"advancedSubTitle"_qs).contains(qtTrId("ResponseDetail.Title")));
        QCOMPARE(textsOf(u"advancedSubTitle"_qs), QStringList {u"Effort"_qs});
        QCOMPARE(m_vm->responseDetail(), u"detailed"_qs);
        // An empty value would bring the inheriting hint back on an engine that has the feature.
        // Without the feature the hint has to stay hidden even then.
        m_vm->setResponseDetail({});
        QVERIFY(!shows(u"responseDetailHint"_qs));
    }

    // The tip shows after the pointer rests 0.1 s on the info symbol, hides
    // at once on leaving, and a tier change away from "large" cancels both a
    // pending and a shown tip.
    void largeTierTip()
    {
        openAdvanced();
        m_vm->setModelTier(u"large"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"largeTierInfo"_qs), 20000);
        settle();
        QQuickItem *info = find(u"largeTierInfo"_qs);
        reveal(info);
        const QPoint on = test::centreOf(info);
        // 200 pixels below the symbol: away from it, yet still in the window, so the move is seen
        // as leaving.
        const QPoint off = on + QPoint(0, 200);
        QObject *tip = nullptr;
        // Looks through the object tree because a tip that is not shown would not be found among
        // the visible items. Should several bear the name, the last one is used.
        for (QObject *child : m_view->findChildren<QObject *>(u"largeTierTip"_qs))
            tip = child;
        QVERIFY(tip);
        // Both halves are needed: the flag tells that the view wants the tip, `opened` that the
        // tip has come up.
        const auto tipShown = [this, tip] {
            return m_view->property("showLargeTierTip").toBool()
                    && tip->property("opened").toBool();
        };

        // A short rest shows nothing (unless a busy machine stretched it past
        // the delay).
        QTest::mouseMove(m_window.get(), off);
        QElapsedTimer rest;
        rest.start();
        QTest::mouseMove(m_window.get(), on);
        QTest::qWait(30);
        QTest::mouseMove(m_window.get(), off);
        // Measured after the pointer has left, so it covers the whole stay. A stay under 90 ms
        // cannot have reached the 100 ms delay; a longer one proves nothing and its check is left
        // out. The 200 ms wait that follows would let a delay that was not cancelled run out.
        const bool restWasShort = rest.elapsed() < 90;
        QTest::qWait(200);
        if (restWasShort)
            QVERIFY(!m_view->property("showLargeTierTip").toBool());

        // A longer one shows it; leaving hides it at once.
        QTest::mouseMove(m_window.get(), on);
        QTRY_VERIFY_WITH_TIMEOUT(tipShown(), 20000);
        QCOMPARE(tip->property("contentItem").value<QQuickItem *>()->property("text").toString(),
                 u"Large uses a stronger model: higher quality, higher cost."_qs);
        QTest::mouseMove(m_window.get(), off);
        // Compared without waiting, because the flag has to drop while the move itself is handled.
        // The closing of the tip may take longer and is waited for separately.
        QVERIFY(!m_view->property("showLargeTierTip").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), 20000);

        // Shown, then the tier changes: the tip and the symbol go.
        QTest::mouseMove(m_window.get(), on);
        QTRY_VERIFY_WITH_TIMEOUT(tipShown(), 20000);
        // The pointer stays on the symbol, so here it is the tier change and not a leave that
        // takes the tip away.
        segment(u"modelTierPicker"_qs, 1);
        QVERIFY(!m_view->property("showLargeTierTip").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"largeTierInfo"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), 20000);

        // Pending, then the tier changes: the task is cancelled.
        QTest::mouseMove(m_window.get(), off);
        m_vm->setModelTier(u"large"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"largeTierInfo"_qs), 20000);
        settle();
        QTest::mouseMove(m_window.get(), test::centreOf(find(u"largeTierInfo"_qs)));
        // Comes straight after the move onto the symbol, while the 100 ms are still running. The
        // 250 ms below outlast the delay, so a tip left pending would show itself in the check.
        m_vm->setModelTier({});
        QTest::qWait(250);
        QVERIFY(!m_view->property("showLargeTierTip").toBool());
        // A change to "large" itself leaves a shown tip alone.
        m_view->setProperty("showLargeTierTip", true);
        // The flag was set by hand, with no pointer on the symbol and the tier empty. Going to
        // "medium" from there must clear it as well.
        m_vm->setModelTier(u"medium"_qs);
        QVERIFY(!m_view->property("showLargeTierTip").toBool());
        QTest::mouseMove(m_window.get(), off);
    }

    void replyLanguage_data()
    {
        // Three states share this column: no value means inherit, an empty text means follow the
        // user's language, and a name means that language. The first two look alike once turned
        // into a string, so the variant has to be kept.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("entries");
        QTest::newRow("no value") << QVariant() << u"Inherit global default"_qs
                                  << u"Inheriting global default"_qs << 11;
        QTest::newRow("empty text")
                << QVariant(QString(u""_qs)) << u"Follow user's language"_qs
                << u"Always replies in the user's language, even if the global default is locked"_qs
                << 11;
        QTest::newRow("a name") << QVariant(u"English"_qs) << u"English"_qs << QString() << 11;
        QTest::newRow("a name in its own script")
                << QVariant(u"日本語"_qs) << u"日本語"_qs << QString() << 11;
        // Names are matched letter for letter. "english" is not the listed "English", so the
        // picker shows it as an entry of its own: 2 special entries, 9 languages and this one make
        // 12.
        QTest::newRow("a name written otherwise")
                << QVariant(u"english"_qs) << u"english"_qs << QString() << 12;
    }

    void replyLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        QFETCH(int, entries);
        openAdvanced();
        m_vm->setResponseLanguageValue(stored);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"replyLanguagePickerLabel"_qs), label, 20000);
        // The rows without a hint are those with a language set, so the hint must be absent there
        // and not just empty.
        QCOMPARE(shows(u"replyLanguageHint"_qs), !hint.isEmpty());
        if (!hint.isEmpty())
            QCOMPARE(textOf(u"replyLanguageHint"_qs), hint);
        QQuickItem *picker = find(u"replyLanguagePicker"_qs);
        QCOMPARE(picker->property("options").toList().size(), entries);
        // Choosing the entry already chosen keeps the stored value as it is.
        const int current = picker->property("currentIndex").toInt();
        QVERIFY(QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, current)));
        QCOMPARE(m_vm->responseLanguageValue(), stored);
        QCOMPARE(m_vm->responseLanguage().has_value(), stored.isValid());

        // The three states, chosen through the menu.
        pick(u"replyLanguagePicker"_qs, 1);
        // An optional holding an empty text, which differs from no value at all: the first follows
        // the user's language, the second inherits.
        QCOMPARE(m_vm->responseLanguage(), std::optional<QString>(QString()));
        pick(u"replyLanguagePicker"_qs, 5);
        QCOMPARE(m_vm->responseLanguage(), std::optional<QString>(u"日本語"_qs));
        pick(u"replyLanguagePicker"_qs, 0);
        QCOMPARE(m_vm->responseLanguage(), std::nullopt);
        // The extra entry of the "english" row is gone, since the stored value is no longer an
        // unlisted name. All rows therefore end with 11.
        QCOMPARE(picker->property("options").toList().size(), 11);
    }

    void replyLanguageChoices()
    {
        // Fixes the order of the entries, on which the positions used elsewhere rest: entry 5 is
        // 日本語, as picked in replyLanguage and editedAndSaved. Each language is named in its own
        // script.
        openAdvanced();
        QStringList titles;
        for (const QVariant &option : find(u"replyLanguagePicker"_qs)->property("options").toList())
            titles.append(option.toMap().value(u"title"_qs).toString());
        QCOMPARE(titles,
                 (QStringList {u"Inherit global default"_qs, u"Follow user's language"_qs,
                               u"简体中文"_qs, u"繁體中文"_qs, u"English"_qs, u"日本語"_qs,
                               u"한국어"_qs, u"Español"_qs, u"Français"_qs, u"Deutsch"_qs,
                               u"Português"_qs}));
    }

    // ---- Tools and approval.

    void toolsListKeepsItsText()
    {
        openAdvanced();
        QVERIFY(!shows(u"toolsListField"_qs));
        // Each mode's segments are read in the group of the label beside them.
        for (const QString &picker : {u"toolsModePicker"_qs, u"approvalModePicker"_qs})
            QCOMPARE(test::segmentsGroupName(find(picker)), qtTrId("Mode"));
        // Position 0 inherits, 1 allows and 2 denies. The field with the tool names is there for
        // the last two alone.
        segment(u"toolsModePicker"_qs, 2);
        QCOMPARE(m_vm->toolsMode(), ToolsMode::deny);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"toolsListField"_qs), 20000);
        QCOMPARE(find(u"toolsListField"_qs)->property("placeholderText").toString(),
                 u"file_read, grep, glob, bash"_qs);
        typeInto(find(u"toolsListField"_qs), u"bash"_qs);
        QCOMPARE(m_vm->toolsList(), u"bash"_qs);
        segment(u"toolsModePicker"_qs, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"toolsListField"_qs), 20000);
        // The field has gone, but its text stays in the view model, so changing the mode back and
        // forth loses nothing. The allow mode below shows the same text again.
        QCOMPARE(m_vm->toolsList(), u"bash"_qs);
        segment(u"toolsModePicker"_qs, 1);
        QCOMPARE(m_vm->toolsMode(), ToolsMode::allow);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"toolsListField"_qs), u"bash"_qs, 20000);
        // A load's value reaches the picker after a click moved it.
        m_vm->setToolsMode(ToolsMode::inherit);
        QTRY_COMPARE_WITH_TIMEOUT(find(u"toolsModePicker"_qs)->property("selectedIndex").toInt(), 0,
                                  20000);

        QStringList approvals;
        QQuickItem *approval = find(u"approvalModePicker"_qs);
        // These options are an item model, unlike the plain list of the reply-language picker, so
        // the texts are read row by row through data().
        const auto *approvalOptions = approval->property("options").value<QAbstractItemModel *>();
        QVERIFY(approvalOptions);
        for (int row = 0; row < approvalOptions->rowCount(); ++row)
            approvals.append(approvalOptions->index(row, 0).data().toString());
        QCOMPARE(approvals, (QStringList {u"Inherit"_qs, u"Always approve"_qs, u"Always ask"_qs}));
        QList<ApprovalMode> modes;
        for (int i = 0; i < 3; ++i) {
            segment(u"approvalModePicker"_qs, i);
            modes.append(m_vm->approvalMode());
        }
        QCOMPARE(modes,
                 (QList<ApprovalMode> {ApprovalMode::inherit, ApprovalMode::alwaysApprove,
                                       ApprovalMode::alwaysAsk}));
    }

    // ---- Commands.

    void commandRows()
    {
        openAdvanced();
        QVERIFY(all(u"commandRow"_qs).isEmpty());
        click(u"addCommand"_qs);
        click(u"addCommand"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(all(u"commandRow"_qs).size(), 2, 20000);
        // Goes into the second of two blank rows, so text that landed in the wrong entry would be
        // noticed.
        typeInto(all(u"commandName"_qs).at(1), u"/deploy"_qs);
        typeInto(all(u"commandContent"_qs).at(1), u"Ship it"_qs);
        QCOMPARE(m_vm->commands().at(1).name, u"/deploy"_qs);
        QVERIFY(m_vm->hasUnsavedChanges());
        // The removal waits for the click to be handled.
        QQuickItem *remove = all(u"commandRemove"_qs).at(0);
        // Emits the button's signal directly. The count just below is then taken before any queued
        // work can run, which a click through the window would not ensure.
        QVERIFY(QMetaObject::invokeMethod(remove, "clicked"));
        // Still 2: the button sits in the row that is about to be destroyed, so the row must
        // outlive the handling of its own signal.
        QCOMPARE(m_vm->commands().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->commands().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(all(u"commandRow"_qs).size(), 1, 20000);
        // What is left is the typed row, with its name and content still together. A removal of
        // the wrong row would leave a blank one.
        QCOMPARE(textsOf(u"commandName"_qs), QStringList {u"/deploy"_qs});
        QCOMPARE(textsOf(u"commandContent"_qs), QStringList {u"Ship it"_qs});
        // Two quick presses on one Remove take one entry.
        click(u"addCommand"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(all(u"commandRow"_qs).size(), 2, 20000);
        settle();
        remove = all(u"commandRemove"_qs).at(0);
        QVERIFY(QMetaObject::invokeMethod(remove, "clicked"));
        // The second press comes while the first removal is still pending. A removal by position
        // would take both rows, because the second entry moves to position 0 once the first is
        // gone.
        QVERIFY(QMetaObject::invokeMethod(remove, "clicked"));
        QCOMPARE(m_vm->commands().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->commands().size(), 1, 20000);
        // Lets a second removal run if one was queued, so the count below is final and not merely
        // early.
        test::runQueuedWork();
        QCOMPARE(m_vm->commands().size(), 1);
        // "/deploy" stood first and was removed; the blank row added after it is the one that
        // stays.
        QCOMPARE(m_vm->commands().first().name, QString());
    }

    void sameNamedCommands()
    {
        // Same name, different ids and contents. Removing the second must leave the content "1",
        // so entries have to be told apart by something other than their name.
        m_vm->setCommands(
                {{QUuid::createUuid(), u"a"_qs, u"1"_qs}, {QUuid::createUuid(), u"a"_qs, u"2"_qs}});
        openAdvanced();
        QTRY_COMPARE_WITH_TIMEOUT(textsOf(u"commandName"_qs), (QStringList {u"a"_qs, u"a"_qs}),
                                  20000);
        settle();
        clickItem(all(u"commandRemove"_qs).at(1));
        QTRY_COMPARE_WITH_TIMEOUT(textsOf(u"commandContent"_qs), QStringList {u"1"_qs}, 20000);
    }

    // ---- Watched paths and heartbeat.

    void watchPathRows()
    {
        openAdvanced();
        const QString home = QDir::homePath();
        click(u"addWatchPath"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textsOf(u"watchPathLabel"_qs),
                                  QStringList {u"No folder selected"_qs}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"watchPathsError"_qs),
                                  u"All watch paths must be non-empty"_qs, 20000);
        // An entry without a folder blocks saving, yet brings no warning: warnings are about
        // folders that were chosen.
        QVERIFY(!find(u"agentEditorSave"_qs)->isEnabled());
        QVERIFY(!shows(u"watchWarning"_qs));

        // A cancelled chooser changes nothing.
        click(u"watchBrowse"_qs);
        QCOMPARE(m_folders.opened, 1);
        QCOMPARE(m_folders.title, u"Choose a directory to watch for file changes"_qs);
        QCOMPARE(m_folders.acceptLabel, u"Select"_qs);
        // The path is still empty, so the row keeps its error and can be tried again.
        QCOMPARE(m_vm->watchEntries().first().path, QString());

        // The home folder itself: "~" and its warning.
        typeInto(find(u"watchGlob"_qs), u"*.md"_qs);
        QCOMPARE(m_vm->watchEntries().first().glob, std::optional<QString>(u"*.md"_qs));
        m_folders.answer = QList<QUrl> {QUrl::fromLocalFile(home)};
        click(u"watchBrowse"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textsOf(u"watchPathLabel"_qs), QStringList {u"~"_qs}, 20000);
        // "~" is the label alone. The entry stores the full path, which is also what a save sends.
        QCOMPARE(m_vm->watchEntries().first().path, home);
        // Choosing a folder must not drop the glob typed before it.
        QCOMPARE(m_vm->watchEntries().first().glob, std::optional<QString>(u"*.md"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"watchWarningText"_qs),
                                  u"Watching your entire home directory is not recommended"_qs,
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"watchPathsError"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"agentEditorSave"_qs)->isEnabled(), 20000);
        QCOMPARE(textOf(u"watchGlob"_qs), u"*.md"_qs);

        // More rows: inside home, the root, a sibling of home.
        for (const QString &path : QStringList {home + u"/src/app"_qs, u"/"_qs, home + u"ex"_qs}) {
            const QString id = m_vm->addWatchEntry();
            QVERIFY(m_vm->chooseWatchPath(id, {QUrl::fromLocalFile(path)}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(
                textsOf(u"watchPathLabel"_qs),
                (QStringList {u"~"_qs, u"~/src/app"_qs, u"/"_qs, home + u"ex"_qs}), 20000);
        // Four rows but two warnings: a folder inside home and the one beside it bring none.
        QCOMPARE(textsOf(u"watchWarningText"_qs),
                 (QStringList {u"Watching your entire home directory is not recommended"_qs,
                               u"Watching the root filesystem is not recommended"_qs}));

        // The default folder's chooser still serves the default folder.
        m_folders.answer = QList<QUrl> {QUrl::fromLocalFile(home + u"/src"_qs)};
        // Made first, so the folder the chooser hands over exists.
        QDir().mkpath(home + u"/src"_qs);
        QMetaObject::invokeMethod(m_view, "chooseDefaultFolder");
        QCOMPARE(m_vm->cwd(), std::optional<QString>(home + u"/src"_qs));
        // The title for watching folders was set earlier in this test and has to be gone, as this
        // opening is for another purpose.
        QCOMPARE(m_folders.title, QString());
        // The answer went to the working folder; had it gone to the watch rows as well, their
        // number or paths would have changed.
        QCOMPARE(m_vm->watchEntries().size(), 4);

        // A cleared glob is absent; removing the second row keeps the others.
        typeInto(all(u"watchGlob"_qs).at(0), QString());
        // No glob is stored as no value and not as an empty text.
        QCOMPARE(m_vm->watchEntries().first().glob, std::nullopt);
        // Kept to compare ids: of the rows 0 to 3, row 1 goes, so the new rows 0, 1 and 2 must be
        // the old 0, 2 and 3, in that order.
        const QList<WatchEntry> before = m_vm->watchEntries();
        settle();
        QQuickItem *remove = all(u"watchRemove"_qs).at(1);
        QVERIFY(QMetaObject::invokeMethod(remove, "clicked"));
        // Pressed twice before the queued removal runs, as in commandRows; one entry goes, and the
        // row that moves up must stay.
        QVERIFY(QMetaObject::invokeMethod(remove, "clicked"));
        QCOMPARE(m_vm->watchEntries().size(), 4);
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->watchEntries().size(), 3, 20000);
        test::runQueuedWork();
        QCOMPARE(m_vm->watchEntries().size(), 3);
        QCOMPARE(m_vm->watchEntries()[0].id(), before[0].id());
        QCOMPARE(m_vm->watchEntries()[1].id(), before[2].id());
        QCOMPARE(m_vm->watchEntries()[2].id(), before[3].id());
        QTRY_COMPARE_WITH_TIMEOUT(textsOf(u"watchPathLabel"_qs),
                                  (QStringList {u"~"_qs, u"/"_qs, home + u"ex"_qs}), 20000);
    }

    void heartbeatRows()
    {
        openAdvanced();
        QVERIFY(!shows(u"heartbeatSettings"_qs));
        click(u"heartbeatEnabled"_qs);
        QVERIFY(m_vm->heartbeatEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"heartbeatSettings"_qs), 20000);
        // The goals field goes by the hint over it for a screen reader.
        QAccessibleInterface *goals =
                QAccessible::queryAccessibleInterface(find(u"heartbeatChecklist"_qs));
        QVERIFY(goals);
        QCOMPARE(goals->text(QAccessible::Name), qtTrId("Goals (HEARTBEAT.md)"));
        // Switching the heartbeat on brings an interval with it, so the form can be saved without
        // further typing.
        QCOMPARE(textOf(u"heartbeatEvery"_qs), u"30m"_qs);
        typeInto(find(u"heartbeatEvery"_qs), QString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"heartbeatIntervalError"_qs), u"Interval is required"_qs,
                                  20000);
        QVERIFY(!find(u"agentEditorSave"_qs)->isEnabled());
        // The interval is put right before the hours are broken. The disabled Save button below is
        // then due to the hours alone.
        typeInto(find(u"heartbeatEvery"_qs), u"2h"_qs);
        // Refused because the hour has one digit; the format asks for two, as in the 09:00 typed
        // further down.
        typeInto(find(u"heartbeatActiveHours"_qs), u"9:00-22:00"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"heartbeatActiveHoursError"_qs),
                                  u"Format: HH:MM-HH:MM (24h)"_qs, 20000);
        QVERIFY(!find(u"agentEditorSave"_qs)->isEnabled());
        typeInto(find(u"heartbeatActiveHours"_qs), u"09:00-22:00"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"heartbeatActiveHoursError"_qs), 20000);
        QVERIFY(find(u"agentEditorSave"_qs)->isEnabled());
        QStringList models;
        // Entry 0 comes last, to show that an empty value can be restored after a choice.
        // "default" is a stored value of its own and not the same as empty.
        for (int i : {1, 2, 0}) {
            QVERIFY(QMetaObject::invokeMethod(find(u"heartbeatModelPicker"_qs), "choose",
                                              Q_ARG(QVariant, i)));
            models.append(m_vm->heartbeatModel());
        }
        QCOMPARE(models, (QStringList {u"small"_qs, u"default"_qs, QString()}));
        typeInto(find(u"heartbeatChecklist"_qs), u"Check CI"_qs);
        QCOMPARE(m_vm->heartbeatChecklist(), u"Check CI"_qs);
        QVERIFY(find(u"heartbeatChecklist"_qs)->height() >= 60);

        // Off: the rows go, the values stay, and the messages with them.
        typeInto(find(u"heartbeatEvery"_qs), QString());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"heartbeatIntervalError"_qs), 20000);
        click(u"heartbeatEnabled"_qs);
        QVERIFY(!m_vm->heartbeatEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"heartbeatSettings"_qs), 20000);
        QCOMPARE(m_vm->heartbeatIntervalError(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"agentEditorSave"_qs)->isEnabled(), 20000);
        // Kept while hidden, so switching the heartbeat on again brings back what was typed.
        QCOMPARE(m_vm->heartbeatActiveHours(), u"09:00-22:00"_qs);
        QCOMPARE(m_vm->heartbeatChecklist(), u"Check CI"_qs);
    }

    // ---- Skills and MCP servers.

    void sectionsPerFormAndCapability_data()
    {
        QTest::addColumn<bool>("defaultAgent");
        QTest::addColumn<bool>("skillDenylist");
        QTest::addColumn<bool>("mcpScope");
        QTest::addColumn<bool>("skills");
        QTest::addColumn<bool>("servers");
        // Goes through all eight combinations. A named agent has its skills in every case, the
        // default agent only with the denylist capability; the servers depend on the scope
        // capability alone. So "default, mcp scope" expects no skills but servers.
        for (bool defaultAgent : {false, true}) {
            for (bool denylist : {false, true}) {
                for (bool scope : {false, true}) {
                    const QString name = (defaultAgent ? u"default"_qs : u"named"_qs)
                            + (denylist ? u", denylist"_qs : u""_qs)
                            + (scope ? u", mcp scope"_qs : u""_qs);
                    QTest::newRow(qPrintable(name)) << defaultAgent << denylist << scope
                                                    << (!defaultAgent || denylist) << scope;
                }
            }
        }
    }

    void sectionsPerFormAndCapability()
    {
        QFETCH(bool, defaultAgent);
        QFETCH(bool, skillDenylist);
        QFETCH(bool, mcpScope);
        QFETCH(bool, skills);
        QFETCH(bool, servers);
        // init() has already shown the named form with every capability on, so for named agents
        // these calls also test that an open form reacts to the change.
        m_vm->setSupportsDefaultAgentSkillDenylist(skillDenylist);
        m_vm->setSupportsPerAgentMCPScope(mcpScope);
        if (defaultAgent)
            showDefault();
        QTRY_COMPARE_WITH_TIMEOUT(shows(u"agentEditorSkillsBody"_qs), skills, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shows(u"agentEditorMCPBody"_qs), servers, 20000);
    }

    void skillChips()
    {
        // Nothing installed: the one line, no button.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"noSkillsInstalled"_qs),
                                  u"No skills installed — install skills from the Skills page"_qs,
                                  20000);
        QVERIFY(!shows(u"selectSkills"_qs));
        // Installed, none attached.
        installSkills({u"a"_qs, u"b"_qs, u"c"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"noSkillsSelected"_qs), 20000);
        QVERIFY(!shows(u"noSkillsInstalled"_qs));
        QCOMPARE(all(u"selectSkills"_qs).size(), 1);
        settle();
        // The 200 pixels show that the button stands well apart from the text and not right behind
        // it.
        QVERIFY(find(u"selectSkills"_qs)->mapToScene({}).x()
                > find(u"noSkillsSelected"_qs)->mapToScene({}).x() + 200);
        // Attached in another order, with a name not installed.
        m_vm->setAttachedSkillNames({u"c"_qs, u"a"_qs, u"zz"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(chips(), (QStringList {u"a"_qs, u"c"_qs}), 20000);
        QVERIFY(!shows(u"noSkillsSelected"_qs));
        QCOMPARE(find(u"skillChips"_qs)->property("spacing").toReal(), 6.0);
        // The default agent: every skill until switched off.
        m_vm->setDisabledSkillNames({u"b"_qs});
        showDefault();
        QTRY_COMPARE_WITH_TIMEOUT(chips(), (QStringList {u"a"_qs, u"c"_qs}), 20000);
        m_vm->setSkillEnabled(u"c"_qs, false);
        QTRY_COMPARE_WITH_TIMEOUT(chips(), QStringList {u"a"_qs}, 20000);
        QCOMPARE(m_vm->disabledSkillNames(), (QSet<QString> {u"b"_qs, u"c"_qs}));
        // The named agent's set is untouched by the switch made on the default form, and still
        // holds "zz".
        QCOMPARE(m_vm->attachedSkillNames(), (QSet<QString> {u"c"_qs, u"a"_qs, u"zz"_qs}));
        // Either button opens the picker.
        click(u"selectSkills"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->property("showSkillPicker").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("skillPickerSheet")->property("opened").toBool(), 20000);
    }

    void mcpServers()
    {
        m_vm->setAllMCPServerNames({u"alpha"_qs, u"beta"_qs});
        // Named: only the inherit switch while it is on.
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"mcpInherit"_qs), 20000);
        QVERIFY(find(u"mcpInherit"_qs)->property("checked").toBool());
        // While the agent inherits there is nothing to choose, so neither the servers nor the hint
        // are shown.
        QVERIFY(!shows(u"mcpServer_alpha"_qs) && !shows(u"mcpHint"_qs));
        click(u"mcpInherit"_qs);
        QVERIFY(!m_vm->mcpInherit());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"mcpHint"_qs),
                                  u"Choose the MCP servers this agent can use."_qs, 20000);
        // Nothing has been enabled for this agent yet, so leaving inheritance starts with every
        // server off.
        QVERIFY(!find(u"mcpServer_alpha"_qs)->property("checked").toBool());
        click(u"mcpServer_beta"_qs);
        QCOMPARE(m_vm->enabledMCPServers(), QSet<QString> {u"beta"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(find(u"mcpServer_beta"_qs)->property("checked").toBool(), 20000);
        // Inheriting again hides the switches and keeps the set.
        click(u"mcpInherit"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"mcpServer_beta"_qs), 20000);
        // The choice outlives a spell of inheriting, so switching back shows beta on again.
        QCOMPARE(m_vm->enabledMCPServers(), QSet<QString> {u"beta"_qs});
        click(u"mcpInherit"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"mcpServer_beta"_qs)->property("checked").toBool(), 20000);
        // No servers offered.
        m_vm->setAllMCPServerNames({});
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"noMCPServers"_qs),
                                  u"No MCP servers enabled — add them in Integrations › MCP"_qs,
                                  20000);
        // The agent does not inherit at this point, so the hint would show if there were a server
        // to choose.
        QVERIFY(!shows(u"mcpHint"_qs));

        // The default agent: no inherit switch, servers on unless denied.
        m_vm->setAllMCPServerNames({u"alpha"_qs, u"beta"_qs});
        m_vm->setMcpDefaultAgentDisabled({u"alpha"_qs});
        showDefault();
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"mcpServer_alpha"_qs), 20000);
        QVERIFY(!shows(u"mcpInherit"_qs) && !shows(u"mcpHint"_qs));
        QVERIFY(!find(u"mcpServer_alpha"_qs)->property("checked").toBool());
        QVERIFY(find(u"mcpServer_beta"_qs)->property("checked").toBool());
        // For the default agent the set holds the servers that are off: switching beta off adds
        // it, and switching it on again takes it out.
        click(u"mcpServer_beta"_qs);
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), (QSet<QString> {u"alpha"_qs, u"beta"_qs}));
        click(u"mcpServer_beta"_qs);
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), QSet<QString> {u"alpha"_qs});
        m_vm->setAllMCPServerNames({});
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"noMCPServers"_qs), 20000);
    }

    // Capabilities lost while the editor is open: the sections go, the sets
    // keep their values.
    void capabilitiesLostWhileOpen()
    {
        m_vm->setAllMCPServerNames({u"alpha"_qs});
        installSkills({u"a"_qs});
        m_vm->setDisabledSkillNames({u"a"_qs});
        m_vm->setMcpDefaultAgentDisabled({u"alpha"_qs});
        // The sets are filled before the form appears, so the sections have something to lose when
        // the capabilities go.
        showDefault();
        QTRY_VERIFY_WITH_TIMEOUT(
                shows(u"agentEditorSkillsBody"_qs) && shows(u"agentEditorMCPBody"_qs), 20000);
        m_vm->setSupportsDefaultAgentSkillDenylist(false);
        m_vm->setSupportsPerAgentMCPScope(false);
        QTRY_VERIFY_WITH_TIMEOUT(
                !shows(u"agentEditorSkillsBody"_qs) && !shows(u"agentEditorMCPBody"_qs), 20000);
        // The values stay though their sections are gone, so a capability that returns finds the
        // earlier choice and not an empty one.
        QCOMPARE(m_vm->disabledSkillNames(), QSet<QString> {u"a"_qs});
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), QSet<QString> {u"alpha"_qs});
    }

    // ---- The skill picker.

    void skillPicker()
    {
        m_vm->setAvailableSkillNames({{u"alpha"_qs, u"Reads tables"_qs},
                                      {u"beta"_qs, u"Writes PDF files"_qs},
                                      {u"gamma"_qs, u"Browses"_qs}});
        // "zz" is attached but not installed, so it has no row here. Each toggle below must leave
        // it in the set.
        m_vm->setAttachedSkillNames({u"gamma"_qs, u"zz"_qs});
        m_view->setProperty("showSkillPicker", true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("skillPickerSheet")->property("opened").toBool(), 20000);
        settle();
        const auto rows = [this] { return textsOf(u"skillRowName"_qs); };
        QTRY_COMPARE_WITH_TIMEOUT(rows(), (QStringList {u"alpha"_qs, u"beta"_qs, u"gamma"_qs}),
                                  20000);
        // Dividers stand between rows: two for three rows, none for the single row the search
        // finds below.
        QCOMPARE(all(u"skillRowDivider"_qs).size(), 2);
        QVERIFY(!shows(u"skillPickerClear"_qs));
        // The filter with the keyboard shows it by its ring, and its
        // placeholder reads as it is drawn.
        find(u"skillPickerSearch"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(test::ringShowsWithin(find(u"skillPickerSearchRow"_qs)), 20000);
        // The contrast is read from what is drawn, so the ring and the field must have stopped
        // changing first.
        QVERIFY(test::waitUntilDrawnSteady(m_window.get()));
        // A list of the places that are hard to read; empty means none. Joined, it becomes the
        // message of the check.
        const QStringList unread =
                test::drawnContrastFaults(m_window.get(), find(u"skillPickerSearchRow"_qs));
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(u"; "_qs)));
        QCOMPARE(find(u"skillRow_gamma"_qs)->property("enabledForAgent").toBool(), true);
        QCOMPARE(find(u"skillRow_alpha"_qs)->property("enabledForAgent").toBool(), false);

        // Capitals find lower case; a description alone counts.
        typeInto(find(u"skillPickerSearch"_qs), u"PDF"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList {u"beta"_qs}, 20000);
        QCOMPARE(all(u"skillRowDivider"_qs).size(), 0);
        QVERIFY(shows(u"skillPickerClear"_qs));
        // Nothing matches: the text exactly as typed, spaces included.
        typeInto(find(u"skillPickerSearch"_qs), u"  x "_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"skillPickerNoMatch"_qs), u"No skills match “  x ”"_qs,
                                  20000);
        QVERIFY(rows().isEmpty());
        // Only spaces: every skill, and the clear button still shows.
        typeInto(find(u"skillPickerSearch"_qs), u"   "_qs);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 3, 20000);
        QVERIFY(shows(u"skillPickerClear"_qs));
        click(u"skillPickerClear"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"skillPickerClear"_qs), 20000);
        QCOMPARE(textOf(u"skillPickerSearch"_qs), QString());

        // A toggle writes the set at once and shows in the section.
        QQuickItem *alphaToggle =
                test::visibleInTree(find(u"skillRow_alpha"_qs), u"skillToggle"_qs);
        clickItem(alphaToggle);
        QCOMPARE(m_vm->attachedSkillNames(), (QSet<QString> {u"alpha"_qs, u"gamma"_qs, u"zz"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(alphaToggle->property("checked").toBool(), 20000);
        // The chips belong to the section behind the sheet and change while the sheet is still
        // open; there is nothing to confirm.
        QTRY_COMPARE_WITH_TIMEOUT(chips(), (QStringList {u"alpha"_qs, u"gamma"_qs}), 20000);
        clickItem(test::visibleInTree(find(u"skillRow_gamma"_qs), u"skillToggle"_qs));
        QCOMPARE(m_vm->attachedSkillNames(), (QSet<QString> {u"alpha"_qs, u"zz"_qs}));

        // A new opening starts with an empty search.
        typeInto(find(u"skillPickerSearch"_qs), u"beta"_qs);
        click(u"skillPickerDone"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("showSkillPicker").toBool(), 20000);
        m_view->setProperty("showSkillPicker", true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("skillPickerSheet")->property("opened").toBool(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 3, 20000);
        QCOMPARE(sheet("skillPickerSheet")->property("searchText").toString(), QString());

        // The default agent: switching off fills the denylist only.
        closeSheets();
        showDefault();
        m_view->setProperty("showSkillPicker", true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("skillPickerSheet")->property("opened").toBool(), 20000);
        settle();
        QQuickItem *betaToggle = test::visibleInTree(find(u"skillRow_beta"_qs), u"skillToggle"_qs);
        // Nothing is on the denylist yet, so every skill starts switched on, attached or not.
        QTRY_VERIFY_WITH_TIMEOUT(betaToggle->property("checked").toBool(), 20000);
        clickItem(betaToggle);
        QCOMPARE(m_vm->disabledSkillNames(), QSet<QString> {u"beta"_qs});
        QCOMPARE(m_vm->attachedSkillNames(), (QSet<QString> {u"alpha"_qs, u"zz"_qs}));
    }

    void skillPickerWithoutSkills()
    {
        // With nothing to list, the search and the list are left out. The no-match text must stay
        // away too, as it is about a search; Done is still there to close the sheet.
        m_view->setProperty("showSkillPicker", true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("skillPickerSheet")->property("opened").toBool(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"skillPickerEmpty"_qs),
                                  u"No skills installed — install skills from the Skills page"_qs,
                                  20000);
        QVERIFY(!shows(u"skillPickerSearchRow"_qs));
        QVERIFY(!shows(u"skillPickerNoMatch"_qs));
        QVERIFY(!shows(u"skillPickerList"_qs));
        QVERIFY(shows(u"skillPickerDone"_qs));
    }

    // ---- The avatar picker.

    void avatarImageFiles_data()
    {
        // Names in angle brackets are markers and not file names; the test turns them into a
        // missing file, a folder or a locked file. An empty error means the image is accepted, and
        // the media type is filled in for those rows alone.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("mediaType");
        const QString tooBig = u"Image must be under 2 MB"_qs;
        const QString unreadable = u"Couldn't read the image file"_qs;
        // The limit itself is allowed and one byte more is refused. The padded file still decodes,
        // so the size alone decides between the two rows.
        QTest::newRow("a png at the limit")
                << u"face.png"_qs << pngOfSize(AvatarPickerModel::maximumImageBytes) << QString()
                << u"image/png"_qs;
        QTest::newRow("one byte over")
                << u"face.png"_qs << pngOfSize(AvatarPickerModel::maximumImageBytes + 1) << tooBig
                << QString();
        QTest::newRow("JPG in capitals")
                << u"face.JPG"_qs << imageBytes("JPEG") << QString() << u"image/jpeg"_qs;
        QTest::newRow("jpeg") << u"face.jpeg"_qs << imageBytes("JPEG") << QString()
                              << u"image/jpeg"_qs;
        QTest::newRow("webp") << u"a.webp"_qs << imageBytes("WEBP") << QString()
                              << u"image/webp"_qs;
        // The type comes from the file's extension and not from its data, and a file without an
        // extension counts as PNG. Capital letters make no difference.
        QTest::newRow("a png name holding jpeg data")
                << u"face.png"_qs << imageBytes("JPEG") << QString() << u"image/png"_qs;
        QTest::newRow("no extension")
                << u"face"_qs << imageBytes("PNG") << QString() << u"image/png"_qs;
        QTest::newRow("empty") << u"empty.png"_qs << QByteArray() << unreadable << QString();
        QTest::newRow("not an image")
                << u"notes.png"_qs << QByteArray("just some text") << unreadable << QString();
        QTest::newRow("vanished") << u"<gone>"_qs << QByteArray() << unreadable << QString();
        QTest::newRow("unreadable")
                << u"<unreadable>"_qs << imageBytes("PNG") << unreadable << QString();
        QTest::newRow("a folder") << u"<folder>"_qs << QByteArray() << unreadable << QString();
    }

    void avatarImageFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(QString, mediaType);
        if (name.endsWith(u".webp"_qs) && !QImageWriter::supportedImageFormats().contains("webp"))
            QSKIP("this Qt has no WebP image plugin");
        QString path;
        if (name == u"<gone>") {
            path = m_files.filePath(u"gone.png"_qs);
        } else if (name == u"<folder>") {
            // Ends in .png like an image, so the name does not give the folder away.
            path = m_files.filePath(u"folder.png"_qs);
            QVERIFY(QDir().mkpath(path));
        } else if (name == u"<unreadable>") {
            path = writeFile(u"locked.png"_qs, bytes);
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            // A user with full rights, such as root, can read the file in spite of its
            // permissions. The row has nothing to show then and is skipped.
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("files stay readable to this user");
        } else {
            path = writeFile(name, bytes);
        }
        QVERIFY(!path.isEmpty());

        // What came before stays in force after a refused file.
        m_vm->setCurrentAvatarURL(u"vantor-heart://5"_qs);
        openAvatarPicker();
        AvatarPickerModel *picker = avatarPicker();
        QVERIFY(picker);
        m_images.answer = QList<QUrl> {QUrl::fromLocalFile(path)};
        click(u"avatarUpload"_qs);
        QCOMPARE(m_images.opened, 1);
        if (!error.isEmpty()) {
            // A refusal changes nothing but the error text: the stored colour, the preview and the
            // selected cell 5 stay, and no bytes are kept.
            QTRY_COMPARE_WITH_TIMEOUT(textOf(u"avatarPickError"_qs), error, 20000);
            QCOMPARE(m_vm->currentAvatarURL(), std::optional<QString>(u"vantor-heart://5"_qs));
            QVERIFY(!m_vm->pendingLocalImageData());
            QCOMPARE(picker->previewKind(), u"generated"_qs);
            QCOMPARE(selectedCell(), 5);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(picker->previewKind(), u"local"_qs, 20000);
        // The bytes are the file's own, padding included, so the image is not encoded again on the
        // way.
        QCOMPARE(m_vm->pendingLocalImageData(), std::optional<QByteArray>(bytes));
        QCOMPARE(m_vm->pendingLocalImageMIMEType(), mediaType);
        // The stored address goes once an image is pending, so no colour cell may stay selected
        // beside the new picture.
        QCOMPARE(m_vm->currentAvatarURL(), std::nullopt);
        QVERIFY(!shows(u"avatarPickError"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), -1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"avatarPreviewLocal"_qs), 20000);
    }

    void avatarChoices()
    {
        // Worked out from the name with the palette's own function, so the test does not depend on
        // which colour "writer" gets.
        const int own = design::AgentAvatarPalette::stableIndex(u"writer"_qs);
        openAvatarPicker();
        AvatarPickerModel *picker = avatarPicker();
        // Nothing stored: the name's colour is selected.
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), own, 20000);
        QCOMPARE(all(u"avatarHue_"_qs + QString::number(11)).size(), 1);
        QCOMPARE(textOf(u"avatarUseBotIcon"_qs), u"Use Bot Icon"_qs);
        // A screen reader reads each colour as a choice by its own name, the
        // chosen one checked; Tab stops at the chosen one only, the arrow keys
        // go on among them as they lie.
        QSet<QString> names;
        // Counts the cells that Tab can reach. Exactly one, the chosen cell, keeps Tab from
        // stepping through the whole palette.
        int stops = 0;
        for (int i = 0; i < design::AgentAvatarPalette::count; ++i) {
            QQuickItem *cell = find(u"avatarHue_"_qs + QString::number(i));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(cell);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::RadioButton);
            QCOMPARE(bool(face->state().checked), i == own);
            names.insert(face->text(QAccessible::Name));
            stops += cell->activeFocusOnTab() ? 1 : 0;
        }
        // A set drops repeated names, so an equal count proves that every colour has a name of its
        // own.
        QCOMPARE(names.size(), design::AgentAvatarPalette::count);
        QVERIFY(!names.contains(QString()));
        QCOMPARE(stops, 1);
        QQuickItem *chosen = find(u"avatarHue_"_qs + QString::number(own));
        QVERIFY(chosen->activeFocusOnTab());
        chosen->forceActiveFocus(Qt::TabFocusReason);
        // The cells lie four to a row, so the one below is 4 further on. Near the end of the
        // palette there is none, and the test goes up instead: with 12 colours, 2 leads down to 6,
        // while 9 leads up to 5.
        const int below = own + 4 < design::AgentAvatarPalette::count ? own + 4 : own - 4;
        QTest::keyClick(m_window.get(), below > own ? Qt::Key_Down : Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"avatarHue_"_qs + QString::number(below))->hasActiveFocus(),
                                 20000);
        // The arrow key moved the focus; the space bar now takes the cell that has it.
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), below, 20000);
        click(u"avatarUseBotIcon"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), own, 20000);

        // A cancelled chooser changes nothing.
        click(u"avatarUpload"_qs);
        QCOMPARE(m_images.opened, 1);
        QVERIFY(!m_vm->pendingLocalImageData());
        QCOMPARE(picker->previewKind(), u"generated"_qs);

        // A refused file shows its error until the next good choice.
        m_images.answer = QList<QUrl> {QUrl::fromLocalFile(writeFile(u"bad.png"_qs, "nope"))};
        click(u"avatarUpload"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"avatarPickError"_qs), 20000);
        click(u"avatarHue_5"_qs);
        // The click writes the colour into the form at once and takes the error of the refused
        // file with it.
        QCOMPARE(m_vm->currentAvatarURL(), std::optional<QString>(u"vantor-heart://5"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), 5, 20000);
        QVERIFY(!shows(u"avatarPickError"_qs));

        // An upload, then a colour: the bytes and the preview go.
        m_images.answer =
                QList<QUrl> {QUrl::fromLocalFile(writeFile(u"ok.png"_qs, imageBytes("PNG")))};
        click(u"avatarUpload"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(picker->previewKind(), u"local"_qs, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), -1, 20000);
        click(u"avatarHue_7"_qs);
        // The form must not hold both an image and a colour, or a save could upload a picture the
        // user had already replaced.
        QVERIFY(!m_vm->pendingLocalImageData());
        QCOMPARE(picker->previewKind(), u"generated"_qs);
        QCOMPARE(picker->currentHue(), 7);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), 7, 20000);

        // Use Bot Icon: back to the name's colour.
        click(u"avatarUseBotIcon"_qs);
        QCOMPARE(m_vm->currentAvatarURL(), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), own, 20000);
        // With no avatar stored, pressing the button again changes nothing and must not be
        // announced as a change.
        QSignalSpy avatar(m_vm.get(), &AgentEditorViewModel::currentAvatarURLChanged);
        click(u"avatarUseBotIcon"_qs);
        QCOMPARE(avatar.size(), 0);

        // A heart past the palette previews its wrapped entry and selects none.
        m_vm->setCurrentAvatarURL(u"vantor-heart://15"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), -1, 20000);
        QCOMPARE(picker->currentHue(), 15);
        QCOMPARE(picker->colorsAt(15), picker->colorsAt(3));
        // A stored image address: previewed, no cell selected.
        m_vm->setCurrentAvatarURL(u"http://127.0.0.1:9/face.png"_qs);
        // The kind of preview follows from the stored address; the check does not ask whether a
        // picture was loaded from it.
        QTRY_COMPARE_WITH_TIMEOUT(picker->previewKind(), u"remote"_qs, 20000);
        QCOMPARE(selectedCell(), -1);

        // Cancel keeps a chosen colour in the form.
        click(u"avatarHue_2"_qs);
        click(u"avatarCancel"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("showAvatarPicker").toBool(), 20000);
        // A chosen colour is in the form from the moment of the click. Cancel closes the sheet and
        // does not take the choice back.
        QCOMPARE(m_vm->currentAvatarURL(), std::optional<QString>(u"vantor-heart://2"_qs));

        // Opening again on a pending image without its preview: the face,
        // and no cell.
        m_vm->setPendingLocalImageData(imageBytes("PNG"));
        openAvatarPicker();
        QCOMPARE(picker->previewKind(), u"generated"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(selectedCell(), -1, 20000);
    }

    // Without a scripted chooser the picker opens its own file dialog, for
    // one image file; closing it without a file changes nothing.
    void avatarPickerOwnDialog()
    {
        // The view is shared, and init() does not set this property again, so the scripted chooser
        // is put back in the last line of the test.
        m_view->setProperty("imagePicker", QVariant::fromValue<QObject *>(nullptr));
        openAvatarPicker();
        click(u"avatarUpload"_qs);
        QObject *dialog = nullptr;
        // Looked up again on every try, because the dialog may come into being only after the
        // click. The inner assignment keeps the pointer for the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT(
                (dialog =
                         sheet("avatarPickerSheet")->findChild<QObject *>(u"avatarImageDialog"_qs)),
                20000);
        QCOMPARE(dialog->property("title").toString(), u"Choose avatar image"_qs);
        // Each extension is listed in both cases, since file name patterns can tell capitals from
        // small letters.
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 QStringList {u"Images (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP)"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 20000);
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), 20000);
        QVERIFY(!m_vm->pendingLocalImageData());
        QCOMPARE(m_vm->currentAvatarURL(), std::nullopt);
        m_view->setProperty("imagePicker", QVariant::fromValue(static_cast<QObject *>(&m_images)));
    }

    // The desktop's file chooser comes first: it is asked for one image of
    // the three types, with the picker's title, and the file it gives is
    // the pending image; no built-in dialog opens.
    void avatarPickerDesktopChooser()
    {
        test::FakePortalService portal;
        QVERIFY(portal.start());
        const QByteArray bytes = imageBytes("PNG");
        portal.portal->uris = {QUrl::fromLocalFile(writeFile(u"face.png"_qs, bytes)).toString()};
        m_view->setProperty("imagePicker", QVariant::fromValue<QObject *>(nullptr));
        openAvatarPicker();
        click(u"avatarUpload"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->pendingLocalImageData(), std::optional<QByteArray>(bytes),
                                  20000);
        QCOMPARE(m_vm->pendingLocalImageMIMEType(), u"image/png"_qs);
        QCOMPARE(avatarPicker()->previewKind(), u"local"_qs);
        QCOMPARE(portal.portal->requests.size(), 1);
        const test::FakePortal::Request request = portal.portal->requests.constFirst();
        QCOMPARE(request.title, u"Choose avatar image"_qs);
        // An option that was not sent reads as false too, so this accepts a request that leaves it
        // out.
        QCOMPARE(request.options.value(u"multiple"_qs).toBool(), false);
        QCOMPARE(request.options.value(u"directory"_qs).toBool(), false);
        // The filters arrive in D-Bus form, and their types must be registered before qdbus_cast
        // can turn them into objects.
        platform::registerPortalFilterTypes();
        const auto filters =
                qdbus_cast<QList<platform::PortalFilter>>(request.options.value(u"filters"_qs));
        QCOMPARE(filters.size(), 1);
        QCOMPARE(filters.constFirst().name, u"Images"_qs);
        QStringList types;
        // Kind 1 stands for a media type in the portal's file chooser, where 0 is a file name
        // pattern.
        for (const platform::PortalFilterRule &rule : filters.constFirst().rules)
            types.append(QString::number(rule.kind) + u':' + rule.pattern);
        QCOMPARE(types, (QStringList {u"1:image/png"_qs, u"1:image/jpeg"_qs, u"1:image/webp"_qs}));
        const QObject *dialog =
                sheet("avatarPickerSheet")->findChild<QObject *>(u"avatarImageDialog"_qs);
        // The built-in dialog may not have been made at all; if it was, it must not be showing.
        QVERIFY(!dialog || !dialog->property("visible").toBool());
        m_view->setProperty("imagePicker", QVariant::fromValue(static_cast<QObject *>(&m_images)));
    }

    void avatarPickerForTheDefaultAgent()
    {
        showDefault();
        openAvatarPicker();
        QVERIFY(!shows(u"avatarColors"_qs));
        QVERIFY(!shows(u"avatarHue_0"_qs));
        QVERIFY(avatarPicker()->isDefaultAgent());
        // The default agent has no palette to choose from, so any two positions give the same
        // colours.
        QCOMPARE(avatarPicker()->colorsAt(4), avatarPicker()->colorsAt(9));
    }

    // ---- One named agent through every section, saved.

    void editedAndSaved()
    {
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        const QString key = m_cloud.addAccount(u"ann@example.test"_qs, u"secret pw"_qs);
        QVERIFY(!key.isEmpty());
        m_stub.reset();
        m_stub.controlCall("POST", u"/control/agents"_qs, writerAgent);
        m_stub.controlCall("POST", u"/control/skills"_qs,
                           R"({"replace": true, "skills": [
                               {"name": "pdf", "description": "Reads PDF files", "source": "bundled"},
                               {"name": "web", "description": "Browses", "source": "bundled"}]})");
        // This test loads the agent from the engine, so the capabilities have to be declared
        // there; the ones init() set by hand would not stand for a real load.
        m_stub.controlCall("POST", u"/control/status"_qs,
                           R"({"capabilities":["per_agent_mcp_scope","agent_default_cwd_v1",
                               "agent_response_detail_v1","default_agent_skill_denylist"]})");
        auto auth = std::make_shared<AuthManager>();
        test::wait(auth->setAPIKey(key));
        m_vm->setMorvaneClient(std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth));
        // The view passes through an empty target again, so turning to "writer" after the load has
        // begun is a change and opens the form anew.
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget {}));
        m_vm->startLoad(u"writer"_qs);
        m_view->setProperty("editingAgent",
                            QVariant::fromValue(AgentEditTarget::named(u"writer"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->isLoading(), 20000);
        QCOMPARE(m_vm->error(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"agentEditorNamedForm"_qs), 20000);
        openAdvanced();

        // From here to the avatar each choice has its counterpart in the saved request: tier 2
        // becomes "large", effort 3 "xhigh", language 5 日本語, tools 2 a deny list and approval 2
        // auto_approve set to false.
        segment(u"modelTierPicker"_qs, 2);
        pick(u"effortPicker"_qs, 3);
        pick(u"replyLanguagePicker"_qs, 5);
        segment(u"toolsModePicker"_qs, 2);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"toolsListField"_qs), 20000);
        // One line of text with a comma and a space; the save is expected to split it into two
        // names.
        typeInto(find(u"toolsListField"_qs), u"bash, grep"_qs);
        segment(u"approvalModePicker"_qs, 2);
        click(u"addCommand"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"commandName"_qs), 20000);
        typeInto(find(u"commandName"_qs), u"deploy"_qs);
        typeInto(find(u"commandContent"_qs), u"Ship it"_qs);

        click(u"selectSkills"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("skillPickerSheet")->property("opened").toBool(), 20000);
        settle();
        clickItem(test::visibleInTree(find(u"skillRow_pdf"_qs), u"skillToggle"_qs));
        click(u"skillPickerDone"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("showSkillPicker").toBool(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(chips(), QStringList {u"pdf"_qs}, 20000);

        const QString folder = QDir::homePath() + u"/notes"_qs;
        QVERIFY(QDir().mkpath(folder));
        click(u"addWatchPath"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"watchBrowse"_qs), 20000);
        m_folders.answer = QList<QUrl> {QUrl::fromLocalFile(folder)};
        click(u"watchBrowse"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"watchPathLabel"_qs), u"~/notes"_qs, 20000);
        typeInto(find(u"watchGlob"_qs), u"*.md"_qs);

        click(u"heartbeatEnabled"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"heartbeatSettings"_qs), 20000);
        typeInto(find(u"heartbeatEvery"_qs), u"30m"_qs);
        typeInto(find(u"heartbeatActiveHours"_qs), u"09:00-22:00"_qs);
        pick(u"heartbeatModelPicker"_qs, 1);
        typeInto(find(u"heartbeatChecklist"_qs), u"Check CI"_qs);

        // An image picked first and then replaced by colour 5 is not uploaded.
        click(u"agentEditorAvatarButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(sheet("avatarPickerSheet")->property("opened").toBool(), 20000);
        m_images.answer =
                QList<QUrl> {QUrl::fromLocalFile(writeFile(u"face.png"_qs, imageBytes("PNG")))};
        click(u"avatarUpload"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->pendingLocalImageData().has_value(), 20000);
        click(u"avatarHue_5"_qs);
        // Return closes the sheet from the keyboard, and the colour just clicked stays in the
        // form.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("showAvatarPicker").toBool(), 20000);

        // Forgets the requests made while loading, so what is looked at below comes from the save.
        m_stub.clearRequests();
        m_cloud.clearRequests();
        QTRY_VERIFY_WITH_TIMEOUT(find(u"agentEditorSave"_qs)->isEnabled(), 20000);
        click(u"agentEditorSave"_qs);
        // Not saving is also true before the save has begun, so it is not enough alone. The
        // unsaved changes vanish once the saved form has become the new snapshot, and that marks
        // the end.
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->isSaving() && m_vm->snapshot().has_value()
                                         && !m_vm->hasUnsavedChanges(),
                                 20000);
        QCOMPARE(m_vm->error(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!test::requestBodies(m_stub, u"/agents/writer"_qs).isEmpty(),
                                 20000);
        QJsonObject put;
        // The same path may be read as well as written, so just the PUT is taken; with several,
        // the last one counts.
        for (const QJsonValue &request : m_stub.requests(u"/agents/writer"_qs)) {
            if (request[u"method"].toString() == u"PUT")
                put = QJsonDocument::fromJson(request[u"body"].toString().toUtf8()).object();
        }
        QVERIFY(!put.isEmpty());
        const QJsonObject config = put[u"config"].toObject();
        // The whole object is compared, so a key too many fails as well. The response detail was
        // left on inherit and must not appear.
        QCOMPARE(config[u"agent"].toObject(),
                 (QJsonObject {{u"model_tier"_qs, u"large"_qs},
                               {u"effort_tier"_qs, u"xhigh"_qs},
                               {u"language"_qs, u"日本語"_qs}}));
        QCOMPARE(config[u"tools"].toObject(),
                 (QJsonObject {{u"deny"_qs, QJsonArray {u"bash"_qs, u"grep"_qs}}}));
        QCOMPARE(config[u"auto_approve"], QJsonValue(false));
        // The full folder path is sent, though the form showed "~/notes".
        QCOMPARE(config[u"watch"].toArray(),
                 (QJsonArray {QJsonObject {{u"path"_qs, folder}, {u"glob"_qs, u"*.md"_qs}}}));
        const QJsonObject heartbeat = config[u"heartbeat"].toObject();
        QCOMPARE(heartbeat[u"every"].toString(), u"30m"_qs);
        QCOMPARE(heartbeat[u"active_hours"].toString(), u"09:00-22:00"_qs);
        QCOMPARE(heartbeat[u"model"].toString(), u"small"_qs);
        QCOMPARE(put[u"commands"].toObject(), (QJsonObject {{u"deploy"_qs, u"Ship it"_qs}}));
        QCOMPARE(put[u"skills"].toArray().size(), 1);
        QCOMPARE(put[u"skills"][0][u"name"].toString(), u"pdf"_qs);
        QCOMPARE(put[u"avatar"].toString(), u"vantor-heart://5"_qs);
        // The goals are expected in a file in the agent's folder under the engine's home, with
        // exactly the typed text and no line end added.
        QFile checklist(m_vm->folders().engineHome + u"/agents/writer/HEARTBEAT.md"_qs);
        QVERIFY(checklist.open(QIODevice::ReadOnly));
        QCOMPARE(checklist.readAll(), QByteArray("Check CI"));
        // Nothing was uploaded to the cloud.
        for (const QJsonValue &request : m_cloud.requests())
            QVERIFY2(!request[u"path"].toString().contains(u"avatar"),
                     qPrintable(request[u"path"].toString()));
        // Takes the cloud client out again, so the test that follows works with the engine alone.
        m_vm->setMorvaneClient(nullptr);
    }

    // Both capabilities switched off at the engine: the default agent's two
    // sections go as soon as the editor hears of it.
    void capabilitiesSwitchedOffAtTheEngine()
    {
        m_stub.reset();
        m_stub.controlCall("POST", u"/control/status"_qs,
                           R"({"capabilities":["per_agent_mcp_scope",
                               "default_agent_skill_denylist"]})");
        // Goes through a real load, unlike capabilitiesLostWhileOpen, which sets the flags by
        // hand. Here the change has to travel from the engine's answer to the view.
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget {}));
        m_vm->startLoadDefaultAgent();
        m_view->setProperty("editingAgent", QVariant::fromValue(AgentEditTarget::defaultAgent()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->isLoading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
                shows(u"agentEditorSkillsBody"_qs) && shows(u"agentEditorMCPBody"_qs), 20000);
        m_stub.controlCall(
                "POST", u"/control/capabilities"_qs,
                R"({"default_agent_skill_denylist": false, "per_agent_mcp_scope": false})");
        // Makes the editor ask the engine again, and waits for the answer; that is how it hears
        // that the capabilities are gone.
        test::wait(m_vm->loadMCPServerState());
        QTRY_VERIFY_WITH_TIMEOUT(
                !shows(u"agentEditorSkillsBody"_qs) && !shows(u"agentEditorMCPBody"_qs), 20000);
        QVERIFY(!m_vm->supportsDefaultAgentSkillDenylist() && !m_vm->supportsPerAgentMCPScope());
        m_stub.controlCall("POST", u"/control/capabilities"_qs, R"({"reset": true})");
    }
};

// Makes the application object and runs the tests in the order they are declared. The moc output
// is included below because the classes with Q_OBJECT are declared in this source file and not in
// a header.
QTEST_MAIN(TestAgentEditorSections)
#include "tst_agent_editor_sections.moc"
