// The approval card as a view over its model: its words per tool, what it
// reveals of the call (a description never hides the command), the three
// decisions with their one-click guard, the always-allow refusal, and the
// way back to the buttons when an answer was not taken.

#include "app/shell/AppSetup.h"
#include "chat/transcript/ApprovalCardModel.h"
#include "chat/transcript/CardActions.h"

#include "CardViewFixture.h"
#include "support/QueuedWork.h"
#include "support/WarningCollector.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using vantor::test::AnswerGate;
using vantor::test::CardViewFixture;

namespace {

QVariantMap request(const QString &tool, const QJsonObject &args, const QStringList &flags = {},
                    const QString &id = u"req-1"_qs)
{
    ApprovalInfo info;
    info.requestID = id;
    info.tool = tool;
    info.args = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    info.flags = flags;
    return info.toJson().toVariantMap();
}

QVariantMap rawRequest(const QString &tool, const QString &args)
{
    ApprovalInfo info;
    info.requestID = u"req-raw"_qs;
    info.tool = tool;
    info.args = args;
    return info.toJson().toVariantMap();
}

// An action whose engine call fails.
QCoro::Task<bool> failingAnswer(QString, QString)
{
    throw std::runtime_error("engine gone");
    co_return true;
}

} // namespace

class TestApprovalCard : public QObject
{
    Q_OBJECT

    std::unique_ptr<CardViewFixture> m_fixture;

    // Every decision handed on, and whether the next ones are taken.
    QStringList m_decisions;
    AnswerGate m_gate;
    QSet<QString> m_resolved;

    std::unique_ptr<ApprovalAction> gatedAction()
    {
        return std::make_unique<ApprovalAction>([this](QString requestID, QString decision) {
            m_decisions.append(requestID + u':' + decision);
            return m_gate.wait();
        });
    }
    std::unique_ptr<ApprovalResolvedCheck> setCheck()
    {
        return std::make_unique<ApprovalResolvedCheck>(
                [this](const QString &requestID) { return m_resolved.contains(requestID); });
    }

    std::unique_ptr<QQuickItem> card(const QVariantMap &info, ApprovalAction *action = nullptr,
                                     ApprovalResolvedCheck *check = nullptr)
    {
        QVariantMap properties {{u"info"_qs, info}, {u"agentName"_qs, u"Researcher"_qs}};
        if (action)
            properties.insert(u"approvalAction"_qs, QVariant::fromValue(action));
        if (check)
            properties.insert(u"resolvedCheck"_qs, QVariant::fromValue(check));
        return m_fixture->create(u"transcript/ApprovalCardView.qml"_qs, properties);
    }
    static ApprovalCardModel *modelOf(QQuickItem *card)
    {
        return qvariant_cast<ApprovalCardModel *>(card->property("model"));
    }
    static QString textOf(QQuickItem *card, const QString &name)
    {
        QQuickItem *item = CardViewFixture::find(card, name);
        return item ? item->property("text").toString() : u"<missing>"_qs;
    }
    static bool buttonsShown(QQuickItem *card)
    {
        return CardViewFixture::shown(CardViewFixture::find(card, u"approvalButtons"_qs));
    }
    static bool responseShown(QQuickItem *card)
    {
        return CardViewFixture::shown(CardViewFixture::find(card, u"approvalResponseSent"_qs));
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        test::WarningCollector::install();
        m_fixture = std::make_unique<CardViewFixture>();
        QVERIFY(m_fixture->exposed());
    }
    void cleanupTestCase()
    {
        m_fixture.reset();
        test::WarningCollector::uninstall();
    }
    void init()
    {
        test::WarningCollector::clear();
        m_decisions.clear();
        m_resolved.clear();
        m_gate.calls = 0;
    }
    void cleanup()
    {
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    void wordsFollowTheTool()
    {
        const auto shell = card(request(u"bash"_qs, {{u"command"_qs, u"ls -la"_qs}}));
        QVERIFY(shell);
        QCOMPARE(textOf(shell.get(), u"approvalHeader"_qs), u"Researcher wants to run:"_qs);
        QVERIFY(!CardViewFixture::shown(CardViewFixture::find(shell.get(), u"approvalDetail"_qs)));
        QCOMPARE(textOf(shell.get(), u"approvalToolName"_qs), u"bash"_qs);
        QCOMPARE(textOf(shell.get(), u"approvalLabel"_qs), u"ls -la"_qs);
        QCOMPARE(textOf(shell.get(), u"approvalDeny"_qs), u"Deny"_qs);
        QCOMPARE(textOf(shell.get(), u"approvalAllowOnce"_qs), u"Allow Once"_qs);
        QCOMPARE(textOf(shell.get(), u"approvalAlwaysAllow"_qs), u"Always Allow"_qs);

        const auto computer = card(request(u"computer_use"_qs, {}));
        QCOMPARE(textOf(computer.get(), u"approvalHeader"_qs),
                 u"Allow Vantor to use apps on this computer?"_qs);
        QVERIFY(CardViewFixture::shown(
                CardViewFixture::find(computer.get(), u"approvalDetail"_qs)));
        QVERIFY(textOf(computer.get(), u"approvalDetail"_qs).startsWith(u"This applies to all"_qs));
        QCOMPARE(textOf(computer.get(), u"approvalDeny"_qs), u"Cancel"_qs);
        QCOMPARE(textOf(computer.get(), u"approvalAlwaysAllow"_qs), u"Always Allow & Continue"_qs);

        // A name with a placeholder in it is shown as it is.
        QQuickItem *item = shell.get();
        item->setProperty("agentName", u"50% %@ bot"_qs);
        QCOMPARE(textOf(item, u"approvalHeader"_qs), u"50% %@ bot wants to run:"_qs);
    }

    // What the card reveals of the call, and whether it opens by itself.
    void revealsWhatWillRun_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("disclosure");
        QTest::addColumn<QString>("disclosureLabel");
        QTest::addColumn<QString>("command");

        // The agent's description is shown, and the command with it, open.
        QTest::newRow("described command")
                << request(u"bash"_qs,
                           {{u"command"_qs, u"rm -rf build"_qs},
                            {u"description"_qs, u"Clean the build folder"_qs}})
                << u"Clean the build folder"_qs << true << u"View command"_qs << u"rm -rf build"_qs;
        QTest::newRow("described file write")
                << request(u"file_write"_qs,
                           {{u"path"_qs, u"/tmp/a"_qs}, {u"description"_qs, u"Save notes"_qs}})
                << u"Save notes"_qs << true << u"View command"_qs << u"/tmp/a"_qs;
        QTest::newRow("e-mail details") << request(
                u"gmail_send_email"_qs,
                {{u"recipient_email"_qs, u"a@example.org"_qs}, {u"subject"_qs, u"Hi"_qs}})
                                        << u"Send email to a@example.org: Hi"_qs << true
                                        << u"View details"_qs << QString();
        QTest::newRow("shell without a command")
                << request(u"bash"_qs, {}) << QString() << false << QString() << QString();
        QTest::newRow("not a JSON object") << rawRequest(u"http"_qs, u"[1, 2"_qs) << u"[1, 2"_qs
                                           << false << QString() << QString();
    }

    void revealsWhatWillRun()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, label);
        QFETCH(bool, disclosure);
        QFETCH(QString, disclosureLabel);
        QFETCH(QString, command);

        const auto view = card(info);
        QVERIFY(view);
        QCOMPARE(textOf(view.get(), u"approvalLabel"_qs), label);
        QQuickItem *box = CardViewFixture::find(view.get(), u"approvalDisclosure"_qs);
        QCOMPARE(CardViewFixture::shown(box), disclosure);
        if (!disclosure)
            return;
        QCOMPARE(modelOf(view.get())->disclosureLabel(), disclosureLabel);
        // Open from the start: what will run is on screen.
        QQuickItem *commandText = CardViewFixture::find(view.get(), u"approvalCommand"_qs);
        QVERIFY(CardViewFixture::shown(commandText));
        // The box holds the command and no more.
        QTRY_COMPARE_WITH_TIMEOUT(commandText->parentItem()->height(),
                                  commandText->property("contentHeight").toDouble() + 16, 20000);
        if (!command.isEmpty())
            QCOMPARE(commandText->property("text").toString(), command);
        else
            QVERIFY(!commandText->property("text").toString().isEmpty());

        // The user may fold it away and back.
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalDisclosureToggle"_qs));
        QVERIFY(!CardViewFixture::shown(commandText));
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalDisclosureToggle"_qs));
        QVERIFY(CardViewFixture::shown(commandText));
    }

    // One decision per click; a second click while it is in flight, on the
    // same or another button, sends nothing; a taken answer keeps
    // "Response sent".
    void sendsOneDecisionAtATime()
    {
        const auto action = gatedAction();
        const auto view = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), action.get());
        QVERIFY(view);
        QQuickItem *allow = CardViewFixture::find(view.get(), u"approvalAllowOnce"_qs);
        QQuickItem *deny = CardViewFixture::find(view.get(), u"approvalDeny"_qs);
        ApprovalCardModel *model = modelOf(view.get());

        m_fixture->click(allow);
        QCOMPARE(m_decisions, QStringList {u"req-1:allow"_qs});
        QVERIFY(responseShown(view.get()));
        QVERIFY(!buttonsShown(view.get()));
        // Hidden buttons take no click, and the model refuses as well.
        m_fixture->click(deny);
        QVERIFY(!model->decide(u"deny"_qs));
        QVERIFY(!model->decide(u"allow"_qs));
        QCOMPARE(m_decisions.size(), 1);

        m_gate.open(true);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isSubmitting(), 20000);
        QVERIFY(responseShown(view.get()));
        QVERIFY(!model->decide(u"deny"_qs));
        QCOMPARE(m_decisions.size(), 1);
    }

    // The buttons go once a decision is taken. One taken from the keyboard
    // hands the keyboard on, so that what is typed next is not lost; a
    // decision taken while the keyboard is elsewhere leaves it there.
    void aKeyboardDecisionHandsTheKeyboardOn()
    {
        const auto action = gatedAction();
        const auto view = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), action.get());
        QVERIFY(view);
        QSignalSpy handed(view.get(), SIGNAL(keyboardReturned()));
        QVERIFY(handed.isValid());
        QQuickItem *allow = CardViewFixture::find(view.get(), u"approvalAllowOnce"_qs);
        m_fixture->window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window));
        allow->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(allow->hasActiveFocus());
        QTest::keyClick(&m_fixture->window, Qt::Key_Space);
        QCOMPARE(m_decisions, QStringList {u"req-1:allow"_qs});
        QCOMPARE(handed.size(), 1);
        QVERIFY(!buttonsShown(view.get()));

        // Not taken: the buttons come back, and a decision made with the
        // keyboard on nothing of the card hands nothing on.
        m_gate.open(false);
        QTRY_VERIFY_WITH_TIMEOUT(buttonsShown(view.get()), 20000);
        QQuickItem elsewhere(m_fixture->window.contentItem());
        elsewhere.forceActiveFocus();
        QVERIFY(elsewhere.hasActiveFocus());
        QVERIFY(QMetaObject::invokeMethod(view.get(), "decide", Q_ARG(QVariant, u"deny"_qs)));
        QCOMPARE(m_decisions, (QStringList {u"req-1:allow"_qs, u"req-1:deny"_qs}));
        QCOMPARE(handed.size(), 1);
        m_gate.open(true);
    }

    // Two clicks before the view has redrawn still give one call.
    void quickDoubleClickSendsOnce()
    {
        const auto action = gatedAction();
        const auto view = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), action.get());
        QQuickItem *deny = CardViewFixture::find(view.get(), u"approvalDeny"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(deny->width() > 0, 20000);
        QVERIFY(QQuickTest::qWaitForPolish(&m_fixture->window));
        const QPoint at =
                deny->mapToScene(QPointF(deny->width() / 2, deny->height() / 2)).toPoint();
        QTest::mouseClick(&m_fixture->window, Qt::LeftButton, {}, at);
        QTest::mouseClick(&m_fixture->window, Qt::LeftButton, {}, at);
        QCOMPARE(m_decisions, QStringList {u"req-1:deny"_qs});
        QCOMPARE(m_gate.calls, 1);
        m_gate.open(false);
        QTRY_VERIFY_WITH_TIMEOUT(buttonsShown(view.get()), 20000);
    }

    // The answer was not taken and the check still reports the request
    // open: the buttons come back and can be used again.
    void buttonsComeBackWhenTheRequestStaysOpen()
    {
        const auto action = gatedAction();
        const auto check = setCheck();
        const auto view =
                card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), action.get(), check.get());
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalAllowOnce"_qs));
        QVERIFY(responseShown(view.get()));
        m_gate.open(false);
        QTRY_VERIFY_WITH_TIMEOUT(buttonsShown(view.get()), 20000);
        QVERIFY(!responseShown(view.get()));

        m_fixture->click(CardViewFixture::find(view.get(), u"approvalDeny"_qs));
        QCOMPARE(m_decisions, (QStringList {u"req-1:allow"_qs, u"req-1:deny"_qs}));
        // Answered elsewhere meanwhile: the check wins over a lost answer.
        m_resolved.insert(u"req-1"_qs);
        m_gate.open(false);
        QTRY_VERIFY_WITH_TIMEOUT(!modelOf(view.get())->isSubmitting(), 20000);
        QVERIFY(responseShown(view.get()));
    }

    void followsTheCheck()
    {
        const auto check = setCheck();
        m_resolved.insert(u"req-1"_qs);
        const auto view =
                card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), nullptr, check.get());
        QVERIFY(responseShown(view.get()));
        QVERIFY(!buttonsShown(view.get()));

        m_resolved.clear();
        Q_EMIT check->changed();
        QVERIFY(buttonsShown(view.get()));
        m_resolved.insert(u"req-1"_qs);
        Q_EMIT check->changed();
        QVERIFY(responseShown(view.get()));
    }

    // Without an action a click shows "Response sent" for a moment and then
    // the buttons again; nothing is sent.
    void withoutAnActionNothingIsSent()
    {
        const auto view = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}));
        ApprovalCardModel *model = modelOf(view.get());
        QSignalSpy started(model, &ApprovalCardModel::decisionStarted);
        QSignalSpy finished(model, &ApprovalCardModel::decisionFinished);
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalAllowOnce"_qs));
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QVERIFY(buttonsShown(view.get()));
        QVERIFY(m_decisions.isEmpty());
    }

    void alwaysAllowCanBeRefusedByTheRequest()
    {
        const auto action = gatedAction();
        const auto view = card(request(u"publish_to_web"_qs, {{u"path"_qs, u"/tmp/a"_qs}},
                                       {u"always_allow_disabled"_qs}),
                               action.get());
        QQuickItem *always = CardViewFixture::find(view.get(), u"approvalAlwaysAllow"_qs);
        QVERIFY(!always->isEnabled());
        QCOMPARE(CardViewFixture::find(view.get(), u"approvalAlwaysAllowHolder"_qs)
                         ->property("toolTipText")
                         .toString(),
                 u"This tool always requires fresh approval (paid or permanent public output) "
                 "and cannot be saved as Always Allow."_qs);
        m_fixture->click(always);
        QVERIFY(!modelOf(view.get())->decide(u"always_allow"_qs));
        QVERIFY(m_decisions.isEmpty());
        QVERIFY(buttonsShown(view.get()));

        // The other two still work.
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalAllowOnce"_qs));
        QCOMPARE(m_decisions, QStringList {u"req-1:allow"_qs});
        m_gate.open(true);
        QTRY_VERIFY_WITH_TIMEOUT(!modelOf(view.get())->isSubmitting(), 20000);

        // A request without the flag: enabled, no tooltip.
        const auto plain = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}));
        QVERIFY(CardViewFixture::find(plain.get(), u"approvalAlwaysAllow"_qs)->isEnabled());
        QVERIFY(CardViewFixture::find(plain.get(), u"approvalAlwaysAllowHolder"_qs)
                        ->property("toolTipText")
                        .toString()
                        .isEmpty());
    }

    // The card goes away while its answer is on its way: the answer still
    // ends, and nothing touches the card that is gone.
    void answerOutlivesTheCard()
    {
        const auto action = gatedAction();
        auto view = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), action.get());
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalDeny"_qs));
        QCOMPARE(m_decisions.size(), 1);
        QCOMPARE(m_gate.calls, 1);
        view.reset();
        m_gate.open(true);
        test::runQueuedWork();
        // Sent once; a warning of the card's script would fail cleanup().
        QCOMPARE(m_decisions.size(), 1);
        QCOMPARE(m_gate.calls, 1);
    }

    // A handler that fails counts as an answer not taken.
    void failingHandlerBringsTheButtonsBack()
    {
        ApprovalAction throwing(&failingAnswer);
        const auto view = card(request(u"bash"_qs, {{u"command"_qs, u"make"_qs}}), &throwing);
        m_fixture->click(CardViewFixture::find(view.get(), u"approvalAllowOnce"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(buttonsShown(view.get()), 20000);
        test::WarningCollector::clear();
    }
};

QTEST_MAIN(TestApprovalCard)
#include "tst_approval_card.moc"
