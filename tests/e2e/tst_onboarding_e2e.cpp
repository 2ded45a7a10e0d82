// First-run onboarding end to end: the application's supervisor starts the
// stand-in engine with its user signed in; the cloud is morvane-stub, whose
// account says onboarding is not completed. The window shows the
// questionnaire; a role, two use cases and a note are chosen; the stand-in
// refuses the first "Done" (its description shows, every answer stays);
// the second sends the PATCH with the exact body, the window opens a new
// task whose first message, sent at once to the engine, is the first
// prompt of the answers, and "onboardingCompleted" is stored, so the next
// start shows no questionnaire and asks the cloud nothing about it.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/billing/BillingCoordinator.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/navigation/NavigationShell.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "app/shell/AppSetup.h"
#include "cloud/records/MorvaneClientError.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/VisibleItem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 20000;

QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body").toString().toUtf8()).object();
}

} // namespace

class TestOnboardingE2e : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    test::StubEngineProcess m_engine;
    test::StubCloudProcess m_cloud;

    QQuickItem *item(const QString &name) { return visibleItem(m_main.window, name); }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(m_main.window, Qt::LeftButton, {}, test::centreOf(target));
    }
    QJsonArray patches()
    {
        QJsonArray out;
        for (const QJsonValue &request : m_cloud.requests(u"/api/v1/auth/me"_qs)) {
            if (request.toObject().value(u"method").toString() == u"PATCH")
                out.append(request);
        }
        return out;
    }
    int onboardingReads()
    {
        int reads = 0;
        for (const QJsonValue &request : m_cloud.requests(u"/api/v1/auth/me"_qs))
            reads += request.toObject().value(u"method").toString() == u"GET";
        return reads;
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        platform::Defaults::standard().setValue(u"AppleLanguages"_qs, QStringList {u"en"_qs});
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        const QString key = m_cloud.addAccount(u"new@example.com"_qs, u"password1"_qs,
                                               {{u"onboarding_completed"_qs, false}});
        QVERIFY(!key.isEmpty());
        // The cloud's address and key in the engine's shared file.
        QVERIFY(QDir().mkpath(platform::Paths::engineHome()));
        QFile config(platform::Paths::engineHome() + u"/config.yaml"_qs);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("endpoint: " + m_cloud.baseUrl().toString(QUrl::StripTrailingSlash).toUtf8()
                     + "\napi_key: " + key.toUtf8() + "\n");
        config.close();
        QVERIFY(m_main.launchOverStandIn(m_engine, this));
    }

    void cleanupTestCase()
    {
        if (m_main.delegate)
            m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_main.close();
        m_main.delegate.reset();
    }

    void questionnaireToFirstTask()
    {
        QTRY_VERIFY_WITH_TIMEOUT(item(u"onboardingView"_qs), 30000);
        QCOMPARE(m_main.rootView().content(), app::RootView::Content::Onboarding);
        QVERIFY(!item(u"navigationShell"_qs));
        QVERIFY(item(u"onboardingBrandPanel"_qs));
        auto *model = item(u"onboardingView"_qs)
                              ->property("viewModel")
                              .value<app::OnboardingViewModel *>();
        QVERIFY(model);
        // The screen handed the model the root view's client.
        QTRY_VERIFY_WITH_TIMEOUT(model->hasClient(), 20000);

        click(u"roleCard_engineer"_qs);
        click(u"roleNextButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"useCasesStep"_qs), 20000);
        click(u"useCaseCard_coding"_qs);
        click(u"useCaseCard_research"_qs);
        QQuickItem *field = item(u"useCasesCustomField"_qs);
        QVERIFY(field);
        field->forceActiveFocus();
        for (QChar c : u" weekly reports "_qs)
            QTest::keyClick(m_main.window, c.toLatin1());
        QCOMPARE(model->useCasesCustom(), u" weekly reports "_qs);

        // A refusal: its description, every answer kept.
        const QByteArray refusal = R"({"error":"unavailable","message":"Try again later"})";
        m_cloud.script(u"PATCH"_qs, u"/api/v1/auth/me"_qs, 503, refusal);
        click(u"useCasesDoneButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"onboardingErrorText"_qs), kUiTimeoutMs);
        QCOMPARE(item(u"onboardingErrorText"_qs)->property("text").toString(),
                 MorvaneClientError::httpError(503, QString::fromUtf8(refusal)).errorDescription());
        QVERIFY(item(u"onboardingView"_qs));
        QCOMPARE(model->selectedRole(), std::optional(u"engineer"_qs));
        QCOMPARE(model->orderedUseCases(), (QStringList {u"research"_qs, u"coding"_qs}));
        QVERIFY(!platform::Defaults::standard().boolValue(u"onboardingCompleted"_qs, false));

        // Again: the answers go, the questionnaire goes, the first task opens.
        click(u"useCasesDoneButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"onboardingView"_qs), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), kUiTimeoutMs);
        QVERIFY(platform::Defaults::standard().boolValue(u"onboardingCompleted"_qs, false));
        const QJsonArray sent = patches();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(bodyOf(sent.last()),
                 (QJsonObject {{u"role"_qs, u"engineer"_qs},
                               {u"role_custom"_qs, QString()},
                               {u"use_cases"_qs, QJsonArray {u"research"_qs, u"coding"_qs}},
                               {u"use_cases_custom"_qs, u"weekly reports"_qs},
                               {u"onboarding_completed"_qs, true}}));

        const app::OnboardingSetupProfile profile {
                u"engineer"_qs, {}, {u"research"_qs, u"coding"_qs}, u"weekly reports"_qs};
        const QString expected = profile.firstPrompt(app::OnboardingLanguage::english);
        QVERIFY(expected.contains(u"\nExtra need: weekly reports\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.requests(u"/message"_qs).isEmpty(), kUiTimeoutMs);
        const QJsonArray messages = m_engine.requests(u"/message"_qs);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(bodyOf(messages.first()).value(u"text").toString(), expected);
    }

    void nextStartShowsNoQuestionnaire()
    {
        m_main.supervisor->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_main.close();
        // Counted once the first window is gone: on a busy machine its own
        // reads can still be arriving while it closes.
        const int reads = onboardingReads();

        const int port = test::freePort();
        const int controlPort = test::freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(controlPort));
        m_engine.attach(port, controlPort);
        m_main.port = port;
        QVERIFY(m_main.open(test::quickSupervisorOptions(), this));
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), 30000);
        QCOMPARE(m_main.rootView().content(), app::RootView::Content::Shell);
        QVERIFY(!item(u"onboardingView"_qs));
        // The account's one read is the shell's billing load, whenever it
        // comes; the questionnaire's check makes none.
        const app::BillingCoordinator &billing = *m_main.host->shell()->billingCoordinator();
        QTRY_VERIFY_WITH_TIMEOUT(billing.billingInfo().has_value() && !billing.isLoading(),
                                 kUiTimeoutMs);
        QTest::qWait(300);
        QVERIFY(!item(u"onboardingView"_qs));
        QCOMPARE(onboardingReads(), reads + 1);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestOnboardingE2e)
#include "tst_onboarding_e2e.moc"
