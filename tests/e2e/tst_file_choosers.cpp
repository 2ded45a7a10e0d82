// The composer's choosers end to end, in the chat screen over the stand-in
// engine: the paperclip and "Work in a folder" open the desktop's chooser
// through a portal on the test's private session bus, and the built-in Qt
// Quick dialogs where no portal answers; what was picked is pending in the
// composer. A chooser that cannot open is an error toast, not a crash.
#include "ChatScreenWindow.h"
#include "FakePortal.h"
#include "chat/composer/FileChooser.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "platform/PortalFileChooser.h"
#include "support/Placement.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::itemsNamed;
using vantor::test::visibleItem;

namespace {

// Items in the visual tree from `from` whose object name contains `part`.
QList<QQuickItem *> itemsNamedLike(QQuickItem *from, const QString &part)
{
    QList<QQuickItem *> found;
    if (!from)
        return found;
    if (from->objectName().contains(part))
        found.append(from);
    for (QQuickItem *child : from->childItems())
        found.append(itemsNamedLike(child, part));
    return found;
}

// A colour as the design library measures it.
design::SrgbColor srgb(const QColor &color)
{
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

// `top` (with its opacity) laid over the opaque `under`.
design::SrgbColor over(const design::SrgbColor &top, const design::SrgbColor &under)
{
    const double a = top.alpha;
    return {top.red * a + under.red * (1 - a), top.green * a + under.green * (1 - a),
            top.blue * a + under.blue * (1 - a), 1};
}

} // namespace

class TestFileChoosers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    QTemporaryDir m_files;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::ChatScreenWindow m_screen;
    QQuickWindow *m_window = nullptr;
    test::FakePortalService m_portalService;
    test::FakePortal *m_portal = nullptr;

    DaemonChatViewModel &model() { return m_screen.model(); }

    void click(QQuickItem *item) { test::clickCentre(m_window, item); }

    QString notesPath() const { return m_files.filePath(u"notes.md"_qs); }
    QString planPath() const { return m_files.filePath(u"plan.md"_qs); }
    QString projectPath() const { return m_files.filePath(u"project"_qs); }

    // The names on the composer's attachment chips.
    QStringList pendingNames()
    {
        QStringList names;
        for (QQuickItem *name : itemsNamed(m_window->contentItem(), u"chipName"_qs)) {
            if (name->isVisible())
                names << name->property("text").toString();
        }
        return names;
    }

    QString folderChipLabel()
    {
        QQuickItem *chip = visibleItem(m_window, u"folderChip"_qs);
        return chip ? chip->property("label").toString() : QString();
    }

    FileChooser *chooser(const QString &name) { return m_window->findChild<FileChooser *>(name); }

    void startPortal()
    {
        QVERIFY(m_portalService.start());
        m_portal = m_portalService.portal.get();
    }

    void stopPortal()
    {
        m_portalService.stop();
        m_portal = nullptr;
    }

    // The open Qt Quick dialog's item of that name (its popup is drawn in
    // the window; its items are the popup's children).
    QQuickItem *dialogItem(const QString &name)
    {
        for (QQuickItem *item : m_window->findChildren<QQuickItem *>(name)) {
            if (item->isVisible())
                return item;
        }
        return nullptr;
    }

    // Picks the entry `name` in the open dialog's list and accepts it with
    // the dialog's own button, as a person would.
    void pickInDialog(const QString &listName, const QString &name, const QString &acceptText)
    {
        QQuickItem *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = dialogItem(listName)), 10000);
        QQuickItem *entry = nullptr;
        auto find = [&] {
            for (QQuickItem *item : itemsNamedLike(list, u"DialogDelegate"_qs)) {
                if (item->property("fileName").toString() == name && item->isVisible())
                    return item;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        QTRY_VERIFY_WITH_TIMEOUT((entry = find()), 10000);
        click(entry);
        QQuickItem *accept = nullptr;
        auto button = [&] {
            for (QQuickItem *item : m_window->findChildren<QQuickItem *>()) {
                if (item->inherits("QQuickAbstractButton") && item->isVisible()
                    && item->property("text").toString().remove(u'&') == acceptText)
                    return item;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        QTRY_VERIFY_WITH_TIMEOUT((accept = button()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(accept->isEnabled(), 20000);
        click(accept);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_stub = test::startChatScreenEngine(m_engineHome.path());
        QVERIFY(m_stub);
        QFile notes(notesPath());
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("# Notes\n");
        notes.close();
        QFile plan(planPath());
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("# Plan\n");
        plan.close();
        QVERIFY(QDir().mkpath(projectPath()));
    }

    void init()
    {
        m_stub->reset();
        QVERIFY(m_screen.open(m_engineHome.path()));
        m_window = m_screen.window;
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"composerAttachButton"_qs), 15000);
    }

    void cleanup()
    {
        stopPortal();
        m_window = nullptr;
        m_screen.close();
    }

    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // The desktop's chooser: files for the paperclip, one folder for the
    // working folder, each with its own title; what was chosen is pending.
    void portalChoosesAFileAndAFolder()
    {
        startPortal();
        m_portal->uris = {QUrl::fromLocalFile(notesPath()).toString()};
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(pendingNames(), QStringList {u"notes.md"_qs}, 10000);
        QCOMPARE(m_portal->requests.size(), 1);
        const test::FakePortal::Request file = m_portal->requests.constFirst();
        QCOMPARE(file.title, u"Attach file"_qs);
        QCOMPARE(file.options.value(u"multiple"_qs).toBool(), true);
        QCOMPARE(file.options.value(u"directory"_qs).toBool(), false);
        // The chooser belongs to the window.
        QCOMPARE(file.parentWindow, platform::PortalFileChooser::x11WindowName(m_window->winId()));

        m_portal->uris = {QUrl::fromLocalFile(projectPath()).toString()};
        click(visibleItem(m_window, u"workInFolderButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(folderChipLabel(), u"project"_qs, 10000);
        QCOMPARE(model().workFolderSelection().path, std::optional<QString>(projectPath()));
        QCOMPARE(model().workFolderSelection().origin,
                 DaemonChatViewModel::WorkFolderOrigin::adHoc);
        QCOMPARE(m_portal->requests.size(), 2);
        const test::FakePortal::Request folder = m_portal->requests.at(1);
        QCOMPARE(folder.title, u"Choose a project folder for this session"_qs);
        QCOMPARE(folder.options.value(u"directory"_qs).toBool(), true);
        QCOMPARE(folder.options.value(u"multiple"_qs).toBool(), false);
        QCOMPARE(folder.options.value(u"accept_label"_qs).toString(), u"Select"_qs);
        // The file is still pending beside the folder.
        QCOMPARE(pendingNames(), QStringList {u"notes.md"_qs});
    }

    // Cancelling the desktop's chooser changes nothing and frees it again.
    void cancelledPortalChoiceChangesNothing()
    {
        startPortal();
        m_portal->response = 1;
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        FileChooser *attach = chooser(u"attachChooser"_qs);
        QVERIFY(attach);
        QTRY_COMPARE_WITH_TIMEOUT(m_portal->requests.size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!attach->busy(), 10000);
        QVERIFY(pendingNames().isEmpty());
        // No built-in dialog behind it.
        QVERIFY(!dialogItem(u"fileDialogListView"_qs));
    }

    // No portal: the built-in dialogs open in the window, and what is picked
    // in them is pending just the same.
    void builtInDialogsWithoutAPortal()
    {
        FileChooser *attach = chooser(u"attachChooser"_qs);
        QVERIFY(attach);
        // It opens in the home folder until something was chosen.
        QCOMPARE(attach->startFolder(), QUrl::fromLocalFile(QDir::homePath()));
        attach->setStartFolder(QUrl::fromLocalFile(m_files.path()));
        // Cancelled: nothing pending, and the paperclip opens it again.
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(dialogItem(u"fileDialogListView"_qs), 10000);
        QVERIFY(attach->busy());
        // A busy machine can deliver the key before the dialog has the focus,
        // and the key is then lost: press it again until the dialog is gone.
        // The focus is put into the dialog first, as a click into it would.
        for (int attempt = 0; attempt < 5 && attach->busy(); ++attempt) {
            if (QQuickItem *list = dialogItem(u"fileDialogListView"_qs))
                list->forceActiveFocus();
            QTest::keyClick(m_window, Qt::Key_Escape);
            (void)QTest::qWaitFor([attach] { return !attach->busy(); }, 3000);
        }
        QVERIFY(!attach->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!dialogItem(u"fileDialogListView"_qs), 20000);
        QVERIFY(pendingNames().isEmpty());
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QObject *>(u"attachFileDialog"_qs), 10000);
        pickInDialog(u"fileDialogListView"_qs, u"notes.md"_qs, u"Open"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(pendingNames(), QStringList {u"notes.md"_qs}, 10000);

        FileChooser *folder = chooser(u"workFolderChooser"_qs);
        QVERIFY(folder);
        folder->setStartFolder(QUrl::fromLocalFile(m_files.path()));
        click(visibleItem(m_window, u"workInFolderButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QObject *>(u"workFolderDialog"_qs), 10000);
        pickInDialog(u"folderDialogListView"_qs, u"project"_qs, u"Select"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(folderChipLabel(), u"project"_qs, 10000);
        QCOMPARE(model().workFolderSelection().path, std::optional<QString>(projectPath()));
        QCOMPARE(pendingNames(), QStringList {u"notes.md"_qs});
    }

    // The paperclip and "Work in a folder" clicked leave the keyboard in the
    // text: a chooser closed unused, what is typed next goes on there.
    void closedChooserLeavesTheKeyboardInTheText()
    {
        m_screen.type(u"Draft"_qs);
        QQuickItem *editor = m_screen.editor();
        QVERIFY(editor);
        const struct
        {
            const char *button;
            const char *list;
            const char *typed;
        } cases[] = {{"composerAttachButton", "fileDialogListView", " one"},
                     {"workInFolderButton", "folderDialogListView", " two"}};
        QString expected = u"Draft"_qs;
        for (const auto &c : cases) {
            click(visibleItem(m_window, QString::fromLatin1(c.button)));
            QTRY_VERIFY_WITH_TIMEOUT(dialogItem(QString::fromLatin1(c.list)), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!editor->hasActiveFocus(), 10000);
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!dialogItem(QString::fromLatin1(c.list)), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 10000);
            for (const char *at = c.typed; *at; ++at)
                QTest::keyClick(m_window, *at);
            expected += QString::fromLatin1(c.typed);
            QTRY_COMPARE_WITH_TIMEOUT(m_screen.composerText(), expected, 10000);
        }
    }

    // The built-in dialog draws nothing as chosen before the person picks a
    // row, so Open waits; a name typed into its field (of the folder shown)
    // or a path is taken as a row would be, and one not there says so. What
    // is typed there stays there.
    void builtInDialogTakesATypedName()
    {
        FileChooser *attach = chooser(u"attachChooser"_qs);
        QVERIFY(attach);
        attach->setStartFolder(QUrl::fromLocalFile(m_files.path()));
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QQuickItem *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = dialogItem(u"fileDialogListView"_qs)), 10000);
        QQuickItem *open = dialogItem(u"builtInChooserOpen"_qs);
        QVERIFY(open);
        QVERIFY(!open->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!itemsNamedLike(list, u"DialogDelegate"_qs).isEmpty(), 10000);
        for (QQuickItem *row : itemsNamedLike(list, u"DialogDelegate"_qs))
            QVERIFY(!row->property("selected").toBool());
        const auto type = [this](const QString &text) {
            for (const QChar c : text)
                QTest::keyClick(m_window, c.toLatin1());
        };
        QQuickItem *field = dialogItem(u"builtInChooserName"_qs);
        QVERIFY(field);
        click(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 10000);
        type(u"missing.md"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), u"missing.md"_qs, 10000);
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(attach->busy());
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        type(u"notes."_qs);
        // The composer behind asking for the keyboard meanwhile (its first
        // focus comes late on a busy machine) leaves it in the sheet.
        QQuickItem *composer = visibleItem(m_window, u"composerView"_qs);
        QVERIFY(composer);
        composer->setProperty("focused", true);
        QVERIFY(field->hasActiveFocus());
        QVERIFY(!composer->property("focused").toBool());
        type(u"md"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), u"notes.md"_qs, 10000);
        QVERIFY(open->isEnabled());
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(pendingNames(), QStringList {u"notes.md"_qs}, 10000);
        QVERIFY(!attach->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!dialogItem(u"fileDialogListView"_qs), 10000);

        FileChooser *folder = chooser(u"workFolderChooser"_qs);
        QVERIFY(folder);
        folder->setStartFolder(QUrl::fromLocalFile(QDir::rootPath()));
        click(visibleItem(m_window, u"workInFolderButton"_qs));
        QQuickItem *name = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((name = dialogItem(u"builtInChooserName"_qs)), 10000);
        // Into the field, as a person would click before typing.
        click(name);
        QTRY_VERIFY_WITH_TIMEOUT(name->hasActiveFocus(), 10000);
        type(projectPath());
        QTRY_COMPARE_WITH_TIMEOUT(name->property("text").toString(), projectPath(), 10000);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(folderChipLabel(), u"project"_qs, 10000);
    }

    // What Open takes is the row drawn as chosen, in both appearances: its
    // name reads at 4.5:1 on its fill, the fill stands apart (3:1) from the
    // list and from the row under the pointer, whose name reads too; the
    // arrow keys move the choice, and Open takes the row they landed on. The
    // next dialog opens in the folder of that choice.
    void builtInDialogOpensWhatIsDrawnChosen_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void builtInDialogOpensWhatIsDrawnChosen()
    {
        QFETCH(bool, dark);
        design::Theme &theme = design::Theme::shared();
        theme.setAppearanceOverride(dark ? 1 : 0);
        const auto restore = qScopeGuard([&theme] { theme.setAppearanceOverride(-1); });
        QCOMPARE(theme.isDark(), dark);
        FileChooser *attach = chooser(u"attachChooser"_qs);
        QVERIFY(attach);
        // Opened one folder down; the Up button reaches the files.
        attach->setStartFolder(QUrl::fromLocalFile(projectPath()));
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QQuickItem *up = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((up = dialogItem(u"builtInChooserUp"_qs)), 10000);
        QQuickItem *list = dialogItem(u"fileDialogListView"_qs);
        QVERIFY(list);
        click(up);
        const auto row = [&](const QString &name) {
            for (QQuickItem *item : itemsNamedLike(list, u"DialogDelegate"_qs)) {
                if (item->property("fileName").toString() == name && item->isVisible())
                    return item;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        QTRY_VERIFY_WITH_TIMEOUT(row(u"notes.md"_qs) && row(u"plan.md"_qs), 10000);
        const auto chosen = [&] {
            QStringList names;
            for (QQuickItem *item : itemsNamedLike(list, u"DialogDelegate"_qs)) {
                if (item->property("selected").toBool())
                    names << item->property("fileName").toString();
            }
            return names;
        };
        QVERIFY(chosen().isEmpty());
        QVERIFY(test::waitSettled(row(u"notes.md"_qs)));
        click(row(u"notes.md"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(chosen(), QStringList {u"notes.md"_qs}, 10000);

        const design::SrgbColor surface = srgb(theme.vdSurface());
        const auto fillOf = [&](QQuickItem *item) {
            return over(srgb(item->property("color").value<QColor>()), surface);
        };
        const auto nameColour = [&](QQuickItem *item) {
            const QList<QQuickItem *> names = itemsNamedLike(item, u"fileDialogRowName"_qs);
            return names.isEmpty() ? design::SrgbColor {}
                                   : srgb(names.constFirst()->property("color").value<QColor>());
        };
        QQuickItem *picked = row(u"notes.md"_qs);
        const design::SrgbColor pickedFill = fillOf(picked);
        const double nameOnFill =
                design::contrastRatio(over(nameColour(picked), pickedFill), pickedFill);
        QVERIFY2(nameOnFill >= 4.5, qPrintable(u"the chosen row's name: %1:1"_qs.arg(nameOnFill)));
        const double fillOnList = design::contrastRatio(pickedFill, surface);
        QVERIFY2(fillOnList >= 3,
                 qPrintable(u"the chosen row on the list: %1:1"_qs.arg(fillOnList)));
        // The row under the pointer is not drawn as the chosen one.
        QQuickItem *hovered = row(u"plan.md"_qs);
        QTest::mouseMove(m_window,
                         hovered->mapToScene(QPointF(hovered->width() / 2, hovered->height() / 2))
                                 .toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(hovered->property("color").value<QColor>().alpha() > 0, 10000);
        const design::SrgbColor hoverFill = fillOf(hovered);
        const double hoverName =
                design::contrastRatio(over(nameColour(hovered), hoverFill), hoverFill);
        QVERIFY2(hoverName >= 4.5, qPrintable(u"the hovered row's name: %1:1"_qs.arg(hoverName)));
        const double apart = design::contrastRatio(pickedFill, hoverFill);
        QVERIFY2(apart >= 3,
                 qPrintable(u"the chosen row beside the hovered one: %1:1"_qs.arg(apart)));
        QCOMPARE(chosen(), QStringList {u"notes.md"_qs});

        // The arrow keys move the choice; Open takes the row now drawn chosen.
        list->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(list->hasActiveFocus(), 10000);
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(chosen(), QStringList {u"plan.md"_qs}, 10000);
        QQuickItem *open = dialogItem(u"builtInChooserOpen"_qs);
        QVERIFY(open);
        QVERIFY(open->isEnabled());
        click(open);
        QTRY_COMPARE_WITH_TIMEOUT(pendingNames(), QStringList {u"plan.md"_qs}, 10000);
        QVERIFY(!attach->busy());
        QCOMPARE(attach->startFolder(), QUrl::fromLocalFile(m_files.path()));
    }

    // A dialog that cannot load (a module it needs is missing) is an error
    // toast; the window goes on, and the chooser can be asked again.
    void chooserThatCannotOpenIsAnErrorToast()
    {
        FileChooser *attach = chooser(u"attachChooser"_qs);
        QVERIFY(attach);
        attach->setRequiredModules({u"QtQuick.Dialogs"_qs, u"Vantor.NoSuchModule"_qs});
        auto *toast = m_window->property("toast").value<design::ToastManager *>();
        QVERIFY(toast);
        // The screen's toasts reach the composer's chooser.
        QCOMPARE(attach->toast(), toast);
        const int before = toast->count();
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(toast->count(), before + 1, 10000);
        QVERIFY(!attach->busy());
        QVERIFY(attach->lastError().contains(u"Vantor.NoSuchModule"));
        QVERIFY(!m_window->findChild<QObject *>(u"attachFileDialog"_qs));
        QVERIFY(pendingNames().isEmpty());
        QVERIFY(m_window->isVisible());
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestFileChoosers)
#include "tst_file_choosers.moc"
