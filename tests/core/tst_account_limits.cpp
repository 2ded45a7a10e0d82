/*
 * Checks how a failure body becomes a quota error, a credits error or nothing, and how both error
 * types travel through JSON. JSON text goes through json::parseObject and FailureBody::fromJson,
 * and classifyFailureBody then applies rules that depend on which reader received the body. Two
 * attitudes to input are pinned side by side: classification drops an unknown plan or unreadable
 * reset time and still reports the error, while the fromJson of QuotaError and CreditsError throws
 * on such values. The table-driven tests take their rows from the slot of the same name ending in
 * _data.
 */
#include "core/AccountLimits.h"
#include "core/Json.h"

#include <QJsonDocument>
#include <QTest>

using namespace vantor;

namespace {

// Yields a plain QJsonObject, so a test can hand FailureBody::fromJson that type instead of the
// result of json::parseObject, which the table-driven tests pass directly.
QJsonObject parse(const char *json)
{
    return json::parseObject(QByteArray(json)).toQJson();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs X once per row of X_data, so a
// new slot needs no registration.
class TestAccountLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limitCodes()
    {
        // Compared as sets, so order is irrelevant. The credits code belongs to the set although
        // classification gives it a type of its own.
        QCOMPARE(QuotaError::limitCodes(),
                 (QSet<QString> {u"quota_exceeded"_qs, u"daily_limit_reached"_qs,
                                 u"credits_exhausted"_qs}));
        QCOMPARE(CreditsError::errorCode, u"credits_exhausted"_qs);
    }

    // One row per rule of the classification, for every reader.
    void classify_data()
    {
        // Every row must stream its values in exactly this column order and with these types; that
        // is why the numbers below are wrapped in qint64.
        QTest::addColumn<QByteArray>("body");
        // The enum travels as an int, and classify() casts it back.
        QTest::addColumn<int>("reader");
        // "none", "credits" or "quota"
        QTest::addColumn<QString>("kind");
        // From here on the columns matter only when the kind is not "none"; the rows of that kind
        // carry fillers.
        QTest::addColumn<QString>("code");
        // Compared for quota rows only, as are plan and resetMsecs.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("plan");      // raw text or empty for none
        QTest::addColumn<qint64>("resetMsecs"); // -1 for none
        QTest::addColumn<bool>("autoRefill");
        QTest::addColumn<qint64>("retryAfter");

        const int engine = int(FailureBodyReader::EngineResponse);
        const int stream = int(FailureBodyReader::EngineStreamEvent);
        const int cloud = int(FailureBodyReader::Cloud);

        // Midnight UTC on 1 February 2025 is 1738368000 seconds after the epoch, hence
        // 1738368000000 ms. The "error" text is passed over because a message is present.
        QTest::newRow("quota, full body")
                << QByteArray(R"({"error":"e","code":"quota_exceeded","message":"Monthly limit",
                              "current_plan":"pro","reset_at":"2025-02-01T00:00:00Z"})")
                << engine << "quota"
                << "quota_exceeded"
                << "Monthly limit"
                << "pro" << qint64(1738368000000) << false << qint64(0);
        // The code is kept as received, so a daily limit stays distinguishable from the general
        // quota.
        QTest::newRow("daily limit is a quota error")
                << QByteArray(R"({"code":"daily_limit_reached","message":"m"})") << cloud << "quota"
                << "daily_limit_reached"
                << "m"
                << "" << qint64(-1) << false << qint64(0);
        // A message and a plan in the body do not turn this into a quota error; only code, refill
        // flag and delay are compared for credits.
        QTest::newRow("credits never quota")
                << QByteArray(R"({"code":"credits_exhausted","message":"m","current_plan":"pro",
                              "auto_refill_started":true,"retry_after_seconds":30})")
                << engine << "credits"
                << "credits_exhausted"
                << ""
                << "" << qint64(-1) << true << qint64(30);
        // Missing flag and delay become false and 0 here, whereas CreditsError::fromJson refuses
        // an object without them.
        QTest::newRow("credits defaults")
                << QByteArray(R"({"code":"credits_exhausted"})") << cloud << "credits"
                << "credits_exhausted"
                << ""
                << "" << qint64(-1) << false << qint64(0);
        // For this reader "error" never supplies the code, even when its text is a known one.
        QTest::newRow("no code") << QByteArray(R"({"error":"quota_exceeded"})") << engine << "none"
                                 << ""
                                 << ""
                                 << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("no code, cloud")
                << QByteArray(R"({"error":"quota_exceeded"})") << cloud << "none"
                << ""
                << ""
                << "" << qint64(-1) << false << qint64(0);
        // The same kind of body that gives nothing for the other two readers is classified here,
        // since a stream event may carry its code in "error".
        QTest::newRow("stream: error stands in for code")
                << QByteArray(R"({"error":"credits_exhausted"})") << stream << "credits"
                << "credits_exhausted"
                << ""
                << "" << qint64(-1) << false << qint64(0);
        // The code decides the kind, and "error" is still used as the message fallback, which is
        // why the expected message reads "credits_exhausted".
        QTest::newRow("stream: code wins over error")
                << QByteArray(R"({"error":"credits_exhausted","code":"quota_exceeded"})") << stream
                << "quota"
                << "quota_exceeded"
                << "credits_exhausted"
                << "" << qint64(-1) << false << qint64(0);
        // A code outside limitCodes() gives no result at all instead of a generic error.
        QTest::newRow("other code")
                << QByteArray(R"({"code":"agent_not_found","error":"x"})") << engine << "none"
                << ""
                << ""
                << "" << qint64(-1) << false << qint64(0);
        // Codes match exactly: neither case folding nor, in the next two rows, trimming is
        // applied.
        QTest::newRow("capital letters")
                << QByteArray(R"({"code":"QUOTA_EXCEEDED"})") << cloud << "none"
                << ""
                << ""
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("leading blank")
                << QByteArray(R"({"code":" quota_exceeded"})") << cloud << "none"
                << ""
                << ""
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("trailing blank")
                << QByteArray(R"({"code":"credits_exhausted "})") << cloud << "none"
                << ""
                << ""
                << "" << qint64(-1) << false << qint64(0);
        // This reader skips "error" and goes straight to the fixed text; the cloud and stream rows
        // below use "error" first.
        QTest::newRow("engine: no message, error ignored")
                << QByteArray(R"({"code":"quota_exceeded","error":"from error"})") << engine
                << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("cloud: message falls back to error")
                << QByteArray(R"({"code":"quota_exceeded","error":"from error"})") << cloud
                << "quota"
                << "quota_exceeded"
                << "from error"
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("stream: message falls back to error")
                << QByteArray(R"({"code":"quota_exceeded","error":"from error"})") << stream
                << "quota"
                << "quota_exceeded"
                << "from error"
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("cloud: message wins over error")
                << QByteArray(R"({"code":"quota_exceeded","error":"e","message":"m"})") << cloud
                << "quota"
                << "quota_exceeded"
                << "m"
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("cloud: neither message nor error")
                << QByteArray(R"({"code":"quota_exceeded"})") << cloud << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "" << qint64(-1) << false << qint64(0);
        // An unrecognised plan is dropped and the quota error survives without it. Plan names are
        // case-sensitive.
        QTest::newRow("plan with capital initial")
                << QByteArray(R"({"code":"quota_exceeded","current_plan":"Pro"})") << engine
                << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("plan enterprise")
                << QByteArray(R"({"code":"quota_exceeded","current_plan":"enterprise"})") << engine
                << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "enterprise" << qint64(-1) << false << qint64(0);
        // A fraction of a second makes the time unreadable, so the error comes without a reset
        // time; the same goes for a missing zone in the next row.
        QTest::newRow("reset with fraction")
                << QByteArray(R"({"code":"quota_exceeded","reset_at":"2025-02-01T00:00:00.5Z"})")
                << engine << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "" << qint64(-1) << false << qint64(0);
        QTest::newRow("reset without zone")
                << QByteArray(R"({"code":"quota_exceeded","reset_at":"2025-02-01T00:00:00"})")
                << engine << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "" << qint64(-1) << false << qint64(0);
        // 09:00 at +09:00 is 00:00 UTC, so the expected milliseconds equal those of the first row.
        QTest::newRow("reset with offset")
                << QByteArray(R"({"code":"quota_exceeded","reset_at":"2025-02-01T09:00:00+09:00"})")
                << engine << "quota"
                << "quota_exceeded"
                << "Quota limit reached"
                << "" << qint64(1738368000000) << false << qint64(0);
    }

    void classify()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, reader);
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, plan);
        QFETCH(qint64, resetMsecs);
        QFETCH(bool, autoRefill);
        QFETCH(qint64, retryAfter);

        const auto result = classifyFailureBody(FailureBody::fromJson(json::parseObject(body)),
                                                FailureBodyReader(reader));
        if (kind == u"none") {
            QVERIFY(!result);
            return;
        }
        // Returns from the test when the result is empty, so the dereferences below are never
        // reached without a value.
        QVERIFY(result);
        if (kind == u"credits") {
            // Checked before std::get, which would throw on the wrong alternative instead of
            // giving a readable failure.
            QVERIFY(std::holds_alternative<CreditsError>(*result));
            QCOMPARE(std::get<CreditsError>(*result),
                     (CreditsError {code, autoRefill, retryAfter}));
            return;
        }
        QVERIFY(std::holds_alternative<QuotaError>(*result));
        const auto &quota = std::get<QuotaError>(*result);
        QCOMPARE(quota.code, code);
        QCOMPARE(quota.message, message);
        // Both sides are optionals: an empty column stands for no plan, any other text is
        // converted to its tier.
        QCOMPARE(quota.currentPlan, plan.isEmpty() ? std::nullopt : planTierFromString(plan));
        // Presence is compared first, with -1 meaning absent, so a time that was wrongly dropped
        // or invented fails here.
        QCOMPARE(quota.resetAt.has_value(), resetMsecs >= 0);
        // Compared as an instant, so a time given with an offset equals its UTC counterpart.
        if (quota.resetAt)
            QCOMPARE(quota.resetAt->toMSecsSinceEpoch(), resetMsecs);
    }

    void failureBodyTypes_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The key that the decode error must name.
        QTest::addColumn<QString>("path");
        QTest::newRow("code a number") << QByteArray(R"({"code":402})") << u"code"_qs;
        QTest::newRow("refill a text")
                << QByteArray(R"({"auto_refill_started":"yes"})") << u"auto_refill_started"_qs;
        // The delay must be a whole number; 1.5 is refused, not rounded.
        QTest::newRow("retry a fraction")
                << QByteArray(R"({"retry_after_seconds":1.5})") << u"retry_after_seconds"_qs;
    }

    void failureBodyTypes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, path);
        // Written out instead of using QVERIFY_THROWS_EXCEPTION because the caught exception's
        // path is needed. A body that decodes reaches QFAIL.
        try {
            FailureBody::fromJson(json::parseObject(body));
            QFAIL("accepted a value of the wrong type");
        } catch (const json::DecodeError &e) {
            QCOMPARE(e.path(), path);
        }
    }

    void failureBodyNullsAreAbsent()
    {
        // Null is treated like a missing key, not like a wrong type, and an unknown key such as
        // "extra" is ignored whatever it holds.
        const FailureBody body = FailureBody::fromJson(
                parse(R"({"error":null,"code":"quota_exceeded","message":null,"current_plan":null,
                          "reset_at":null,"auto_refill_started":null,"retry_after_seconds":null,
                          "extra":{"x":1}})"));
        QCOMPARE(body.code, u"quota_exceeded"_qs);
        QVERIFY(!body.error && !body.message && !body.currentPlan && !body.resetAt
                && !body.autoRefillStarted && !body.retryAfterSeconds);
    }

    void quotaEquality()
    {
        const QDateTime reset = QDateTime::fromMSecsSinceEpoch(1738368000000, Qt::UTC);
        const QuotaError a {u"quota_exceeded"_qs, u"m"_qs, PlanTier::pro, reset};
        QuotaError b = a;
        QCOMPARE(a, b);
        // One second apart is enough to be unequal; after the reset below, a present time is also
        // unequal to an absent one.
        b.resetAt = reset.addSecs(1);
        QVERIFY(a != b);
        b.resetAt.reset();
        QVERIFY(a != b);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QVERIFY((CreditsError {u"credits_exhausted"_qs, false, 0})
                != (CreditsError {u"credits_exhausted"_qs, false, 5}));
    }

    void quotaJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // These keys are in camel case, unlike the snake case of the failure bodies above.
        QTest::newRow("all keys") << QByteArray(R"({"code":"quota_exceeded","message":"m",
                                     "currentPlan":"max","resetAt":"2025-02-01T00:00:00Z"})")
                                  << true;
        // An optional key may be missing or null; both decode to no value.
        QTest::newRow("no plan, null reset")
                << QByteArray(R"({"code":"quota_exceeded","message":"m","resetAt":null})") << true;
        // Strict where classification is lenient: an unknown plan fails the whole decode.
        QTest::newRow("unknown plan")
                << QByteArray(R"({"code":"q","message":"m","currentPlan":"gold"})") << false;
        QTest::newRow("plan in capitals")
                << QByteArray(R"({"code":"q","message":"m","currentPlan":"PRO"})") << false;
        QTest::newRow("no message") << QByteArray(R"({"code":"q"})") << false;
        QTest::newRow("null code") << QByteArray(R"({"code":null,"message":"m"})") << false;
        QTest::newRow("bad reset")
                << QByteArray(R"({"code":"q","message":"m","resetAt":"soon"})") << false;
    }

    void quotaJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        // The local json does not get in the way of json::parseObject, since a name before :: is
        // looked up among namespaces and types only. Parsing stays outside the throw check, so
        // malformed text cannot pass as a refused value.
        const QJsonObject object = json::parseObject(json).toQJson();
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, QuotaError::fromJson(object));
            return;
        }
        const QuotaError decoded = QuotaError::fromJson(object);
        // Compares decoded values, not text, so a null key that is left out on encoding makes no
        // difference.
        QCOMPARE(QuotaError::fromJson(decoded.toJson()), decoded);
    }

    void quotaEncodesOnlyPresentKeys()
    {
        const QuotaError bare {u"quota_exceeded"_qs, u"m"_qs, std::nullopt, std::nullopt};
        // QJsonObject::keys() is sorted, so the list has a fixed order. Absent optionals must
        // leave no key, not a null one.
        QCOMPARE(bare.toJson().keys(), (QStringList {u"code"_qs, u"message"_qs}));
        const QuotaError full {u"quota_exceeded"_qs, u"m"_qs, PlanTier::free,
                               QDateTime::fromMSecsSinceEpoch(1738368000000, Qt::UTC)};
        QCOMPARE(full.toJson().value(u"currentPlan").toString(), u"free"_qs);
        QVERIFY(full.toJson().contains(u"resetAt"));
    }

    void creditsJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // The delay is 2^53 + 1, which a double cannot hold: it would come back as
        // 9007199254740992. The row passes only if the number stays an integer all the way.
        QTest::newRow("all keys") << QByteArray(
                R"({"code":"credits_exhausted","autoRefillStarted":true,"retryAfterSeconds":9007199254740993})")
                                  << true;
        // Both remaining keys are required, even where false or 0 would be a natural default.
        QTest::newRow("no retry") << QByteArray(R"({"code":"c","autoRefillStarted":false})")
                                  << false;
        QTest::newRow("no refill flag")
                << QByteArray(R"({"code":"c","retryAfterSeconds":1})") << false;
        QTest::newRow("refill flag a number")
                << QByteArray(R"({"code":"c","autoRefillStarted":1,"retryAfterSeconds":1})")
                << false;
    }

    void creditsJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const QJsonObject object = json::parseObject(json).toQJson();
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, CreditsError::fromJson(object));
            return;
        }
        const CreditsError decoded = CreditsError::fromJson(object);
        // Fits the single valid row; another valid row needs the same delay or a column for it.
        QCOMPARE(decoded.retryAfterSeconds, qint64(9007199254740993));
        QCOMPARE(CreditsError::fromJson(decoded.toJson()), decoded);
        // Counts the keys, so an additional field in the encoding shows up here.
        QCOMPARE(decoded.toJson().size(), 3);
    }

    void creditsDescription()
    {
        QCOMPARE(CreditsError::description(),
                 u"Credit balance exhausted. Purchase credits to continue."_qs);
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc include is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAccountLimits)
#include "tst_account_limits.moc"
