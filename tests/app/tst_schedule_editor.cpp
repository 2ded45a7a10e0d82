// The schedule editor: its form's rules as tables (save arguments, the
// broadcast section, canSave, loading and dirty reports, templates, the
// agent entries), and the view by clicks and keys in both presentations,
// without a QML warning.

#include "app/schedules/CronPattern.h"
#include "app/schedules/ScheduleEditorForm.h"
#include "app/shell/AppSetup.h"
#include "core/SuggestionPrompts.h"

#include "support/VisibleItem.h"
#include "support/WarningCollector.h"
#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Exercises the schedule editor at two levels: ScheduleEditorForm on its own, then the same form
// inside ScheduleEditor.qml in a real window. Form tests build a form on the stack, feed its
// setters and read back save arguments, labels, models and signals. View tests must call show
// first; it fills m_editor, from which items are looked up by object name and the form is reached.
// Engine and window are shared by the whole run, while cleanup destroys the editor after each test
// and fails the test on a collected warning. The QML modules are static plugins, imported here so
// that the engine can find their types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

// Lets broadcastSection_data use optionals as column types, so a row can tell an absent flag from
// false and an absent argument from an empty one. The macro specializes a Qt template and has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A stored schedule in which only the origin and the broadcast flag vary, the two values that
// decide the broadcast section. The other values are compared word for word by the loading and
// inline tests, so a change here has to be carried over there.
Schedule sampleSchedule(std::optional<QString> source, std::optional<bool> broadcast)
{
    Schedule s;
    s.id = u"sch-1"_qs;
    s.agent = u"researcher"_qs;
    s.cron = u"30 9 * * 1-5"_qs;
    s.prompt = u"Summarize the tickets"_qs;
    s.enabled = true;
    s.syncStatus = u"synced"_qs;
    // A fixed instant in UTC keeps the sample equal on every run and in every time zone.
    s.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // A new form starts with false, so true here shows that loading copies the value, and
    // switching it off later counts as an edit.
    s.stateful = true;
    s.broadcast = broadcast;
    s.createdFromSource = std::move(source);
    return s;
}

// Without a display name the optional stays empty, and the menu then labels the entry with the
// plain name, as agentEntries checks for "ops".
DaemonAgent agent(const QString &name, std::optional<QString> displayName = {})
{
    DaemonAgent a;
    a.name = name;
    a.displayName = std::move(displayName);
    return a;
}

// Flattens a spy on a one-argument signal into the values it carried, oldest first. The spy keeps
// collecting, so each comparison sees the whole history since it was made.
QList<bool> reported(const QSignalSpy &spy)
{
    QList<bool> out;
    for (const QList<QVariant> &call : spy)
        out.append(call.first().toBool());
    return out;
}

} // namespace

// QTest runs the private slots in declaration order, and a slot ending in _data supplies the rows
// for the slot it is named after. The helpers above the slots are plain private methods, so they
// are not run as tests.
class TestScheduleEditor : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Destroyed with the members, before the QObject base deletes the engine as its child, so the
    // engine outlives the window and what is in it.
    std::unique_ptr<QQuickWindow> m_window;
    // Set by show and null outside the view tests. It is reset after each test, so nothing may
    // hold on to it from one test to the next.
    QQuickItem *m_editor = nullptr;

    // By the visual tree: a repeater's rows have no object parent.
    static QQuickItem *findIn(QQuickItem *from, QLatin1StringView name)
    {
        // Depth first, with the starting item included: where several items share a name, the
        // first one in child order wins.
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    // Searches the object children first and falls back to the visual tree, which also reaches
    // repeater rows. Returns null when neither has the name, and needs show to have run, since it
    // starts from m_editor.
    QQuickItem *find(const char *name) const
    {
        if (auto *found = m_editor->findChild<QQuickItem *>(QLatin1StringView(name)))
            return found;
        return findIn(m_editor, QLatin1StringView(name));
    }
    bool shown(const char *name) const
    {
        QQuickItem *found = find(name);
        // isVisible also takes the ancestors into account, so an item in a hidden section is not
        // shown. An item that does not exist counts as not shown too.
        return found && found->isVisible();
    }
    void click(const char *name)
    {
        QQuickItem *target = find(name);
        // A failed check returns from this helper only. It marks the test as failed and keeps the
        // null item from being used below.
        QVERIFY2(target, name);
        // The click goes to the window at the item's centre, so Qt Quick's own delivery decides
        // which item receives it, as with a real mouse.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(target));
    }
    // The form instance the view itself is bound to: what a test sets here shows in the items, and
    // what it clicks can be read back here.
    ScheduleEditorForm *form() const
    {
        return qobject_cast<ScheduleEditorForm *>(m_editor->property("form").value<QObject *>());
    }

    // Loads the editor with the given properties set during creation, so bindings and startup code
    // already see them. Call it once per test, since cleanup deletes only the current m_editor.
    void show(const QVariantMap &properties)
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/schedules/ScheduleEditor.qml"_qs));
        QObject *created = component.createWithInitialProperties(properties);
        // A failed creation gives null, which the cast passes on, so the check below reports the
        // component's error text.
        m_editor = qobject_cast<QQuickItem *>(created);
        QVERIFY2(m_editor, qPrintable(component.errorString()));
        // Two different parents are needed: the visual one puts the editor into the window's
        // scene, the object one gives it an owner.
        m_editor->setParentItem(m_window->contentItem());
        m_editor->setParent(m_window->contentItem());
        // Fits inside the window's 700 by 800, so no edge of the editor is cut off from clicks.
        m_editor->setSize({680, 760});
        // Runs the event loop so that layouts settle. Clicks are aimed at item centres, which
        // would be wrong before that.
        QTest::qWait(50);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // English is fixed because the tests compare labels such as "(default)" and "New Schedule"
        // word for word.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        // Lets the engine resolve modules lying directly under the resource root, the same tree
        // show loads the editor from.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(700, 800);
        m_window->show();
        // Input tests need a window that is really on screen, so the run stops here if it never
        // gets exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    // Runs before each test and each data row, so a test answers only for its own warnings. What
    // was collected during initTestCase is dropped.
    void init() { vantor::test::WarningCollector::clear(); }
    void cleanup()
    {
        // The editor goes before the warnings are checked, so those raised while it is torn down
        // count as well. In form tests the pointer is null and the delete does nothing.
        delete m_editor;
        m_editor = nullptr;
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    // ---- The form.

    void creatingStartsEmpty()
    {
        ScheduleEditorForm form;
        // Loading with no schedule set is what puts the form in its create state.
        form.loadFromSchedule();
        QVERIFY(!form.isEditing());
        QVERIFY(!form.canSave());
        QVERIFY(!form.showsBroadcastSection());
        QCOMPARE(form.agent(), QString());
        QCOMPARE(form.broadcast(), BroadcastChoice::autoChoice);
        // A choice other than the default is made on purpose: the missing broadcast argument below
        // then shows that the form holds it back for a new schedule, not that nothing was chosen.
        form.setBroadcast(BroadcastChoice::on);
        form.setCron(u"0 9 * * *"_qs);
        form.setPrompt(u"Go"_qs);
        // The default agent and a new schedule: neither is passed.
        const ScheduleEditorForm::SaveArguments arguments = form.saveArguments();
        QCOMPARE(arguments.agent, std::nullopt);
        QCOMPARE(arguments.broadcast, std::nullopt);
        QCOMPARE(arguments.cron, u"0 9 * * *"_qs);
        QCOMPARE(arguments.prompt, u"Go"_qs);
        // Only the empty name stands for the default agent and is left out; a real name is passed
        // on.
        form.setAgent(u"writer"_qs);
        QCOMPARE(form.saveArguments().agent, std::optional(u"writer"_qs));
    }

    // Each row gives a cron text and a prompt with the expected verdict. The sent column is
    // checked for refused rows too, because saveArguments trims without regard to canSave.
    void canSave_data()
    {
        QTest::addColumn<QString>("cron");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("canSave");
        // The cron text sent: without the blanks around its fields.
        QTest::addColumn<QString>("sent");
        QTest::newRow("both") << u"0 9 * * *"_qs << u"Do it"_qs << true << u"0 9 * * *"_qs;
        QTest::newRow("cron of spaces") << u"   "_qs << u"Do it"_qs << false << QString();
        QTest::newRow("cron of tabs") << u"\t\t"_qs << u"Do it"_qs << false << QString();
        // The prompt only has to be non-empty. Two line breaks count as text, whereas a cron made
        // of blanks counts as none.
        QTest::newRow("prompt of line breaks")
                << u"0 9 * * *"_qs << u"\n\n"_qs << true << u"0 9 * * *"_qs;
        QTest::newRow("no prompt") << u"0 9 * * *"_qs << QString() << false << u"0 9 * * *"_qs;
        // Saving does not depend on a description: this list of weekdays is valid although
        // cronPreview has no words for it.
        QTest::newRow("undescribable cron")
                << u"0 9 * * 1,3"_qs << u"p"_qs << true << u"0 9 * * 1,3"_qs;
        // Only what cron would run can be saved.
        QTest::newRow("words for a cron")
                << u"every day at 9"_qs << u"p"_qs << false << u"every day at 9"_qs;
        // A sign makes a field unreadable even where the number itself would be in range, and the
        // same holds after the slash of a step.
        QTest::newRow("signed minute") << u"+5 3 * * *"_qs << u"p"_qs << false << u"+5 3 * * *"_qs;
        QTest::newRow("minus zero") << u"-0 3 * * *"_qs << u"p"_qs << false << u"-0 3 * * *"_qs;
        QTest::newRow("signed step")
                << u"*/+5 * * * *"_qs << u"p"_qs << false << u"*/+5 * * * *"_qs;
        // Inside the text, neither Unicode spaces nor a line break separate fields, while a line
        // break at the end is simply trimmed away.
        QTest::newRow("no-break space")
                << u"0\u00A09 * * *"_qs << u"p"_qs << false << u"0\u00A09 * * *"_qs;
        QTest::newRow("ideographic space")
                << u"0\u30009 * * *"_qs << u"p"_qs << false << u"0\u30009 * * *"_qs;
        QTest::newRow("line break between fields")
                << u"0 9\n* * *"_qs << u"p"_qs << false << u"0 9\n* * *"_qs;
        QTest::newRow("trailing line break")
                << u"0 9 * * *\n"_qs << u"p"_qs << true << u"0 9 * * *"_qs;
        QTest::newRow("pasted with blanks around")
                << u" \t0 9 * * 1 \r\n"_qs << u"p"_qs << true << u"0 9 * * 1"_qs;
        QTest::newRow("a named schedule with a trailing space")
                << u"@daily "_qs << u"p"_qs << true << u"@daily"_qs;
    }

    void canSave()
    {
        QFETCH(QString, cron);
        QFETCH(QString, prompt);
        QFETCH(bool, canSave);
        QFETCH(QString, sent);
        ScheduleEditorForm form;
        form.setCron(cron);
        form.setPrompt(prompt);
        QCOMPARE(form.canSave(), canSave);
        // A cron text that cannot be saved says why, unless it is blank.
        const bool blank = cron.trimmed().isEmpty();
        // In the "no prompt" row the cron is fine and only the prompt blocks saving, so no cron
        // error may appear. In "signed minute" the cron is not blank, the prompt is there and
        // canSave is false, so a reason is expected.
        QCOMPARE(form.cronError().isEmpty(), canSave || blank || prompt.isEmpty());
        // The prompt goes on exactly as typed, the cron without the blanks around it.
        QCOMPARE(form.saveArguments().cron, sent);
        QCOMPARE(form.saveArguments().prompt, prompt);
    }

    // The section needs an existing schedule, the gate, and a source of exactly "slack" or
    // "telegram". The argument is sent just when the section is shown: an absent flag becomes
    // "auto", true "on" and false "off".
    void broadcastSection_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<std::optional<bool>>("flag");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<std::optional<QString>>("sent");
        const std::optional<QString> slack = u"slack"_qs;
        QTest::newRow("slack, gate, absent flag") << true << slack << true << std::optional<bool>()
                                                  << true << std::optional(u"auto"_qs);
        QTest::newRow("slack, gate, true")
                << true << slack << true << std::optional(true) << true << std::optional(u"on"_qs);
        QTest::newRow("slack, gate, false") << true << slack << true << std::optional(false) << true
                                            << std::optional(u"off"_qs);
        // The stored flag is true, yet nothing is sent: without the gate the value stays out of
        // the arguments altogether.
        QTest::newRow("slack without the gate") << true << slack << false << std::optional(true)
                                                << false << std::optional<QString>();
        QTest::newRow("telegram") << true << std::optional(u"telegram"_qs) << true
                                  << std::optional<bool>() << true << std::optional(u"auto"_qs);
        QTest::newRow("other source") << true << std::optional(u"web"_qs) << true
                                      << std::optional(true) << false << std::optional<QString>();
        QTest::newRow("letter case counts")
                << true << std::optional(u"Slack"_qs) << true << std::optional(true) << false
                << std::optional<QString>();
        QTest::newRow("no source") << true << std::optional<QString>() << true
                                   << std::optional(true) << false << std::optional<QString>();
        // With editing false the test never hands over a schedule, so the source in this row is
        // not used.
        QTest::newRow("new schedule") << false << slack << true << std::optional<bool>() << false
                                      << std::optional<QString>();
    }

    void broadcastSection()
    {
        QFETCH(bool, editing);
        QFETCH(std::optional<QString>, source);
        QFETCH(bool, gate);
        QFETCH(std::optional<bool>, flag);
        QFETCH(bool, shown);
        QFETCH(std::optional<QString>, sent);
        ScheduleEditorForm form;
        if (editing)
            form.setSchedule(sampleSchedule(source, flag));
        form.setSupportsBroadcastGate(gate);
        // Loading comes after the schedule is set, since this is the step that copies its values
        // into the fields.
        form.loadFromSchedule();
        QCOMPARE(form.showsBroadcastSection(), shown);
        QCOMPARE(form.saveArguments().broadcast, sent);
    }

    void loadingAndDirtyReports()
    {
        ScheduleEditorForm form;
        // Connected before loading, so that the report made by loading itself is caught.
        QSignalSpy dirty(&form, &ScheduleEditorForm::dirtyReported);
        form.setSchedule(sampleSchedule(u"slack"_qs, std::nullopt));
        form.loadFromSchedule();
        QCOMPARE(reported(dirty), QList<bool> {false});
        QCOMPARE(form.agent(), u"researcher"_qs);
        QCOMPARE(form.cron(), u"30 9 * * 1-5"_qs);
        QCOMPARE(form.prompt(), u"Summarize the tickets"_qs);
        QVERIFY(form.stateful());
        QCOMPARE(form.broadcastRaw(), u"auto"_qs);
        QVERIFY(!form.isDirty());

        // A character typed and taken away again: true, then false.
        form.setPrompt(form.prompt() + u"!"_qs);
        form.setPrompt(u"Summarize the tickets"_qs);
        // Dirty is a comparison with the loaded values, not a memory of having been edited:
        // restoring the text brings it back to false.
        QCOMPARE(reported(dirty), (QList<bool> {false, true, false}));
        form.setStateful(false);
        QVERIFY(form.isDirty());
        // The stateful edit is still in place, yet leaving ends with a report of false, so a
        // listener is not left believing there are unsaved changes.
        form.disappear();
        QCOMPARE(reported(dirty).last(), false);
    }

    void templatesFillCronAndPrompt()
    {
        ScheduleEditorForm form;
        form.loadFromSchedule();
        form.setAgent(u"writer"_qs);
        form.setStateful(true);
        // Created after the agent and stateful edits, so the report read below comes from the
        // template.
        QSignalSpy dirty(&form, &ScheduleEditorForm::dirtyReported);
        form.applyTemplate(0);
        const SuggestionPrompts::ScheduleTemplate &first =
                SuggestionPrompts::scheduleTemplates().first();
        QCOMPARE(form.cron(), u"0 8 * * *"_qs);
        QCOMPARE(form.prompt(), first.prompt.resolved());
        QVERIFY(!form.prompt().isEmpty());
        QVERIFY(!form.cronPreview().isEmpty());
        QVERIFY(reported(dirty).last());
        // Agent and stateful stay.
        QCOMPARE(form.agent(), u"writer"_qs);
        QVERIFY(form.stateful());
        // A row beyond the catalogue is ignored and leaves the fields as they were.
        form.applyTemplate(99);
        QCOMPARE(form.cron(), u"0 8 * * *"_qs);
    }

    // The chips: the catalogue's five templates in its order, a chip's row
    // being what applyTemplate takes. The broadcast picker's three choices
    // with the chosen one's label.
    void templateChipsAndBroadcastChoices()
    {
        ScheduleEditorForm form;
        design::TemplateListModel *chips = form.templateRows();
        design::OptionListModel *choices = form.broadcastChoiceRows();
        // The tester watches the model's signals and structure from here on and turns a breach of
        // the model rules into a test failure.
        const QAbstractItemModelTester chipTester(
                chips, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester choiceTester(
                choices, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto &templates = SuggestionPrompts::scheduleTemplates();
        QCOMPARE(chips->rowCount(), 5);
        for (int row = 0; row < chips->rowCount(); ++row) {
            const QModelIndex chip = chips->index(row);
            QCOMPARE(chip.data(design::TemplateListModel::TemplateIDRole).toString(),
                     templates.at(row).id);
            QCOMPARE(chip.data(design::TemplateListModel::TitleRole).toString(),
                     templates.at(row).label.resolved());
            QCOMPARE(chip.data(design::TemplateListModel::IconNameRole).toString(),
                     templates.at(row).iconSystemName);
        }
        form.applyTemplate(2);
        QCOMPARE(form.cron(), templates.at(2).cron);

        QStringList values;
        for (int row = 0; row < choices->rowCount(); ++row)
            values << choices->index(row).data(design::OptionListModel::ValueRole).toString();
        QCOMPARE(values, (QStringList {u"auto"_qs, u"on"_qs, u"off"_qs}));
        QCOMPARE(form.broadcastLabel(),
                 choices->index(0).data(design::OptionListModel::TitleRole).toString());
        // Reads the mark of every row anew on each call, so the same lambda serves before and
        // after the change.
        const auto marked = [choices] {
            QList<bool> out;
            for (int row = 0; row < choices->rowCount(); ++row)
                out << choices->index(row).data(design::OptionListModel::IsSelectedRole).toBool();
            return out;
        };
        QCOMPARE(marked(), (QList<bool> {true, false, false}));
        // A new choice moves the mark where the rows are.
        QSignalSpy labelled(&form, &ScheduleEditorForm::broadcastChanged);
        QSignalSpy resets(choices, &QAbstractItemModel::modelReset);
        QSignalSpy changed(choices, &QAbstractItemModel::dataChanged);
        form.setBroadcastRaw(u"off"_qs);
        QCOMPARE(labelled.count(), 1);
        QCOMPARE(marked(), (QList<bool> {false, false, true}));
        QCOMPARE(resets.count(), 0);
        // One change for the row that loses the mark (0) and one for the row that gains it (2).
        // Row 1 stays silent, and without a reset an open picker keeps its rows.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(form.broadcastLabel(),
                 choices->index(2).data(design::OptionListModel::TitleRole).toString());
    }

    // The agent menu is a model whose rows change where they are: a new
    // display name changes its entry in place, the label follows the chosen
    // agent's entry.
    void agentEntries()
    {
        ScheduleEditorForm form;
        ScheduleAgentEntryListModel *entries = form.agentEntriesModel();
        const QAbstractItemModelTester tester(
                entries, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The default entry is there even before any agents are known. Agents follow it in the
        // order given, so two agents make three rows.
        QCOMPARE(entries->rowCount(), 1);
        form.setAgents({agent(u"ops"_qs), agent(u"writer"_qs, u"Writer"_qs)});
        const auto at = [entries](int row, ScheduleAgentEntryListModel::Role role) {
            return entries->index(row).data(role).toString();
        };
        QCOMPARE(entries->rowCount(), 3);
        QCOMPARE(at(0, ScheduleAgentEntryListModel::LabelRole), u"(default)"_qs);
        QCOMPARE(at(0, ScheduleAgentEntryListModel::AgentNameRole), QString());
        QCOMPARE(at(1, ScheduleAgentEntryListModel::LabelRole), u"ops"_qs);
        QCOMPARE(at(2, ScheduleAgentEntryListModel::LabelRole), u"Writer"_qs);
        QCOMPARE(at(2, ScheduleAgentEntryListModel::AgentNameRole), u"writer"_qs);
        QCOMPARE(form.agentLabel(), u"(default)"_qs);
        QVERIFY(entries->index(0).data(ScheduleAgentEntryListModel::IsSelectedRole).toBool());
        form.setAgent(u"writer"_qs);
        QCOMPARE(form.agentLabel(), u"Writer"_qs);
        QVERIFY(!entries->index(0).data(ScheduleAgentEntryListModel::IsSelectedRole).toBool());
        QVERIFY(entries->index(2).data(ScheduleAgentEntryListModel::IsSelectedRole).toBool());
        // A name with no entry is shown as it stands, so a schedule whose agent has gone still has
        // a label.
        form.setAgent(u"gone"_qs);
        QCOMPARE(form.agentLabel(), u"gone"_qs);
        // The engine stores a schedule of the default agent under its id,
        // "default": the picker shows the default entry, as the list says
        // "Default agent"; an agent really named so is that agent.
        form.setAgent(u"default"_qs);
        QCOMPARE(form.agentLabel(), u"(default)"_qs);
        QVERIFY(entries->index(0).data(ScheduleAgentEntryListModel::IsSelectedRole).toBool());
        // The chosen name has not changed, only the list: once an agent named "default" exists,
        // label and mark move from the default entry to it.
        form.setAgents({agent(u"ops"_qs), agent(u"writer"_qs, u"Writer"_qs),
                        agent(u"default"_qs, u"House agent"_qs)});
        QCOMPARE(form.agentLabel(), u"House agent"_qs);
        QVERIFY(!entries->index(0).data(ScheduleAgentEntryListModel::IsSelectedRole).toBool());
        // Back to the earlier list with "writer" chosen before the spies are made, so that they
        // record the rename alone.
        form.setAgents({agent(u"ops"_qs), agent(u"writer"_qs, u"Writer"_qs)});
        form.setAgent(u"writer"_qs);

        QSignalSpy resets(entries, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(entries, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(entries, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(entries, &QAbstractItemModel::dataChanged);
        QSignalSpy label(&form, &ScheduleEditorForm::agentLabelChanged);
        form.setAgents({agent(u"ops"_qs), agent(u"writer"_qs, u"Author"_qs)});
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index. Row 2 is "writer", after the
        // default entry and "ops".
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(inserted.size() + removed.size() + resets.size(), 0);
        // The label is built from the entry, so it must be announced although the chosen agent
        // stayed the same. How often is left open.
        QVERIFY(!label.isEmpty());
        QCOMPARE(form.agentLabel(), u"Author"_qs);
    }

    void cronPreview()
    {
        ScheduleEditorForm form;
        form.setCron(u"*/5 * * * *"_qs);
        QCOMPARE(form.cronPreview(), u"Every 5 minutes"_qs);
        form.setCron(u"0 9 * * 1,3"_qs);
        // An empty preview means no description is available, not that the cron is invalid.
        QCOMPARE(form.cronPreview(), QString());
    }

    // ---- The view.

    // Typed into the field, an unreadable cron shows the reason under it,
    // no preview, and Create stays disabled (Return sends nothing either).
    void anUnreadableCronIsRefusedBeforeSaving()
    {
        show({{u"presentation"_qs, 0}});
        // The signal is declared in QML and has no C++ member to point at, hence the string form.
        // Its QVariant parameters can carry "no value" for agent and broadcast.
        QSignalSpy saved(m_editor, SIGNAL(save(QVariant, QString, QString, bool, QVariant)));
        // With a prompt in place, the cron is the only thing that can block saving.
        form()->setPrompt(u"Summarise the news"_qs);
        form()->setCron(u"every day at 9"_qs);
        // Polls until the error appears, so it passes as soon as the view has caught up; the
        // timeout is only an upper bound.
        QTRY_VERIFY_WITH_TIMEOUT(shown("scheduleEditorCronError"), 20000);
        QVERIFY(!shown("scheduleEditorCronPreview"));
        QCOMPARE(find("scheduleEditorCronError")->property("text").toString(),
                 CronPattern::syntaxError(u"every day at 9"));
        QVERIFY(!find("scheduleEditorSave")->isEnabled());
        // Calls the function directly, past the disabled button, to show that submit checks for
        // itself.
        QMetaObject::invokeMethod(m_editor, "submit");
        QCOMPARE(saved.size(), 0);

        form()->setCron(u"0 9 * * *"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shown("scheduleEditorCronError"), 20000);
        QVERIFY(shown("scheduleEditorCronPreview"));
        QVERIFY(find("scheduleEditorSave")->isEnabled());
    }

    void sheetCreatesFromATemplate()
    {
        show({{u"presentation"_qs, 0},
              {u"agents"_qs,
               QVariant::fromValue(ScheduleAgentList {{agent(u"writer"_qs, u"Writer"_qs)}})}});
        QSignalSpy saved(m_editor, SIGNAL(save(QVariant, QString, QString, bool, QVariant)));
        QSignalSpy dirty(m_editor, SIGNAL(dirtyChange(bool)));
        // The agents the editor was given reach its form's menu.
        QCOMPARE(form()->agents().size(), 1);
        // The default entry comes first, so the last one is the agent that was passed in.
        QCOMPARE(form()->agentEntries().last().label, u"Writer"_qs);
        QCOMPARE(find("scheduleEditorTitle")->property("text").toString(), u"New Schedule"_qs);
        QVERIFY(shown("scheduleEditorTemplates"));
        QVERIFY(!shown("scheduleEditorBack"));
        QVERIFY(!shown("scheduleEditorBroadcastSection"));
        QVERIFY(!shown("scheduleEditorDelete"));
        QVERIFY(!shown("scheduleEditorCronPreview"));
        QVERIFY(find("scheduleEditorAgent")->isEnabled());
        QQuickItem *create = find("scheduleEditorSave");
        QCOMPARE(create->property("text").toString(), u"Create"_qs);
        QVERIFY(!create->isEnabled());

        // The chip's object name ends in its template's id. The values checked below are those of
        // the catalogue's first template.
        click("scheduleTemplate_news");
        QCOMPARE(form()->cron(), u"0 8 * * *"_qs);
        QVERIFY(create->isEnabled());
        QVERIFY(shown("scheduleEditorCronPreview"));
        QCOMPARE(find("scheduleEditorCron")->property("text").toString(), u"0 8 * * *"_qs);
        QVERIFY(!dirty.isEmpty() && dirty.last().first().toBool());

        click("scheduleEditorSave");
        QCOMPARE(saved.size(), 1);
        const QList<QVariant> arguments = saved.first();
        // The default agent leaves QML as no value, which may arrive as a null or an invalid
        // variant, so both are accepted. The same goes for broadcast below.
        QVERIFY(arguments[0].isNull() || !arguments[0].isValid());
        QCOMPARE(arguments[1].toString(), u"0 8 * * *"_qs);
        QCOMPARE(arguments[2].toString(),
                 SuggestionPrompts::scheduleTemplates().first().prompt.resolved());
        QCOMPARE(arguments[3].toBool(), false);
        QVERIFY(arguments[4].isNull() || !arguments[4].isValid());

        // The switch's description follows it.
        const QString off = find("scheduleEditorStatefulDescription")->property("text").toString();
        click("scheduleEditorStateful");
        QVERIFY(form()->stateful());
        // Only the difference is checked, which leaves the wording free to change.
        QVERIFY(find("scheduleEditorStatefulDescription")->property("text").toString() != off);
    }

    void inlineEditsASlackSchedule()
    {
        const Schedule slack = sampleSchedule(u"slack"_qs, std::nullopt);
        show({{u"presentation"_qs, 1},
              {u"schedule"_qs, QVariant::fromValue(ScheduleDetailState {slack, {}})},
              {u"supportsBroadcastGate"_qs, true},
              {u"offersDelete"_qs, true}});
        QSignalSpy saved(m_editor, SIGNAL(save(QVariant, QString, QString, bool, QVariant)));
        QSignalSpy cancelled(m_editor, SIGNAL(cancel()));
        QSignalSpy deleted(m_editor, SIGNAL(deleteRequested()));
        QCOMPARE(form()->schedule(), std::optional<Schedule>(slack));
        QCOMPARE(find("scheduleEditorTitle")->property("text").toString(), u"Edit Schedule"_qs);
        QVERIFY(!shown("scheduleEditorTemplates"));
        QVERIFY(shown("scheduleEditorBack"));
        QVERIFY(shown("scheduleEditorBroadcastSection"));
        QCOMPARE(find("scheduleEditorBroadcast")->property("label").toString(),
                 u"Auto (smart default)"_qs);
        // An existing schedule keeps its agent: the picker is locked, but the name is still sent
        // with the save below.
        QVERIFY(!find("scheduleEditorAgent")->isEnabled());
        QCOMPARE(find("scheduleEditorSave")->property("text").toString(), u"Save"_qs);

        // Saving needs no edit first. The untouched schedule goes out with its loaded values, the
        // absent flag as "auto".
        click("scheduleEditorSave");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first()[0].toString(), u"researcher"_qs);
        QCOMPARE(saved.first()[3].toBool(), true);
        QCOMPARE(saved.first()[4].toString(), u"auto"_qs);

        click("scheduleEditorBack");
        click("scheduleEditorCancel");
        // Back and Cancel both end in the same signal. The editor only reports it and stays in
        // place, which is why the test can go on clicking.
        QCOMPARE(cancelled.size(), 2);
        click("scheduleEditorDelete");
        QCOMPARE(deleted.size(), 1);
        // Its keys work while the focus is inside it.
        m_editor->setFocus(false);
        // Makes sure the next Escape really arrives with the focus elsewhere; the count of 2 must
        // then not move.
        QVERIFY(!m_editor->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 2);
        // The click gives the cron field the focus, which brings the editor's keys back into play.
        click("scheduleEditorCron");
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 3);
        // Return saves from the cron field; in the prompt it breaks the line.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(saved.size(), 2);
        click("scheduleEditorPrompt");
        // The click leaves the cursor somewhere in the text; Ctrl+End moves it to the end, so the
        // line break lands after the last word.
        QTest::keyClick(m_window.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(form()->prompt(), u"Summarize the tickets\n"_qs);
    }
};

// Creates the application object that translations and window rely on, then runs the slots. The
// moc include has to follow because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestScheduleEditor)
#include "tst_schedule_editor.moc"
