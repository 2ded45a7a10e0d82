// The billing page: its number and usage texts, the credit and refill
// selections, the plan cards' rules and confirmation texts by tables; then
// the page's model against morvane-stub (a Pro account with usage, credits
// and a promotion; Buy, the refill switch and amount, Max to Pro, a refill
// answered 400, no packs, leaving during the load).

#include "app/billing/BillingCoordinator.h"
#include "app/billing/BillingFormats.h"
#include "app/billing/BillingPlanCards.h"
#include "app/billing/BillingTabModel.h"
#include "app/shell/AppSetup.h"
#include "cloud/client/MorvaneClient.h"
#include "core/CompactCount.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/LanguageScope.h"
#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

using namespace vantor;
using namespace vantor::app;
namespace fmt = vantor::app::BillingFormats;
namespace cards = vantor::app::BillingPlanCards;
using Action = BillingPlanCards::PlanCardAction;

// The data tables carry these optionals as columns, which pass through QVariant and so need a
// registered metatype. An empty optional stays distinct from zero there, which the count and tier
// tables depend on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<vantor::PlanTier>)

namespace {

// The account is registered with the stub once, in initTestCase; connected() then signs in with
// the key that call returned. The .test domain is reserved, so the address belongs to nobody.
const QString kEmail = u"payer@example.test"_qs;

// Keeps the addresses it is asked to open instead of starting a browser. The coordinator shares
// ownership of it through its Environment while the fixture keeps its own pointer, so a test can
// read the list at any time. An empty list is the proof that a plan change went through without a
// checkout page.
class RecordingOpener final : public URLOpening
{
public:
    // Appending keeps the order of opening, so the first entry is the first page the test caused
    // to be opened.
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Serialises a control body without indentation or line breaks.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The default pack is not checked against the list, and the tests use that: pricing(500, {},
// {1000, 5000}, 2500) describes a price list whose default is not on offer.
CreditPricing pricing(qint64 rate, std::optional<qint64> promo = std::nullopt,
                      QList<qint64> packs = {1000, 2500, 5000, 10000}, qint64 defaultPack = 2500)
{
    CreditPricing out;
    out.perMillionCents = rate;
    out.promoPerMillionCents = promo;
    out.packCents = std::move(packs);
    out.defaultPackCents = defaultPack;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, with the rows of the slot of the same name ending in
// _data where there is one. The stub process and its account are shared by all tests; settings,
// clock and opener are rebuilt in init. Anything a test changes inside the stub therefore lasts
// until init resets it.
class TestBillingTab : public QObject
{
    Q_OBJECT

    test::StubCloudProcess m_stub;
    // Set once in initTestCase and used as the bearer token of the coordinators that connected()
    // builds.
    QString m_key;
    // Holds defaults.ini. It is declared before m_defaults, so at the end of the run the settings
    // object is destroyed before its folder is removed.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Pages and coordinators get this as a raw pointer. They are locals of the test functions, so
    // they are gone before init replaces it.
    std::unique_ptr<platform::Defaults> m_defaults;
    // Time on this clock moves when advance is called, so delays measured by it do not run out in
    // the middle of a test.
    std::unique_ptr<platform::ManualClock> m_clock;
    // Shared with the coordinators; tests read what was opened through this pointer.
    std::shared_ptr<RecordingOpener> m_opener;

    // The page as the settings show it, over `billing`, once it has appeared.
    void show(BillingTabModel &page, BillingCoordinator *billing)
    {
        // Some tests set the coordinator first and the settings second. The page has to come out
        // the same either way, so neither setter may rely on the other having run.
        page.setDefaults(m_defaults.get());
        page.setCoordinator(billing);
        // Once this returns the load is over, so a test can compare the page's values directly
        // without polling.
        test::wait(page.appearTask());
    }

    // Builds a coordinator signed in as the fixture's account and talking to the stub. Nothing is
    // loaded yet: that starts when a page appears, so a test can still change the stub's answers
    // after this call.
    std::unique_ptr<BillingCoordinator> connected()
    {
        auto auth = std::make_shared<AuthManager>();
        // Waiting here makes sure the token is in place before a client exists that could send a
        // request.
        test::wait(auth->setBearerToken(m_key));
        auto billing = std::make_unique<BillingCoordinator>(
                BillingCoordinator::Environment {m_defaults.get(), m_clock.get(), m_opener});
        // The client takes over this function's reference to the auth manager and the coordinator
        // takes the client, so the returned coordinator is all that a test has to keep alive.
        billing->setClient(std::make_shared<MorvaneClient>(m_stub.baseUrl(), std::move(auth)));
        return billing;
    }
    // Sets the account, plan and catalogue state that the stub answers from. Calls add up:
    // proAccountPage sets the account in one call and the catalogue in a second, and then expects
    // both. A call therefore needs to name just the keys it changes.
    void control(const QJsonObject &body)
    {
        m_stub.controlCall("POST", u"/control/billing"_qs, compact(body));
    }
    // A Pro account at 80 % of 20M, $12.34 of credits, refill off, past due,
    // and a catalogue with a promotion banner.
    void proAccount(const QJsonObject &credits = {})
    {
        // The record starts from these values and the argument is laid over them. With
        // auto_refill_enabled true and auto_refill_pack_cents 2500 passed in, the result has
        // refill on at 2500 and still the balance of 1234.
        QJsonObject creditsRecord {{u"balance_cents"_qs, 1234}, {u"auto_refill_enabled"_qs, false}};
        // insert replaces the value of a key that is already there, which is what lets the caller
        // override a default.
        for (auto it = credits.begin(); it != credits.end(); ++it)
            creditsRecord.insert(it.key(), it.value());
        // 16,000,000 of 20,000,000 tokens is exactly 80 %, the first value at which the usage
        // level becomes a warning. Changing either number changes the percentage, the bar and the
        // level that proAccountPage expects.
        control({{u"tier"_qs, u"pro"_qs},
                 {u"profile"_qs,
                  QJsonObject {{u"quotas"_qs,
                                QJsonObject {{u"monthly_tokens"_qs, 20000000},
                                             {u"monthly_usage"_qs, 16000000},
                                             {u"daily_tokens"_qs, QJsonValue()},
                                             {u"daily_usage"_qs, 0},
                                             {u"overage_tokens"_qs, 0},
                                             {u"grace_tokens_used"_qs, 0}}},
                               {u"billing_state"_qs, u"past_due"_qs},
                               {u"credits"_qs, creditsRecord}}}});
    }
    // The packs can be replaced, but default_pack_cents stays at 2500 whatever is passed. An empty
    // list therefore still names a default, and noPacksDisablesBuy checks that this default is not
    // selected.
    QJsonObject catalogue(const QJsonArray &packs = {1000, 2500, 5000, 10000})
    {
        // Pro costs 2000 with a promotional 1950, so its card shows $19.5/mo beside a struck
        // $20/mo. Credits have no promotional rate: 2500 cents at 500 per million is 5M tokens.
        // Enterprise is not listed, which is why the page shows three cards.
        return QJsonObject {
                {u"plans"_qs,
                 QJsonArray {QJsonObject {{u"tier"_qs, u"free"_qs},
                                          {u"display_name"_qs, u"Free"_qs},
                                          {u"monthly_tokens"_qs, 3000000},
                                          {u"monthly_price_cents"_qs, 0}},
                             QJsonObject {{u"tier"_qs, u"pro"_qs},
                                          {u"display_name"_qs, u"Pro"_qs},
                                          {u"monthly_tokens"_qs, 20000000},
                                          {u"monthly_price_cents"_qs, 2000},
                                          {u"promo_price_cents"_qs, 1950}},
                             QJsonObject {{u"tier"_qs, u"max"_qs},
                                          {u"display_name"_qs, u"Max"_qs},
                                          {u"monthly_tokens"_qs, 100000000},
                                          {u"monthly_price_cents"_qs, 10000}}}},
                {u"credits"_qs,
                 QJsonObject {{u"per_million_cents"_qs, 500},
                              {u"pack_cents"_qs, packs},
                              {u"default_pack_cents"_qs, 2500}}},
                {u"promo"_qs,
                 QJsonObject {{u"label"_qs,
                               QJsonObject {{u"en"_qs, u"<b>Spring</b> sale: 20% off"_qs},
                                            {u"ja"_qs, u"春のセール"_qs}}}}}};
    }
    // The card of that tier as its delegate reads it: role name to value.
    static QVariantMap cardOf(BillingTabModel &model, const QString &tier)
    {
        // Reading through role names instead of the PlanCard struct also covers the names a
        // delegate binds to: renaming a role breaks these tests.
        PlanCardListModel *cards = model.planCardRows();
        const QHash<int, QByteArray> roles = cards->roleNames();
        for (int row = 0; row < cards->rowCount(); ++row) {
            const QModelIndex index = cards->index(row);
            // Rows are found by tier and not by position, so the tests do not depend on the order
            // of the cards.
            if (index.data(PlanCardListModel::TierRole).toString() != tier)
                continue;
            QVariantMap card;
            for (auto role = roles.cbegin(); role != roles.cend(); ++role)
                card.insert(QString::fromUtf8(role.value()), index.data(role.key()));
            return card;
        }
        // Without a card of that tier the map is empty, and lookups in it read as an empty string
        // or false.
        return {};
    }
    // Counts start from zero in each test because init resets the stub: noPacksDisablesBuy expects
    // no credit checkout although proAccountPage made one earlier in the same process.
    qsizetype requestsTo(const QString &path) { return m_stub.requests(path).size(); }

private Q_SLOTS:
    // Runs once before all tests. If a check fails here, Qt Test runs none of the test functions,
    // so they can take the stub and the key for granted.
    void initTestCase()
    {
        // Fixing the language to English keeps the text comparisons below independent of the
        // machine's own locale.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        // The stub is served over TLS with its own certificate authority. The path goes into the
        // environment before connected() creates the first client.
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }
    // Runs before each test function, and again before each row of a data table.
    void init()
    {
        m_stub.reset();
        // A null catalogue drops the one a previous test installed. The stub then answers from its
        // own, which the tests without a catalogue rely on for the Free, Pro and Max cards and the
        // 2500 pack.
        control({{u"reset"_qs, true}, {u"catalogue"_qs, QJsonValue()}});
        m_folder = std::make_unique<QTemporaryDir>();
        // A new file each time keeps a stored setting from reaching the next test, such as the
        // Japanese appLanguage that proAccountPage writes or a remembered plan switch.
        m_defaults = std::make_unique<platform::Defaults>(m_folder->filePath(u"defaults.ini"_qs));
        m_clock = std::make_unique<platform::ManualClock>();
        m_opener = std::make_shared<RecordingOpener>();
    }
    // Runs after the test function has returned, so its page and coordinator are already
    // destroyed, while the clock, settings and opener still exist.
    void cleanup()
    {
        // The event loop runs first so that queued work can finish or start its wait on the manual
        // clock. Advancing a minute then makes such waits come due, and the second pass runs what
        // they set off. Otherwise it could surface in the next test.
        QTest::qWait(20);
        m_clock->advance(60'000);
        QTest::qWait(20);
    }

    // ---- Texts.

    void prices_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // Prices drop trailing zeros: 7900 gives $79 and 1950 gives $19.5, while 5 keeps its
        // leading zero as $0.05. The cents are ints in this list and are cast below, because a
        // value streamed into a row must have exactly the column's type.
        for (const auto &[cents, text] : {std::pair {0, "$0"},
                                          {7900, "$79"},
                                          {1999, "$19.99"},
                                          {1950, "$19.5"},
                                          {10, "$0.1"},
                                          {5, "$0.05"}})
            QTest::newRow(text) << qint64(cents) << QString::fromUtf8(text);
    }
    void prices()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(fmt::formatPrice(cents), text);
    }

    // Two formats are compared on the same numbers. The token count shows one decimal unless the
    // number is a whole multiple of its unit; the compact count has no decimals for thousands and
    // one for millions.
    void counts_data()
    {
        QTest::addColumn<std::optional<qint64>>("count");
        QTest::addColumn<QString>("tokenCount");
        QTest::addColumn<QString>("compactCount");
        // The texts go through fromUtf8 because the dash is not ASCII.
        const auto row = [](const char *name, std::optional<qint64> n, const char *token,
                            const char *compactText) {
            QTest::newRow(name) << n << QString::fromUtf8(token) << QString::fromUtf8(compactText);
        };
        // The compact column is not compared for this row, since that function takes a plain
        // number.
        row("none", std::nullopt, "—", "");
        // Zero and negative counts read as a dash in the token format but as plain numbers in the
        // compact one.
        row("zero", 0, "—", "0");
        row("negative", -5, "—", "-5");
        row("999", 999, "999", "999");
        row("1000", 1000, "1K", "1K");
        // Exact halves go to the even neighbour: 1.5 thousand becomes 2K, and in the next row 2.5
        // thousand becomes 2K as well.
        row("1500", 1500, "1.5K", "2K");
        row("2500", 2500, "2.5K", "2K");
        // The unit is chosen before rounding. 999999 is below a million, so it is divided by 1000,
        // and 999.999 rounds to 1000.0K instead of moving up to 1M. The decimal stays because the
        // number is not a whole multiple of 1000.
        row("999999", 999999, "1000.0K", "1000K");
        row("1000000", 1000000, "1M", "1.0M");
        // 1.25 lies exactly between 1.2 and 1.3 and goes to the even digit, so both formats give
        // 1.2M.
        row("1250000", 1250000, "1.2M", "1.2M");
        row("2500000", 2500000, "2.5M", "2.5M");
        row("20000000", 20000000, "20M", "20.0M");
    }
    void counts()
    {
        QFETCH(std::optional<qint64>, count);
        QFETCH(QString, tokenCount);
        QFETCH(QString, compactCount);
        QCOMPARE(fmt::formatTokenCount(count), tokenCount);
        // formatCompactCount has no form for a missing count, so the empty optional is checked
        // with the token format alone.
        if (count)
            QCOMPARE(formatCompactCount(*count), compactCount);
    }

    // A German C library locale changes no separator.
    void decimalsIgnoreTheLocale()
    {
        // German uses a comma as decimal separator, which C formatting functions would pick up
        // from this setting. setlocale returns null where the locale is not installed; the checks
        // still run then, under the unchanged locale.
        const char *set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        QCOMPARE(fmt::formatPrice(1950), u"$19.5"_qs);
        QCOMPARE(fmt::formatBalance(123456), u"$1234.56"_qs);
        QCOMPARE(formatCompactCount(1250000), u"1.2M"_qs);
        // The C locale belongs to the whole process, so leaving it changed would reach the tests
        // that follow.
        std::setlocale(LC_NUMERIC, "C");
        if (!set)
            qInfo("no German locale here: checked with the C locale only");
    }

    // Unlike prices, balances keep two decimals, so zero is $0.00.
    void balances_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"$0.00"_qs;
        QTest::newRow("cent") << qint64(1) << u"$0.01"_qs;
        // The minus sign stands after the dollar sign.
        QTest::newRow("negative") << qint64(-150) << u"$-1.50"_qs;
        // No thousands separator is written.
        QTest::newRow("thousands") << qint64(123456) << u"$1234.56"_qs;
    }
    void balances()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(fmt::formatBalance(cents), text);
    }

    void usage()
    {
        // Usage above the limit is capped at 100 percent; the bar's fraction is capped at 1.0 in
        // the same way further down.
        QCOMPARE(fmt::usedPercent(150, 100), 100);
        QCOMPARE(fmt::usedPercent(1, 200), 1); // 0.5 % rounds away from zero
        QCOMPARE(fmt::usedPercentText(80, 100), u"80% used"_qs);
        // The level changes exactly at its bounds: 79 percent is still normal, 80 is a warning and
        // 100 is critical.
        QCOMPARE(fmt::usageLevel(79, 100), fmt::UsageLevel::normal);
        QCOMPARE(fmt::usageLevel(80, 100), fmt::UsageLevel::warning);
        QCOMPARE(fmt::usageLevel(100, 100), fmt::UsageLevel::critical);
        // A limit of zero gives no ratio, so the level stays normal whatever was used.
        QCOMPARE(fmt::usageLevel(5, 0), fmt::UsageLevel::normal);
        QCOMPARE(fmt::usageFraction(150, 100), 1.0);
        // Usage of 120 against 100 leaves 0 and not -20.
        QCOMPARE(fmt::remainingText(120, 100), u"0 remaining"_qs);
        // 20,000,000 less 500 is 19,999,500, which rounds to 20.0M at one decimal.
        QCOMPARE(fmt::remainingText(500, 20000000), u"20.0M remaining"_qs);
        // A missing first argument and a zero one both give the general caption.
        QCOMPARE(fmt::usageCaption(std::nullopt, 5), u"Current billing period"_qs);
        QCOMPARE(fmt::usageCaption(0, 5), u"Current billing period"_qs);
    }

    // Tokens in millions are the pack's cents divided by the rate per million in cents.
    void tokenEquivalents()
    {
        const CreditPricing &fallback = CreditPricing::fallback();
        QCOMPARE(
                fmt::creditsFooterText(fallback),
                u"Credits extend your monthly quota at $5 per 1M tokens. Unused credits roll over."_qs);
        // 1000 cents at 500 per million is 2M tokens, and 2500 cents is 5M.
        QCOMPARE(fmt::tokenEquivalentRateText(1000, fallback),
                 u"~2M tokens · $5 per 1M token rate"_qs);
        QCOMPARE(fmt::tokenEquivalentRateText(2500, fallback),
                 u"~5M tokens · $5 per 1M token rate"_qs);
        // The promotional rate is the one that counts: 1000 / 400 is 2.5M, and 2500 / 400 is
        // 6.25M, shown as 6.2M because the half goes to the even digit.
        const CreditPricing promo = pricing(500, 400);
        QCOMPARE(fmt::tokenEquivalentAmountText(1000, promo), u"~2.5M tokens"_qs);
        QCOMPARE(fmt::tokenEquivalentAmountText(2500, promo), u"~6.2M tokens"_qs);
        // The discount is taken from the regular rate: 100 off 500 is 20 percent.
        QCOMPARE(promo.promoDiscountPercent(), std::optional<qint64>(20));
        QCOMPARE(pricing(500, 500).effectivePerMillionCents(), 500);
        // A rate of zero cannot be divided by, so the text is empty.
        QCOMPARE(fmt::tokenEquivalentRateText(1000, pricing(0)), QString());
    }

    // A setting takes precedence over the locale, and anything unsupported ends at English.
    void languages_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        // Traditional Chinese is mapped to the Simplified code, the one Chinese variant in this
        // table.
        QTest::newRow("zh-Hant") << u"zh-Hant"_qs << u"en_US"_qs << u"zh-Hans"_qs;
        // The setting is matched without regard to case.
        QTest::newRow("JA") << u"JA"_qs << u"en_US"_qs << u"ja"_qs;
        // An unsupported setting does not fall through to the locale: French on a Japanese system
        // gives English.
        QTest::newRow("fr") << u"fr"_qs << u"ja_JP"_qs << u"en"_qs;
        QTest::newRow("unset German") << QString() << u"de_DE"_qs << u"en"_qs;
        QTest::newRow("unset Japanese") << QString() << u"ja_JP"_qs << u"ja"_qs;
    }
    void languages()
    {
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(QString, code);
        // The locale is passed in, so the result does not depend on the machine running the test.
        QCOMPARE(fmt::displayLanguageCode(setting, QLocale(locale)), code);
    }

    void bannerTexts()
    {
        QCOMPARE(fmt::paymentBannerTitle(BillingState::pastDue), u"Your payment is past due"_qs);
        QCOMPARE(fmt::paymentBannerTitle(BillingState::incomplete),
                 u"Your payment is incomplete"_qs);
        // The two messages are checked for being different, not for their wording, so rewording
        // either of them does not break this test.
        QVERIFY(fmt::paymentBannerMessage(BillingState::pastDue)
                != fmt::paymentBannerMessage(BillingState::incomplete));
    }

    // Picking goes in steps: the current choice if it is offered, else the default pack if it is
    // offered, else the first pack, else 0.
    void selections()
    {
        // Nothing is chosen and the default of 2500 is not in the list, so the first pack, 1000,
        // is taken.
        QCOMPARE(fmt::pickerSelection(0, pricing(500, {}, {1000, 5000}, 2500)), 1000);
        QCOMPARE(fmt::pickerSelection(5000, pricing(500, {}, {1000, 5000}, 2500)), 5000);
        QCOMPARE(fmt::pickerSelection(2500, pricing(500, {}, {1000, 2500})), 2500);
        // With no packs the result is 0, the value that stands for no selection.
        QCOMPARE(fmt::pickerSelection(0, pricing(500, {}, {})), 0);
        CreditInfo credits;
        credits.autoRefillEnabled = true;
        credits.autoRefillPackCents = 2500;
        QCOMPARE(fmt::refillInitialSelection(credits, CreditPricing::fallback()), 2500);
        // A stored amount that is no longer offered is passed over like any other. The default of
        // 2500 is missing from this list too, which leaves 1000.
        credits.autoRefillPackCents = 777;
        QCOMPARE(fmt::refillInitialSelection(credits, pricing(500, {}, {1000, 5000})), 1000);
        // A pack is worth sending when it is a real choice and differs from the stored one. 2500
        // equals what is stored and 0 is no choice, so both give nothing; 5000 is sent.
        credits.autoRefillPackCents = 2500;
        QCOMPARE(fmt::refillPackToSend(2500, credits), std::nullopt);
        QCOMPARE(fmt::refillPackToSend(0, credits), std::nullopt);
        QCOMPARE(fmt::refillPackToSend(5000, credits), std::optional<qint64>(5000));
    }

    // ---- Plan cards.

    void cardActions_data()
    {
        // Rows give the tier in force, a scheduled downgrade if there is one, and the expected
        // result for each of the four cards.
        QTest::addColumn<std::optional<PlanTier>>("current");
        QTest::addColumn<std::optional<PlanTier>>("pending");
        // Actions are stored as ints, so the enum itself needs no metatype. The order of the
        // entries has to match allPlanTiers().
        QTest::addColumn<QList<int>>("actions"); // free, pro, max, enterprise
        QTest::addColumn<QList<bool>>("recommended");
        const auto n = std::optional<PlanTier>();
        const auto a = [](Action x) { return int(x); };
        // With no known plan the paid cards still offer an upgrade, but none is recommended, since
        // the recommendation depends on the current tier.
        QTest::newRow("no billing info") << n << n
                                         << QList<int> {a(Action::none), a(Action::upgrade),
                                                        a(Action::upgrade), a(Action::none)}
                                         << QList<bool> {false, false, false, false};
        // The recommended card is the next one up: Pro for Free and Max for Pro. From Max there is
        // none.
        QTest::newRow("free") << std::optional(PlanTier::free) << n
                              << QList<int> {a(Action::current), a(Action::upgrade),
                                             a(Action::upgrade), a(Action::none)}
                              << QList<bool> {false, true, false, false};
        QTest::newRow("pro") << std::optional(PlanTier::pro) << n
                             << QList<int> {a(Action::none), a(Action::current), a(Action::upgrade),
                                            a(Action::none)}
                             << QList<bool> {false, false, true, false};
        // A move from Max down to Pro is a change and not an upgrade; the Free card has no action
        // of its own.
        QTest::newRow("max") << std::optional(PlanTier::max) << n
                             << QList<int> {a(Action::none), a(Action::change), a(Action::current),
                                            a(Action::none)}
                             << QList<bool> {false, false, false, false};
        // The pending tier takes over the action of its own card, while the plan in force still
        // reads as current.
        QTest::newRow("max, downgrade to pro pending")
                << std::optional(PlanTier::max) << std::optional(PlanTier::pro)
                << QList<int> {a(Action::none), a(Action::downgradeScheduled), a(Action::current),
                               a(Action::none)}
                << QList<bool> {false, false, false, false};
        // This is the one case in the table in which the Free card has an action while another
        // plan is in force.
        QTest::newRow("pro, downgrade to free pending")
                << std::optional(PlanTier::pro) << std::optional(PlanTier::free)
                << QList<int> {a(Action::downgradeScheduled), a(Action::current),
                               a(Action::upgrade), a(Action::none)}
                << QList<bool> {false, false, true, false};
    }
    void cardActions()
    {
        QFETCH(std::optional<PlanTier>, current);
        QFETCH(std::optional<PlanTier>, pending);
        QFETCH(QList<int>, actions);
        QFETCH(QList<bool>, recommended);
        // Both lists are indexed up to 3, so a row added to the table needs four entries in each.
        for (int i = 0; i < 4; ++i) {
            const PlanTier tier = allPlanTiers()[i];
            QCOMPARE(int(cards::cardAction(tier, current, pending)), actions[i]);
            QCOMPARE(cards::isRecommended(tier, current), recommended[i]);
        }
    }

    void cardTexts()
    {
        // One plan is changed step by step, so each check depends on the assignments above it.
        PlanPricing plan;
        plan.tier = PlanTier::pro;
        plan.monthlyPriceCents = 1950;
        plan.monthlyTokens = 20000000;
        QCOMPARE(cards::planPrices(plan).price, u"$19.5/mo"_qs);
        QCOMPARE(cards::planPrices(plan).struckPrice, std::nullopt);
        QCOMPARE(cards::allotmentText(plan), u"20M Monthly Tokens"_qs);
        // A promotional price of zero is a real price and not a missing one: the card shows $0
        // with the regular price struck.
        plan.promoPriceCents = 0;
        QCOMPARE(cards::planPrices(plan).price, u"$0"_qs);
        QCOMPARE(cards::planPrices(plan).struckPrice, std::optional(u"$19.5/mo"_qs));
        // A promotional price equal to the regular one is no reduction, so nothing is struck.
        plan.promoPriceCents = 1950;
        QCOMPARE(cards::planPrices(plan).struckPrice, std::nullopt);
        // Without an allotment the token count falls back to its dash.
        plan.monthlyTokens.reset();
        QCOMPARE(cards::allotmentText(plan), u"— Monthly Tokens"_qs);

        PlanCatalog catalog;
        // An empty description counts as none and gives way to the built-in text; one from the
        // catalogue replaces that text.
        plan.description = QString();
        catalog.plans = {plan};
        QCOMPARE(cards::planDescription(PlanTier::pro, catalog),
                 u"For professionals and small teams"_qs);
        catalog.plans[0].description = u"Ours"_qs;
        QCOMPARE(cards::planDescription(PlanTier::pro, catalog), u"Ours"_qs);
        // Enterprise is not in this catalogue, so its text comes from the built-in ones.
        QCOMPARE(cards::planDescription(PlanTier::enterprise, catalog), u"Enterprise plan"_qs);

        // The target tier comes first and the current one second, so this asks about going from
        // Max to Pro. Swapping the arguments turns the downgrade into an upgrade.
        QCOMPARE(cards::changeConfirmationTitle(PlanTier::pro, PlanTier::max),
                 u"Downgrade to Pro?"_qs);
        QCOMPARE(cards::changeActionTitle(PlanTier::pro, PlanTier::max), u"Downgrade"_qs);
        QVERIFY(cards::changeConfirmationMessage(PlanTier::pro, PlanTier::max)
                        .startsWith(u"Your plan will downgrade to Pro at the end"));
        QCOMPARE(cards::changeConfirmationTitle(PlanTier::max, PlanTier::pro),
                 u"Upgrade to Max?"_qs);
        QCOMPARE(cards::changeActionTitle(PlanTier::max, PlanTier::pro), u"Upgrade"_qs);
        // With the current tier unknown the change is worded as an upgrade.
        QCOMPARE(cards::changeConfirmationTitle(PlanTier::max, std::nullopt),
                 u"Upgrade to Max?"_qs);
    }

    // ---- The page against the stand-in cloud.

    // The Free plan's badge is a word and reads in the person's language;
    // the paid plans' badges are their names in every language.
    void badgesInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("free");
        QTest::newRow("English") << u"en"_qs << u"FREE"_qs;
        QTest::newRow("Japanese") << u"ja"_qs << u"無料"_qs;
        QTest::newRow("Chinese") << u"zh_CN"_qs << u"免费"_qs;
    }
    void badgesInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, free);
        // The object holds the language until the end of the function. The tests that follow
        // compare English texts, so the language must not outlast the row.
        const test::LanguageScope inLanguage(language);
        QCOMPARE(BillingPlanCards::tierBadge(PlanTier::free), free);
        QCOMPARE(BillingPlanCards::tierBadge(PlanTier::pro), u"PRO"_qs);
        QCOMPARE(BillingPlanCards::tierBadge(PlanTier::enterprise), u"ENTERPRISE"_qs);
    }

    void proAccountPage()
    {
        proAccount();
        // A second control call adds the catalogue; the account set up just before stays as it is.
        control({{u"catalogue"_qs, catalogue()}});
        auto billing = connected();
        BillingTabModel page;
        // The steps of show() are written out here so that the page can be checked between getting
        // its coordinator and appearing: no plan card exists before a load.
        page.setDefaults(m_defaults.get());
        page.setCoordinator(billing.get());
        QVERIFY(page.hasPlanCard() == false);
        test::wait(page.appearTask());

        // The label reaches the page as the server sent it, with its tags still in the text.
        QCOMPARE(page.promoText(), u"<b>Spring</b> sale: 20% off"_qs);
        // The language is read from the settings when the text is asked for, so the promotion
        // switches without another load. The texts checked below stay English, because they follow
        // the installed translation.
        m_defaults->setValue(u"appLanguage"_qs, u"ja"_qs);
        QCOMPARE(page.promoText(), u"春のセール"_qs);

        const BillingPlanSummary card = page.planCard();
        QCOMPARE(card.name, u"Pro"_qs);
        QCOMPARE(card.badge, u"PRO"_qs);
        QCOMPARE(card.badgeColor, u"blue"_qs);
        // The card uses the compact format, hence 16.0M where the token format would give 16M.
        QCOMPARE(card.usageFigure, u"16.0M / 20.0M"_qs);
        QCOMPARE(card.usedPercentText, u"80% used"_qs);
        QCOMPARE(card.usageLevel, u"warning"_qs);
        QCOMPARE(card.barFraction, 0.8);
        QCOMPARE(card.hasPaymentBanner, true);
        QCOMPARE(card.paymentTitle, u"Your payment is past due"_qs);
        QCOMPARE(card.showsManage, true);
        QCOMPARE(card.showsGraceBlock, false);

        QVERIFY(page.showsCredits());
        const BillingCreditsSummary credits = page.credits();
        QCOMPARE(credits.balanceText, u"$12.34"_qs);
        QCOMPARE(credits.balanceIsLow, false);
        QCOMPARE(page.selectedPack(), 2500);
        // The pack picker's rows, valued by their cents.
        QList<QPair<QString, QString>> packs;
        for (const design::PickerOption &pack : page.packRows()->rows())
            packs.append({pack.value, pack.title});
        QCOMPARE(packs,
                 (QList<QPair<QString, QString>> {{u"1000"_qs, u"$10"_qs},
                                                  {u"2500"_qs, u"$25"_qs},
                                                  {u"5000"_qs, u"$50"_qs},
                                                  {u"10000"_qs, u"$100"_qs}}));
        QCOMPARE(credits.rateText, u"~5M tokens · $5 per 1M token rate"_qs);

        // The catalogue lists Free, Pro and Max, so no Enterprise card appears.
        QCOMPARE(page.planCards().size(), 3);
        const QVariantMap pro = cardOf(page, u"pro"_qs);
        QCOMPARE(pro[u"badge"_qs].toString(), u"Current"_qs);
        QCOMPARE(pro[u"price"_qs].toString(), u"$19.5/mo"_qs);
        QCOMPARE(pro[u"struckPrice"_qs].toString(), u"$20/mo"_qs);
        const QVariantMap max = cardOf(page, u"max"_qs);
        QCOMPARE(max[u"action"_qs].toString(), u"upgrade"_qs);
        QCOMPARE(max[u"badge"_qs].toString(), u"Recommended"_qs);
        QCOMPARE(max[u"primary"_qs].toBool(), true);
        QCOMPARE(cardOf(page, u"free"_qs)[u"action"_qs].toString(), u"none"_qs);

        // Buy hands the checkout page to the opener.
        page.choosePack(5000);
        // The request runs in the background, so the opener is polled until the checkout address
        // arrives.
        page.buy();
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 10000);
        // Looking for 5000 shows that the pack just chosen was sent and not the preselected 2500.
        QCOMPARE(m_stub.lastRequest(u"/api/v1/billing/credits/checkout"_qs)[u"body"_qs]
                         .toString()
                         .contains(u"5000"),
                 true);
    }

    void refillRow()
    {
        proAccount({{u"auto_refill_enabled"_qs, true}, {u"auto_refill_pack_cents"_qs, 2500}});
        auto billing = connected();
        BillingTabModel page;
        show(page, billing.get());
        const QString refill = u"/api/v1/billing/credits/auto-refill"_qs;
        // The row takes its selection from the stored amount when it appears. That must not count
        // as the user choosing it, or opening the page would send a request.
        page.refillRowAppeared();
        QCOMPARE(page.refillSelectedPack(), 2500);
        // Queued work runs first, so a request waiting in the queue would be included in the
        // count.
        test::runQueuedWork();
        QCOMPARE(requestsTo(refill), 0);

        // This is a choice by the user that differs from the stored 2500, so it is sent right away
        // without a separate confirmation.
        page.chooseRefillPack(5000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(refill), 1, 10000);
        // Both bodies are compared as parsed objects, so the order of the keys does not matter.
        QCOMPARE(QJsonDocument::fromJson(m_stub.lastRequest(refill)[u"body"_qs].toString().toUtf8())
                         .object(),
                 (QJsonObject {{u"enabled"_qs, true}, {u"pack_cents"_qs, 5000}}));
        // Waits until the coordinator holds the new amount, so that turning refill off below
        // starts from a settled state.
        QTRY_COMPARE_WITH_TIMEOUT(billing->billingInfo()->credits->autoRefillPackCents,
                                  std::optional<qint64>(5000), 10000);

        // Turning refill off sends the switch alone; the body must not carry a pack.
        page.setAutoRefill(false);
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(refill), 2, 10000);
        QCOMPARE(QJsonDocument::fromJson(m_stub.lastRequest(refill)[u"body"_qs].toString().toUtf8())
                         .object(),
                 (QJsonObject {{u"enabled"_qs, false}}));
        QTRY_COMPARE_WITH_TIMEOUT(page.credits().autoRefillEnabled, false, 10000);
    }

    // The stored amount is no longer offered: the row shows a pack but sends
    // nothing until the user picks one.
    void refillRowSendsOnlyTheUsersChoice()
    {
        // 777 is not among the packs in the stub's catalogue, while its default of 2500 is, so
        // 2500 is what the row shows.
        proAccount({{u"auto_refill_enabled"_qs, true}, {u"auto_refill_pack_cents"_qs, 777}});
        auto billing = connected();
        BillingTabModel page;
        page.setCoordinator(billing.get());
        page.setDefaults(m_defaults.get());
        test::wait(page.appearTask());
        page.refillRowAppeared();
        QCOMPARE(page.refillSelectedPack(), 2500);
        test::runQueuedWork();
        QCOMPARE(requestsTo(u"/api/v1/billing/credits/auto-refill"_qs), 0);
    }

    void refillRefused()
    {
        proAccount({{u"auto_refill_enabled"_qs, true}, {u"auto_refill_pack_cents"_qs, 2500}});
        auto billing = connected();
        BillingTabModel page;
        page.setCoordinator(billing.get());
        page.setDefaults(m_defaults.get());
        test::wait(page.appearTask());
        page.refillRowAppeared();
        // The failure has to be in place before the choice below sends the request.
        m_stub.failNext(u"PATCH"_qs, u"/api/v1/billing/credits/auto-refill"_qs, 400,
                        R"({"error":"invalid_request","message":"<i>pack</i> not allowed"})");
        page.chooseRefillPack(10000);
        // The refusal shows up as an error in the credits section of the page.
        QTRY_VERIFY_WITH_TIMEOUT(!page.credits().creditsError.isEmpty(), 10000);
    }

    void noPacksDisablesBuy()
    {
        proAccount();
        control({{u"catalogue"_qs, catalogue(QJsonArray {})}});
        auto billing = connected();
        BillingTabModel page;
        page.setCoordinator(billing.get());
        page.setDefaults(m_defaults.get());
        test::wait(page.appearTask());
        // Zero means no selection, although the catalogue still names 2500 as its default.
        QCOMPARE(page.selectedPack(), 0);
        QCOMPARE(page.credits().buyEnabled, false);
        // buy() is called even though the button is disabled, which shows that the method itself
        // refuses to send without a pack.
        page.buy();
        test::runQueuedWork();
        QCOMPARE(requestsTo(u"/api/v1/billing/credits/checkout"_qs), 0);
    }

    void maxToProAsksThenSchedules()
    {
        // A balance of zero, unlike a null one, keeps the credits section and marks the balance as
        // low.
        control({{u"tier"_qs, u"max"_qs}, {u"balance_cents"_qs, 0}});
        auto billing = connected();
        BillingTabModel page;
        page.setCoordinator(billing.get());
        page.setDefaults(m_defaults.get());
        test::wait(page.appearTask());
        QVERIFY(page.credits().balanceIsLow);
        QCOMPARE(cardOf(page, u"pro"_qs)[u"action"_qs].toString(), u"change"_qs);
        // Leaving a paid plan is held back as a pending change until it is confirmed, and nothing
        // is sent before then.
        page.startPlanChange(u"pro"_qs);
        QVERIFY(page.hasPendingChange());
        QCOMPARE(page.confirmation().title, u"Downgrade to Pro?"_qs);
        QVERIFY(page.confirmation().destructive);
        // The sheet reads the same texts by name.
        const QVariant read = page.property("confirmation");
        // Reading through the property system covers what the sheet sees: the type must be
        // readable by name and equal to the C++ getter's value.
        QCOMPARE(read.value<BillingChangeConfirmation>(), page.confirmation());
        QCOMPARE(requestsTo(u"/api/v1/billing/checkout"_qs), 0);
        // The stand-in schedules the downgrade and lists it in the catalogue.
        control({{u"checkout"_qs,
                  QJsonObject {{u"status"_qs, u"downgrade_scheduled"_qs},
                               {u"scheduled_plan"_qs, u"pro"_qs},
                               {u"current_plan"_qs, u"max"_qs},
                               {u"effective_at"_qs, u"2027-02-01T00:00:00Z"_qs}}},
                 {u"catalogue"_qs, [this] {
                      // The usual catalogue gets a pending downgrade added. The page learns of the
                      // schedule from the catalogue it reads after the change, so this must be set
                      // before confirming.
                      QJsonObject c = catalogue();
                      c.insert(u"pending_downgrade"_qs,
                               QJsonObject {{u"plan"_qs, u"pro"_qs},
                                            {u"effective_at"_qs, u"2027-02-01T00:00:00Z"_qs}});
                      return c;
                  }()}});
        page.confirmPlanChange();
        // The question is cleared as soon as it is answered, while the request is still on its
        // way.
        QVERIFY(!page.hasPendingChange());
        QTRY_COMPARE_WITH_TIMEOUT(cardOf(page, u"pro"_qs)[u"action"_qs].toString(),
                                  u"downgradeScheduled"_qs, 10000);
        QCOMPARE(requestsTo(u"/api/v1/billing/checkout"_qs), 1);
        QVERIFY(page.planCard().showsDowngradeNotice);
        // Just the start of the notice is compared, which leaves the formatted date out of the
        // check.
        QVERIFY(page.planCard().downgradeNotice.startsWith(u"Downgrading to Pro on "));
    }

    void freeStartsAtOnce()
    {
        // A null balance means the account has no credits, so the page leaves the section out.
        control({{u"tier"_qs, u"free"_qs}, {u"balance_cents"_qs, QJsonValue()}});
        auto billing = connected();
        BillingTabModel page;
        // No settings object is given here, so the page also has to load without one.
        page.setCoordinator(billing.get());
        test::wait(page.appearTask());
        QVERIFY(!page.showsCredits());
        QCOMPARE(page.planCard().showsManage, false);
        QCOMPARE(cardOf(page, u"pro"_qs)[u"primary"_qs].toBool(), true);
        // From Free there is no paid plan to give up, so the change is requested without a
        // confirmation.
        page.startPlanChange(u"pro"_qs);
        QVERIFY(!page.hasPendingChange());
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(u"/api/v1/billing/checkout"_qs), 1, 10000);
    }

    // A new account as the stand-in cloud holds it: on the Free plan, whose
    // card is marked, with this period's usage against the Free plan's own
    // allotment from the same catalogue.
    void newAccountShowsItsPlanAndUsage()
    {
        // With the quotas null the stub fills them from the plan, here 0 used of 3,000,000.
        control({{u"tier"_qs, u"free"_qs},
                 {u"balance_cents"_qs, QJsonValue()},
                 {u"profile"_qs,
                  QJsonObject {{u"quotas"_qs, QJsonValue()},
                               {u"billing_state"_qs, QJsonValue()}}}});
        auto billing = connected();
        BillingTabModel page;
        show(page, billing.get());
        QVERIFY(page.hasPlanCard());
        QCOMPARE(page.planCard().name, u"Free"_qs);
        // The plan card writes the allotment in the compact format as 3.0M, while the card in the
        // list below uses the token format and writes 3M.
        QCOMPARE(page.planCard().usageFigure, u"0 / 3.0M"_qs);
        QCOMPARE(page.planCard().monthlyValue, u"0 / 3.0M"_qs);
        QCOMPARE(page.planCard().showsBar, true);
        const QVariantMap free = cardOf(page, u"free"_qs);
        QCOMPARE(free[u"allotment"_qs].toString(), u"3M Monthly Tokens"_qs);
        QCOMPARE(free[u"isCurrent"_qs].toBool(), true);
        QCOMPARE(free[u"badge"_qs].toString(), u"Current"_qs);
        QCOMPARE(free[u"action"_qs].toString(), u"current"_qs);
        for (const QString &tier : {u"pro"_qs, u"max"_qs}) {
            QCOMPARE(cardOf(page, tier)[u"isCurrent"_qs].toBool(), false);
            QCOMPARE(cardOf(page, tier)[u"actionEnabled"_qs].toBool(), true);
        }
    }

    // The stand-in's hosted checkout, as the person's browser goes through
    // it: Pay moves the account to Pro and sends the browser to the success
    // link, whose return shows the new plan on the page.
    void upgradePaidOnTheHostedCheckout()
    {
        control({{u"tier"_qs, u"free"_qs},
                 {u"balance_cents"_qs, QJsonValue()},
                 {u"profile"_qs, QJsonObject {{u"quotas"_qs, QJsonValue()}}}});
        auto billing = connected();
        BillingTabModel page;
        show(page, billing.get());
        page.startPlanChange(u"pro"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 10000);
        const QUrl checkout = m_opener->opened.constFirst();
        // The page must be the stub's own, on the loopback address, before the test sends it any
        // requests.
        QCOMPARE(checkout.host(), u"127.0.0.1"_qs);

        QNetworkAccessManager network;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The stub's authority is not among the system's, so without this the TLS handshake would
        // fail.
        tls.addCaCertificates(m_stub.caFile());
        const auto send = [&](const QByteArray &verb, const QByteArray &body) {
            QNetworkRequest request(checkout);
            request.setSslConfiguration(tls);
            // The redirect leads to a link with the app's own scheme, which the network manager
            // cannot load. Handling it manually keeps the 303 and its Location header readable.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArray("application/x-www-form-urlencoded"));
            QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
            // The spy is connected before any waiting, and a reply that has already finished is
            // not waited for, since its signal would not come again.
            QSignalSpy done(reply, &QNetworkReply::finished);
            if (!reply->isFinished())
                done.wait(60000);
            // Deletion is deferred to the event loop, so the status and header can still be read
            // in the return below.
            reply->deleteLater();
            return std::pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->header(QNetworkRequest::LocationHeader).toUrl());
        };
        QCOMPARE(send("GET", {}).first, 200);
        const auto [status, link] = send("POST", "choice=pay");
        QCOMPARE(status, 303);
        QCOMPARE(link.scheme(), u"quillmar"_qs);
        // A checkout is paid once.
        QCOMPARE(send("POST", "choice=pay").first, 404);

        // Stands for the browser handing the link back to the app; the new plan then arrives
        // through requests, so it is polled for.
        billing->handleDeepLink(link);
        QTRY_COMPARE_WITH_TIMEOUT(page.planCard().name, u"Pro"_qs, 10000);
        QCOMPARE(page.planCard().monthlyValue, u"0 / 20.0M"_qs);
        QCOMPARE(cardOf(page, u"pro"_qs)[u"isCurrent"_qs].toBool(), true);
        QCOMPARE(page.successToast(), u"Upgraded to Pro"_qs);
        // Pro comes with a credit balance, which the page offers to top up.
        QVERIFY(page.showsCredits());
        QCOMPARE(page.credits().balanceText, u"$0.00"_qs);
        // Payment changed the account inside the stub process, which outlives this test, so it is
        // put back on Free.
        control({{u"tier"_qs, u"free"_qs}, {u"balance_cents"_qs, QJsonValue()}});
    }

    // The stand-in answers a move down as the cloud does, without a
    // checkout: scheduled for the period's end and listed with the plans;
    // asking for the plan in force withdraws it.
    void downgradeScheduledThenCancelled()
    {
        // No checkout answer is prepared here, unlike in maxToProAsksThenSchedules, so the stub
        // works out the schedule itself.
        control({{u"tier"_qs, u"max"_qs},
                 {u"balance_cents"_qs, 0},
                 {u"profile"_qs, QJsonObject {{u"quotas"_qs, QJsonValue()}}}});
        auto billing = connected();
        BillingTabModel page;
        show(page, billing.get());
        page.startPlanChange(u"pro"_qs);
        page.confirmPlanChange();
        QTRY_COMPARE_WITH_TIMEOUT(cardOf(page, u"pro"_qs)[u"action"_qs].toString(),
                                  u"downgradeScheduled"_qs, 10000);
        QVERIFY(m_opener->opened.isEmpty());
        QVERIFY(page.successToast().startsWith(u"Downgrade to Pro scheduled"));
        QVERIFY(page.planCard().showsDowngradeNotice);
        // The plan in force does not change when a downgrade is scheduled.
        QCOMPARE(page.planCard().name, u"Max"_qs);

        page.cancelDowngrade();
        QTRY_VERIFY_WITH_TIMEOUT(!page.planCard().showsDowngradeNotice, 10000);
        QCOMPARE(page.successToast(), u"Downgrade cancelled — staying on Max"_qs);
        // With the schedule withdrawn, the Pro card offers the same change as before.
        QCOMPARE(cardOf(page, u"pro"_qs)[u"action"_qs].toString(), u"change"_qs);
        control({{u"tier"_qs, u"free"_qs}, {u"balance_cents"_qs, QJsonValue()}});
    }

    // A move up from a paid plan is what the confirmation promises: the
    // plan changes at once, charged to the card on file, without a checkout
    // page.
    void upgradeFromAPaidPlanTakesEffectAtOnce()
    {
        control({{u"tier"_qs, u"pro"_qs},
                 {u"balance_cents"_qs, 0},
                 {u"profile"_qs, QJsonObject {{u"quotas"_qs, QJsonValue()}}}});
        auto billing = connected();
        BillingTabModel page;
        show(page, billing.get());
        // The cards change in place: the new plan's card and the old one's are
        // updated where they stand, never a reset.
        PlanCardListModel *cards = page.planCardRows();
        // The tester checks the model's signals and indexes while the rows change, and reports a
        // broken rule as a test failure.
        const QAbstractItemModelTester tester(
                cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A copy of the rows, against which order and number are compared after the switch.
        const QList<PlanCard> before = cards->rows();
        // The spies are attached after the first load and before the change, so they record the
        // switch and not the initial filling of the model.
        QSignalSpy resets(cards, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(cards, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(cards, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);
        page.startPlanChange(u"max"_qs);
        QCOMPARE(page.confirmation().title, u"Upgrade to Max?"_qs);
        // The message has to announce the charge, because confirming takes effect without a
        // checkout page in between.
        QVERIFY(page.confirmation().message.contains(u"charged to your card now"));
        QVERIFY(!page.confirmation().destructive);
        page.confirmPlanChange();
        QTRY_COMPARE_WITH_TIMEOUT(page.planCard().name, u"Max"_qs, 10000);
        QVERIFY(m_opener->opened.isEmpty());
        QCOMPARE(page.successToast(),
                 u"Switched to Max — the prorated difference was charged to your card"_qs);
        QCOMPARE(page.planCard().monthlyValue, u"0 / 100.0M"_qs);
        QCOMPARE(cardOf(page, u"max"_qs)[u"action"_qs].toString(), u"current"_qs);
        QCOMPARE(cards->rowCount(), before.size());
        for (int row = 0; row < cards->rowCount(); ++row)
            QCOMPARE(cards->rows().at(row).tier, before.at(row).tier);
        // Collects the first row of each change signal; a signal spanning several rows counts for
        // its top one alone.
        QSet<int> changedRows;
        for (const QList<QVariant> &signal : std::as_const(changed))
            changedRows.insert(signal.at(0).value<QModelIndex>().row());
        // Looking rows up in the earlier copy is valid because the loop above has shown that the
        // tiers kept their places. An unknown tier gives -1, which no signal contains, so the
        // check fails.
        const auto rowOf = [&before](const QString &tier) {
            for (int row = 0; row < before.size(); ++row)
                if (before.at(row).tier == tier)
                    return row;
            return -1;
        };
        QVERIFY(changedRows.contains(rowOf(u"max"_qs)));
        QVERIFY(changedRows.contains(rowOf(u"pro"_qs)));
        QCOMPARE(inserted.size() + removed.size() + resets.size(), 0);
        // The server's own account answer agrees, so the switch is settled.
        QTRY_VERIFY_WITH_TIMEOUT(!m_defaults->string(u"billing.planSwitchTarget"_qs), 10000);
        // The remembered target is gone from the settings by now, so the name has to come from the
        // account the server reported.
        QCOMPARE(page.planCard().name, u"Max"_qs);
        control({{u"tier"_qs, u"free"_qs}, {u"balance_cents"_qs, QJsonValue()}});
    }

    // The stand-in refuses a pack its catalogue does not offer, as the cloud
    // does, and the page says so.
    void unofferedPackIsRefused()
    {
        proAccount();
        auto billing = connected();
        BillingTabModel page;
        show(page, billing.get());
        // The coordinator is called directly because the page's picker offers listed packs only;
        // 1234 is none of them and reaches the server.
        test::wait(billing->buyCredits(1234));
        QVERIFY(m_opener->opened.isEmpty());
        // The server's own wording appears in the page's error.
        QVERIFY(page.loadError().contains(u"pack_cents is not an offered pack"));
    }

    // A plan button that cannot be pressed says why: no cloud client yet,
    // the plan still loading, a refused load, another change in flight.
    void disabledChangesSayWhy_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("proReason");
        QTest::addColumn<QString>("maxReason");
        const QString noClient = u"Sign in to change your plan."_qs;
        const QString loading = u"Loading your plan…"_qs;
        const QString refused = u"Your current plan could not be loaded."_qs;
        QTest::newRow("no cloud client") << u"noClient"_qs << noClient << noClient;
        QTest::newRow("plan loading") << u"loading"_qs << loading << loading;
        QTest::newRow("load refused") << u"refused"_qs << refused << refused;
        // The card being changed shows a spinner in place of a reason, while the other one
        // explains why it has to wait.
        QTest::newRow("another change in flight")
                << u"changing"_qs << QString() << u"Another plan change is in progress."_qs;
        QTest::newRow("nothing in the way") << u"ready"_qs << QString() << QString();
    }
    void disabledChangesSayWhy()
    {
        QFETCH(QString, state);
        QFETCH(QString, proReason);
        QFETCH(QString, maxReason);
        control({{u"tier"_qs, u"free"_qs},
                 {u"balance_cents"_qs, QJsonValue()},
                 {u"profile"_qs, QJsonObject {{u"quotas"_qs, QJsonValue()}}}});
        // A coordinator that was never given a client is the signed-out case.
        auto billing = state == u"noClient"
                ? std::make_unique<BillingCoordinator>(
                        BillingCoordinator::Environment {m_defaults.get(), m_clock.get(), m_opener})
                : connected();
        BillingTabModel page;
        page.setDefaults(m_defaults.get());
        page.setCoordinator(billing.get());
        // The scripted answers go in before the page appears, because the load that appearing
        // starts is the one they are meant for.
        if (state == u"loading")
            m_stub.script(u"GET"_qs, u"/api/v1/auth/me"_qs, 0, {}, 2000);
        if (state == u"refused")
            m_stub.script(u"GET"_qs, u"/api/v1/auth/me"_qs, 500,
                          R"({"error":"server_error","message":"The cloud is down."})");
        if (state == u"loading") {
            // This starts the load without waiting for it, so the cards can be read while it is
            // still running.
            page.appear();
            QVERIFY(billing->isLoading());
        } else {
            test::wait(page.appearTask());
        }
        if (state == u"changing") {
            m_stub.script(u"POST"_qs, u"/api/v1/billing/checkout"_qs, 0, {}, 2000);
            // From Free the request goes out at once, and the delayed answer leaves time to see
            // the change in flight.
            page.startPlanChange(u"pro"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(cardOf(page, u"pro"_qs)[u"spinning"_qs].toBool(), 10000);
        }
        const QVariantMap pro = cardOf(page, u"pro"_qs);
        const QVariantMap max = cardOf(page, u"max"_qs);
        QCOMPARE(pro[u"action"_qs].toString(), u"upgrade"_qs);
        QCOMPARE(max[u"action"_qs].toString(), u"upgrade"_qs);
        QCOMPARE(pro[u"disabledReason"_qs].toString(), proReason);
        QCOMPARE(max[u"disabledReason"_qs].toString(), maxReason);
        QCOMPARE(max[u"actionEnabled"_qs].toBool(), maxReason.isEmpty());
        // In the changing state the Pro button is disabled although its reason is empty, so it is
        // compared with the state and not with the reason.
        QCOMPARE(pro[u"actionEnabled"_qs].toBool(), state == u"ready");
        // A card without a button has nothing to explain.
        QCOMPARE(cardOf(page, u"free"_qs)[u"disabledReason"_qs].toString(), QString());
        // Without an account the plan section says why it shows no plan and no usage; with one
        // the plan, a load or its failure stands there.
        QCOMPARE(page.planNote(),
                 state == u"noClient" ? u"Sign in to see your plan and this period's usage."_qs
                                      : QString());
        // The scripted delays end before the page and the coordinator are destroyed, so no request
        // of this row runs into the next one.
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading() && !billing->pendingActionPlan(), 10000);
        // Once the plan is in, the reasons go.
        if (state == u"loading")
            QCOMPARE(cardOf(page, u"max"_qs)[u"disabledReason"_qs].toString(), QString());
    }

    // Leaving while the load runs: the page hears nothing of it later.
    void leftDuringTheLoad()
    {
        auto billing = connected();
        auto page = std::make_unique<BillingTabModel>();
        page->setCoordinator(billing.get());
        // Connected before the load starts, so an early end of the appearance would be recorded
        // too.
        QSignalSpy ended(page.get(), &BillingTabModel::appearEnded);
        page->appear();
        QVERIFY(page->showsLoadingCard());
        page->leave();
        // Leaving detaches the page; the coordinator's load still runs to its end. Queued work is
        // run after it, so a late notice would have arrived before the count is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 10000);
        test::runQueuedWork();
        QCOMPARE(ended.count(), 0);
        page->appear();
        // This time the page is destroyed in the middle of a load without leaving first. The
        // coordinator lives on, so whatever it delivers when the load ends must not reach the
        // deleted page.
        page.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!billing->isLoading(), 10000);
        // Gives late callbacks time to run; the check is that the process survives them.
        QTest::qWait(100);
    }

    void usageWithoutLimit()
    {
        // No client is needed, because the billing info is set directly and the page derives its
        // card from that.
        auto billing = std::make_unique<BillingCoordinator>(
                BillingCoordinator::Environment {m_defaults.get(), m_clock.get(), m_opener});
        BillingTabModel page;
        page.setCoordinator(billing.get());
        BillingInfo info;
        info.plan = PlanTier::pro;
        // No limit is set, so the figure is the usage alone: 1500 is 1.5 thousand and rounds to
        // 2K.
        info.quotas.monthlyUsage = 1500;
        billing->setBillingInfo(info);
        QCOMPARE(page.planCard().usageFigure, u"2K"_qs);
        QCOMPARE(page.planCard().monthlyValue, u"2K"_qs);
        QCOMPARE(page.planCard().showsBar, false);
        // A limit of zero is known but cannot be measured against. The value row names it as 2K /
        // 0, while the figure leaves it out and there is neither a bar nor a remaining amount.
        info.quotas.monthlyLimit = 0;
        billing->setBillingInfo(info);
        QCOMPARE(page.planCard().usageFigure, u"2K"_qs);
        QCOMPARE(page.planCard().monthlyValue, u"2K / 0"_qs);
        QCOMPARE(page.planCard().showsBar, false);
        QCOMPARE(page.planCard().showsRemaining, false);
        // 1500 used of 1000 is past the limit, so the bar stops at 1.0 and the level is critical.
        // Grace tokens of 5 bring up their line, and overage, which is not set, stays hidden.
        info.quotas.monthlyLimit = 1000;
        info.quotas.graceTokensUsed = 5;
        billing->setBillingInfo(info);
        QCOMPARE(page.planCard().barFraction, 1.0);
        QCOMPARE(page.planCard().usageLevel, u"critical"_qs);
        QCOMPARE(page.planCard().showsGrace, true);
        QCOMPARE(page.planCard().showsOverage, false);
    }
};

// Supplies main() with the application object and runs the class. The include below is needed
// because a class with Q_OBJECT defined in a source file has its generated code compiled into that
// same file.
QTEST_MAIN(TestBillingTab)
#include "tst_billing_tab.moc"
