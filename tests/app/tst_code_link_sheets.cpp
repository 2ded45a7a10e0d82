// The LINE and Teams code sheets on the real connectors page against
// morvane-stub, on a manual clock: the code, its QR image (read back from a
// grab of the window with zbarimg), the countdown, the copy button and the
// sheet closing once the stand-in links; and the sheet state's countdown and
// copied-state rules over the model alone.
#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/registration/CodeLinkSheetState.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "platform/Clock.h"

#include "support/ClipChecks.h"
#include "support/IntegrationsPage.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/ReadTree.h"
#include "support/SignedInConnectors.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the connector sheets of the integrations page with mouse clicks and key presses sent to a
// window, and checks the visible items, the view model and the requests the stub cloud recorded.
// The two stub processes, the account key and one manual clock are set up once and shared by the
// slots, while a slot makes its own models, toasts and window. A typical slot signs a model in,
// shows the page, scripts the cloud's next answer before the action that sends the request, and
// then polls, because answers arrive through the event loop. Other slots feed the state objects
// through the model's setters and need no window. The plugin imports link the static QML modules
// in, so that the engine can find them at run time.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::wait;

namespace {

// The one account of the run. Control calls send this address so that the stub changes the same
// account the models are signed in to.
const QString kEmail = u"code-link-sheets@example.test"_qs;
// Sent as the add-friend link in the scripted pairing and expected back from the decoded QR image,
// so both ends must use this constant.
const QString kAddFriend = u"https://line.example.test/add/@vantorbot"_qs;

// Returns an empty string both for an item that is not visible and for one without a text
// property. A compare with an empty string therefore does not prove that the item is there.
QString textOf(QQuickWindow &window, const QString &name)
{
    QQuickItem *item = test::visibleItem(&window, name);
    return item ? item->property("text").toString() : QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase. The clock
// only moves forward and is not set back between slots, so a slot must reason in time elapsed, not
// in absolute times.
class TestCodeLinkSheets : public QObject
{
    Q_OBJECT

private:
    test::StubEngineProcess m_engine;
    test::StubCloudProcess m_cloud;
    // Empty until initTestCase adds the account; makeModel signs in with it.
    QString m_key;
    // Moves only when a slot advances it, which makes countdowns and the copied state exact. Waits
    // for the network and the window still run in real time.
    platform::ManualClock m_clock;

    // Gives a fresh signed-in model, owned by the calling slot. The slots declare it before their
    // Page, so that the window and its view are destroyed first and do not outlive the model they
    // show.
    std::unique_ptr<IntegrationsViewModel> makeModel()
    {
        return test::signedInConnectorsModel(m_clock, m_cloud.baseUrl(), m_key);
    }

    // The connectors page in a window over `model`.
    struct Page
    {
        // Members are destroyed in reverse order: the view goes first, then the window, and the
        // engine that made the items last. Changing the order of these declarations changes that.
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
        // Not owned; it belongs to the view and is null until showPage has read it.
        IntegrationsPageState *state = nullptr;
    };
    // Must return void, because QVERIFY leaves the function with a plain return when it fails.
    void showPage(Page &page, IntegrationsViewModel *model, design::ToastManager *toasts,
                  QSize size = QSize(1100, 720))
    {
        // The helper answers with an empty string on success and otherwise with the reason, which
        // becomes the failure message.
        const QString made = test::showIntegrationsView(page.engine, page.window, page.view, model,
                                                        size, toasts);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        // A missing property, or one of another type, converts to a null pointer, which the next
        // check catches.
        page.state = page.view->property("page").value<IntegrationsPageState *>();
        QVERIFY(page.state);
    }
    // Compares the whole text of the rows present at this moment. A toast may arrive later than
    // the sheet closes, so callers poll this instead of asking once.
    static bool toasted(const design::ToastManager &toasts, const QString &text)
    {
        for (int row = 0; row < toasts.rowCount(); ++row)
            if (toasts.index(row).data(design::ToastManager::MessageRole).toString() == text)
                return true;
        return false;
    }
    // Types into the input that a field group exposes through its "field" property, not into the
    // group itself. Nothing is cleared first, and the characters must be in Latin-1, since
    // toLatin1 turns others into a zero.
    void typeInto(QQuickWindow &window, const QString &fieldName, const QString &text)
    {
        QQuickItem *group = test::visibleItem(&window, fieldName);
        QVERIFY(group);
        QQuickItem *input = group->property("field").value<QQuickItem *>();
        QVERIFY(input);
        // Focused directly: what is tested is the sheet's handling of the
        // text, and a click under a loaded machine's timing could land on
        // the sheet before its fields are in place.
        input->forceActiveFocus();
        // Key events go to the window, which hands them to its focus item. Without the focus the
        // text would land in some other field, or nowhere.
        QVERIFY2(input->hasActiveFocus(), qPrintable(fieldName));
        // One press and release per character, so that validation bound to the text runs after
        // each, as it does for a user.
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The port and the certificate file are known only once the processes run, so each
        // environment variable is set after the matching start and before the first model is made.
        // The account comes last because it needs the running cloud.
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kEmail, u"pw"_qs);
    }

    // Works on the sheet state alone: the model's setters play the cloud's answers and the clock
    // is moved by hand, so each remaining second can be stated exactly.
    void countdownAndCopyRules()
    {
        IntegrationsViewModel model;
        CodeLinkSheetState line;
        // The clock goes in before the model, so that the first countdown already runs on manual
        // time.
        line.setClock(m_clock);
        line.setViewModel(&model);
        QVERIFY(!line.hasCode());
        model.setLinePairing(LinePairResponse {u"LN-1"_qs, 65, {}, {}});
        // 65 seconds are one minute and five seconds, and the seconds are padded to two digits,
        // hence 1:05.
        QCOMPARE(line.expiresText(), u"Expires in 1:05"_qs);
        // The clock counts in milliseconds, so this takes one second off: 65 becomes 64.
        m_clock.advance(1000);
        QCOMPARE(line.remaining(), 64);
        // The same code text again keeps the countdown; another restarts it.
        model.setLinePairing(LinePairResponse {u"LN-1"_qs, 65, {}, {}});
        QCOMPARE(line.remaining(), 64);
        // A different code text drops the 64 seconds still left and starts at its own 2.
        model.setLinePairing(LinePairResponse {u"LN-2"_qs, 2, {}, {}});
        QCOMPARE(line.remaining(), 2);
        // Two steps of one second take the countdown from 2 to 1 to 0, and zero counts as expired.
        m_clock.advance(1000);
        m_clock.advance(1000);
        QVERIFY(line.expired());
        // A code that arrives with no time left is expired at once, without a step of the clock.
        model.setLinePairing(LinePairResponse {u"LN-3"_qs, 0, {}, {}});
        QVERIFY(line.expired());
        // No add-friend link: no QR image.
        QVERIFY(line.qrSource().isEmpty());
        // 300 seconds divide into 5 minutes and 0 seconds; the zero is still written with two
        // digits.
        QCOMPARE(CodeLinkSheetState::countdownText(300), u"5:00"_qs);

        // A state with no channel set follows the LINE pairing, as the one above does. The channel
        // is set before the model here, so that this one reads the Teams code from the start.
        CodeLinkSheetState teams;
        teams.setClock(m_clock);
        teams.setChannel(u"teams"_qs);
        teams.setViewModel(&model);
        // The third value must stay out of the sheet: the command is built from the code alone, so
        // K7 gives "/bind K7" and nothing more.
        model.setTeamsBindingCode(TeamsBindingCode {u"K7"_qs, 60, u"not shown"_qs});
        QCOMPARE(teams.codeText(), u"/bind K7"_qs);
        // Copies the text as shown, prefix included, and turns the copied state on.
        teams.copyCode();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"/bind K7"_qs);
        QVERIFY(teams.didCopyCode());
        m_clock.advance(1000);
        teams.copyCode(); // a second press does not extend the copied state
        // Now 1000 + 500 = 1500 ms have passed since the first press but only 500 since the
        // second. The copied state being over shows that it is timed from the first.
        m_clock.advance(500);
        QVERIFY(!teams.didCopyCode());
    }

    // A code sheet's agent picker follows its channel's chosen agent in
    // place: the current choice moves between rows, nothing is reset.
    void codeSheetAgentPicker()
    {
        IntegrationsViewModel model;
        CodeLinkSheetState line;
        // Listens for the rest of the slot and fails the test if the model's signals and rows
        // disagree. It is attached before the model has any rows, so the first fill is covered
        // too.
        const QAbstractItemModelTester tester(
                line.agentOptionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        line.setViewModel(&model);
        // Without a list the label is empty, not "Default": the default's name comes from the
        // list's own entry.
        QVERIFY(!line.hasAgents());
        QCOMPARE(line.agentLabel(), QString());
        // Entry 0 keeps an empty name, which stands for the default agent. The chosen name is also
        // empty at first, so this entry is the current one and gives the label "Default".
        QList<IntegrationsViewModel::AgentItem> agents(3);
        agents[0].displayName = u"Default"_qs;
        agents[1].name = u"bot"_qs;
        agents[1].displayName = u"Bot"_qs;
        agents[2].name = u"bot"_qs; // a second of the name is never current
        agents[2].displayName = u"Bot again"_qs;
        model.setAvailableAgents(agents);
        QVERIFY(line.hasAgents());
        // Both entries named "bot" stay as rows. Duplicates are not merged, only kept from being
        // current together.
        QCOMPARE(line.agentOptionsModel()->rows(), line.agentOptionList());
        QCOMPARE(line.agentOptionsModel()->rowCount(), 3);
        QCOMPARE(line.agentLabel(), u"Default"_qs);

        // The spies are made after the list was filled, so they record only what choosing an agent
        // causes.
        QSignalSpy changed(line.agentOptionsModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(line.agentOptionsModel(), &QAbstractItemModel::modelReset);
        line.chooseAgent(u"bot"_qs);
        QCOMPARE(line.agentLabel(), u"Bot"_qs);
        const QList<ChannelOptionRow> rows = line.agentOptionsModel()->rows();
        // The name "bot" matches rows 1 and 2, and the first match wins.
        QVERIFY(!rows.at(0).current && rows.at(1).current && !rows.at(2).current);
        QCOMPARE(reset.size(), 0);
        // Row 0 loses the mark and row 1 gains it, so at least two changes are reported. Further
        // ones are allowed, but a reset is not.
        QVERIFY(changed.size() >= 2);
        // A name the list does not hold: nothing current, no label.
        model.setLineAgentName(u"ghost"_qs);
        QCOMPARE(line.agentLabel(), QString());

        // The Teams sheet reads its own choice.
        CodeLinkSheetState teams;
        teams.setChannel(u"teams"_qs);
        teams.setViewModel(&model);
        // Both states share one model, yet the LINE choice is still "ghost" after this. The LINE
        // label staying empty shows that the two choices are kept apart.
        model.setTeamsBindAgentName(u"bot"_qs);
        QCOMPARE(teams.agentLabel(), u"Bot"_qs);
        QCOMPARE(line.agentLabel(), QString());
    }

    // Takes one page through a refusal, a success and a conflict in turn. A scripted answer serves
    // one request; the registration without a script is answered by the stub's own rules.
    void weComSheetRegisters()
    {
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts);
        page.state->selectConnector(u"wecom"_qs);
        QTest::mouseClick(&page.window, Qt::LeftButton, {},
                          test::centreOf(test::visibleItem(&page.window, u"weComAddBot"_qs)));
        // The click only sets the opening off, so the flag is polled.
        QTRY_VERIFY_WITH_TIMEOUT(model->isShowingWeComRegistration(), 20000);
        QQuickItem *registerButton = test::visibleItem(&page.window, u"weComRegister"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton, 20000);
        // Register stays disabled until both the Bot ID and the secret are filled in.
        QVERIFY(!registerButton->isEnabled());
        typeInto(page.window, u"weComBotIdField"_qs, u"bot-ui"_qs);
        typeInto(page.window, u"weComBotSecretField"_qs, u"secret"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        // A cloud that wants an agent named: its field error lands under
        // the picker, and the secret is gone from the form.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/wecom/installs"_qs, 422,
                       R"({"errors":{"agent_name":{"code":"required"}}})");
        QTest::mouseClick(&page.window, Qt::LeftButton, {}, test::centreOf(registerButton));
        // The code "required" reads "Choose an agent" for the agent name, where an ordinary text
        // field says "Required".
        QTRY_COMPARE_WITH_TIMEOUT(textOf(page.window, u"weComAgentNameError"_qs),
                                  u"Choose an agent"_qs, 20000);
        // A refusal empties the secret but keeps the Bot ID, which is why only the secret is typed
        // again for the second attempt.
        QVERIFY(model->weComBotSecret().isEmpty());
        // Choosing an agent answers it: the message goes with the choice.
        QTRY_VERIFY_WITH_TIMEOUT(page.state->hasAgents(), 20000);
        // The choice is made through the page state, which passes the name on to the model; the
        // agent's error must then leave both the sheet and the model.
        page.state->chooseWeComAgent(u"writer"_qs);
        QCOMPARE(model->weComAgentName(), u"writer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&page.window, u"weComAgentNameError"_qs),
                                 20000);
        QCOMPARE(model->weComAgentNameError(), std::nullopt);

        // The Default entry, as the sheet opens with it: the stand-in, as
        // the cloud does, takes the empty name for the default agent.
        page.state->chooseWeComAgent(QString());
        // The empty name is shown as "Default", not as an empty picker.
        QCOMPARE(textOf(page.window, u"weComAgentPicker"_qs), u"Default"_qs);
        typeInto(page.window, u"weComBotSecretField"_qs, u"secret"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&page.window, Qt::LeftButton, {}, test::centreOf(registerButton));
        // Nothing is scripted for this request, so the stub registers the bot itself. The sheet
        // closes only on such a success.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingWeComRegistration(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(toasted(toasts, u"WeCom bot registered"_qs), 20000);
        QCOMPARE(model->weComAgentNameError(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!model->weComInstalls().isEmpty(), 20000);
        QCOMPARE(model->weComInstalls().first().botId, u"bot-ui"_qs);
        // The default choice is stored as the empty name; the label "Default" does not travel to
        // the cloud.
        QCOMPARE(model->weComInstalls().first().agentName, QString());

        // The same bot again: a 409 naming bot_id_conflict lands under Bot ID.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/wecom/installs"_qs, 409,
                       R"({"message":"taken","detail":"bot_id_conflict"})");
        // Opens the sheet directly, without the connector's own button.
        page.state->presentSheet(u"wecomRegistration"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&page.window, u"weComBotIdField"_qs), 20000);
        typeInto(page.window, u"weComBotIdField"_qs, u"bot-ui"_qs);
        typeInto(page.window, u"weComBotSecretField"_qs, u"secret"_qs);
        model->setWeComAgentName(u"writer"_qs);
        // Looked up again because the sheet has closed and opened since, and the earlier pointer
        // need not be the item now on screen.
        registerButton = test::visibleItem(&page.window, u"weComRegister"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&page.window, Qt::LeftButton, {}, test::centreOf(registerButton));
        // An absent error becomes an empty string, so the poll can compare texts until the answer
        // has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(model->weComBotIdError().value_or(QString()),
                                  u"This bot is already registered (possibly by another user)"_qs,
                                  20000);
        // After a refusal the sheet stays open so that the entry can be corrected; the secret is
        // gone here as it was after the 422.
        QVERIFY(model->isShowingWeComRegistration());
        QVERIFY(model->weComBotSecret().isEmpty());

        // The picker names the selection, also one the loaded list lacks.
        QTRY_VERIFY_WITH_TIMEOUT(!model->availableAgents().isEmpty(), 20000);
        // The expected text is asked from the page state, so the check holds whatever display name
        // the stub gives this agent. The next check rules out that both are merely empty.
        QCOMPARE(textOf(page.window, u"weComAgentPicker"_qs), page.state->agentLabel(u"writer"_qs));
        QVERIFY(!textOf(page.window, u"weComAgentPicker"_qs).isEmpty());
        model->setWeComAgentName(u"ghost"_qs);
        // A name missing from the list is shown as it stands. The code sheets differ: they show no
        // label for such a name.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(page.window, u"weComAgentPicker"_qs), u"ghost"_qs, 20000);
        model->setWeComAgentName(QString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(page.window, u"weComAgentPicker"_qs), u"Default"_qs,
                                  20000);
        model->setWeComAgentName(u"writer"_qs);
        // Takes a picture only when the variable names a file. The short wait lets the last change
        // be drawn first.
        if (const QByteArray shot = qgetenv("VANTOR_WECOM_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(300);
            page.window.grabWindow().save(QString::fromLocal8Bit(shot));
        }
    }

    // The WeCom sheet by keys: Escape is Cancel and empties the form, a
    // click outside does not close it, Return registers only while Register
    // is enabled, and the button shows its spinner while the request runs.
    void weComSheetByKeys()
    {
        // The steps build on each other in one window, and requests are counted by difference.
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts);
        QQuickWindow &window = page.window;
        const QString route = u"/api/v1/channels/wecom/installs"_qs;
        // Counts only POSTs to the install route; adding the comparison adds 0 or 1. The stub's
        // record is shared with other slots, so only differences between two counts mean anything.
        const auto posts = [this, &route] {
            int n = 0;
            for (const QJsonValue &request : m_cloud.requests(route))
                n += request.toObject().value(u"method").toString() == u"POST";
            return n;
        };
        const auto fieldText = [&window](const QString &name) {
            QQuickItem *group = test::visibleItem(&window, name);
            QQuickItem *input = group ? group->property("field").value<QQuickItem *>() : nullptr;
            return input ? input->property("text").toString() : u"<none>"_qs;
        };
        // Opens the sheet and waits until it has opened fully. A popup is visible already while it
        // enters, so the visible field alone would let keys through too early.
        const auto open = [&] {
            page.state->presentSheet(u"wecomRegistration"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"weComBotIdField"_qs), 20000);
            QObject *sheet = page.view->findChild<QObject *>(u"sheet_wecomRegistration"_qs);
            QVERIFY(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        };

        // Escape after typing: closed, and the next opening is empty.
        open();
        typeInto(window, u"weComBotIdField"_qs, u"bot-esc"_qs);
        typeInto(window, u"weComBotSecretField"_qs, u"secret"_qs);
        // The values without a typed field are set on the model, so that Escape has a full form,
        // with an error, to empty.
        model->setWeComDisplayName(u"Front desk"_qs);
        model->setWeComAgentName(u"writer"_qs);
        model->setWeComFormError(u"WeCom registration failed"_qs);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingWeComRegistration(), 20000);
        // These are compared at once, without polling: the form must already be empty when the
        // sheet counts as closed.
        QCOMPARE(model->weComBotId(), QString());
        QCOMPARE(model->weComBotSecret(), QString());
        QCOMPARE(model->weComDisplayName(), QString());
        QCOMPARE(model->weComAgentName(), QString());
        QVERIFY(!model->weComFormError());
        open();
        QCOMPARE(fieldText(u"weComBotIdField"_qs), QString());
        QCOMPARE(fieldText(u"weComBotSecretField"_qs), QString());
        QVERIFY(!test::visibleItem(&window, u"weComFormError"_qs));

        // A click outside the sheet leaves it open.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(8, 8));
        // Nothing visible is expected to happen, so there is nothing to poll for. Running the
        // queued work gives a wrongly started close the chance to show.
        test::runQueuedWork();
        QVERIFY(model->isShowingWeComRegistration());
        QVERIFY(test::visibleItem(&window, u"weComBotIdField"_qs));

        // Return with Register disabled sends nothing.
        const int before = posts();
        // Only the Bot ID is filled in. With the secret still empty Register is disabled, and
        // Return must respect that.
        typeInto(window, u"weComBotIdField"_qs, u"bot-keys"_qs);
        QTest::keyClick(&window, Qt::Key_Return);
        test::runQueuedWork();
        QVERIFY(!model->isRegisteringWeCom());
        QCOMPARE(posts(), before);
        QVERIFY(model->isShowingWeComRegistration());

        // Return registers; while the request runs the button shows the
        // spinner with "Registering…" and cannot be pressed.
        typeInto(window, u"weComBotSecretField"_qs, u"secret"_qs);
        model->setWeComAgentName(u"writer"_qs);
        QQuickItem *registerButton = test::visibleItem(&window, u"weComRegister"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        // Only a delay is scripted, with no status or body, so the stub's own answer still comes
        // and the registration succeeds. The delay keeps the busy state open long enough to be
        // seen.
        m_cloud.script(u"POST"_qs, route, 0, {}, 1500);
        bool sawBusy = false;
        // Connected before Return is pressed, so that the start of the request is not missed. The
        // sheet is read inside the signal, at the moment the flag turns on; the change back to off
        // returns early, or it would overwrite what was seen.
        connect(model.get(), &IntegrationsViewModel::isRegisteringWeComChanged, this, [&] {
            if (!model->isRegisteringWeCom())
                return;
            QQuickItem *spinner = test::visibleItem(&window, u"weComRegisterSpinner"_qs);
            sawBusy = spinner && spinner->property("running").toBool()
                    && registerButton->property("text").toString() == u"Registering…"_qs
                    && !registerButton->isEnabled();
        });
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(sawBusy, 20000);
        if (const QByteArray shot = qgetenv("VANTOR_WECOM_BUSY_SCREENSHOT"); !shot.isEmpty())
            window.grabWindow().save(QString::fromLocal8Bit(shot));
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingWeComRegistration(), 20000);
        // Return was pressed twice, but only the press with Register enabled sent a request.
        QCOMPARE(posts(), before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(toasted(toasts, u"WeCom bot registered"_qs), 20000);
        QVERIFY(!test::visibleItem(&window, u"weComRegisterSpinner"_qs));
    }

    // The Teams registration sheet by keys and clicks against the stand-in:
    // validation, the refusals under their fields, the password emptied
    // after each request, Escape and success.
    void teamsRegistrationSheet()
    {
        // Runs several attempts in one opening, so what one answer leaves in the form is the
        // starting point of the next.
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts);
        QWindow &window = page.window;
        const auto text = [&page](const QString &name) { return textOf(page.window, name); };
        const QString route = u"/api/v1/channels/teams/installs"_qs;
        const auto posts = [this, &route] {
            int n = 0;
            for (const QJsonValue &request : m_cloud.requests(route))
                n += request.toObject().value(u"method").toString() == u"POST";
            return n;
        };
        page.state->presentSheet(u"teamsRegistration"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&page.window, u"teamsAppIdField"_qs), 20000);
        // The field is visible while the sheet is still coming in, so it gets a moment to settle
        // before its items are used.
        QTest::qWait(100);
        QQuickItem *registerButton = test::visibleItem(&page.window, u"teamsRegister"_qs);
        QCOMPARE(registerButton->property("text").toString(), u"Register bot"_qs);
        QVERIFY(!registerButton->isEnabled());
        QVERIFY(test::visibleItem(&page.window, u"teamsPortalLink"_qs));
        QCOMPARE(page.state->teamsPortalURL(), QUrl(u"https://dev.teams.microsoft.com"_qs));

        // Blank credentials keep Register disabled; a blank inside the App
        // ID is refused before anything is sent.
        typeInto(page.window, u"teamsAppIdField"_qs, u"a b"_qs);
        // Three blanks are text but count as no password, so Register must stay disabled.
        typeInto(page.window, u"teamsAppPasswordField"_qs, u"   "_qs);
        QVERIFY(!registerButton->isEnabled());
        typeInto(page.window, u"teamsAppPasswordField"_qs, u"pw"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        const int before = posts();
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(registerButton));
        // The check happens in the app: the message appears under the App ID while the count of
        // requests stays the same.
        QTRY_COMPARE_WITH_TIMEOUT(text(u"teamsAppIdFieldError"_qs), u"No whitespace allowed"_qs,
                                  20000);
        QCOMPARE(posts(), before);

        // A 409: the conflict under App ID, the password emptied, Register
        // disabled until it is typed again, App ID and display name kept.
        model->setTeamsAppId(u"app-1"_qs);
        // Set to blanks to show two things: the form keeps what was entered, while the request
        // leaves the field out.
        model->setTeamsDisplayName(u"   "_qs);
        // The body names no particular conflict, unlike the one for WeCom. For Teams the status
        // alone puts the message under the App ID.
        m_cloud.script(u"POST"_qs, route, 409, R"({"error":"conflict"})");
        // The password is still in the form here, since the refusal inside the app sent nothing
        // and so did not empty it. Only the App ID had to change.
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(registerButton));
        QTRY_COMPARE_WITH_TIMEOUT(text(u"teamsAppIdFieldError"_qs),
                                  u"This bot is already registered (possibly by another user)"_qs,
                                  20000);
        QCOMPARE(model->teamsAppPassword(), QString());
        // Follows from the emptied password: Register needs both credentials again.
        QVERIFY(!registerButton->isEnabled());
        QCOMPARE(model->teamsAppId(), u"app-1"_qs);
        QCOMPARE(model->teamsDisplayName(), u"   "_qs);
        // The display name of blanks went absent.
        const QJsonObject sent =
                QJsonDocument::fromJson(
                        m_cloud.lastRequest(route).value(u"body").toString().toUtf8())
                        .object();
        // The App ID is checked too, so that the missing display name cannot be explained by an
        // empty or unreadable body.
        QCOMPARE(sent.value(u"app_id").toString(), u"app-1"_qs);
        QVERIFY(!sent.contains(u"display_name"));

        // A 400 naming the password; then one without field errors, which
        // shows nothing in the sheet.
        m_cloud.script(u"POST"_qs, route, 400,
                       R"({"errors":{"app_password":{"code":"required"}}})");
        // The previous answer emptied the password, so each further attempt types it anew.
        typeInto(page.window, u"teamsAppPasswordField"_qs, u"pw"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(registerButton));
        QTRY_COMPARE_WITH_TIMEOUT(text(u"teamsAppPasswordFieldError"_qs), u"Required"_qs, 20000);
        // The conflict from the attempt before must go when the new answer blames only the
        // password.
        QVERIFY(text(u"teamsAppIdFieldError"_qs).isEmpty());
        m_cloud.script(u"POST"_qs, route, 400, R"({"message":"bad"})");
        typeInto(page.window, u"teamsAppPasswordField"_qs, u"pw"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(registerButton));
        // This answer puts no text on screen to wait for. The flag alone could still be off just
        // after the click, but the password is emptied only once the request is over, so the two
        // together mark its end.
        QTRY_VERIFY_WITH_TIMEOUT(
                !model->isRegisteringTeams() && model->teamsAppPassword().isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&page.window, u"teamsAppPasswordFieldError"_qs),
                                 20000);
        QVERIFY(!test::visibleItem(&page.window, u"teamsFormError"_qs));
        // The message is set by hand, only for the picture; the Escape below then closes the sheet
        // and clears the form.
        if (const QByteArray shot = qgetenv("VANTOR_TEAMS_SCREENSHOT"); !shot.isEmpty()) {
            model->setTeamsAppIdError(
                    u"This bot is already registered (possibly by another user)"_qs);
            QTest::qWait(300);
            page.window.grabWindow().save(QString::fromLocal8Bit(shot));
        }

        // Escape empties the form and closes.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingTeamsRegistration(), 20000);
        QCOMPARE(model->teamsAppId(), QString());
        QCOMPARE(model->teamsDisplayName(), QString());

        // Success closes and toasts; the next opening is empty.
        page.state->presentSheet(u"teamsRegistration"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&page.window, u"teamsAppIdField"_qs), 20000);
        QTest::qWait(100);
        typeInto(page.window, u"teamsAppIdField"_qs, u"app-ok"_qs);
        typeInto(page.window, u"teamsAppPasswordField"_qs, u"pw"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        // Return does the same as a click on Register once the button is enabled.
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingTeamsRegistration(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(toasted(toasts, u"Teams bot registered"_qs), 20000);
        QCOMPARE(model->teamsAppId(), QString());
    }

    // The WeChat sheet on the page: a test-made picture from the start's
    // data address, then a plain-text code drawn as a QR code and read back
    // from the window, the scan and the confirmation ending connected with
    // the agent named.
    void weChatSheetOnThePage()
    {
        // Two codes are shown one after the other in the same sheet: the first as a ready-made
        // picture, the second as text that the app itself must turn into a QR code.
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts);
        // One plain colour, so that reading a single pixel is enough to tell whether this picture
        // was drawn.
        QImage picture(50, 50, QImage::Format_RGB32);
        picture.fill(QColor(0, 160, 0));
        QByteArray png;
        // Writes into the byte array in memory. PNG keeps colours exactly, which the pixel
        // comparison below depends on.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString start = u"/api/v1/channels/wechat/qr-start"_qs;
        const QString dataURL = u"data:image/png;base64,"_qs + QString::fromLatin1(png.toBase64());
        // The answer carries both a code text and a picture. The picture must win, and the text is
        // never to be drawn.
        m_cloud.script(u"POST"_qs, start, 200,
                       QJsonDocument(QJsonObject {{u"session_key"_qs, u"scripted"_qs},
                                                  {u"qrcode"_qs, u"weixin://never-shown"_qs},
                                                  {u"qrcode_img"_qs, dataURL}})
                               .toJson());
        page.state->presentSheet(u"wechatConnect"_qs);
        QQuickItem *image = nullptr;
        // The lookup is part of the polled condition, so each try searches again until the item
        // exists, and the pointer is then kept for the rest of the slot.
        QTRY_VERIFY_WITH_TIMEOUT((image = test::visibleItem(&page.window, u"weChatQRImage"_qs)),
                                 20000);
        // The item can be visible before its picture is loaded, so the picture is waited for
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(image->property("hasImage").toBool(), 20000);
        QCOMPARE(textOf(page.window, u"weChatScanState"_qs), u"Waiting for scan…"_qs);
        QTest::qWait(200);
        const QImage shot = page.window.grabWindow();
        // Maps the item's point (100, 100) to the window and scales it, because the grab is
        // measured in device pixels. With a ratio of 2, the window point (400, 300) is pixel (800,
        // 600).
        const QPointF centre = image->mapToScene(QPointF(100, 100)) * shot.devicePixelRatio();
        QCOMPARE(shot.pixelColor(centre.toPoint()), QColor(0, 160, 0));
        // Clears the scripting, so the next start is answered by the stub with its own code.
        m_cloud.reset();

        // Another agent: a new code, the stand-in's plain-text one.
        QTRY_VERIFY_WITH_TIMEOUT(!model->availableAgents().isEmpty(), 20000);
        // The first start must be over before another is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isConnectingWeChat(), 20000);
        // Sets the answers the stub gives to successive waits: first scanned, then confirmed. The
        // spelling "scaned" is part of the protocol value and must stay.
        m_cloud.controlCall(
                "POST", u"/control/channels/set"_qs,
                QJsonDocument(
                        QJsonObject {{u"email"_qs, kEmail},
                                     {u"key"_qs, u"wechat_wait_script"_qs},
                                     {u"value"_qs, QJsonArray {u"scaned"_qs, u"confirmed"_qs}}})
                        .toJson());
        // Takes the first agent with a name, skipping the default entry, so that the choice
        // differs from what the sheet opened with.
        const auto agent = std::find_if(
                model->availableAgents().cbegin(), model->availableAgents().cend(),
                [](const IntegrationsViewModel::AgentItem &item) { return !item.name.isEmpty(); });
        QVERIFY(agent != model->availableAgents().cend());
        // Copied, because the iterator points into the model's list, and the polls below run the
        // event loop, where that list may be replaced.
        const IntegrationsViewModel::AgentItem chosen = *agent;
        model->setWeChatAgentName(chosen.name);
        // Asks for a code for the agent just set.
        page.state->connectWeChat();
        // The prefix is that of the stub's own codes, so this waits until the scripted start has
        // been replaced.
        QTRY_VERIFY_WITH_TIMEOUT(
                page.state->weChatQRImageText().startsWith(u"https://qr.example.test/"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(image->property("hasImage").toBool(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(page.window, u"weChatScanState"_qs),
                                  u"Scanned — confirm on your phone…"_qs, 20000);
        QTest::qWait(300);
        QTemporaryDir dir;
        // Without the variable the picture goes into a temporary directory, which is removed at
        // the end of the slot.
        const QString shotFile =
                qEnvironmentVariable("VANTOR_WECHAT_SCREENSHOT", dir.filePath(u"wechat.png"_qs));
        QVERIFY(page.window.grabWindow().save(shotFile));
        // The reading is skipped where zbarimg is not installed; the other checks still count.
        if (const QString zbar = QStandardPaths::findExecutable(u"zbarimg"_qs); !zbar.isEmpty()) {
            QProcess reader;
            // With these options the tool prints only the decoded text. Trimming takes off the
            // line end it adds.
            reader.start(zbar, {u"--quiet"_qs, u"--raw"_qs, shotFile});
            QVERIFY(reader.waitForFinished(20000));
            QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
                     page.state->weChatQRImageText());
        }
        // The second wait answer, the confirmation, is fetched only when the manual clock moves
        // on. Until then the sheet rests on the scanned state, which leaves time for the picture.
        m_clock.advance(1000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&page.window, u"weChatConnectedView"_qs), 20000);
        QCOMPARE(textOf(page.window, u"weChatConnectedSentence"_qs),
                 u"Direct messages from WeChat will be handled by “"_qs + chosen.displayName
                         + u"”."_qs);
        // Once connected, the agent can no longer be changed in this sheet.
        QVERIFY(!test::visibleItem(&page.window, u"weChatAgentPicker"_qs)->isEnabled());
        QCOMPARE(textOf(page.window, u"weChatDone"_qs), u"Done"_qs);
        // Return now stands for Done. Closing also drops the code from the model.
        QTest::keyClick(&page.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingWeChatConnect(), 20000);
        QVERIFY(!model->weChatQR());
    }

    // Checks static functions of the page state, which need neither a model nor a window.
    void feishuSheetRules()
    {
        // False gives the Feishu console and true the Lark one.
        const QUrl feishu = IntegrationsPageState::consoleOrigin(false);
        QCOMPARE(feishu, QUrl(u"https://open.feishu.cn"_qs));
        QCOMPARE(IntegrationsPageState::consoleOrigin(true),
                 QUrl(u"https://open.larksuite.com"_qs));
        QVERIFY(IntegrationsPageState::isLarkChannel(u"lark"_qs));
        // The channel name is matched with its case, so "Lark" is not the Lark channel.
        QVERIFY(!IntegrationsPageState::isLarkChannel(u"Lark"_qs));
        // Blanks around the App ID are trimmed before it goes into the path, and the query is
        // fixed.
        QCOMPARE(IntegrationsPageState::permissionsURL(feishu, u"  cli_a1 "_qs).toString(),
                 u"https://open.feishu.cn/app/cli_a1/auth?q=contact:user.base:readonly"
                 u"&op_from=openapi&token_type=tenant"_qs);
        // An App ID of blanks gives an empty URL instead of a link with an empty path segment.
        QCOMPARE(IntegrationsPageState::permissionsURL(feishu, u"   "_qs), QUrl());
        // The App ID stays one path segment.
        const QUrl odd = IntegrationsPageState::permissionsURL(feishu, u"a/../b?x#y"_qs);
        // The slashes become %2F, the question mark %3F and the hash %23. The dots therefore
        // cannot climb the path, and nothing in the ID can begin a query or a fragment.
        QCOMPARE(odd.path(QUrl::FullyEncoded), u"/app/a%2F..%2Fb%3Fx%23y/auth"_qs);
        QCOMPARE(odd.host(), u"open.feishu.cn"_qs);

        QList<IntegrationsViewModel::AgentItem> agents(2);
        agents[0].displayName = u"Default"_qs;
        agents[1].name = u"bot"_qs;
        agents[1].displayName = u"Bot"_qs;
        // The name is trimmed before the lookup, so " bot " finds "bot" and gives "Bot". An
        // unknown name is returned as it is, and a blank one gives the default entry's label.
        QCOMPARE(IntegrationsPageState::reviewAgentLabel(u" bot "_qs, agents), u"Bot"_qs);
        QCOMPARE(IntegrationsPageState::reviewAgentLabel(u"ghost"_qs, agents), u"ghost"_qs);
        QCOMPARE(IntegrationsPageState::reviewAgentLabel(u"  "_qs, agents), u"Default"_qs);
    }

    // Compares the ways an agent name becomes a label, on a page state without a view.
    void weChatAgentLabels()
    {
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        IntegrationsPageState page;
        // Both testers are attached before the model is set, so the first fill of each list is
        // checked as well.
        const QAbstractItemModelTester agentTester(
                page.agentOptionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester weChatTester(
                page.weChatAgentOptionsModel(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(model.get());
        QCOMPARE(page.weChatConnectedAgentLabel(), u"Default"_qs); // no agents
        // The WeChat list holds one default entry even before agents are loaded, while the general
        // list is empty then.
        QCOMPARE(page.weChatAgentOptionList(),
                 (QList<ChannelOptionRow> {{.value = QString(), .label = u"Default"_qs}}));
        QCOMPARE(page.weChatAgentOptionsModel()->rows(), page.weChatAgentOptionList());
        QVERIFY(page.agentOptionList().isEmpty()); // so the picker is disabled
        QVERIFY(!page.hasAgents());
        QList<IntegrationsViewModel::AgentItem> agents(2);
        agents[0].displayName = u"Default"_qs;
        agents[1].name = u"bot"_qs;
        agents[1].displayName = u"Bot"_qs;
        model->setAvailableAgents(agents);
        const QList<ChannelOptionRow> options {{.value = QString(), .label = u"Default"_qs},
                                               {.value = u"bot"_qs, .label = u"Bot"_qs}};
        QVERIFY(page.hasAgents());
        QCOMPARE(page.agentOptionsModel()->rows(), options);
        // The loaded agents take the place of the lone default entry.
        QCOMPARE(page.weChatAgentOptionsModel()->rows(), options);
        QCOMPARE(page.listedAgentLabel(u"bot"_qs), u"Bot"_qs);
        // This lookup gives an empty string for an unknown name, so a caller can tell that the
        // name is not listed.
        QCOMPARE(page.listedAgentLabel(u"ghost"_qs), QString());
        model->setWeChatConnectedAgentName(u"bot"_qs);
        QCOMPARE(page.weChatConnectedAgentLabel(), u"Bot"_qs);
        // An unknown connected agent falls back to the default entry's label, unlike the lookup
        // above.
        model->setWeChatConnectedAgentName(u"ghost"_qs);
        QCOMPARE(page.weChatConnectedAgentLabel(), u"Default"_qs);
        // Only the label of entry 0 changes; the names and the number of entries stay, so the rows
        // can be updated in place. The spies start here and see this update alone.
        agents[0].displayName = u"Everyone"_qs;
        QSignalSpy renamed(page.agentOptionsModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(page.agentOptionsModel(), &QAbstractItemModel::modelReset);
        model->setAvailableAgents(agents);
        // The connected name is still "ghost", so the fallback now shows the default entry's new
        // label.
        QCOMPARE(page.weChatConnectedAgentLabel(), u"Everyone"_qs);
        // A renamed agent changes its row where it is.
        QCOMPARE(renamed.size(), 1);
        // The first argument of dataChanged is the top left index of the changed range, here the
        // renamed row.
        QCOMPARE(renamed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(page.agentOptionsModel()->rows().at(0).label, u"Everyone"_qs);
    }

    // The Feishu/Lark app sheet on the page against the stand-in: the
    // credentials step, the permission step after registering, Done on
    // Each sheet in the window's lowest size, the page beside the sidebar:
    // the sheet stays inside the window and its last button in sight, what
    // does not fit scrolls above it; a registration's errors, shown all at
    // once, are read out as alerts and kept as their fields' descriptions.
    void sheetsInALowWindow_data()
    {
        // Each row names the sheet to present, the item whose appearance means the content is
        // there, and the button that must stay in sight.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("shownWhen");
        QTest::addColumn<QString>("lastButton");
        QTest::newRow("WeChat") << u"wechatConnect"_qs << u"weChatQRImage"_qs << u"weChatCancel"_qs;
        QTest::newRow("LINE") << u"lineConnect"_qs << u"codeLinkCode_line"_qs
                              << u"sheetClose_lineConnect"_qs;
        QTest::newRow("Teams code")
                << u"teamsConnect"_qs << u"codeLinkCode_teams"_qs << u"sheetClose_teamsConnect"_qs;
        QTest::newRow("WeCom") << u"wecomRegistration"_qs << u"weComBotIdField"_qs
                               << u"weComRegister"_qs;
        QTest::newRow("Teams bot")
                << u"teamsRegistration"_qs << u"teamsAppIdField"_qs << u"teamsRegister"_qs;
        QTest::newRow("Feishu app")
                << u"feishuAppRegistration"_qs << u"feishuAppIdField"_qs << u"feishuRegister"_qs;
    }
    // Checks geometry first, then the keyboard, then what a screen reader gets, in that order on
    // one opened sheet.
    void sheetsInALowWindow()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, shownWhen);
        QFETCH(QString, lastButton);
        // A screen reader running from the start, as on a desktop that has one.
        QAccessible::setActive(true);
        // Runs on each way out, a failed check included, so that the slots after this one do not
        // run with accessibility switched on.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts, QSize(600, 470));
        page.state->presentSheet(sheet);
        // The flows the sheets started end with the row, whatever it found.
        const auto ended = qScopeGuard([&] {
            // This guard is declared after the model and so runs before the model is destroyed.
            // Dismissing flows that a row did not start is harmless to the row, so the list is the
            // same for each sheet.
            model->dismissWeChatConnect();
            model->dismissLineConnect();
            model->dismissTeamsConnect();
            model->stopChannelPolling();
        });
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&page.window, shownWhen), 20000);
        // The code items appear before the cloud has answered, and the arriving code adds to the
        // sheet's content. Measuring has to wait for it.
        if (sheet == u"lineConnect" || sheet == u"teamsConnect")
            QTRY_VERIFY_WITH_TIMEOUT(!textOf(page.window, shownWhen).isEmpty(), 20000);
        // Every message a registration can show, the tallest the form gets.
        QStringList errors;
        const QString required = u"Required"_qs;
        const QString form =
                u"The cloud could not be reached. Check the connection and try again."_qs;
        // The messages are set straight on the model, so nothing is sent and they show together.
        // The list of errors holds the texts looked for among the alerts further down.
        if (sheet == u"wecomRegistration") {
            model->setWeComBotIdError(u"No whitespace allowed"_qs);
            model->setWeComBotSecretError(required);
            model->setWeComAgentNameError(u"Choose an agent"_qs);
            model->setWeComFormError(form);
            errors = {u"No whitespace allowed"_qs, required, u"Choose an agent"_qs};
        } else if (sheet == u"teamsRegistration") {
            model->setTeamsAppIdError(u"No whitespace allowed"_qs);
            model->setTeamsAppPasswordError(required);
            model->setTeamsFormError(form);
            errors = {u"No whitespace allowed"_qs, required, form};
        } else if (sheet == u"feishuAppRegistration") {
            model->setFeishuAppIdError(u"No whitespace allowed"_qs);
            model->setFeishuAppSecretError(required);
            model->setFeishuAppFormError(form);
            errors = {u"No whitespace allowed"_qs, required, form};
        }
        QQuickItem *button = test::visibleItem(&page.window, lastButton);
        QVERIFY(button);
        // The helper lists the sides on which a rectangle is cut off, so an empty list means the
        // button is wholly in sight. It is polled because the sheet may still be laying itself
        // out.
        QTRY_COMPARE_WITH_TIMEOUT(
                test::sidesCutOff(button, QRectF(0, 0, button->width(), button->height())),
                QStringList(), 20000);
        // Climbs from the button to the item in which Qt Quick Controls places a popup. That item
        // is the whole sheet, so its rectangle shows whether the sheet fits the window. The climb
        // ends with null if there is no such parent.
        QQuickItem *frame = button;
        while (frame && !frame->inherits("QQuickPopupItem"))
            frame = frame->parentItem();
        QVERIFY(frame);
        QCOMPARE(test::sidesCutOff(frame, QRectF(0, 0, frame->width(), frame->height())),
                 QStringList());
        // With all their messages the registrations scroll here; their
        // fields keep their outline and the glow around it (3 px) on both
        // sides all the same.
        if (!errors.isEmpty()) {
            // The Feishu sheet has a scroll name of its own; the others derive it from the sheet,
            // as in sheet_wecomRegistrationScroll.
            const QString scroll = sheet == u"feishuAppRegistration"
                    ? u"feishuSheetScroll"_qs
                    : u"sheet_"_qs + sheet + u"Scroll"_qs;
            // The item is searched twice in one condition, so that a try without it stops before
            // its property is read.
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&page.window, scroll)
                                             && test::visibleItem(&page.window, scroll)
                                                        ->property("interactive")
                                                        .toBool(),
                                     20000);
        }
        // Only the field of the sheet now open is visible; the other names find nothing and are
        // skipped.
        for (const QString &field :
             {u"weComBotIdField"_qs, u"teamsAppIdField"_qs, u"feishuAppIdField"_qs}) {
            QQuickItem *group = test::visibleItem(&page.window, field);
            QQuickItem *input = group ? group->property("field").value<QQuickItem *>() : nullptr;
            if (!input)
                continue;
            // The rectangle starts 3 px outside the input and is 6 px larger each way. An input
            // 200 wide is thus measured from -3 to 203.
            const QStringList cut = test::sidesCutOff(
                    input, QRectF(-3, -3, input->width() + 6, input->height() + 6));
            // Only the left and right sides count. In a scrolled form the top or bottom of a field
            // may well be out of sight.
            QVERIFY2(!cut.join(u' ').contains(u"left"_qs) && !cut.join(u' ').contains(u"right"_qs),
                     qPrintable(cut.join(u", "_qs)));
        }

        // Page Down brings the WeChat code, which no control of its own
        // scrolls to, wholly into view.
        if (sheet == u"wechatConnect") {
            QQuickItem *code = test::visibleItem(&page.window, shownWhen);
            QTest::keyClick(&page.window, Qt::Key_PageDown);
            QTRY_COMPARE_WITH_TIMEOUT(
                    test::sidesCutOff(code, QRectF(0, 0, code->width(), code->height())),
                    QStringList(), 20000);
        }
        // The rest concerns messages, which only the three registration sheets have.
        if (errors.isEmpty())
            return;
        // Read only now, when the messages are known to be set and the sheet is laid out.
        const test::ReadTree tree(&page.window);
        // An alert may hold more than the message itself, so containing the text is enough.
        for (const QString &error : std::as_const(errors))
            QVERIFY2(std::any_of(tree.alerts.cbegin(), tree.alerts.cend(),
                                 [&](const QString &alert) { return alert.contains(error); }),
                     qPrintable(error + u" not among "_qs + tree.alerts.join(u" | "_qs)));
        // Only the three registrations get this far, so the last case can stand for the Feishu
        // sheet without a test.
        const QString idField = sheet == u"wecomRegistration" ? u"weComBotIdField"_qs
                : sheet == u"teamsRegistration"               ? u"teamsAppIdField"_qs
                                                              : u"feishuAppIdField"_qs;
        QQuickItem *input =
                test::visibleItem(&page.window, idField)->property("field").value<QQuickItem *>();
        // The description is asked of the input, which is what gets the focus, not of the group
        // around it. Each of the three sheets was given this same message for its ID field.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(input);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Description), u"No whitespace allowed"_qs);
    }

    // Return, review with Done on Escape, Lark's texts, and a registration
    // answered after its sheet closed.
    void feishuSheetOnThePage()
    {
        // One window goes through registering, Lark, a late answer, Escape and review. Each part
        // must leave the form empty and at step 1 for the next.
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts);
        const auto text = [&page](const QString &name) { return textOf(page.window, name); };
        const auto shown = [&page](const QString &name) {
            return test::visibleItem(&page.window, name) != nullptr;
        };
        page.state->presentSheet(u"feishuAppRegistration"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuAppIdField"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(text(u"feishuTitle"_qs), u"Add Feishu Bot"_qs, 20000);
        QVERIFY(shown(u"feishuConsoleLink"_qs));
        // The keyboard opens in the App ID field, as in the other
        // registration sheets, not on the console link above it.
        QQuickItem *appId = test::visibleItem(&page.window, u"feishuAppIdField"_qs)
                                    ->property("field")
                                    .value<QQuickItem *>();
        QTRY_VERIFY_WITH_TIMEOUT(appId && appId->hasActiveFocus(), 20000);
        QVERIFY(!shown(u"feishuRegisteredBadge"_qs));
        QQuickItem *registerButton = test::visibleItem(&page.window, u"feishuRegister"_qs);
        QVERIFY(!registerButton->isEnabled());
        // Typed with blanks around it on purpose: the permission link below must carry the trimmed
        // cli_a1.
        typeInto(page.window, u"feishuAppIdField"_qs, u"  cli_a1 "_qs);
        typeInto(page.window, u"feishuAppSecretField"_qs, u"secret"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&page.window, Qt::LeftButton, {}, test::centreOf(registerButton));
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuPermissionStep"_qs), 20000);
        // After registering, the badge takes the place of the console link.
        QVERIFY(shown(u"feishuRegisteredBadge"_qs));
        QVERIFY(!shown(u"feishuConsoleLink"_qs));
        QCOMPARE(test::visibleItem(&page.window, u"feishuPermissionsLink"_qs)
                         ->property("url")
                         .toUrl(),
                 QUrl(u"https://open.feishu.cn/app/cli_a1/auth?q=contact:user.base:readonly"
                      u"&op_from=openapi&token_type=tenant"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(toasted(toasts, u"Feishu bot registered"_qs), 20000);
        if (const QByteArray shot = qgetenv("VANTOR_FEISHU_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(300);
            page.window.grabWindow().save(QString::fromLocal8Bit(shot));
            // The theme object is shared by the whole process, so the override is taken back with
            // -1 after the second picture, or later slots would run in the dark appearance.
            design::Theme::shared().setAppearanceOverride(1);
            QTest::qWait(300);
            // The second file name is made by replacing the ending, so the path given must contain
            // ".png"; otherwise both pictures would go to one file.
            page.window.grabWindow().save(
                    QString::fromLocal8Bit(shot).replace(u".png"_qs, u"-dark.png"_qs));
            design::Theme::shared().setAppearanceOverride(-1);
        }
        // On this step Return stands for Done. An empty channel means that no app sheet is
        // showing.
        QTest::keyClick(&page.window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(page.state->feishuAppRegistrationChannel(), QString(), 20000);
        // The form is emptied and set back to step 1 when the sheet closes, so the next opening
        // does not start on the permission step.
        QTRY_COMPARE_WITH_TIMEOUT(model->feishuAppId(), QString(), 20000);
        QCOMPARE(model->feishuAppRegistrationStep(), 1);

        // Lark's texts.
        page.state->presentSheet(u"larkAppRegistration"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(text(u"feishuTitle"_qs), u"Add Lark Bot"_qs, 20000);
        QVERIFY(page.state->feishuDeveloperConsoleURL().toString().startsWith(
                u"https://open.larksuite.com/page/launcher"_qs));
        QCOMPARE(text(u"feishuAppIdField"_qs), QString()); // its field group has no text
        QCOMPARE(model->feishuAppId(), QString());

        // Escape while the cloud registers: the sheet waits for the answer
        // (the cloud makes the bot whatever the sheet does), which turns it
        // to the permission step; closed then, the next add starts at step 1.
        const QString route = u"/api/v1/channels/feishu/app-installs"_qs;
        // Only delays the stub's own answer, which leaves time to press Escape while the request
        // runs.
        m_cloud.delayNext(u"POST"_qs, route, 600);
        typeInto(page.window, u"feishuAppIdField"_qs, u"cli_late"_qs);
        typeInto(page.window, u"feishuAppSecretField"_qs, u"secret"_qs);
        // The button found in the first opening is used again: the Feishu and Lark forms are one
        // sheet, and this relies on it keeping its items between openings.
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::mouseClick(&page.window, Qt::LeftButton, {}, test::centreOf(registerButton));
        // Escape must come while the request is running. Pressed earlier, it would simply close
        // the sheet.
        QTRY_VERIFY_WITH_TIMEOUT(model->isRegisteringFeishuApp(), 20000);
        QTest::keyClick(&page.window, Qt::Key_Escape);
        // Checked straight after the key, before the answer can arrive: the sheet is still Lark's
        // and still open.
        QCOMPARE(page.state->feishuAppRegistrationChannel(), u"lark"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuPermissionStep"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(toasted(toasts, u"Lark bot registered"_qs), 20000);
        // With the answer in, the same key closes the sheet.
        QTest::keyClick(&page.window, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(page.state->feishuAppRegistrationChannel(), QString(), 20000);
        QCOMPARE(model->feishuAppRegistrationStep(), 1);
        page.state->presentSheet(u"feishuAppRegistration"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuAppIdField"_qs), 20000);
        QCOMPARE(model->feishuAppId(), QString());
        QTest::keyClick(&page.window, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(page.state->feishuAppRegistrationChannel(), QString(), 20000);

        // The step after a registration closes on Escape as on Done.
        page.state->presentSheet(u"larkAppRegistration"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuAppIdField"_qs), 20000);
        typeInto(page.window, u"feishuAppIdField"_qs, u"cli_esc"_qs);
        typeInto(page.window, u"feishuAppSecretField"_qs, u"secret"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(registerButton->isEnabled(), 20000);
        QTest::keyClick(&page.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuPermissionStep"_qs), 20000);
        QTest::keyClick(&page.window, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(page.state->feishuAppRegistrationChannel(), QString(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(model->feishuAppId(), QString(), 20000);
        QCOMPARE(model->feishuAppRegistrationStep(), 1);

        // Review: no secret, the agent by name, Done on Escape.
        FeishuAppInstall install;
        // Built by hand with an agent that is not listed and a display name of blanks, the two
        // cases in which the review has to fall back.
        install.id = QUuid::createUuid();
        install.channelType = u"feishu"_qs;
        install.appId = u"cli_seen"_qs;
        install.agentName = u"ghost"_qs;
        install.displayName = u"   "_qs;
        // Opens the same sheet for an existing bot, without a registration.
        model->presentFeishuAppInstall(install);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"feishuReview"_qs), 20000);
        QCOMPARE(text(u"feishuTitle"_qs), u"View Feishu Bot"_qs);
        QVERIFY(shown(u"feishuRegisteredBadge"_qs));
        // The unlisted agent is shown by its raw name.
        QCOMPARE(text(u"feishuReviewAgentValue"_qs), u"ghost"_qs);
        QCOMPARE(text(u"feishuReviewAppIdValue"_qs), u"cli_seen"_qs);
        // A display name of blanks counts as none, so its line is left out.
        QVERIFY(!shown(u"feishuReviewDisplayName"_qs));
        QVERIFY(!shown(u"feishuAppSecretField"_qs));
        QTest::keyClick(&page.window, Qt::Key_Return);
        // Return should do nothing, so there is no change to wait for; queued work is run before
        // looking.
        test::runQueuedWork();
        QVERIFY(shown(u"feishuReview"_qs)); // Return is not Done here
        QTest::keyClick(&page.window, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(page.state->feishuAppRegistrationChannel(), QString(), 20000);
    }

    // The Teams sheet against the stand-in: the command shown and copied is
    // "/bind " and the cloud's code, which is the code alone.
    void teamsSheetShowsTheBindCommand()
    {
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        Page page;
        showPage(page, model.get(), &toasts);
        page.state->presentSheet(u"teamsConnect"_qs);
        // The code is optional in the model and stays unset until the cloud has answered.
        QTRY_VERIFY_WITH_TIMEOUT(model->teamsBindingCode(), 20000);
        // Taken out once, so that the sheet and the clipboard are compared with the same code.
        const QString code = model->teamsBindingCode()->code;
        // If the cloud's value already held the command, adding the prefix would double it, as in
        // "/bind bind K7".
        QVERIFY2(!code.isEmpty() && !code.contains(u' ') && !code.startsWith(u"bind"),
                 qPrintable(code));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(page.window, u"codeLinkCode_teams"_qs),
                                  u"/bind "_qs + code, 20000);
        QQuickItem *copy = test::visibleItem(&page.window, u"codeLinkCopy_teams"_qs);
        // The click goes to the item's centre, so the button must have reached its final place
        // first.
        QVERIFY(copy && test::waitForPlacement(copy));
        QTest::mouseClick(&page.window, Qt::LeftButton, {}, test::centreOf(copy));
        // The click is handled before mouseClick returns, so the clipboard can be read without
        // polling.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"/bind "_qs + code);
        model->dismissTeamsConnect();
    }

    // Follows one LINE pairing from the button on the page to the toast, with the code, its
    // lifetime and the link fixed by the script.
    void lineSheetOnThePage()
    {
        // Set before the sheet asks for a code. The 300 seconds make the expected countdown texts
        // known.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/line/pair"_qs, 200,
                       QJsonDocument(QJsonObject {{u"code"_qs, u"LN-4242"_qs},
                                                  {u"expires_in_seconds"_qs, 300},
                                                  {u"basic_id"_qs, u"@vantorbot"_qs},
                                                  {u"add_friend_url"_qs, kAddFriend}})
                               .toJson());
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        design::ToastManager toasts(m_clock);
        // Declared in the same order as in Page, for the same order of destruction.
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
        const QString made = test::showIntegrationsView(engine, window, view, model.get(),
                                                        QSizeF(1100, 720), &toasts);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        // The sheet states live in the view, so the manual clock is handed to them after the page
        // is made and before a code arrives. Otherwise the countdown would not follow m_clock.
        for (CodeLinkSheetState *state : view->findChildren<CodeLinkSheetState *>())
            state->setClock(m_clock);
        auto *page = view->property("page").value<IntegrationsPageState *>();
        QVERIFY(page);

        page->selectConnector(u"line"_qs);
        QQuickItem *connect = test::visibleItem(&window, u"lineConnect"_qs);
        QVERIFY(connect);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(connect));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"codeLinkCode_line"_qs), u"LN-4242"_qs, 20000);
        // No manual time has passed since the code came, so the full 300 seconds show as 5:00,
        // however long the polling took.
        QCOMPARE(textOf(window, u"codeLinkExpires_line"_qs), u"Expires in 5:00"_qs);
        QVERIFY(test::visibleItem(&window, u"codeLinkQR"_qs));

        // The look, and the QR code read back from it.
        QTest::qWait(300);
        QTemporaryDir dir;
        const QString shot =
                qEnvironmentVariable("VANTOR_CODE_LINK_SCREENSHOT", dir.filePath(u"line.png"_qs));
        QVERIFY(window.grabWindow().save(shot));
        const QString zbar = QStandardPaths::findExecutable(u"zbarimg"_qs);
        if (!zbar.isEmpty()) {
            QProcess reader;
            reader.start(zbar, {u"--quiet"_qs, u"--raw"_qs, shot});
            QVERIFY(reader.waitForFinished(20000));
            // The QR image holds the link for adding the bot, not the pairing code shown beside
            // it.
            QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), kAddFriend);
        }

        // One second later.
        m_clock.advance(1000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"codeLinkExpires_line"_qs), u"Expires in 4:59"_qs,
                                  20000);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          test::centreOf(test::visibleItem(&window, u"codeLinkCopy_line"_qs)));
        // LINE copies the bare code; the "/bind " prefix belongs to Teams.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"LN-4242"_qs);

        // The stand-in links; the next check closes the sheet.
        m_cloud.controlCall("POST", u"/control/channels/line-link"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail}}).toJson());
        // Checks for the link run on the manual clock, so time has to be moved past the next one
        // before the sheet can learn of it.
        m_clock.advance(2000);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingLineConnect(), 20000);
        // The page turns the message into its toast.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&toasts] {
                    // Part of a lambda called inside the polled condition, so the rows are
                    // searched afresh on each try.
                    for (int row = 0; row < toasts.rowCount(); ++row)
                        if (toasts.index(row).data(design::ToastManager::MessageRole).toString()
                            == u"LINE connected")
                            return true;
                    return false;
                }(),
                20000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"codeLinkCode_line"_qs), 20000);
    }
};

// Supplies main with the application object that the windows and the clipboard need. The moc file
// is included after it because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_MAIN(TestCodeLinkSheets)
#include "tst_code_link_sheets.moc"
