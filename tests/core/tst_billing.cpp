#include "core/Billing.h"
#include "core/Json.h"

#include <QJsonArray>
#include <QTest>

using namespace vantor;

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// A catalogue carrying every key, for the rows that remove or spoil one part.
const char *const fullCatalog = R"({
    "plans": [
        {"tier": "free", "display_name": "Free", "monthly_tokens": 3000000, "monthly_price_cents": 0},
        {"tier": "pro", "display_name": "Pro", "monthly_tokens": 20000000,
         "monthly_price_cents": 7900, "promo_price_cents": 5900, "description": "For work"},
        {"tier": "enterprise", "display_name": "Enterprise", "monthly_tokens": null,
         "monthly_price_cents": 0}
    ],
    "credits": {"per_million_cents": 500, "promo_per_million_cents": 400,
                "pack_cents": [1000, 2500], "default_pack_cents": 2500},
    "promo": {"label": {"en": "Spring sale", "ja": "春のセール"}, "ends_at": "2025-04-01T00:00:00Z"},
    "pending_downgrade": {"plan": "free", "effective_at": "2025-05-01T00:00:00Z"},
    "unknown": true
})";

const char *const fullAccount = R"({
    "tier": "pro", "billing_state": "past_due",
    "quotas": {"monthly_tokens": 20000000, "monthly_usage": 5, "daily_tokens": 1000000,
               "daily_usage": 4, "overage_tokens": 3, "grace_tokens_used": 2},
    "credits": {"balance_cents": 1200, "auto_refill_enabled": true,
                "auto_refill_pack_cents": 2500, "auto_refill_last_error": "card declined"}
})";

// Applies `edit` ("a.b" = value, or "a.b" removed when value is undefined) to a JSON object.
QJsonObject edited(QJsonObject object, const QStringList &path, const QJsonValue &value)
{
    if (path.size() == 1) {
        if (value.isUndefined())
            object.remove(path.first());
        else
            object.insert(path.first(), value);
        return object;
    }
    if (object.value(path.first()).isArray()) {
        QJsonArray array = object.value(path.first()).toArray();
        const int index = path.at(1).toInt();
        array[index] = edited(array.at(index).toObject(), path.mid(2), value);
        object.insert(path.first(), array);
        return object;
    }
    object.insert(path.first(), edited(object.value(path.first()).toObject(), path.mid(1), value));
    return object;
}

const QJsonValue removed = QJsonValue(QJsonValue::Undefined);

} // namespace

class TestBilling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planTierText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tier"); // -1: none
        QTest::newRow("free") << u"free"_qs << int(PlanTier::free);
        QTest::newRow("pro") << u"pro"_qs << int(PlanTier::pro);
        QTest::newRow("max") << u"max"_qs << int(PlanTier::max);
        QTest::newRow("enterprise") << u"enterprise"_qs << int(PlanTier::enterprise);
        QTest::newRow("display name") << u"Pro"_qs << -1;
        QTest::newRow("leading blank") << u" pro"_qs << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void planTierText()
    {
        QFETCH(QString, text);
        QFETCH(int, tier);
        const auto parsed = planTierFromString(text);
        QCOMPARE(parsed.has_value(), tier >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), tier);
            QCOMPARE(rawValue(*parsed), text);
        }
    }

    void planTierOrder()
    {
        QVERIFY(PlanTier::free < PlanTier::pro);
        QVERIFY(PlanTier::pro < PlanTier::max);
        QVERIFY(PlanTier::max < PlanTier::enterprise);
        QCOMPARE(allPlanTiers(),
                 (QList<PlanTier> {PlanTier::free, PlanTier::pro, PlanTier::max,
                                   PlanTier::enterprise}));
    }

    void billingStateText()
    {
        QCOMPARE(billingStateFromString(u"past_due"), std::optional(BillingState::pastDue));
        QCOMPARE(billingStateFromString(u"incomplete"), std::optional(BillingState::incomplete));
        QCOMPARE(billingStateFromString(u"past-due"), std::nullopt);
        QCOMPARE(billingStateFromString(u"Incomplete"), std::nullopt);
        QCOMPARE(rawValue(BillingState::pastDue), u"past_due"_qs);
    }

    void planPrices_data()
    {
        QTest::addColumn<qint64>("monthly");
        QTest::addColumn<qint64>("promo"); // -1: none
        QTest::addColumn<bool>("hasPromo");
        QTest::addColumn<qint64>("effective");
        QTest::newRow("no promo") << qint64(7900) << qint64(-1) << false << qint64(7900);
        QTest::newRow("lower promo") << qint64(7900) << qint64(5900) << true << qint64(5900);
        QTest::newRow("equal promo") << qint64(7900) << qint64(7900) << false << qint64(7900);
        QTest::newRow("higher promo") << qint64(7900) << qint64(9900) << false << qint64(7900);
    }

    void planPrices()
    {
        QFETCH(qint64, monthly);
        QFETCH(qint64, promo);
        QFETCH(bool, hasPromo);
        QFETCH(qint64, effective);
        PlanPricing plan {PlanTier::pro,
                          u"Pro"_qs,
                          std::nullopt,
                          monthly,
                          promo < 0 ? std::nullopt : std::optional(promo),
                          std::nullopt};
        QCOMPARE(plan.hasPromo(), hasPromo);
        QCOMPARE(plan.effectivePriceCents(), effective);
    }

    void creditPrices_data()
    {
        QTest::addColumn<qint64>("regular");
        QTest::addColumn<std::optional<qint64>>("promo");
        QTest::addColumn<bool>("hasPromo");
        QTest::addColumn<qint64>("effective");
        QTest::addColumn<std::optional<qint64>>("discount");
        const std::optional<qint64> none;
        QTest::newRow("500 to 400") << qint64(500) << std::optional<qint64>(400) << true
                                    << qint64(400) << std::optional<qint64>(20);
        QTest::newRow("300 to 200") << qint64(300) << std::optional<qint64>(200) << true
                                    << qint64(200) << std::optional<qint64>(33);
        QTest::newRow("3 to 1") << qint64(3) << std::optional<qint64>(1) << true << qint64(1)
                                << std::optional<qint64>(67);
        QTest::newRow("half rounds up") << qint64(200) << std::optional<qint64>(199) << true
                                        << qint64(199) << std::optional<qint64>(1);
        QTest::newRow("no promo") << qint64(500) << none << false << qint64(500) << none;
        QTest::newRow("equal promo")
                << qint64(500) << std::optional<qint64>(500) << false << qint64(500) << none;
        QTest::newRow("higher promo")
                << qint64(500) << std::optional<qint64>(600) << false << qint64(500) << none;
        // A promotion below a zero price must not divide by zero.
        QTest::newRow("regular price 0")
                << qint64(0) << std::optional<qint64>(-5) << true << qint64(-5) << none;
    }

    void creditPrices()
    {
        QFETCH(qint64, regular);
        QFETCH(std::optional<qint64>, promo);
        QFETCH(bool, hasPromo);
        QFETCH(qint64, effective);
        QFETCH(std::optional<qint64>, discount);
        const CreditPricing pricing {regular, promo, {}, 0};
        QCOMPARE(pricing.hasPromo(), hasPromo);
        QCOMPARE(pricing.effectivePerMillionCents(), effective);
        QCOMPARE(pricing.promoDiscountPercent(), discount);
    }

    void fallbacks()
    {
        const CreditPricing &credits = CreditPricing::fallback();
        QCOMPARE(credits.perMillionCents, 500);
        QCOMPARE(credits.promoPerMillionCents, std::nullopt);
        QCOMPARE(credits.packCents, (QList<qint64> {1000, 2500, 5000, 10000}));
        QCOMPARE(credits.defaultPackCents, 2500);
        QCOMPARE(credits.promoDiscountPercent(), std::nullopt);

        const PlanCatalog &catalog = PlanCatalog::fallback();
        QCOMPARE(catalog.plans.size(), 3);
        const PlanPricing expected[] = {
                {PlanTier::free, u"Free"_qs, 3000000, 0, std::nullopt, std::nullopt},
                {PlanTier::pro, u"Pro"_qs, 20000000, 7900, std::nullopt, std::nullopt},
                {PlanTier::max, u"Max"_qs, 100000000, 29900, std::nullopt, std::nullopt},
        };
        for (int i = 0; i < 3; ++i)
            QCOMPARE(catalog.plans.at(i), expected[i]);
        QCOMPARE(catalog.credits, credits);
        QVERIFY(!catalog.promo && !catalog.pendingDowngrade);
        // Survives its own wire form.
        QCOMPARE(PlanCatalog::fromJson(catalog.toJson()), catalog);
    }

    void localizedText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << QByteArray(R"({"en":"Sale","ja":"セール"})") << u"ja"_qs
                               << u"セール"_qs;
        QTest::newRow("base of region key")
                << QByteArray(R"({"en":"Sale","ja-JP":"セール"})") << u"ja"_qs << u"セール"_qs;
        QTest::newRow("zh answers zh-Hans")
                << QByteArray(R"({"en":"Sale","zh":"促销"})") << u"zh-Hans"_qs << u"促销"_qs;
        QTest::newRow("base compared in lower case")
                << QByteArray(R"({"en":"Sale","ZH-Hant":"促銷"})") << u"zh-Hans"_qs << u"促銷"_qs;
        QTest::newRow("falls back to en")
                << QByteArray(R"({"en":"Sale","ja":"セール"})") << u"fr"_qs << u"Sale"_qs;
        QTest::newRow("any entry") << QByteArray(R"({"ja":"セール"})") << u"fr"_qs << u"セール"_qs;
        QTest::newRow("empty map") << QByteArray(R"({})") << u"en"_qs << QString();
        QTest::newRow("plain text, ja") << QByteArray(R"("Sale")") << u"ja"_qs << u"Sale"_qs;
        QTest::newRow("plain text, zh-Hans")
                << QByteArray(R"("Sale")") << u"zh-Hans"_qs << u"Sale"_qs;
    }

    void localizedText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const LocalizedText text = LocalizedText::fromJson(json::parseValue(json));
        QCOMPARE(text.resolved(language), expected);
        QCOMPARE(LocalizedText::fromJson(json::fromQJson(text.toJson())), text);
    }

    void localizedTextRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number") << QByteArray("5");
        QTest::newRow("array") << QByteArray(R"(["Sale"])");
        QTest::newRow("object of numbers") << QByteArray(R"({"en":5})");
    }

    void localizedTextRejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 LocalizedText::fromJson(json::parseValue(json)));
    }

    void catalogDecodes()
    {
        const PlanCatalog catalog = PlanCatalog::fromJson(json::parseObject(fullCatalog));
        QCOMPARE(catalog.plans.size(), 3);
        QCOMPARE(catalog.plans.at(1),
                 (PlanPricing {PlanTier::pro, u"Pro"_qs, 20000000, 7900, 5900, u"For work"_qs}));
        QCOMPARE(catalog.plans.at(2).monthlyTokens, std::nullopt);
        QCOMPARE(catalog.credits, (CreditPricing {500, 400, {1000, 2500}, 2500}));
        QVERIFY(catalog.promo);
        QCOMPARE(catalog.promo->label.resolved(u"ja"_qs), u"春のセール"_qs);
        QCOMPARE(catalog.promo->endsAt, QDateTime(QDate(2025, 4, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(catalog.pendingDowngrade,
                 (PendingDowngrade {PlanTier::free,
                                    QDateTime(QDate(2025, 5, 1), QTime(0, 0), Qt::UTC)}));
        QCOMPARE(PlanCatalog::fromJson(catalog.toJson()), catalog);
    }

    // One row per rule: each edit of the full catalogue and what it does: the
    // catalogue still reads, one of its records is left out (a plan, the
    // promotion, the pending downgrade) while the rest reads, or the whole
    // catalogue fails.
    void catalogRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("outcome");
        const QString reads = u"reads"_qs;
        const QString noPlan = u"plan left out"_qs;
        const QString noPromo = u"promo left out"_qs;
        const QString noDowngrade = u"downgrade left out"_qs;
        const QString fails = u"fails"_qs;
        QTest::newRow("no credits") << u"credits"_qs << removed << reads;
        QTest::newRow("null promo") << u"promo"_qs << QJsonValue() << reads;
        QTest::newRow("no downgrade") << u"pending_downgrade"_qs << removed << reads;
        QTest::newRow("no ends_at") << u"promo.ends_at"_qs << removed << reads;
        QTest::newRow("plain label") << u"promo.label"_qs << QJsonValue(u"Sale"_qs) << reads;
        QTest::newRow("no description") << u"plans.1.description"_qs << removed << reads;
        QTest::newRow("no plans") << u"plans"_qs << removed << fails;
        QTest::newRow("no plan that reads")
                << u"plans"_qs << QJsonValue(QJsonArray {QJsonObject {{u"tier"_qs, u"gold"_qs}}})
                << fails;
        QTest::newRow("unknown tier") << u"plans.0.tier"_qs << QJsonValue(u"gold"_qs) << noPlan;
        QTest::newRow("tier display name")
                << u"plans.0.tier"_qs << QJsonValue(u"Free"_qs) << noPlan;
        QTest::newRow("no display name") << u"plans.0.display_name"_qs << removed << noPlan;
        QTest::newRow("no price") << u"plans.0.monthly_price_cents"_qs << removed << noPlan;
        QTest::newRow("price as text")
                << u"plans.0.monthly_price_cents"_qs << QJsonValue(u"0"_qs) << noPlan;
        QTest::newRow("fractional price")
                << u"plans.0.monthly_price_cents"_qs << QJsonValue(7.5) << noPlan;
        QTest::newRow("ends_at at second 60")
                << u"promo.ends_at"_qs << QJsonValue(u"2025-02-01T00:00:60Z"_qs) << reads;
        QTest::newRow("effective_at at second 60")
                << u"pending_downgrade.effective_at"_qs << QJsonValue(u"2025-05-01T23:59:60Z"_qs)
                << reads;
        QTest::newRow("ends_at with fraction")
                << u"promo.ends_at"_qs << QJsonValue(u"2025-04-01T00:00:00.000Z"_qs) << noPromo;
        QTest::newRow("ends_at without zone")
                << u"promo.ends_at"_qs << QJsonValue(u"2025-04-01T00:00:00"_qs) << noPromo;
        QTest::newRow("no label") << u"promo.label"_qs << removed << noPromo;
        QTest::newRow("no effective_at")
                << u"pending_downgrade.effective_at"_qs << removed << noDowngrade;
        QTest::newRow("downgrade to unknown plan")
                << u"pending_downgrade.plan"_qs << QJsonValue(u"basic"_qs) << noDowngrade;
        QTest::newRow("no pack list") << u"credits.pack_cents"_qs << removed << fails;
        QTest::newRow("pack as text")
                << u"credits.pack_cents"_qs << QJsonValue(QJsonArray {1000, u"2500"_qs}) << fails;
        QTest::newRow("no default pack") << u"credits.default_pack_cents"_qs << removed << fails;
    }

    void catalogRules()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, outcome);
        const QJsonObject full = json::parseObject(fullCatalog).toQJson();
        const QJsonObject object = edited(full, key.split(u'.'), value);
        if (outcome == u"fails") {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, PlanCatalog::fromJson(object));
            return;
        }
        const PlanCatalog whole = PlanCatalog::fromJson(full);
        const PlanCatalog catalog = PlanCatalog::fromJson(object);
        QCOMPARE(PlanCatalog::fromJson(catalog.toJson()), catalog);
        if (outcome == u"plan left out") {
            QCOMPARE(catalog.plans, whole.plans.mid(1));
            QCOMPARE(catalog.promo, whole.promo);
        } else if (outcome == u"promo left out") {
            QCOMPARE(catalog.promo, std::nullopt);
            QCOMPARE(catalog.plans, whole.plans);
            QCOMPARE(catalog.pendingDowngrade, whole.pendingDowngrade);
        } else if (outcome == u"downgrade left out") {
            QCOMPARE(catalog.pendingDowngrade, std::nullopt);
            QCOMPARE(catalog.plans, whole.plans);
            QCOMPARE(catalog.promo, whole.promo);
        }
    }

    void catalogWritesWireKeys()
    {
        PlanCatalog catalog = PlanCatalog::fallback();
        catalog.pendingDowngrade =
                PendingDowngrade {PlanTier::free, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)};
        const QJsonObject o = catalog.toJson();
        QCOMPARE(o.keys(), (QStringList {u"credits"_qs, u"pending_downgrade"_qs, u"plans"_qs}));
        QCOMPARE(o.value(u"pending_downgrade").toObject().value(u"effective_at").toString(),
                 u"1970-01-01T00:00:00Z"_qs);
        QCOMPARE(o.value(u"plans").toArray().at(0).toObject().keys(),
                 (QStringList {u"display_name"_qs, u"monthly_price_cents"_qs, u"monthly_tokens"_qs,
                               u"tier"_qs}));
    }

    void accountResponse()
    {
        const BillingInfo info = BillingInfo::fromAccountResponse(json::parseObject(fullAccount));
        const BillingInfo expected {PlanTier::pro, BillingState::pastDue,
                                    QuotaInfo {20000000, 5, 1000000, 4, 3, 2},
                                    CreditInfo {1200, true, 2500, u"card declined"_qs}};
        QCOMPARE(info, expected);
        // The record's own form keeps every field.
        QCOMPARE(BillingInfo::fromJson(info.toJson()), info);
    }

    void accountResponseRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("canceled state is no state")
                << u"billing_state"_qs << QJsonValue(u"canceled"_qs) << true;
        QTest::newRow("no state") << u"billing_state"_qs << removed << true;
        QTest::newRow("no monthly limit") << u"quotas.monthly_tokens"_qs << removed << true;
        QTest::newRow("null daily limit") << u"quotas.daily_tokens"_qs << QJsonValue() << true;
        QTest::newRow("no credits") << u"credits"_qs << removed << true;
        QTest::newRow("no refill pack") << u"credits.auto_refill_pack_cents"_qs << removed << true;
        QTest::newRow("no tier") << u"tier"_qs << removed << false;
        QTest::newRow("unknown tier") << u"tier"_qs << QJsonValue(u"team"_qs) << false;
        QTest::newRow("no quotas") << u"quotas"_qs << removed << false;
        QTest::newRow("no monthly usage") << u"quotas.monthly_usage"_qs << removed << false;
        QTest::newRow("no grace tokens") << u"quotas.grace_tokens_used"_qs << removed << false;
        QTest::newRow("no balance") << u"credits.balance_cents"_qs << removed << false;
        QTest::newRow("no refill flag") << u"credits.auto_refill_enabled"_qs << removed << false;
        QTest::newRow("state a number") << u"billing_state"_qs << QJsonValue(1) << false;
    }

    void accountResponseRules()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, valid);
        const QJsonObject object =
                edited(json::parseObject(fullAccount).toQJson(), key.split(u'.'), value);
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, BillingInfo::fromAccountResponse(object));
            return;
        }
        const BillingInfo info = BillingInfo::fromAccountResponse(object);
        if (key == u"billing_state")
            QCOMPARE(info.billingState, std::nullopt);
        if (key == u"credits")
            QCOMPARE(info.credits, std::nullopt);
        if (key == u"quotas.monthly_tokens")
            QCOMPARE(info.quotas.monthlyLimit, std::nullopt);
    }

    void billingRecordKeys()
    {
        const BillingInfo bare {PlanTier::free, std::nullopt,
                                QuotaInfo {std::nullopt, 1, std::nullopt, 2, 3, 4}, std::nullopt};
        const QJsonObject o = bare.toJson();
        QCOMPARE(o.keys(), (QStringList {u"plan"_qs, u"quotas"_qs}));
        QCOMPARE(o.value(u"quotas").toObject().keys(),
                 (QStringList {u"dailyUsage"_qs, u"graceTokensUsed"_qs, u"monthlyUsage"_qs,
                               u"overageTokens"_qs}));
        QVERIFY_THROWS_EXCEPTION(
                json::DecodeError,
                BillingInfo::fromJson(json::parseObject(
                        R"({"plan":"free","billingState":"canceled","quotas":{"monthlyUsage":1,
                            "dailyUsage":2,"overageTokens":3,"graceTokensUsed":4}})")));
    }
};

QTEST_GUILESS_MAIN(TestBilling)
#include "tst_billing.moc"
