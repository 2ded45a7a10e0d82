// The skill editor: its modes and their identity, the name rule, what may
// be saved, switching starting points against the template applied last,
// the archive picker and drop, the clash alert that follows only changes,
// and the sheet itself (chooser and form) as the person sees it
// (VANTOR_GALLERY_SHOTS names a folder to write pictures into).

#include "app/shell/AppSetup.h"
#include "app/skills/SkillEditor.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"

#include "support/ClipChecks.h"
#include "support/DrawnMark.h"
#include "support/LanguageScope.h"
#include "support/QueuedWork.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

// Exercises SkillEditor at two levels: by direct calls on the object, and through the QML sheet
// bound to it, driven by real mouse, key and drag events. Tests that need an editor build their
// own and hand it callbacks from a Calls recorder, so the outcome is read from the editor's state
// and from the ordered log. The QML engine, the window, the theme and the warning collector are
// shared by the whole run, which is why init() and cleanup() reset the last two around each test.
// Sheet tests declare recorder, editor and sheet in that order, so that destruction runs the other
// way and nothing is left pointing at a dead object.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::design::Theme;

namespace {

// Index follows the built-in order. The tests below use 0 to 2, so the list needs at least three
// entries, and modes() expects entry 1 to be weekly-ad-report.
const SuggestionPrompts::SkillTemplate &templateAt(int index)
{
    return SuggestionPrompts::skillTemplates().at(index);
}

// Only the name varies. The prompt text is compared literally in modes() and editSheet(), so a
// change here has to be made there too.
SkillDetail detailNamed(const QString &name)
{
    SkillDetail d;
    d.name = name;
    d.description = u"Reads reports"_qs;
    d.prompt = u"Read the report."_qs;
    return d;
}

// What the editor asked of its page, in order.
struct Calls
{
    // One string per callback, so a single comparison checks which calls came, how many, in what
    // order and with what arguments.
    QStringList log;
    // The lambdas capture this, so the recorder must outlive every editor given its callbacks.
    // With upload false, onUpload stays empty, and that is what makes offersUpload() false and
    // keeps the file picker shut.
    SkillEditor::Callbacks callbacks(bool upload = true)
    {
        SkillEditor::Callbacks c;
        // The three fields are joined by bars without escaping: name "a", description " d " and
        // prompt "x" give "save:a| d |x".
        c.onSave = [this](QString n, QString d, QString p) {
            log.append(u"save:"_qs + n + u"|"_qs + d + u"|"_qs + p);
        };
        c.onCancel = [this] { log.append(u"cancel"_qs); };
        // Only the file name is logged, so /tmp/a.zip becomes "upload:a.zip" and the folder is not
        // checked.
        if (upload)
            c.onUpload = [this](QUrl url) { log.append(u"upload:"_qs + url.fileName()); };
        c.onConflictOverwrite = [this] { log.append(u"overwrite"_qs); };
        c.onConflictCompare = [this] { log.append(u"compare"_qs); };
        c.onConflictCancel = [this] { log.append(u"keep"_qs); };
        return c;
    }
};

// Everything but the name is fixed, so two clashes built from the same name compare equal.
// conflictAlertFollowsChanges() relies on that to tell a repeated value from a new one.
SkillUploadConflict clashNamed(const QString &name)
{
    return SkillUploadConflict::from(
            SkillUploadConflict::ManualCreate {name, u"d"_qs, u"p"_qs},
            SkillAlreadyExistsError(name, u"d"_qs, u"p"_qs, u"nd"_qs, u"np"_qs));
}

// The focus ring a control draws round itself while it has the keyboard.
QQuickItem *focusRingOf(const QQuickItem *control)
{
    // QML types get generated class names with a suffix after the type's own name, hence the
    // prefix test. Only direct children are searched, so a ring nested deeper is not found.
    for (QQuickItem *item : control->childItems()) {
        if (QByteArrayView(item->metaObject()->className()).startsWith("VdFocusRing"))
            return item;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, once per row where a matching
// _data slot exists. The helpers above the slots section are plain methods, so they are not taken
// for tests.
class TestSkillEditor : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Released in cleanupTestCase(), ahead of the engine, which is a child of the test object and
    // goes with it.
    std::unique_ptr<QQuickWindow> m_window;

    // Builds the sheet for the given editor and places it in the shared window. Callers wrap the
    // result in a unique_ptr, so the sheet is destroyed at the end of the test and before the
    // editor it was given.
    QQuickItem *showSheet(SkillEditor &editor)
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/skills/SkillEditorView.qml"_qs));
        // The editor is set as an initial property, so it is in place before the sheet's bindings
        // are first evaluated; set afterwards, they would first run without one and could log
        // warnings that fail the test in cleanup().
        auto *sheet = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"editor"_qs, QVariant::fromValue(&editor)}}));
        // Also reached when the root object is not an item. qFatal ends the whole run, so callers
        // need no null check.
        if (!sheet)
            qFatal("%s", qPrintable(component.errorString()));
        // The parent item puts the sheet into the scene, while the QObject parent governs
        // lifetime. Deleting the sheet first, as the callers' unique_ptr does, detaches it from
        // both, so the window does not delete it again.
        sheet->setParentItem(m_window->contentItem());
        sheet->setParent(m_window->contentItem());
        sheet->setPosition({20, 20});
        return sheet;
    }

    // By the visual tree, so items a Repeater made are found too.
    static QQuickItem *child(QQuickItem *from, const char *name)
    {
        // The starting item counts as a match too. Many callers use the result without a null
        // check, so the objectName strings in the QML and in these tests have to change together.
        if (from->objectName() == QLatin1StringView(name))
            return from;
        // Depth first in child order: with two items of the same name, the first one met wins.
        for (QQuickItem *item : from->childItems()) {
            if (QQuickItem *found = child(item, name))
                return found;
        }
        return nullptr;
    }

    // The event goes to the window at the target's centre, not to the item itself, so an item
    // lying on top would receive it. A failed check here returns from this helper only; the test
    // is marked failed but its next lines still run.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(target));
    }

    // Does nothing unless the environment variable is set, so ordinary runs neither wait nor write
    // pictures.
    void shoot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (shots.isEmpty())
            return;
        // Keeps the event loop running, so that changes still being animated or laid out can reach
        // the screen before the grab.
        QTest::qWait(200);
        // save() takes the format from the file name's ending and returns false if the folder does
        // not exist, which fails the test.
        QVERIFY(m_window->grabWindow().save(QDir(shots).filePath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // English is fixed here because many tests compare literal English texts, such as "New
        // Skill", which would otherwise depend on the machine's language.
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // Installed before the engine exists, so that warnings from loading QML are collected as
        // well.
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        // The modules sit in the resource root, as the sheet's own address under qrc:/Vantor/App
        // shows.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(560, 720);
        m_window->show();
        // Grabbing pictures, keyboard focus and synthetic input all need a window that is really
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase() { m_window.reset(); }

    // Runs before every data row, so a warning from one row is not charged to the next.
    void init() { vantor::test::WarningCollector::clear(); }

    // Runs after the test's local objects are gone, so warnings raised while the sheet and editor
    // are torn down count as well.
    void cleanup()
    {
        // A dark row, or a test that stopped early in one, must not leave the dark look to the
        // tests after it.
        Theme::shared().setAppearanceOverride(0);
        // Any collected warning fails the test, even when all of its own checks passed.
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    // ---- Rules.

    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: valid
        const QString rule =
                u"Lowercase letters, numbers, and hyphens only (cannot end with hyphen)"_qs;
        const QString hyphens = u"No consecutive hyphens allowed"_qs;
        for (const char *valid : {"a", "123", "a1-b2"})
            QTest::newRow(valid) << QString::fromLatin1(valid) << QString();
        // An empty name gives no message, so a form nobody has typed in yet shows no error.
        QTest::newRow("empty") << QString() << QString();
        // Each of these breaks the general rule without a doubled hyphen: a hyphen at either end,
        // a capital, an underscore or a space.
        for (const char *broken : {"a-", "-a", "A", "My-skill", "a_b", " a", "my-skill-"})
            QTest::newRow(broken) << QString::fromLatin1(broken) << rule;
        // The hyphen message takes precedence: "-a--" also starts and ends with a hyphen, yet the
        // doubled hyphen is what gets reported.
        for (const char *doubled : {"a--b", "--", "-a--", "my--skill"})
            QTest::newRow(doubled) << QString::fromLatin1(doubled) << hyphens;
        // Lower case by Unicode, but the rule admits ASCII letters only.
        QTest::newRow("non-ASCII letter") << u"caf\u00e9"_qs << rule;
        // In a regular expression a plain $ also matches just before a final line feed, so a
        // pattern ending that way would let "abc\n" through. The rows with line breaks keep the
        // match tied to the true ends of the text.
        QTest::newRow("trailing line feed") << u"abc\n"_qs << rule;
        QTest::newRow("leading line feed") << u"\nabc"_qs << rule;
        QTest::newRow("line feed inside") << u"ab\ncd"_qs << rule;
        QTest::newRow("trailing carriage return") << u"abc\r"_qs << rule;
    }

    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // A valid name returns no value; value_or turns that into the empty string the table uses
        // for valid.
        QCOMPARE(SkillEditor::nameError(name).value_or(QString()), message);
        // Comparing addresses checks that every call hands out the same pattern object and not a
        // newly built one.
        QCOMPARE(&SkillEditor::namePattern(), &SkillEditor::namePattern());
    }

    // The rule's messages follow the application's language.
    void nameRuleMessagesAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // "A" draws the general message and "a--b" the hyphen one, so each language is checked for
        // both.
        QTest::newRow("Japanese, rule")
                << u"ja"_qs << u"A"_qs
                << u"小文字、数字、ハイフンのみ使用できます（ハイフンで終わることはできません）"_qs;
        QTest::newRow("Japanese, hyphens")
                << u"ja"_qs << u"a--b"_qs << u"ハイフンを連続して使うことはできません"_qs;
        QTest::newRow("Chinese, rule")
                << u"zh-Hans"_qs << u"A"_qs << u"仅限小写字母、数字和连字符（不能以连字符结尾）"_qs;
        QTest::newRow("Chinese, hyphens")
                << u"zh-Hans"_qs << u"a--b"_qs << u"不允许连续的连字符"_qs;
    }

    void nameRuleMessagesAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Must be in force before nameError() is called, since the text is looked up at that
        // moment, and it is held until the comparison is done.
        const test::LanguageScope inLanguage(language);
        QCOMPARE(SkillEditor::nameError(name).value_or(QString()), message);
    }

    // The form's sample texts in its fields follow the application's
    // language, as its labels do.
    void formSampleTextsAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        // Holds the objectName that child() looks for, not a caption.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sample");
        QTest::newRow("English, name")
                << u"en"_qs << u"skillNameField"_qs << u"e.g. my-workflow"_qs;
        QTest::newRow("English, description") << u"en"_qs << u"skillDescriptionField"_qs
                                              << u"One-line summary of what this skill does"_qs;
        QTest::newRow("Japanese, name")
                << u"ja"_qs << u"skillNameField"_qs << u"例: my-workflow"_qs;
        QTest::newRow("Japanese, description")
                << u"ja"_qs << u"skillDescriptionField"_qs << u"このスキルでできることを 1 行で"_qs;
        QTest::newRow("Chinese, name")
                << u"zh-Hans"_qs << u"skillNameField"_qs << u"例如：my-workflow"_qs;
        QTest::newRow("Chinese, description")
                << u"zh-Hans"_qs << u"skillDescriptionField"_qs << u"用一句话概括这个技能的作用"_qs;
    }

    void formSampleTextsAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, field);
        QFETCH(QString, sample);
        // Set before the sheet is created, so the sheet is built in the language under test.
        const test::LanguageScope inLanguage(language);
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        std::unique_ptr<QQuickItem> sheet(showSheet(editor));
        editor.selectScratch();
        // The form replaces the chooser through the event loop, so visibility is polled. The long
        // limit allows for slow machines; a passing run goes on as soon as the condition holds.
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorForm")->isVisible(), 20000);
        QCOMPARE(child(sheet.get(), field.toLatin1().constData())->property("placeholderText"),
                 sample);
    }

    void canSave()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        // A new editor has neither name nor prompt.
        QVERIFY(!editor.canSave());
        editor.setName(u"a"_qs);
        QVERIFY(!editor.canSave()); // no prompt
        editor.setPrompt(u"x"_qs);
        QVERIFY(editor.canSave()); // the description may be empty
        // The prompt is still "x", so the name alone must block saving here; further down it is
        // the empty prompt alone, beside a valid name.
        editor.setName(u"a-"_qs);
        QVERIFY(!editor.canSave());
        editor.setName(u"a"_qs);
        editor.setPrompt(QString());
        QVERIFY(!editor.canSave());
        // Save sends the fields exactly as they stand.
        editor.setPrompt(u"  keep spaces \n"_qs);
        editor.setSkillDescription(u" d "_qs);
        editor.save();
        // Comparing the whole log also shows that saving does not call onCancel: closing after a
        // save is left to the page.
        QCOMPARE(calls.log, QStringList {u"save:a| d |  keep spaces \n"_qs});
    }

    void typedNameIsLowercased()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        editor.setTypedName(u"My-Skill"_qs);
        QCOMPARE(editor.name(), u"my-skill"_qs);
        // Typed text whose lower case equals what is stored is still stored
        // lowercased, and the field is told to redraw.
        QSignalSpy changed(&editor, &SkillEditor::nameChanged);
        editor.setTypedName(u"my-Skill"_qs);
        QCOMPARE(editor.name(), u"my-skill"_qs);
        QCOMPARE(changed.size(), 1);
        // Already lower case. How often nameChanged fires for this is left open; only the stored
        // name is checked.
        editor.setTypedName(u"my-skill"_qs);
        QCOMPARE(editor.name(), u"my-skill"_qs);
    }

    void modes()
    {
        Calls calls;
        SkillEditor create(SkillEditor::Mode::create(), calls.callbacks());
        // The identity separates the modes, and edit mode also carries the skill's name, so
        // editors for two different skills have different identities.
        QCOMPARE(create.mode().identity(), u"create"_qs);
        QCOMPARE(create.title(), u"New Skill"_qs);
        QVERIFY(!create.showsForm());
        QVERIFY(create.name().isEmpty());

        SkillEditor edit(SkillEditor::Mode::edit(detailNamed(u"weekly-ad-report"_qs)),
                         calls.callbacks(false));
        QCOMPARE(edit.mode().identity(), u"edit-weekly-ad-report"_qs);
        QCOMPARE(edit.title(), u"Edit weekly-ad-report"_qs);
        QVERIFY(edit.showsForm());
        QVERIFY(!edit.offersUpload());
        QCOMPARE(edit.name(), u"weekly-ad-report"_qs);
        QCOMPARE(edit.prompt(), u"Read the report."_qs);
        // Ignored in edit mode, where there is no starting point to go back to.
        edit.backToChooser();
        QVERIFY(edit.showsForm()); // edit mode never shows the chooser
        // A stored name that breaks the rule cannot be saved from here.
        SkillEditor broken(SkillEditor::Mode::edit(detailNamed(u"Old_Name"_qs)),
                           calls.callbacks(false));
        // The prompt from detailNamed() is not empty, so only the name, with its capitals and
        // underscore, can be what blocks saving.
        QVERIFY(broken.nameError());
        QVERIFY(!broken.canSave());

        // A template is identified by its id, a blank start by "_scratch". The underscore breaks
        // the name rule, so no template id that passes the loop below can collide with it.
        QCOMPARE(SkillEditor::identity(SkillEditor::PendingSwitch(templateAt(1))),
                 u"weekly-ad-report"_qs);
        QCOMPARE(SkillEditor::identity(SkillEditor::PendingSwitch(SkillEditor::ScratchSwitch {})),
                 u"_scratch"_qs);
        // Every starting point can be saved under its own id, and no two
        // share one (a switch is told apart by it).
        QSet<QString> ids;
        for (const auto &t : SuggestionPrompts::skillTemplates()) {
            QVERIFY2(!SkillEditor::nameError(t.id), qPrintable(t.id));
            QVERIFY2(!ids.contains(t.id), qPrintable(t.id));
            ids.insert(t.id);
        }
        QVERIFY(ids.contains(u"weekly-ad-report"_qs));
    }

    // ---- Starting points.

    // The chooser's cards: every built-in template in its order, with the
    // name, summary and icon a card shows.
    void templateCards()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        design::TemplateListModel *cards = editor.templateRows();
        // Checks the model's consistency on construction and on every later change signal, and
        // reports failures as test failures. It must live as long as the model is being read.
        const QAbstractItemModelTester tester(
                cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto &templates = SuggestionPrompts::skillTemplates();
        QCOMPARE(cards->rowCount(), int(templates.size()));
        // Row n of the model must be entry n of the list. The texts are compared after resolved(),
        // so the check follows the current language instead of fixed strings.
        for (int row = 0; row < cards->rowCount(); ++row) {
            const QModelIndex card = cards->index(row);
            QCOMPARE(card.data(design::TemplateListModel::TemplateIDRole).toString(),
                     templates.at(row).id);
            QCOMPARE(card.data(design::TemplateListModel::TitleRole).toString(),
                     templates.at(row).displayName.resolved());
            QCOMPARE(card.data(design::TemplateListModel::SummaryRole).toString(),
                     templates.at(row).summary.resolved());
            QCOMPARE(card.data(design::TemplateListModel::IconNameRole).toString(),
                     templates.at(row).iconSystemName);
        }
    }

    void untouchedTemplateSwitchesFreely()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        const auto &a = templateAt(0);
        editor.selectTemplate(a);
        QVERIFY(editor.showsForm());
        QCOMPARE(editor.name(), a.id);
        QCOMPARE(editor.skillDescription(), a.skillDescription.resolved());
        QCOMPARE(editor.prompt(), a.prompt.resolved());
        // Dirtiness is measured against the template applied last, so filling the form from a
        // template is not an edit by itself.
        QVERIFY(!editor.isDirty());
        editor.backToChooser();
        editor.selectTemplate(templateAt(1));
        // With nothing edited, nothing can be lost, so the new template is applied at once without
        // a question.
        QVERIFY(!editor.hasPendingSwitch());
        QCOMPARE(editor.name(), templateAt(1).id);
        editor.backToChooser();
        editor.selectScratch();
        QVERIFY(!editor.hasPendingSwitch());
        QVERIFY(editor.showsForm());
        QVERIFY(editor.name().isEmpty() && editor.prompt().isEmpty());
        // Starting from scratch also forgets the template, so later edits are measured against
        // empty fields.
        QVERIFY(!editor.lastAppliedTemplateID());
    }

    void editedTemplateAsksBeforeSwitching()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        const auto &a = templateAt(0);
        editor.selectTemplate(a);
        editor.setPrompt(u"My own prompt"_qs);
        // Going back only changes which part is shown; the fields and the last applied template
        // stay as they are.
        editor.backToChooser();
        // The same template again: the form comes back with the edit.
        editor.selectTemplate(a);
        QVERIFY(editor.showsForm());
        QCOMPARE(editor.prompt(), u"My own prompt"_qs);
        QVERIFY(!editor.hasPendingSwitch());
        editor.backToChooser();

        // Another template would overwrite the edit, so the choice is only noted: the fields keep
        // their text and the chooser stays up until the switch is confirmed or cancelled.
        editor.selectTemplate(templateAt(2));
        QVERIFY(editor.hasPendingSwitch());
        QVERIFY(!editor.showsForm());
        // Cancelling drops the noted choice and nothing else; the edit survives and the chooser
        // stays.
        editor.cancelPendingSwitch();
        QVERIFY(!editor.hasPendingSwitch());
        QCOMPARE(editor.prompt(), u"My own prompt"_qs);
        QVERIFY(!editor.showsForm());

        editor.selectScratch();
        QVERIFY(editor.hasPendingSwitch());
        // Confirming carries out the noted choice, here the blank start, and moves on to the form.
        editor.confirmPendingSwitch();
        QVERIFY(editor.showsForm());
        QVERIFY(editor.prompt().isEmpty());
        QVERIFY(!editor.lastAppliedTemplateID());

        editor.backToChooser();
        editor.selectTemplate(templateAt(2));
        QVERIFY(!editor.hasPendingSwitch()); // empty scratch form: nothing lost
        QCOMPARE(editor.name(), templateAt(2).id);
    }

    // Empty fields are not clean by nature: after a template has been applied, deleting its texts
    // is an edit, so the next switch has to ask.
    void emptiedTemplateIsDirty()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        editor.selectTemplate(templateAt(0));
        editor.setName(QString());
        editor.setSkillDescription(QString());
        editor.setPrompt(QString());
        QVERIFY(editor.isDirty());
        editor.backToChooser();
        editor.selectTemplate(templateAt(1));
        QVERIFY(editor.hasPendingSwitch());
        editor.confirmPendingSwitch();
        QCOMPARE(editor.name(), templateAt(1).id);
        QCOMPARE(editor.lastAppliedTemplateID(), templateAt(1).id);
    }

    // Choosing the same template again brings its edited form back, but choosing scratch again
    // means a fresh blank form, so typed text leads to the question.
    void scratchAgainAsks()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        editor.selectScratch();
        editor.setName(u"mine"_qs);
        editor.backToChooser();
        editor.selectScratch();
        QVERIFY(editor.hasPendingSwitch());
        editor.confirmPendingSwitch();
        QVERIFY(editor.name().isEmpty());
        QVERIFY(editor.showsForm());
    }

    // ---- Archives.

    void filePickerAndDrops()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        editor.openFilePicker();
        QVERIFY(editor.isShowingFilePicker());
        // An empty list stands for a cancelled dialog: the picker closes, and neither an upload
        // nor a cancel is reported.
        editor.filePickerFinished({}); // cancelled: nothing
        QVERIFY(!editor.isShowingFilePicker());
        QVERIFY(calls.log.isEmpty());
        editor.openFilePicker();
        // The upload is reported first and the cancel after it, so the archive has been handed
        // over before the page is asked to close the sheet. From the picker both arrive before the
        // call returns.
        editor.filePickerFinished({QUrl::fromLocalFile(u"/tmp/a.zip"_qs)});
        QCOMPARE(calls.log, (QStringList {u"upload:a.zip"_qs, u"cancel"_qs}));

        calls.log.clear();
        // The return value says whether the drop was taken, not whether an upload follows: no URLs
        // gives false, while the unsuitable drops below give true and then do nothing.
        QVERIFY(!editor.handleZipDrop({}));
        // Only the first URL counts, so the ZIP behind the PDF is not picked up.
        QVERIFY(editor.handleZipDrop({QUrl::fromLocalFile(u"/tmp/notes.pdf"_qs),
                                      QUrl::fromLocalFile(u"/tmp/b.zip"_qs)}));
        // A remote address is no local archive, whatever its ending.
        QVERIFY(editor.handleZipDrop({QUrl(u"https://files.example/skill.zip"_qs)}));
        // Accepted drops are reported through the event queue. Without running it, the log would
        // be empty even if an upload were on its way.
        test::runQueuedWork();
        QVERIFY(calls.log.isEmpty());
        // The ending is compared without regard to case, and again the second archive is ignored.
        QVERIFY(editor.handleZipDrop({QUrl::fromLocalFile(u"/tmp/Report.ZIP"_qs),
                                      QUrl::fromLocalFile(u"/tmp/b.zip"_qs)}));
        QVERIFY(calls.log.isEmpty()); // handed over from the event loop
        QTRY_COMPARE_WITH_TIMEOUT(calls.log, (QStringList {u"upload:Report.ZIP"_qs, u"cancel"_qs}),
                                  20000);

        // Without an upload callback there is no picker.
        SkillEditor plain(SkillEditor::Mode::create(), calls.callbacks(false));
        plain.openFilePicker();
        QVERIFY(!plain.isShowingFilePicker());
    }

    // ---- The clash alert.

    void conflictAlertFollowsChanges()
    {
        Calls calls;
        // The third argument is a clash known at construction. It serves as the starting value
        // that later ones are compared with.
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks(), clashNamed(u"old"_qs));
        QVERIFY(!editor.isShowingConflictAlert()); // pending from the start: no alert
        editor.setConflict(clashNamed(u"old"_qs));
        QVERIFY(!editor.isShowingConflictAlert()); // the same value: no change
        editor.setConflict(clashNamed(u"notes"_qs));
        QVERIFY(editor.isShowingConflictAlert());
        QVERIFY(editor.conflictMessage().contains(u"notes"_qs));
        // Clearing the clash closes the alert without calling back; a "keep" from here would show
        // up in the final log.
        editor.setConflict(std::nullopt);
        QVERIFY(!editor.isShowingConflictAlert());
        editor.setConflict(clashNamed(u"notes"_qs));
        // Each answer closes the alert and makes one callback.
        editor.conflictCompare();
        QVERIFY(!editor.isShowingConflictAlert());
        // Back to no clash first, so that the next value counts as a change.
        editor.setConflict(std::nullopt);
        editor.setConflict(clashNamed(u"x"_qs));
        editor.conflictOverwrite();
        editor.setConflict(clashNamed(u"y"_qs));
        editor.conflictCancel();
        QCOMPARE(calls.log, (QStringList {u"compare"_qs, u"overwrite"_qs, u"keep"_qs}));
    }

    // ---- The sheet.

    void chooserSheet_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void chooserSheet()
    {
        QFETCH(bool, dark);
        // 1 stands for dark and 0 for light. Set before the sheet is built, and put back in
        // cleanup().
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        std::unique_ptr<QQuickItem> sheet(showSheet(editor));
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorChooser")->isVisible(), 20000);
        QVERIFY(child(sheet.get(), "skillZipDropZone")->isVisible());
        // Five template cards, then "Start from scratch" in the next cell.
        QCOMPARE(editor.templateRows()->rowCount(), 5);
        for (const design::TemplateChoice &t : editor.templateRows()->rows())
            QVERIFY(child(sheet.get(), ("skillTemplate-" + t.templateID).toLatin1().constData())
                            ->isVisible());
        QQuickItem *scratch = child(sheet.get(), "skillStartFromScratch");
        QVERIFY(scratch->isVisible() && scratch->height() >= 72);
        QCOMPARE(child(sheet.get(), "skillZipDropIcon")->property("name").toString(),
                 u"arrow.up.doc"_qs);
        shoot(u"skill-editor-chooser-%1.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs));
        // Chosen from the keyboard: the keyboard goes on in the name field,
        // where what is typed next lands.
        QQuickItem *scratchKeys = nullptr;
        // The part of the card that takes the keyboard is a direct child, recognised by having an
        // accessibleName property at all; property() returns an invalid value where none is
        // declared.
        for (QQuickItem *item : scratch->childItems())
            if (item->property("accessibleName").isValid())
                scratchKeys = item;
        QVERIFY(scratchKeys);
        scratchKeys->forceActiveFocus(Qt::TabFocusReason);
        // Keys are sent to the window, which passes them to the item holding focus; that is why
        // focus is given first.
        QTest::keyClick(sheet->window(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorForm")->isVisible(), 20000);
        QCOMPARE(editor.name(), QString());
        // Focus moves a little after the form appears. Waiting for it keeps the next key from
        // being sent to some other item.
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillNameField")->hasActiveFocus(), 20000);
        QTest::keyClick(sheet->window(), Qt::Key_X);
        QCOMPARE(editor.name(), u"x"_qs);
        // Empties the scratch form again. With the "x" left in it, choosing a template below would
        // ask before switching and the form would not open.
        editor.setName(QString());
        click(child(sheet.get(), "skillEditorBack"));
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorChooser")->isVisible(), 20000);

        click(child(sheet.get(), "skillTemplate-review-miner"));
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorForm")->isVisible(), 20000);
        QCOMPARE(editor.name(), u"review-miner"_qs);
        QVERIFY(child(sheet.get(), "skillEditorBack")->isVisible());
        QCOMPARE(child(sheet.get(), "skillEditorPrimary")->property("text").toString(),
                 u"Create"_qs);
        QVERIFY(child(sheet.get(), "skillEditorPrimary")->isEnabled());
        shoot(u"skill-editor-form-%1.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs));
        // A broken name shows the rule under the field and disables Create.
        editor.setName(u"review--miner"_qs);
        // The doubled hyphen makes the name invalid, and the text and the button must both react
        // to that one change.
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillNameError")->isVisible(), 20000);
        QVERIFY(!child(sheet.get(), "skillEditorPrimary")->isEnabled());
        editor.setName(u"review-miner"_qs);
        // The save error is separate from the name error: it shows beside a valid name and goes
        // when it is set to nothing.
        editor.setSaveError(u"Couldn't save the skill: boom"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillSaveError")->isVisible(), 20000);
        editor.setSaveError(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!child(sheet.get(), "skillSaveError")->isVisible(), 20000);
        click(child(sheet.get(), "skillEditorPrimary"));
        // Exactly one entry: the save, with no cancel. The sheet therefore stays open and the rest
        // of the test goes on using it.
        QCOMPARE(calls.log.size(), 1);
        QVERIFY(calls.log.first().startsWith(u"save:review-miner|"_qs));
        // Each field is named for a screen reader by its caption, not by its
        // sample text.
        for (const auto &[field, caption] :
             {std::pair {"skillNameField", "Skills.Editor.Name"},
              std::pair {"skillDescriptionField", "Skills.Editor.Description"},
              std::pair {"skillPromptField", "Skills.Editor.Prompt"}}) {
            QAccessibleInterface *named =
                    QAccessible::queryAccessibleInterface(child(sheet.get(), field));
            QVERIFY(named);
            // The expected caption is looked up by its translation id, so rewording it does not
            // break this check.
            QCOMPARE(named->text(QAccessible::Name), qtTrId(caption));
        }
        // The footer's buttons in the order they are read: Cancel, then the
        // primary button at the trailing edge; Tab goes the same way.
        QQuickItem *cancel = child(sheet.get(), "skillFormCancel");
        QQuickItem *primary = child(sheet.get(), "skillEditorPrimary");
        // Compared in scene coordinates, because the two buttons need not share a parent.
        QVERIFY(cancel->mapToScene({0, 0}).x() < primary->mapToScene({0, 0}).x());
        cancel->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet->window(), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(primary->hasActiveFocus(), 20000);
        // Return saves from the name field, and is a line break in the prompt.
        QQuickItem *nameField = child(sheet.get(), "skillNameField");
        nameField->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(nameField->hasActiveFocus(), 20000);
        QTest::keyClick(sheet->window(), Qt::Key_Return);
        // The second save; the first came from the click on the button.
        QCOMPARE(calls.log.size(), 2);
        QVERIFY(calls.log.last().startsWith(u"save:review-miner|"_qs));
        const QString prompt = editor.prompt();
        QQuickItem *promptField = child(sheet.get(), "skillPromptField");
        promptField->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(promptField->hasActiveFocus(), 20000);
        QTest::keyClick(sheet->window(), Qt::Key_Return);
        // Still two saves, while the prompt has grown by exactly one character, the line break.
        QCOMPARE(calls.log.size(), 2);
        QCOMPARE(editor.prompt().size(), prompt.size() + 1);
        click(child(sheet.get(), "skillEditorBack"));
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorChooser")->isVisible(), 20000);
    }

    // The sheet as high as the window lets it be, at the window's usual and
    // its least height, in English and Japanese: the prompt's box is drawn
    // whole (its outline and, with the keyboard, its glow), and so are the
    // focus rings of the first card and of the back chevron, which stand at
    // the scrolling area's leading edge.
    void nothingCutAtTheEdges_data()
    {
        QTest::addColumn<QString>("language");
        // Limits the sheet only; the real window keeps the size set in initTestCase().
        QTest::addColumn<int>("windowHeight");
        QTest::newRow("english, usual window") << u"en"_qs << 700;
        QTest::newRow("english, least window") << u"en"_qs << 500;
        QTest::newRow("japanese, usual window") << u"ja"_qs << 700;
        QTest::newRow("japanese, least window") << u"ja"_qs << 500;
    }

    void nothingCutAtTheEdges()
    {
        QFETCH(QString, language);
        QFETCH(int, windowHeight);
        const test::LanguageScope inLanguage(language);
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        std::unique_ptr<QQuickItem> sheet(showSheet(editor));
        // As the page's sheet holds it: at most the window's height less a margin.
        const auto fitHeight = [&] {
            // A height of 700 allows the sheet at most 676 and 500 at most 476; a sheet that needs
            // less keeps its implicit height.
            sheet->setHeight(qMin(sheet->implicitHeight(), qreal(windowHeight - 24)));
        };
        fitHeight();
        sheet->setY(0);
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorChooser")->isVisible(), 20000);
        // Gives a control the keyboard, then waits until its ring is drawn whole. The checks
        // return from this lambda only, so a failure is recorded and the test carries on behind
        // the call.
        const auto ringWhole = [&](QQuickItem *control, const char *what) {
            QVERIFY2(control, what);
            control->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY_WITH_TIMEOUT(control->hasActiveFocus(), 20000);
            QQuickItem *ring = focusRingOf(control);
            QVERIFY2(ring && ring->isVisible(), what);
            const auto cut = [&] {
                // The rectangle is in the ring's own coordinates. The result lists the sides that
                // are cut, so an empty list means the ring is whole, and the names go into the
                // failure message.
                return vantor::test::sidesCutOff(ring, QRectF(0, 0, ring->width(), ring->height()));
            };
            // Once the sheet has placed its rows and scrolled to the control.
            QTRY_VERIFY2_WITH_TIMEOUT(
                    cut().isEmpty(),
                    qPrintable(QString::fromLatin1(what) + u": "_qs + cut().join(u", "_qs)), 5000);
        };
        const design::TemplateChoice first = editor.templateRows()->rows().first();
        QQuickItem *card =
                child(sheet.get(), ("skillTemplate-" + first.templateID).toLatin1().constData());
        QQuickItem *cardKeys = nullptr;
        for (QQuickItem *item : card->childItems())
            if (item->property("accessibleName").isValid())
                cardKeys = item;
        ringWhole(cardKeys, "the first card's ring");
        click(card);
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorForm")->isVisible(), 20000);
        // The form has a different implicit height from the chooser, so the limit has to be
        // applied anew.
        fitHeight();
        ringWhole(child(sheet.get(), "skillEditorBack"), "the back chevron's ring");

        // The prompt's box: with the keyboard (which brings it into view),
        // its glow three pixels round it; without, its outline, a line
        // centred on its edge.
        QQuickItem *prompt = child(sheet.get(), "skillPromptField");
        QQuickItem *box = child(sheet.get(), "skillPromptBox");
        QVERIFY(box);
        const auto outline = [&] {
            // A line one pixel wide centred on the edge reaches half a pixel outwards: a box of
            // 200 by 100 gives a rectangle from -0.5, -0.5 that is 201 by 101.
            return QRectF(-0.5, -0.5, box->width() + 1, box->height() + 1);
        };
        // Another 2.5 pixels on each side makes three in all: the same box gives a rectangle from
        // -3, -3 that is 206 by 106.
        const auto glow = [&] { return outline().adjusted(-2.5, -2.5, 2.5, 2.5); };
        // The glow is checked before the outline because taking focus is what scrolls the box into
        // view; the outline check then relies on that position.
        prompt->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(box->property("focused").toBool(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(
                vantor::test::sidesCutOff(box, glow()).isEmpty(),
                qPrintable(u"the prompt's glow: "_qs
                           + vantor::test::sidesCutOff(box, glow()).join(u", "_qs)),
                5000);
        // The footer's Cancel is outside the scrolling area: the box stays where it is.
        child(sheet.get(), "skillFormCancel")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(!box->property("focused").toBool(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(
                vantor::test::sidesCutOff(box, outline()).isEmpty(),
                qPrintable(u"the prompt's outline: "_qs
                           + vantor::test::sidesCutOff(box, outline()).join(u", "_qs)),
                5000);
    }

    // The form's back arrow as drawn in both appearances: a glyph a person
    // can see and aim at (about as tall as a 12-point symbol) that stands out
    // from the sheet by at least 3:1, as a control's glyph must.
    void backArrowVisible_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }

    void backArrowVisible()
    {
        QFETCH(int, appearance);
        Theme::shared().setAppearanceOverride(appearance);
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        std::unique_ptr<QQuickItem> sheet(showSheet(editor));
        // Set on the editor directly, which shows that the sheet follows the editor's state and
        // not only its own clicks.
        editor.selectScratch();
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorForm")->isVisible(), 20000);
        QQuickItem *back = child(sheet.get(), "skillEditorBack");
        QVERIFY(back && back->isVisible());
        // Away from the arrow: its ring is no part of the glyph.
        child(sheet.get(), "skillFormCancel")->forceActiveFocus(Qt::TabFocusReason);
        // The sheet may still be coming in (faded) on a busy machine: the
        // arrow as it is once drawn whole.
        QString drawn;
        // The glyph is judged against the theme's surface colour, which differs between the rows,
        // so the expected background is read from the theme and not written as a constant.
        QTRY_VERIFY2_WITH_TIMEOUT(
                test::glyphReads(*m_window, *back, Theme::shared().vdSurface(), drawn),
                qPrintable(drawn), 20000);
    }

    void dropZoneHoverAndDrops()
    {
        Theme::shared().setAppearanceOverride(0);
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::create(), calls.callbacks());
        std::unique_ptr<QQuickItem> sheet(showSheet(editor));
        QQuickItem *zone = child(sheet.get(), "skillZipDropZone");
        // The width is awaited as well, because the drop point below is worked out once, from the
        // zone's centre, and would be wrong before layout.
        QTRY_VERIFY_WITH_TIMEOUT(zone->isVisible() && zone->width() > 0, 20000);
        const QPoint at = vantor::test::centreOf(zone);
        // Replays what the platform sends for a drag: enter, move and, if asked for, drop. Without
        // the drop the drag goes on hovering until a leave event ends it.
        auto drag = [&](const QList<QUrl> &urls, bool drop) {
            // The events hold only a pointer to this data, so it is declared before them and
            // outlives them.
            QMimeData mime;
            mime.setUrls(urls);
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.get(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.get(), &move);
            if (!drop)
                return;
            QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.get(), &dropped);
        };
        // A drag hovering: the accent look and the "drop" symbol.
        drag({QUrl::fromLocalFile(u"/tmp/Report.ZIP"_qs)}, false);
        QTRY_COMPARE_WITH_TIMEOUT(
                child(sheet.get(), "skillZipDropIcon")->property("name").toString(),
                u"arrow.down.doc.fill"_qs, 20000);
        shoot(u"skill-editor-chooser-drag.png"_qs);
        // Ends the hover left open by the call above; the icon must then return to its resting
        // symbol.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_window.get(), &leave);
        QTRY_COMPARE_WITH_TIMEOUT(
                child(sheet.get(), "skillZipDropIcon")->property("name").toString(),
                u"arrow.up.doc"_qs, 20000);

        // Only the first item counts, and only a local ZIP.
        const QList<QList<QUrl>> ignored {
                {QUrl::fromLocalFile(u"/tmp/notes.pdf"_qs)},
                {QUrl::fromLocalFile(u"/tmp/notes.pdf"_qs), QUrl::fromLocalFile(u"/tmp/b.zip"_qs)},
                {QUrl(u"https://files.example/skill.zip"_qs)}};
        for (const QList<QUrl> &urls : ignored) {
            drag(urls, true);
            // Uploads from drops arrive through the event queue, so it is emptied before the log
            // is judged. Each case must leave the log empty for the next one.
            test::runQueuedWork();
            QVERIFY(calls.log.isEmpty());
        }
        // Two suitable archives still give a single upload, that of the first.
        drag({QUrl::fromLocalFile(u"/tmp/a.zip"_qs), QUrl::fromLocalFile(u"/tmp/b.zip"_qs)}, true);
        QTRY_COMPARE_WITH_TIMEOUT(calls.log, (QStringList {u"upload:a.zip"_qs, u"cancel"_qs}),
                                  20000);
    }

    void editSheet()
    {
        Calls calls;
        SkillEditor editor(SkillEditor::Mode::edit(detailNamed(u"weekly-ad-report"_qs)),
                           calls.callbacks(false));
        std::unique_ptr<QQuickItem> sheet(showSheet(editor));
        QTRY_VERIFY_WITH_TIMEOUT(child(sheet.get(), "skillEditorForm")->isVisible(), 20000);
        // Edit mode has no chooser, so there is nothing for the back arrow to lead to.
        QVERIFY(!child(sheet.get(), "skillEditorBack")->isVisible());
        // The name is locked because it is what identifies the skill being edited; the title and
        // the mode's identity are both built from it.
        QVERIFY(!child(sheet.get(), "skillNameField")->isEnabled());
        QCOMPARE(child(sheet.get(), "skillEditorTitle")->property("text").toString(),
                 u"Edit weekly-ad-report"_qs);
        QCOMPARE(child(sheet.get(), "skillEditorPrimary")->property("text").toString(), u"Save"_qs);
        QCOMPARE(child(sheet.get(), "skillPromptField")->property("text").toString(),
                 u"Read the report."_qs);
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestSkillEditor)
#include "tst_skill_editor.moc"
