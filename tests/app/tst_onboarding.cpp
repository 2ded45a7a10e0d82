// The onboarding answers: the role and use-case vocabularies in three
// languages, the onboarding language, the use-case summary, the template
// rules and the first prompt line by line; the screen's adaptive layout;
// the questionnaire's model with its notifications, option lists, role
// readiness and its submission against the cloud stand-in (the body sent,
// a refusal and a retry, no client, a time-out, two quick presses).
#include "app/onboarding/OnboardingLayout.h"
#include "app/onboarding/OnboardingSetupProfile.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "cloud/client/MorvaneClient.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using Lang = OnboardingLanguage;

// Registers both enums with Qt's meta-type system, so language_data(), templateRules_data() and
// firstPrompt_data() can pass them through typed QTest columns and QFETCH can read them back. The
// macro has to stand outside any namespace because it specialises a Qt template, hence the fully
// qualified names.
Q_DECLARE_METATYPE(vantor::app::OnboardingLanguage)
Q_DECLARE_METATYPE(vantor::app::OnboardingPromptTemplate)

namespace {

// Last line but one of the prompt in the four English rows of firstPrompt_data(). The Chinese and
// Japanese rows spell out their own wording, so a change to this sentence in one language leaves
// the others to be edited by hand.
const QString kStyleEn = u"Reply like you are guiding my first real trial: do not start with "
                         u"concepts, recommendation lists, tool logs, status tables, or multiple "
                         u"next steps."_qs;
// Closes the English prompts. It follows kStyleEn directly, with no blank line between them, and
// the comparison in firstPrompt() depends on that order.
const QString kLanguageEn =
        u"Reply in English by default; if I switch languages, follow my language."_qs;

// Writes to the standard defaults, which outlive a single test function. A language set here stays
// until the next write, which is why init() puts English back before each test and each data row.
void setAppLanguages(const QStringList &languages)
{
    platform::Defaults::standard().setValue(u"AppleLanguages"_qs, languages);
}

// Takes one recorded request and parses the text under "body" as JSON. A missing or malformed body
// gives an empty object, so a comparison with the expected answers fails in the ordinary way and
// nothing has to be checked before the call.
QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object();
}

} // namespace

// One cloud process and one account serve the whole class. initTestCase() starts the process and
// stores the account's key, init() resets the process and the language, client() builds a client
// signed in with that key, and a test then drives a fresh model through submit() and looks at
// patches() for what reached the wire. The test functions run in the order they are declared, yet
// none takes its answers from an earlier one, as each builds its own model.
class TestOnboarding : public QObject
{
    Q_OBJECT

    test::StubCloudProcess m_cloud;
    // The account's key, handed out once by addAccount() in initTestCase() and used as the bearer
    // token by client(). It is kept over every m_cloud.reset(), so the tests rely on the account
    // surviving a reset.
    QString m_key;

    // Each call makes a new client with its own AuthManager; what the clients have in common is
    // the account key and the shared session. That lets submitsTheAnswers() read the result back
    // through a client other than the one that sent it. Passing no timeouts keeps the defaults,
    // while timeoutShowsTheGeneralMessage() hands in a short request limit.
    std::shared_ptr<MorvaneClient> client(MorvaneClient::Timeouts timeouts = {})
    {
        auto auth = std::make_shared<AuthManager>();
        // Setting the token is asynchronous. It is waited for before the client is built, so a
        // request cannot leave without its authorisation.
        test::wait(auth->setBearerToken(m_key));
        return std::make_shared<MorvaneClient>(m_cloud.baseUrl(), std::move(auth),
                                               MorvaneClient::sharedSession(), timeouts);
    }
    // The recorded calls to the account path, narrowed to PATCH so that reads of the same path do
    // not disturb the counts. The order of the record is kept, which is what makes constLast() the
    // latest submission. The counts in the tests start from the reset in init().
    QList<QJsonObject> patches()
    {
        QList<QJsonObject> out;
        for (const QJsonValue &request : m_cloud.requests(u"/api/v1/auth/me"_qs)) {
            if (request.toObject().value(u"method").toString() == u"PATCH")
                out.append(request.toObject());
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cloud.start());
        // The environment belongs to the whole test process, so setting the certificate file once
        // here covers every client the tests build later. The path is asked for after start() and
        // put in place before the first client() call.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        // The account starts as not onboarded, so the value true read back in submitsTheAnswers()
        // has to come from the answers that were sent.
        m_key = m_cloud.addAccount(u"new@example.test"_qs, u"pw"_qs,
                                   {{u"onboarding_completed"_qs, false}});
        // A failed check in initTestCase() makes QTest skip the test functions, so an empty key
        // stops the run here and does not surface later as a row of refused requests.
        QVERIFY(!m_key.isEmpty());
    }

    void init()
    {
        // Runs before every test function and before every data row. The tests count requests from
        // zero and script their own replies, so neither may carry over from the test before.
        m_cloud.reset();
        setAppLanguages({u"en"_qs});
    }

    // ---- Vocabularies.

    void tablesAndLabels()
    {
        const QList<OnboardingRoleRow> &roles = onboardingRoleTable();
        QStringList keys;
        for (const OnboardingRoleRow &row : roles)
            keys.append(row.key);
        // The order is part of the contract, not just the set of keys:
        // optionListsFollowTheLanguage() takes "engineer" from row 1 and expects "other" last,
        // because the card grid is the table without that final row.
        QCOMPARE(keys,
                 (QStringList {u"product_manager"_qs, u"engineer"_qs, u"data_analyst"_qs,
                               u"marketing_content"_qs, u"sales_success"_qs, u"operations_admin"_qs,
                               u"designer"_qs, u"founder_executive"_qs, u"business_support"_qs,
                               u"other"_qs}));
        const OnboardingRoleRow &support = onboardingRoleRow(u"business_support"_qs);
        // Custom text counts for the "other" row alone. Here a regular row is given "ignored" and
        // still answers with its fixed label.
        QCOMPARE(onboardingRoleLabel(support, u"ignored"_qs, Lang::chinese),
                 u"财务 / 法务 / HR"_qs);
        QCOMPARE(onboardingRoleLabel(support, {}, Lang::japanese), u"財務 / 法務 / HR"_qs);
        QCOMPARE(onboardingRoleLabel(support, {}, Lang::english), u"Finance / Legal / HR"_qs);
        // The other row: the custom text trimmed, else the fixed label; any
        // key not in the table is the other row, matched case-sensitively.
        const OnboardingRoleRow &other = onboardingRoleRow(u"other"_qs);
        QCOMPARE(onboardingRoleLabel(other, u" \n Teacher \t"_qs, Lang::english), u"Teacher"_qs);
        QCOMPARE(onboardingRoleLabel(other, u"  "_qs, Lang::english), u"Other"_qs);
        QCOMPARE(onboardingRoleLabel(other, {}, Lang::chinese), u"其他"_qs);
        QCOMPARE(onboardingRoleLabel(other, {}, Lang::japanese), u"その他"_qs);
        QCOMPARE(onboardingRoleRow(u"Engineer"_qs).key, u"other"_qs);
        QCOMPARE(onboardingRoleRow(u"astronaut"_qs).key, u"other"_qs);
        QCOMPARE(onboardingRoleIcon(u"engineer"_qs), u"laptopcomputer"_qs);
        QCOMPARE(onboardingRoleIcon(u"sales_success"_qs), u"bubble.left.and.bubble.right"_qs);
        QCOMPARE(onboardingRoleIcon(u"other"_qs), u"ellipsis"_qs);
        // An unknown key gets the icon of the "other" row, in line with the row lookup above, so a
        // role this table does not know still has something to draw.
        QCOMPARE(onboardingRoleIcon(u"astronaut"_qs), u"ellipsis"_qs);

        // Use cases: raw values both ways, unknown for anything else.
        QStringList raws;
        // Checks the round trip for each row: kind to raw text and back to the same kind. The raw
        // texts are what the profile stores and the cloud receives, so renaming one changes the
        // wire form as well as this list.
        for (const OnboardingUseCaseRow &row : onboardingUseCaseTable()) {
            raws.append(useCaseRawValue(row.kind));
            QCOMPARE(useCaseKind(useCaseRawValue(row.kind)), row.kind);
            QVERIFY(!row.symbol.isEmpty());
        }
        QCOMPARE(raws,
                 (QStringList {u"docs_ppt"_qs, u"research"_qs, u"data_processing"_qs, u"coding"_qs,
                               u"mac_automation"_qs, u"calendar_scheduling"_qs}));
        QCOMPARE(useCaseKind(u"Coding"_qs), UseCaseKind::unknown);
        // The text "unknown" maps to the unknown kind and back, although that kind is not a row of
        // the table: the list of raw values above holds six entries without it. Code that walks
        // the table therefore never offers it as a choice.
        QCOMPARE(useCaseKind(u"unknown"_qs), UseCaseKind::unknown);
        QCOMPARE(useCaseRawValue(UseCaseKind::unknown), u"unknown"_qs);
        QCOMPARE(onboardingUseCaseLabel(UseCaseKind::unknown, Lang::english), u"Other"_qs);
        QCOMPARE(onboardingUseCaseLabel(UseCaseKind::unknown, Lang::chinese), u"其他"_qs);
        QCOMPARE(onboardingUseCaseLabel(UseCaseKind::unknown, Lang::japanese), u"その他"_qs);
        QCOMPARE(onboardingUseCaseLabel(UseCaseKind::research, Lang::japanese),
                 u"リサーチ / 情報整理"_qs);
        // The automation option names the desktop in every language.
        QCOMPARE(onboardingUseCaseLabel(UseCaseKind::macAutomation, Lang::english),
                 u"Desktop app automation"_qs);
        // The stored key remains mac_automation; the rule concerns the text a person reads. The
        // search is case-sensitive and looks for "Mac" as it would be written in a label.
        for (Lang language : {Lang::chinese, Lang::japanese, Lang::english})
            QVERIFY(!onboardingUseCaseLabel(UseCaseKind::macAutomation, language).contains(u"Mac"));
    }

    void language_data()
    {
        QTest::addColumn<QStringList>("bundle");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<Lang>("expected");
        QTest::newRow("ZH-hk") << QStringList {u"ZH-hk"_qs} << QStringList() << Lang::chinese;
        QTest::newRow("zh-Hant") << QStringList {u"zh-Hant-TW"_qs} << QStringList()
                                 << Lang::chinese;
        QTest::newRow("ja-JP") << QStringList {u"ja-JP"_qs} << QStringList() << Lang::japanese;
        // A non-empty bundle list settles the matter by itself. French is neither Chinese nor
        // Japanese, so the result is English, and the Japanese entry in the system list is not
        // consulted.
        QTest::newRow("fr") << QStringList {u"fr"_qs} << QStringList {u"ja"_qs} << Lang::english;
        // The first entry decides. Chinese in second place does not count, even though the first
        // entry is plain English, the same value the fallback gives.
        QTest::newRow("first only")
                << QStringList {u"en"_qs, u"zh"_qs} << QStringList() << Lang::english;
        // The system list takes over when the bundle list is empty, and it goes through the same
        // prefix matching: ja-JP gives Japanese. With both lists empty, as in the last row, the
        // answer is English.
        QTest::newRow("no bundle: system")
                << QStringList() << QStringList {u"ja-JP"_qs} << Lang::japanese;
        QTest::newRow("nothing") << QStringList() << QStringList() << Lang::english;
    }

    void language()
    {
        QFETCH(QStringList, bundle);
        QFETCH(QStringList, system);
        QFETCH(Lang, expected);
        // Both lists are passed in, so these rows do not depend on the language held in the
        // defaults. The form without arguments, which does read the defaults, is covered by
        // bundleLocalization().
        QCOMPARE(onboardingLanguage(bundle, system), expected);
    }

    // The localization the string tables resolve to, read anew on every call.
    void bundleLocalization()
    {
        // Unlike onboardingLanguage(), this step walks the preferences until one is supported:
        // fr-FR has no string table, so ja-JP is taken and reduced to "ja". The result is a list
        // of one. Traditional Chinese falls to zh-Hans, the one Chinese table named here, and a
        // list with no match or no entries gives "en".
        QCOMPARE(onboardingBundleLocalizations({u"fr-FR"_qs, u"ja-JP"_qs}), QStringList {u"ja"_qs});
        QCOMPARE(onboardingBundleLocalizations({u"zh-TW"_qs}), QStringList {u"zh-Hans"_qs});
        QCOMPARE(onboardingBundleLocalizations({u"en-GB"_qs, u"ja"_qs}), QStringList {u"en"_qs});
        QCOMPARE(onboardingBundleLocalizations({u"fr"_qs}), QStringList {u"en"_qs});
        QCOMPARE(onboardingBundleLocalizations({}), QStringList {u"en"_qs});
        setAppLanguages({u"ja"_qs});
        // The call without arguments goes from the stored preference to a localization and from
        // there to the enum. Three writes in one test show that no result is remembered between
        // calls. German ends at English through the fallback.
        QCOMPARE(onboardingLanguage(), Lang::japanese);
        setAppLanguages({u"zh-Hans"_qs});
        QCOMPARE(onboardingLanguage(), Lang::chinese);
        setAppLanguages({u"de"_qs});
        QCOMPARE(onboardingLanguage(), Lang::english);
    }

    void summary_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<QString>("english");
        // Up to three labels are joined as they are; from the fourth on, the first three are
        // followed by a count. An empty list gets its own wording, so the prompt does not end in a
        // bare colon.
        QTest::newRow("none") << 0 << u"未指定"_qs << u"未指定"_qs << u"not specified"_qs;
        QTest::newRow("one") << 1 << u"A"_qs << u"A"_qs << u"A"_qs;
        QTest::newRow("three") << 3 << u"A, B, C"_qs << u"A, B, C"_qs << u"A, B, C"_qs;
        // The languages count differently. With four labels, Chinese and Japanese state the total,
        // 4, while English states the rest, 4 - 3 = 1. With five the numbers are 5 and 2. Using
        // one number for all three would make some of the sentences wrong.
        QTest::newRow("four") << 4 << u"A, B, C 等 4 类工作"_qs << u"A, B, C など 4 種類"_qs
                              << u"A, B, C, and 1 more"_qs;
        QTest::newRow("five") << 5 << u"A, B, C 等 5 类工作"_qs << u"A, B, C など 5 種類"_qs
                              << u"A, B, C, and 2 more"_qs;
    }

    void summary()
    {
        QFETCH(int, count);
        // Takes the first count letters, so 0 gives an empty list and 4 gives A to D. Plain
        // letters keep the test on the joining rule and apart from the real label texts.
        const QStringList labels =
                QStringList {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}.mid(0, count);
        // QTEST compares with the data column of the given name, so one row checks the three
        // languages. A failed comparison returns from the function, and the languages after it are
        // not checked for that row.
        QTEST(onboardingUseCaseSummary(labels, Lang::chinese), "chinese");
        QTEST(onboardingUseCaseSummary(labels, Lang::japanese), "japanese");
        QTEST(onboardingUseCaseSummary(labels, Lang::english), "english");
    }

    void templateRules_data()
    {
        using T = OnboardingPromptTemplate;
        // The number that begins many row names is the place of the rule in the order of
        // precedence. The first rule that matches decides, so a row naming two conditions shows
        // which one wins. Moving a rule in the code means going through these rows again.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("useCases");
        QTest::addColumn<T>("expected");
        const QStringList four {u"docs_ppt"_qs, u"research"_qs, u"coding"_qs,
                                u"calendar_scheduling"_qs};
        // Four use cases together with the "other" role select the broad research template. The
        // list contains calendar_scheduling, which would lead to scheduling by rule 3, so the row
        // also proves that rule 1 comes first.
        QTest::newRow("1 other with four") << u"other"_qs << four << T::productResearch;
        QTest::newRow("1 unknown role with four") << u"astronaut"_qs << four << T::productResearch;
        // The border of rule 1: mid(0, 3) drops the calendar entry and leaves documents, research
        // and coding. Three are too few for rule 1, no scheduling answer remains, and coding by
        // rule 4 comes before research by rule 5 and documents by rule 6.
        QTest::newRow("other with three") << u"other"_qs << four.mid(0, 3) << T::coding;
        // Both the role and the first use case point to coding, yet one data use case is enough
        // for the spreadsheet template. The next row reaches the same result from the role, with
        // coding as the chosen use case.
        QTest::newRow("2 data use case")
                << u"engineer"_qs << QStringList {u"coding"_qs, u"data_processing"_qs}
                << T::spreadsheet;
        QTest::newRow("2 analyst before coding")
                << u"data_analyst"_qs << QStringList {u"coding"_qs} << T::spreadsheet;
        QTest::newRow("3 before 5") << u"product_manager"_qs
                                    << QStringList {u"calendar_scheduling"_qs} << T::scheduling;
        QTest::newRow("3 operations") << u"operations_admin"_qs << QStringList() << T::scheduling;
        QTest::newRow("3 founder")
                << u"founder_executive"_qs << QStringList {u"coding"_qs} << T::scheduling;
        QTest::newRow("4 engineer") << u"engineer"_qs << QStringList() << T::coding;
        QTest::newRow("5 designer") << u"designer"_qs << QStringList() << T::pageResearch;
        QTest::newRow("5 research")
                << u"sales_success"_qs << QStringList {u"research"_qs} << T::pageResearch;
        // Three rules fit here: documents by 6, automation by 7 and the business support role by
        // 8. The lowest number wins. With no use case at all the same role falls through to rule
        // 8, as a later row shows.
        QTest::newRow("6 docs") << u"business_support"_qs
                                << QStringList {u"docs_ppt"_qs, u"mac_automation"_qs}
                                << T::documentDrafting;
        QTest::newRow("7 automation")
                << u"other"_qs << QStringList {u"mac_automation"_qs} << T::desktopAutomation;
        QTest::newRow("8 business support")
                << u"business_support"_qs << QStringList() << T::documentTask;
        QTest::newRow("9 sales") << u"sales_success"_qs << QStringList() << T::customerFollowUp;
        QTest::newRow("10 other") << u"other"_qs << QStringList() << T::general;
        // "knitting" becomes the unknown kind and is still passed on in the list. It must neither
        // match a rule nor stop the fall to the general template.
        QTest::newRow("unknown kinds match nothing")
                << u"other"_qs << QStringList {u"knitting"_qs} << T::general;
    }

    void templateRules()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, useCases);
        QList<UseCaseKind> kinds;
        // The rows hold raw keys, as a stored profile does, and the rules work on kinds. The
        // conversion turns an unknown key into an entry of the unknown kind and does not drop it,
        // so the length of the list stays the same, which matters to the rule that counts use
        // cases.
        for (const QString &key : useCases)
            kinds.append(useCaseKind(key));
        QTEST(onboardingPromptTemplateKind(onboardingRoleRow(role), kinds), "expected");
        // Membership only: the reversed list picks the same template.
        std::reverse(kinds.begin(), kinds.end());
        QTEST(onboardingPromptTemplateKind(onboardingRoleRow(role), kinds), "expected");
    }

    void everyTemplateHasItsThreeLines()
    {
        // The cast from int takes the template values as running from 0 to 9 without gaps. A
        // template added to the enum is not visited until this bound is raised.
        for (int kind = 0; kind < 10; ++kind) {
            const auto t = OnboardingPromptTemplate(kind);
            const OnboardingPromptLines zh = onboardingPromptLines(t, Lang::chinese);
            const OnboardingPromptLines ja = onboardingPromptLines(t, Lang::japanese);
            const OnboardingPromptLines en = onboardingPromptLines(t, Lang::english);
            // The greeting keeps the punctuation of its language: a full-width comma in Chinese,
            // an ideographic comma in Japanese, and a comma with a space in English.
            QVERIFY(zh.opening.startsWith(u"Hi Vantor，"));
            QVERIFY(ja.opening.startsWith(u"Hi Vantor、"));
            QVERIFY(en.opening.startsWith(u"Hi Vantor, "));
            for (const OnboardingPromptLines *lines : {&zh, &ja, &en}) {
                QVERIFY(!lines->task.isEmpty() && !lines->setup.isEmpty());
                // Line breaks belong to firstPrompt(), which puts the parts together. A break
                // inside one of these texts would shift the lines after it.
                QVERIFY(!lines->opening.contains(u'\n') && !lines->task.contains(u'\n'));
                // The desktop, not a particular system, in every language.
                QVERIFY2(!QString(lines->opening + lines->task + lines->setup).contains(u"Mac"),
                         qPrintable(lines->opening));
            }
        }
        QCOMPARE(onboardingPromptLines(OnboardingPromptTemplate::desktopAutomation, Lang::english)
                         .task,
                 u"First ask me for one repetitive task on this computer; at the same time, give "
                 u"me 3 concrete examples that fit me to choose from (as A/B/C options). Then "
                 u"break it into automation steps."_qs);
        QVERIFY(onboardingPromptLines(OnboardingPromptTemplate::spreadsheet, Lang::english)
                        .task.contains(u"read one from my desktop"));
    }

    // ---- The first prompt.

    void firstPrompt_data()
    {
        QTest::addColumn<OnboardingSetupProfile>("profile");
        QTest::addColumn<Lang>("language");
        QTest::addColumn<QStringList>("lines");

        // The expected prompt is written as one entry per line, with {} for a blank one: opening,
        // blank, context, blank, task, setup, style and language. Coding wins for this engineer by
        // rule 4, although research comes first in the list of use cases.
        QTest::newRow("english engineer")
                << OnboardingSetupProfile {u"engineer"_qs, {}, {u"research"_qs, u"coding"_qs}, {}}
                << Lang::english
                << QStringList {
                           u"Hi Vantor, I want to try a coding task first — help me find risks and give test suggestions plus recommended fixes or optimizations."_qs,
                           {},
                           u"My context: Engineering / Technical; I want help with: Research / information synthesis, Coding / technical tasks"_qs,
                           {},
                           u"First ask whether I want to open a project folder or paste a diff; at the same time, mock up 3 concrete technical-task examples that fit me (as A/B/C options) so I can pick one directly, and provide mock code for my choice."_qs,
                           u"If existing code settings, an agent, or related tools need to be imported or enabled, help me check and handle that first."_qs,
                           kStyleEn,
                           kLanguageEn};
        // The row above with data_processing added. That single answer moves the template from
        // coding to spreadsheet by rule 2, while the context line still names all three use cases.
        // Three is the most the summary shows without a count.
        QTest::newRow("english spreadsheet wins")
                << OnboardingSetupProfile {u"engineer"_qs,
                                           {},
                                           {u"research"_qs, u"data_processing"_qs, u"coding"_qs},
                                           {}}
                << Lang::english
                << QStringList {
                           u"Hi Vantor, I want to try a spreadsheet task first — help me produce a verifiable result from a real file."_qs,
                           {},
                           u"My context: Engineering / Technical; I want help with: Research / information synthesis, Data processing / spreadsheets, Coding / technical tasks"_qs,
                           {},
                           u"You can first ask me to drop in an xlsx or csv; if I don't have a file handy, you can read one from my desktop, or mock up 3 concrete common spreadsheet-task examples for me to choose from (as A/B/C options). Then clean and analyze it and return 3 findings."_qs,
                           u"If spreadsheet handling needs setup, help me check and install or enable it first."_qs,
                           kStyleEn,
                           kLanguageEn};
        // Several edges in one profile. Five use cases with "other" reach rule 1, the summary
        // names three and adds "and 2 more", and the custom role is trimmed and takes the place of
        // the role label, so it is not repeated as a note. The extra need is blank after trimming,
        // so its line is left out entirely.
        QTest::newRow("english other, five use cases, no note")
                << OnboardingSetupProfile {u"other"_qs,
                                           u"  Teacher "_qs,
                                           {u"docs_ppt"_qs, u"research"_qs, u"data_processing"_qs,
                                            u"coding"_qs, u"calendar_scheduling"_qs},
                                           u" \n "_qs}
                << Lang::english
                << QStringList {
                           u"Hi Vantor, I want to try a deep research task first — help me quickly organize product and competitor information."_qs,
                           {},
                           u"My context: Teacher; I want help with: Docs / PPT, Research / information synthesis, Data processing / spreadsheets, and 2 more"_qs,
                           {},
                           u"First ask me for a product, competitor, URL, or keyword; then give me 3 concrete examples that fit me (as A/B/C options) so I can pick one directly. Then make a 5-point insight brief."_qs,
                           u"If browser automation or a related permission is needed, help me check and enable it first."_qs,
                           kStyleEn,
                           kLanguageEn};
        // With a regular role the custom text does not replace the label; it becomes a line of its
        // own, "Note: Team lead". The note and the extra need are trimmed and stand straight after
        // the context line, before the blank line, so this prompt has ten lines and not eight.
        QTest::newRow("english note and extra need")
                << OnboardingSetupProfile {u"sales_success"_qs,
                                           u" Team lead "_qs,
                                           {},
                                           u" Weekly reports\n"_qs}
                << Lang::english
                << QStringList {
                           u"Hi Vantor, I want to try a customer follow-up first — turn a conversation into next actions."_qs,
                           {},
                           u"My context: Sales / Customer Success; I want help with: not specified"_qs,
                           u"Note: Team lead"_qs,
                           u"Extra need: Weekly reports"_qs,
                           {},
                           u"First ask me to paste a customer conversation or meeting notes; at the same time, mock up 3 concrete customer follow-up scenarios that fit me to choose from (as A/B/C options), and mock up the full content for each. Then draft the follow-up."_qs,
                           u"Don't connect a customer-message tool on your own yet; instead, tell me which instant-messaging apps you can integrate with."_qs,
                           kStyleEn,
                           kLanguageEn};
        QTest::newRow("chinese engineer coding")
                << OnboardingSetupProfile {u"engineer"_qs, {}, {u"coding"_qs}, {}} << Lang::chinese
                << QStringList {
                           u"Hi Vantor，我想先试一次代码任务，你帮我发现风险，给出测试建议、推荐的修复或优化方案。"_qs,
                           {},
                           u"我的背景：工程 / 技术；想做：代码 / 技术任务"_qs,
                           {},
                           u"先问我是打开一个项目目录还是贴一段 diff；同时，请模拟 3 个具体的适合我的技术任务例子（A/B/C选项），方便我可以直接选一个，并且针对我的选择给出模拟代码。"_qs,
                           u"如果需要导入已有代码设置、agent 或相关工具，请先帮我确认并带我处理。"_qs,
                           u"请像带我完成第一次真实体验一样回复：不要先讲概念，不要列推荐清单，不要展示工具日志或状态表，也不要一次给多个下一步。"_qs,
                           u"默认用中文回复；如果我切换语言，再跟随我的语言。"_qs};
        // The unknown use case is still counted as an answer: the context line shows it as "其他"
        // and not as "未指定", which stands for an empty list. The template comes from the designer
        // role by rule 5, as the unknown kind matches no rule.
        QTest::newRow("chinese note and extra")
                << OnboardingSetupProfile {u"designer"_qs,
                                           u"插画"_qs,
                                           {u"knitting"_qs},
                                           u"做海报"_qs}
                << Lang::chinese
                << QStringList {
                           u"Hi Vantor，我想先试一次深度调研，看看你能不能帮我快速评估一个页面、竞品或产品想法。"_qs,
                           {},
                           u"我的背景：设计 / 创意；想做：其他"_qs,
                           u"补充：插画"_qs,
                           u"额外需求：做海报"_qs,
                           {},
                           u"先问我一个网址、竞品名或产品想法；同时，请给我 3 个具体的适合我的例子（A/B/C选项），方便我可以直接选一个。然后帮我做一版调研或页面评审。"_qs,
                           u"如果需要浏览器自动化或相关权限，请先帮我获取并开启。"_qs,
                           u"请像带我完成第一次真实体验一样回复：不要先讲概念，不要列推荐清单，不要展示工具日志或状态表，也不要一次给多个下一步。"_qs,
                           u"默认用中文回复；如果我切换语言，再跟随我的语言。"_qs};
        // The emptiest profile that still has a role. The fixed label "その他" stands in for the
        // missing description, the summary says that nothing was specified, and the general
        // template supplies the opening.
        QTest::newRow("japanese other, nothing chosen")
                << OnboardingSetupProfile {u"other"_qs, {}, {}, {}} << Lang::japanese
                << QStringList {
                           u"Hi Vantor、まずタスクを試したいです。価値のある結果を出すのを手伝ってください。"_qs,
                           {},
                           u"私の背景：その他；やりたいこと：未指定"_qs,
                           {},
                           u"まず今いちばん進めたい小さなことを1つ聞いてください。同時に、私に合う具体的な例を3つ（A/B/C の選択肢として）出して選ばせてください。"_qs,
                           u"私が返信した後に、Generative-UI を使って出力してください。構成を明確にし、多面的に分析してください。"_qs,
                           u"最初の実体験を案内するように返信してください。概念説明、おすすめ一覧、ツールログ、状態表、複数の次ステップから始めないでください。"_qs,
                           u"デフォルトでは日本語で返信してください。私が言語を切り替えたら、その言語に合わせてください。"_qs};
        // A role key outside the table is treated as "other" here too, with its fixed label. The
        // extra need gets its line without a note before it, so the two optional lines are
        // independent of each other.
        QTest::newRow("japanese note and extra")
                << OnboardingSetupProfile {u"astronaut"_qs,
                                           {},
                                           {u"calendar_scheduling"_qs},
                                           u"会議"_qs}
                << Lang::japanese
                << QStringList {
                           u"Hi Vantor、まずスケジュール整理を試したいです。今週の予定と follow-up を1つずつ並べて見せてください。"_qs,
                           {},
                           u"私の背景：その他；やりたいこと：カレンダー / スケジュール調整"_qs,
                           u"追加要望：会議"_qs,
                           {},
                           u"私に合う Morning Brief を提案してください。その後、優先順位と follow-up のリストを作ってください。"_qs,
                           u"カレンダー権限が必要な場合は、先に取得して有効化まで案内してください。"_qs,
                           u"最初の実体験を案内するように返信してください。概念説明、おすすめ一覧、ツールログ、状態表、複数の次ステップから始めないでください。"_qs,
                           u"デフォルトでは日本語で返信してください。私が言語を切り替えたら、その言語に合わせてください。"_qs};
    }

    void firstPrompt()
    {
        QFETCH(OnboardingSetupProfile, profile);
        QFETCH(Lang, language);
        QFETCH(QStringList, lines);
        const QString prompt = profile.firstPrompt(language);
        // split() keeps empty parts by default, so a missing or doubled blank line changes the
        // list and fails the comparison. A null and an empty QString compare equal in Qt, which is
        // why {} can stand for a blank line in the rows.
        QCOMPARE(prompt.split(u'\n'), lines);
        QVERIFY(!prompt.endsWith(u'\n'));
    }

    void wireForm()
    {
        const OnboardingSetupProfile profile {
                u"other"_qs, u"Teacher"_qs, {u"coding"_qs, u"calendar_scheduling"_qs}, u"more"_qs};
        // Four answers become five keys: onboarding_completed is always true in this expectation,
        // because sending the form is what ends the onboarding. Objects compare without regard to
        // the order of their keys, but the use cases form an array, and there the order counts.
        QCOMPARE(profile.wireForm().toJson(),
                 (QJsonObject {
                         {u"role"_qs, u"other"_qs},
                         {u"role_custom"_qs, u"Teacher"_qs},
                         {u"use_cases"_qs, QJsonArray {u"coding"_qs, u"calendar_scheduling"_qs}},
                         {u"use_cases_custom"_qs, u"more"_qs},
                         {u"onboarding_completed"_qs, true}}));
    }

    // ---- The screen's layout.

    void layout_data()
    {
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("brand");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("step");
        // The step column stops growing at 620, as this row and the one for 2000 show. Here the
        // parts fill the width, 340 + 40 + 620 = 1000; at 2000 they add up to 620 + 72 + 620 =
        // 1312 and the rest stays free.
        QTest::newRow("1000") << 1000.0 << 340.0 << 40.0 << 620.0;
        // The gap does not go below 36, and the step column takes what is left: 700 - 280 - 36 =
        // 384.
        QTest::newRow("700") << 700.0 << 280.0 << 36.0 << 384.0;
        QTest::newRow("2000") << 2000.0 << 620.0 << 72.0 << 620.0;
        QTest::newRow("500") << 500.0 << 210.0 << 36.0 << 254.0;
        // Too narrow for all three parts: 60 - 25.2 - 36 = -1.2, so the step column is held at 0.
        // A negative width must not reach the layout. The last row applies the same rule to the
        // brand column, where the content width itself is below zero.
        QTest::newRow("60") << 60.0 << 25.2 << 36.0 << 0.0;
        QTest::newRow("0") << 0.0 << 0.0 << 36.0 << 0.0;
        QTest::newRow("-44") << -44.0 << 0.0 << 36.0 << 0.0;
    }

    void layout()
    {
        QFETCH(double, content);
        const OnboardingScreenLayout::Columns columns = OnboardingScreenLayout::columns(content);
        // Doubles are compared with a relative tolerance, which absorbs the rounding in a value
        // such as 25.2. Near zero that tolerance vanishes, so the rows expecting 0 require a true
        // zero from the clamping.
        QTEST(columns.brand, "brand");
        QTEST(columns.gap, "gap");
        QTEST(columns.step, "step");
    }

    void layoutEdges()
    {
        // Both sides of each limit are tested. The wider padding begins at 980 itself, whereas the
        // brand counts as wide only above 520, so one limit is inclusive and the other is not.
        QCOMPARE(OnboardingScreenLayout::outerPadding(979), 22.0);
        QCOMPARE(OnboardingScreenLayout::outerPadding(980), 28.0);
        QVERIFY(!OnboardingScreenLayout::isWideBrand(520));
        QVERIFY(OnboardingScreenLayout::isWideBrand(521));
        // The smaller bound decides the side. In the first call the result follows the width, 400
        // × 1.08 = 432; in the second it follows the height, 300 × 0.78 = 234.
        QCOMPARE(OnboardingScreenLayout::logoSide(400, 1000), 432.0);
        QCOMPARE(OnboardingScreenLayout::logoSide(400, 300), 234.0);
    }

    // ---- The model.

    void notifiesOnRealChangesOnly()
    {
        OnboardingViewModel model;
        QCOMPARE(model.step(), OnboardingViewModel::Step::role);
        QVERIFY(!model.selectedRole());
        QVERIFY(!model.isSubmitting());
        QVERIFY(!model.errorMessage());

        // The spies are created after the checks of the initial state and before the first setter,
        // so each count covers exactly the calls below. A setter that announces an unchanged value
        // could send a binding round in circles.
        QSignalSpy step(&model, &OnboardingViewModel::stepChanged);
        QSignalSpy role(&model, &OnboardingViewModel::selectedRoleChanged);
        QSignalSpy custom(&model, &OnboardingViewModel::roleCustomChanged);
        QSignalSpy cases(&model, &OnboardingViewModel::selectedUseCasesChanged);
        QSignalSpy extra(&model, &OnboardingViewModel::useCasesCustomChanged);
        QSignalSpy client(&model, &OnboardingViewModel::clientChanged);

        // Writes the values a new model already holds. Each setter has to compare before it
        // stores, and that includes "no role" and the empty set.
        model.setStep(OnboardingViewModel::Step::role);
        model.setSelectedRole(std::nullopt);
        model.setRoleCustom(QString());
        model.setSelectedUseCases({});
        model.setUseCasesCustom(QString());
        for (QSignalSpy *spy : {&step, &role, &custom, &cases, &extra})
            QCOMPARE(spy->count(), 0);

        model.setStep(OnboardingViewModel::Step::useCases);
        // Step number 2 is the use-case step, which the line above has already selected, so the
        // two calls together announce one change. Both setters lead to the same state.
        model.setStepNumber(2);
        model.setSelectedRole(u"engineer"_qs);
        model.setSelectedRole(u"engineer"_qs);
        model.setRoleCustom(u"a"_qs);
        model.setRoleCustom(u"a"_qs);
        model.setSelectedUseCases({u"coding"_qs, u"research"_qs});
        // The selection is a set: the same two keys in another order are the same value and are
        // not announced again. The order for display and sending comes from orderedUseCases().
        model.setSelectedUseCases({u"research"_qs, u"coding"_qs});
        model.setUseCasesCustom(u"x"_qs);
        model.setUseCasesCustom(u"x"_qs);
        for (QSignalSpy *spy : {&step, &role, &custom, &cases, &extra})
            QCOMPARE(spy->count(), 1);
        // An empty text is a value, unlike no role at all.
        model.setSelectedRole(QString());
        QCOMPARE(role.count(), 2);
        model.setSelectedRole(std::nullopt);
        QCOMPARE(role.count(), 3);

        // The client always announces, even the same one again.
        model.setClient(nullptr);
        model.setClient(nullptr);
        QCOMPARE(client.count(), 2);
    }

    void optionListsFollowTheLanguage()
    {
        // The option lists are static and read the stored language themselves, so this write has
        // to come before the call. No model exists yet at this point.
        setAppLanguages({u"ja-JP"_qs});
        QList<OnboardingViewModel::RoleOption> roles = OnboardingViewModel::roleOptions();
        QCOMPARE(roles.size(), 10);
        QCOMPARE(roles.constLast().key, u"other"_qs);
        QCOMPARE(roles.constLast().label, u"その他"_qs);
        QCOMPARE(roles.constFirst().label, u"プロダクト / プロジェクト管理"_qs);
        // Rebuilt on every read: a new language shows at once.
        setAppLanguages({u"zh-Hans"_qs});
        QCOMPARE(OnboardingViewModel::roleOptions().constLast().label, u"其他"_qs);
        const QList<OnboardingViewModel::UseCaseOption> cases =
                OnboardingViewModel::useCaseOptions();
        QCOMPARE(cases.size(), 6);
        QCOMPARE(cases.at(3),
                 (OnboardingViewModel::UseCaseOption {u"coding"_qs, u"代码 / 技术任务"_qs,
                                                      u"terminal"_qs}));
        setAppLanguages({u"en"_qs});
        OnboardingViewModel model;
        OnboardingChoiceListModel *roleCards = model.roleChoiceRows();
        OnboardingChoiceListModel *useCases = model.useCaseChoiceRows();
        // The testers stay attached until the function ends and check the models' signals and
        // indexes during all the choices made below. In QtTest mode an inconsistency is reported
        // as a failure of this test.
        const QAbstractItemModelTester roleTester(
                roleCards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester useCaseTester(
                useCases, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The grid holds every role but "other", which has its own card.
        QCOMPARE(roleCards->rowCount(), int(OnboardingViewModel::roleOptions().size()) - 1);
        const QModelIndex first = roleCards->index(0);
        QCOMPARE(first.data(OnboardingChoiceListModel::LabelRole).toString(),
                 u"Product / Project Management"_qs);
        QCOMPARE(first.data(OnboardingChoiceListModel::IconNameRole).toString(),
                 u"rectangle.stack"_qs);
        for (const OnboardingChoice &role : roleCards->rows())
            QVERIFY(role.key != u"other");
        QCOMPARE(model.otherRoleLabel(), OnboardingViewModel::roleOptions().constLast().label);
        QCOMPARE(model.otherRoleIcon(), u"ellipsis"_qs);
        QCOMPARE(useCases->rowCount(), 6);

        // An answer moves the marks in place: only the cards whose mark
        // changed change.
        const auto markedKeys = [](const OnboardingChoiceListModel *rows) {
            QStringList out;
            for (const OnboardingChoice &row : rows->rows()) {
                if (row.isSelected)
                    out << row.key;
            }
            return out;
        };
        // The spies start after the first reading of the lists, so they count what the choices
        // cause and not how the rows were filled.
        QSignalSpy resets(roleCards, &QAbstractItemModel::modelReset);
        QSignalSpy changed(roleCards, &QAbstractItemModel::dataChanged);
        const QString engineer = roleCards->rows().at(1).key;
        model.chooseRole(engineer);
        QCOMPARE(markedKeys(roleCards), QStringList {engineer});
        QCOMPARE(changed.count(), 1);
        // The first argument of dataChanged is the top left index. Row 1 is "engineer", so the
        // signal names the card that changed and not the whole grid.
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
        model.chooseRole(u"other"_qs);
        // "other" has no card in this grid, so the one visible change is the mark leaving
        // "engineer". That is the second signal. A reset would also give the right marks, but a
        // view would then build its cards anew.
        QVERIFY(markedKeys(roleCards).isEmpty());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(resets.count(), 0);
        model.toggleUseCase(u"coding"_qs);
        QCOMPARE(markedKeys(useCases), QStringList {u"coding"_qs});
        // Row 3 of the use-case table is "coding". This reads the mark the way a view does,
        // through the item role, to show that it agrees with rows().
        QCOMPARE(useCases->index(3).data(OnboardingChoiceListModel::IsSelectedRole).toBool(), true);
        model.toggleUseCase(u"coding"_qs);
        QVERIFY(markedKeys(useCases).isEmpty());
    }

    void roleReadiness_data()
    {
        QTest::addColumn<QString>("role"); // empty: none chosen
        QTest::addColumn<QString>("custom");
        QTest::addColumn<bool>("ready");
        QTest::newRow("none") << QString() << QString() << false;
        QTest::newRow("regular") << u"designer"_qs << QString() << true;
        QTest::newRow("other, empty") << u"other"_qs << QString() << false;
        QTest::newRow("other, blanks") << u"other"_qs << u" \n\t "_qs << false;
        QTest::newRow("other, one letter") << u"other"_qs << u" T "_qs << true;
    }

    void roleReadiness()
    {
        QFETCH(QString, role);
        QFETCH(QString, custom);
        OnboardingViewModel model;
        // An empty text is itself a value for the role, so the setter is skipped for the row in
        // which nothing is chosen. Passing the empty text on would test another state.
        if (!role.isEmpty())
            model.setSelectedRole(role);
        // The description matters for "other" alone, where at least one character must remain
        // after trimming: " T " is ready, while blanks, tabs and line breaks are not. A regular
        // role is ready without any text.
        model.setRoleCustom(custom);
        QTEST(model.canContinueFromRole(), "ready");
    }

    void choosingAndToggling()
    {
        OnboardingViewModel model;
        model.chooseRole(u"other"_qs);
        model.setRoleCustom(u"Teacher"_qs);
        // A regular role clears the description; "other" again starts empty.
        model.chooseRole(u"engineer"_qs);
        QCOMPARE(model.roleCustom(), QString());
        model.chooseRole(u"other"_qs);
        model.setRoleCustom(u"Teacher"_qs);
        // Choosing "other" while it is already the role must not count as a change of role.
        // Pressing the card again would otherwise wipe the description just typed.
        model.chooseRole(u"other"_qs);
        QCOMPARE(model.roleCustom(), u"Teacher"_qs);
        QCOMPARE(model.selectedRole(), std::optional(u"other"_qs));

        // The calls follow a different order from the table on purpose: calendar_scheduling is
        // chosen first but comes out after coding, whose row is higher up. Research is toggled
        // twice and so ends up not chosen.
        model.toggleUseCase(u"calendar_scheduling"_qs);
        model.toggleUseCase(u"coding"_qs);
        model.toggleUseCase(u"research"_qs);
        model.toggleUseCase(u"research"_qs);
        // The setter accepts any key, so an unknown one can enter the set. orderedUseCases() goes
        // by the table and leaves it out, which keeps it from the cards and from the profile.
        model.setSelectedUseCases(model.selectedUseCases() + QSet<QString> {u"bogus"_qs});
        QCOMPARE(model.orderedUseCases(), (QStringList {u"coding"_qs, u"calendar_scheduling"_qs}));
    }

    // The questionnaire's free texts are one line: control characters
    // pasted into them (a bell, an escape, a tab, C1 controls) are dropped
    // before the answers, and the first message made of them, hold them.
    void freeTextsDropControlCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("bell, escape and tab")
                << u"Ctrl\u0007Bell\u001bEsc\tTab"_qs << u"CtrlBellEsc Tab"_qs;
        // The pair of carriage return and line feed gives one space, not two, and the delete
        // character goes without leaving one.
        QTest::newRow("line breaks and delete") << u"one\r\ntwo\u007f"_qs << u"one two"_qs;
        // U+0085 is the next-line control, so it turns into a space like other line breaks. U+009B
        // separates nothing and is dropped, which gives "a bc".
        QTest::newRow("C1 controls") << u"a\u0085b\u009bc"_qs << u"a bc"_qs;
        // The entire colour sequence goes, from the escape to the closing m. Dropping the escape
        // alone would leave "[1;31mRed" in the text.
        QTest::newRow("pasted colour") << u"\u001b[1;31mRed"_qs << u"Red"_qs;
        QTest::newRow("other letters stay") << u"先生 é"_qs << u"先生 é"_qs;
    }
    void freeTextsDropControlCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        OnboardingViewModel model;
        model.chooseRole(u"other"_qs);
        // Both free texts get the same input, since the same rule holds for the two fields. The
        // result is read back from the model before any submission, so the text shown on the
        // screen is already the reduced one.
        model.setRoleCustom(typed);
        model.setUseCasesCustom(typed);
        QCOMPARE(model.roleCustom(), kept);
        QCOMPARE(model.useCasesCustom(), kept);
    }

    void submitsTheAnswers()
    {
        OnboardingViewModel model;
        model.setClient(client());
        model.chooseRole(u"other"_qs);
        model.setRoleCustom(u"  T  "_qs);
        model.toggleUseCase(u"calendar_scheduling"_qs);
        model.toggleUseCase(u"coding"_qs);
        model.setUseCasesCustom(u"\n more \n"_qs);
        QList<OnboardingSetupProfile> delivered;
        QSignalSpy submitting(&model, &OnboardingViewModel::isSubmittingChanged);
        // The callback writes to a local list by reference. Waiting for the task keeps this
        // function, and with it the list and the model, alive until the callback can no longer
        // run.
        test::wait(model.submit([&](const OnboardingSetupProfile &p) { delivered.append(p); }));

        QCOMPARE(delivered.size(), 1);
        // The delivered profile is in its final form: both texts are trimmed, and coding stands
        // before calendar_scheduling although it was chosen later. The body checked below has to
        // agree with it value for value.
        QCOMPARE(delivered.constFirst(),
                 (OnboardingSetupProfile {u"other"_qs,
                                          u"T"_qs,
                                          {u"coding"_qs, u"calendar_scheduling"_qs},
                                          u"more"_qs}));
        // Busy until the screen goes.
        QVERIFY(model.isSubmitting());
        // One signal means that the flag went up and did not come down again. Clearing it on
        // success would add a second signal and make the button usable while the screen is still
        // closing.
        QCOMPARE(submitting.count(), 1);
        QVERIFY(!model.errorMessage());
        const QList<QJsonObject> sent = patches();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(test::requestHeaders(sent.constFirst()).value(u"content-type").toString(),
                 u"application/json"_qs);
        QCOMPARE(bodyOf(sent.constFirst()),
                 (QJsonObject {
                         {u"role"_qs, u"other"_qs},
                         {u"role_custom"_qs, u"T"_qs},
                         {u"use_cases"_qs, QJsonArray {u"coding"_qs, u"calendar_scheduling"_qs}},
                         {u"use_cases_custom"_qs, u"more"_qs},
                         {u"onboarding_completed"_qs, true}}));
        // The stand-in keeps the answers: the account reads as onboarded.
        QCOMPARE(test::wait(client()->fetchOnboarding()), std::optional(true));

        // Once succeeded, another press does nothing.
        test::wait(model.submit([&](const OnboardingSetupProfile &p) { delivered.append(p); }));
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(patches().size(), 1);
    }

    void regularRoleSendsNoRoleText()
    {
        OnboardingViewModel model;
        model.setClient(client());
        // The text is set while no regular role has been chosen, as after a change of mind. The
        // profile must leave it out for "engineer"; otherwise the first prompt would carry it as a
        // note.
        model.setRoleCustom(u"left over"_qs);
        model.setSelectedRole(u"engineer"_qs);
        std::optional<OnboardingSetupProfile> delivered;
        test::wait(model.submit([&](const OnboardingSetupProfile &p) { delivered = p; }));
        QVERIFY(delivered);
        QCOMPARE(delivered->roleCustom, QString());
        // No use case is a valid answer: submit() goes through with an empty list, and the body
        // holds an empty array.
        QCOMPARE(delivered->useCases, QStringList());
        QCOMPARE(bodyOf(patches().constLast()).value(u"role_custom").toString(), QString());
        QCOMPARE(bodyOf(patches().constLast()).value(u"use_cases").toArray(), QJsonArray());
    }

    void guards()
    {
        OnboardingViewModel model;
        int calls = 0;
        const auto count = [&calls](const OnboardingSetupProfile &) { ++calls; };
        // No role: nothing at all, not even a message.
        model.setClient(client());
        // The client is in place, so the missing role is the reason that nothing happens. No
        // message is needed, because canContinueFromRole() is false in this state as well.
        test::wait(model.submit(count));
        QVERIFY(!model.errorMessage());
        QVERIFY(!model.isSubmitting());
        // No client: the message, nothing sent.
        model.setClient(nullptr);
        model.setSelectedRole(u"designer"_qs);
        // The reverse case: a role but no client. The user has done everything asked, so silence
        // would be confusing and the general message is shown. The busy flag has to be down
        // afterwards, or a retry would be impossible.
        test::wait(model.submit(count));
        QCOMPARE(model.errorMessage(), std::optional(OnboardingViewModel::submitFailedText()));
        QVERIFY(!model.isSubmitting());
        QCOMPARE(calls, 0);
        QVERIFY(patches().isEmpty());
        // Without a table the key itself shows.
        QCOMPARE(OnboardingViewModel::submitFailedText(), u"提交失败，请重试"_qs);
    }

    void refusalThenRetryWithNewAnswers()
    {
        OnboardingViewModel model;
        model.setClient(client());
        model.setSelectedRole(u"designer"_qs);
        model.toggleUseCase(u"research"_qs);
        const QByteArray refusal = R"({"error":"unavailable","message":"Try later"})";
        // The scripted reply answers one request. The retry further down reaches the ordinary
        // handling again without anything being removed, and that is how the test gets a refusal
        // followed by a success.
        m_cloud.script(u"PATCH"_qs, u"/api/v1/auth/me"_qs, 503, refusal);
        QList<OnboardingSetupProfile> delivered;
        const auto keep = [&](const OnboardingSetupProfile &p) { delivered.append(p); };
        test::wait(model.submit(keep));
        QVERIFY(delivered.isEmpty());
        // The message is built from the status and the raw body in the same way as for any client
        // error, and the expected text is derived from that same function. The check after it
        // makes sure that the server's own sentence is part of it.
        QCOMPARE(model.errorMessage(),
                 std::optional(MorvaneClientError::httpError(503, QString::fromUtf8(refusal))
                                       .errorDescription()));
        QVERIFY(model.errorMessage()->contains(u"Try later"));
        QVERIFY(!model.isSubmitting());
        // Every answer is kept; the message stays while answers change.
        QCOMPARE(model.selectedRole(), std::optional(u"designer"_qs));
        QCOMPARE(model.orderedUseCases(), QStringList {u"research"_qs});
        model.toggleUseCase(u"docs_ppt"_qs);
        model.setUseCasesCustom(u"decks"_qs);
        QVERIFY(model.errorMessage());

        // The new attempt takes the answers as they are now, including the two changed after the
        // refusal, and clears the old message. "docs_ppt" was added last but is delivered first,
        // by table order.
        test::wait(model.submit(keep));
        QVERIFY(!model.errorMessage());
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(delivered.constFirst(),
                 (OnboardingSetupProfile {
                         u"designer"_qs, {}, {u"docs_ppt"_qs, u"research"_qs}, u"decks"_qs}));
        // The refused request counts as well: it reached the cloud and was recorded, so one
        // refusal and one success make two.
        QCOMPARE(patches().size(), 2);
    }

    // A session the cloud no longer takes is told as every page tells it,
    // not by its status; the answers stay for Done once signed in again.
    void expiredSessionKeepsTheAnswers()
    {
        OnboardingViewModel model;
        model.setClient(client());
        model.setSelectedRole(u"designer"_qs);
        model.toggleUseCase(u"research"_qs);
        // The notification centre is shared by the process, so the spy has to exist before
        // submit() runs. The count of exactly one shows that the expiry is announced once for one
        // refused request.
        QSignalSpy expired(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        m_cloud.script(u"PATCH"_qs, u"/api/v1/auth/me"_qs, 401,
                       R"({"error":"unauthorized","message":"Session expired"})");
        bool completed = false;
        test::wait(model.submit([&](const OnboardingSetupProfile &) { completed = true; }));
        QVERIFY(!completed);
        QCOMPARE(expired.count(), 1);
        // An expired session leaves no message on this page, in contrast to the 503 above, because
        // the notification already tells the user. The busy flag still has to drop, so that the
        // kept answers can be sent after signing in.
        QCOMPARE(model.errorMessage(), std::nullopt);
        QVERIFY(!model.isSubmitting());
        QCOMPARE(model.selectedRole(), std::optional(u"designer"_qs));
        QCOMPARE(model.orderedUseCases(), QStringList {u"research"_qs});
    }

    void timeoutShowsTheGeneralMessage()
    {
        MorvaneClient::Timeouts quick;
        // The request limit of 300 ms runs out long before the 3000 given to script() below. The
        // other limits keep their defaults. Bringing the two numbers closer together would make
        // the outcome depend on the speed of the machine.
        quick.request = std::chrono::milliseconds(300);
        OnboardingViewModel model;
        model.setClient(client(quick));
        model.setSelectedRole(u"engineer"_qs);
        m_cloud.script(u"PATCH"_qs, u"/api/v1/auth/me"_qs, 0, {}, 3000);
        bool completed = false;
        test::wait(model.submit([&](const OnboardingSetupProfile &) { completed = true; }));
        QVERIFY(!completed);
        // A time-out brings no reply to quote, so the general text is shown, the same one as
        // without a client.
        QCOMPARE(model.errorMessage(), std::optional(OnboardingViewModel::submitFailedText()));
        QVERIFY(!model.isSubmitting());
    }

    void twoQuickPressesSendOnce()
    {
        OnboardingViewModel model;
        model.setClient(client());
        model.setSelectedRole(u"engineer"_qs);
        int calls = 0;
        const auto count = [&calls](const OnboardingSetupProfile &) { ++calls; };
        // Both start before the first answer arrives.
        QCoro::Task<> first = model.submit(count);
        QVERIFY(model.isSubmitting());
        QCoro::Task<> second = model.submit(count);
        // Tasks can be moved but not copied, hence std::move. Both are waited for before the
        // function ends, as the callback refers to the local counter and the coroutines work on
        // the local model.
        test::wait(std::move(second));
        test::wait(std::move(first));
        QCOMPARE(calls, 1);
        QCOMPARE(patches().size(), 1);
    }

    void submitAnswersAnnouncesCompletion()
    {
        OnboardingViewModel model;
        model.setClient(client());
        model.setSelectedRole(u"founder_executive"_qs);
        QSignalSpy completed(&model, &OnboardingViewModel::completed);
        // This entry point returns no task to wait for, so the outcome has to be observed through
        // the completed signal. The spy is attached beforehand, and the macro below runs the event
        // loop until the signal arrives, for at most 20 seconds.
        model.submitAnswers();
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
        // The signal carries the answers as separate arguments: the role is at position 0 and the
        // list of use cases at position 2. Reordering the signal's parameters would break
        // receivers that rely on these places.
        QCOMPARE(completed.constFirst().at(0).toString(), u"founder_executive"_qs);
        QCOMPARE(completed.constFirst().at(2).toStringList(), QStringList());
    }

    void adoptsTheHandedClient()
    {
        OnboardingViewModel model;
        MorvaneClientHandle handle(client());
        // adoptClient() takes a plain QObject pointer and looks for a handle behind it. The model
        // then holds the same client as the handle, not a second one.
        model.adoptClient(&handle);
        QCOMPARE(model.client(), handle.client());
        model.adoptClient(nullptr);
        QVERIFY(!model.client());
        QObject other;
        // An object that is not a handle is accepted without a crash and leaves the model with no
        // client, as a null pointer does.
        model.adoptClient(&other);
        QVERIFY(!model.client());
    }
};

// Supplies main() with a core application and no GUI, which is enough for the models, the timers
// and the network waits used here. The moc include after it is needed because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
