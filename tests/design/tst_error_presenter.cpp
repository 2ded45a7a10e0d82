// Classification of raw error texts and error values into presented errors,
// the language choice and the recovery-action titles.

#include "core/Json.h"
#include "design/feedback/ErrorPresenter.h"
#include "design/feedback/KeptFailure.h"
#include "platform/Error.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <stdexcept>

using namespace vantor::design;

namespace {
// The action columns hold an int, so an absent action needs a value outside RecoveryAction. The
// enumerators are counted from 0 further down, which leaves -1 free.
constexpr int kNoAction = -1;

// An error of the application's own with the class a test gives it.
class Classed final : public vantor::Error
{
public:
    // The class is stored exactly as given and is never derived from the message. A row can
    // therefore pair a message with a class that contradicts it and show which of the two the
    // presenter follows.
    Classed(QString message, ErrorClass errorClass)
        : Error(std::move(message))
        , m_class(errorClass)
    {
    }
    // Overrides the virtual of vantor::Error, so the presenter gets the test's class even when it
    // sees the object only as its base or through an exception pointer.
    ErrorClass errorClass() const override { return m_class; }

private:
    ErrorClass m_class;
};
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The expected titles are literal words of the message table, so rewording a message
// there means changing the rows here too. A failed QCOMPARE or QVERIFY returns from the slot at
// once, which lets later lines rely on the checks before them.
class TestErrorPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Titles follow the default locale, which is global to the process. Qt Test calls this before
    // every test and every data row, so a row that switches to Japanese can't change the language
    // the next one reads.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs once after the last test, so the process doesn't end with the locale of whichever row
    // came last.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row gives a raw text and everything expected of its presentation. A text that matches a
    // rule gets a translated title, a class key and a kept original. A text that matches none is
    // its own title, less any status prefix, with the key "unknown" and no original.
    void presentsRawText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("keepsOriginal"); // originalText is the raw text, else empty
        // QFETCH finds a column by name and needs exactly the type declared here. Adding a column
        // means streaming a value for it in every row, in this order.
        QTest::addColumn<QString>("classKey");

        const int retry = int(RecoveryAction::retry);
        QTest::newRow("engine 503")
                << u"Daemon error (503): engine down"_qs << u"Engine unavailable"_qs << retry
                << true << u"http.daemon.503"_qs;
        QTest::newRow("engine 429") << u"Daemon error (429): slow down"_qs
                                    << u"Agent is busy — try again in a moment"_qs << kNoAction
                                    << true << u"http.daemon.429"_qs;
        // No rule covers an engine 404, so the engine's own words are shown. The prefix goes
        // together with all the blanks after the colon: "Daemon error (404):   no such session"
        // becomes "no such session".
        QTest::newRow("engine 404 stripped")
                << u"Daemon error (404):   no such session"_qs << u"no such session"_qs << kNoAction
                << false << u"unknown"_qs;
        QTest::newRow("cloud 401")
                << u"HTTP 401"_qs << u"You've been signed out — please sign in again"_qs
                << int(RecoveryAction::signInAgain) << true << u"http.morvane.401"_qs;
        QTest::newRow("cloud 404 stripped") << u"HTTP 404:  Agent missing"_qs << u"Agent missing"_qs
                                            << kNoAction << false << u"unknown"_qs;
        // With nothing after the prefix the title is empty. The presenter doesn't fall back to
        // showing "HTTP 404:" itself, so a caller has to expect an empty title.
        QTest::newRow("cloud 404 nothing after")
                << u"HTTP 404:"_qs << QString() << kNoAction << false << u"unknown"_qs;
        // 501 gets the general retry wording, yet the class key still carries the exact status, so
        // failures that share a title can be told apart by their keys.
        QTest::newRow("cloud 501")
                << u"HTTP 501: nope"_qs << u"Something went wrong — please retry"_qs << retry
                << true << u"http.morvane.501"_qs;
        QTest::newRow("cloud 503") << u"HTTP 503"_qs << u"Service temporarily unavailable"_qs
                                   << retry << true << u"http.morvane.503"_qs;
        QTest::newRow("cloud 429") << u"HTTP 429"_qs << u"Too many requests — please slow down"_qs
                                   << kNoAction << true << u"http.morvane.429"_qs;
        // The text fits both status rules and "HTTP 500" stands first in it, but the engine rule
        // is tried first. The result is http.daemon.429 rather than http.morvane.500.
        QTest::newRow("engine rule first") << u"HTTP 500 then Daemon error (429): x"_qs
                                           << u"Agent is busy — try again in a moment"_qs
                                           << kNoAction << true << u"http.daemon.429"_qs;
        QTest::newRow("agent busy") << u"Agent is busy with another turn"_qs
                                    << u"Agent is busy — try again in a moment"_qs << kNoAction
                                    << true << u"daemon.busy"_qs;
        // The busy phrase is matched with its capital letter. In lower case it is an unknown text,
        // shown as it stands, unlike the time-out phrase below, which matches in any case.
        QTest::newRow("agent busy lower case") << u"agent is busy"_qs << u"agent is busy"_qs
                                               << kNoAction << false << u"unknown"_qs;
        QTest::newRow("failed to start")
                << u"Failed to start orlo"_qs << u"Engine couldn't start"_qs
                << int(RecoveryAction::showDetails) << true << u"daemon.failed-to-start"_qs;
        QTest::newRow("crashed") << u"Engine crashed 3 times"_qs
                                 << u"Engine keeps crashing — please restart the app"_qs
                                 << int(RecoveryAction::restartApp) << true << u"daemon.crashed"_qs;
        QTest::newRow("not reachable") << u"Engine not reachable — start it first, then refresh"_qs
                                       << u"Engine isn't running — starting it now…"_qs << kNoAction
                                       << true << u"daemon.not-running"_qs;
        // Capitals and the closing full stop make no difference here: the phrase is searched
        // inside the text without regard to case.
        QTest::newRow("timed out any case")
                << u"The operation TIMED OUT."_qs << u"Request timed out"_qs << retry << true
                << u"network.timeout"_qs;
        QTest::newRow("offline") << u"The Internet connection appears to be offline."_qs
                                 << u"No internet connection"_qs << retry << true
                                 << u"network.offline"_qs;
        QTest::newRow("host") << u"A server with the specified hostname could not be found."_qs
                              << u"Can't reach the server"_qs << retry << true
                              << u"network.cannot-find-host"_qs;
        QTest::newRow("lost") << u"The network connection was lost."_qs << u"Connection lost"_qs
                              << retry << true << u"network.connection-lost"_qs;
        // The phrase rules also know system messages in other languages. The language of the raw
        // text doesn't choose that of the title: the locale is English here, so a Japanese message
        // gets an English title.
        QTest::newRow("refused japanese")
                << u"サーバーに接続できません"_qs << u"Couldn't connect to server"_qs << retry
                << true << u"network.cannot-connect"_qs;
        // QCOMPARE treats a null and an empty QString as equal, so this row asks only that the
        // title has no characters, not that it is null.
        QTest::newRow("empty") << QString() << QString() << kNoAction << false << u"unknown"_qs;
        // Twenty nines don't fit even in 64 bits, so the number can't be read as a status. The
        // status rule then has to give way to the later ones, and "timed out" decides the class.
        QTest::newRow("status too large falls through")
                << u"Daemon error (99999999999999999999): timed out"_qs << u"Request timed out"_qs
                << retry << true << u"network.timeout"_qs;
        QTest::newRow("unrecognised")
                << u"disk is full"_qs << u"disk is full"_qs << kNoAction << false << u"unknown"_qs;
    }
    void presentsRawText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(int, action);
        QFETCH(bool, keepsOriginal);
        QFETCH(QString, classKey);
        const PresentedError presented = ErrorPresenter::present(raw);
        QCOMPARE(presented.title, title);
        // Whether there is an action is compared before its value. An unexpected or absent action
        // stops the test here, and the dereference below is reached only for an action that
        // exists.
        QCOMPARE(presented.action.has_value(), action != kNoAction);
        if (presented.action)
            QCOMPARE(int(*presented.action), action);
        // An unrecognised text is already in the title, so keeping it as the original would only
        // repeat it. An original is expected just where the title replaced the words.
        QCOMPARE(presented.originalText, keepsOriginal ? raw : QString());
        QCOMPARE(presented.classKey, classKey);
        // Classifying a bare text never fills the detail, whichever rule matched.
        QVERIFY(!presented.detail);
    }

    // An error text from outside is shown, and kept for its details, with
    // the secrets of its links and credentials masked.
    void secretsOfTheRawTextAreMasked_data()
    {
        // The user name, host, path and parameter names stay readable, and only the secret values
        // turn into dots. In the first row "u:SECRET123@h" becomes "u:••••@h" and "k=SECRET123"
        // becomes "k=••••".
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("original");
        QTest::newRow("refused address")
                << u"Daemon error (400): invalid url https://u:SECRET123@h/x?k=SECRET123"_qs
                << u"invalid url https://u:••••@h/x?k=••••"_qs << QString();
        // Masking doesn't depend on a rule matching. This text is unknown and becomes the title,
        // so a token left in it would be shown on screen.
        QTest::newRow("unknown with a header")
                << u"upstream said Authorization: Bearer SECRET123"_qs
                << u"upstream said Authorization: Bearer ••••"_qs << QString();
        // The title holds nothing of the link here, but the original can be unfolded and copied,
        // so it has to be masked as well. Its status prefix stays, since only a title is stripped.
        QTest::newRow("translated keeps a masked original")
                << u"Daemon error (503): https://h/p?sig=SECRET123 down"_qs
                << u"Engine unavailable"_qs << u"Daemon error (503): https://h/p?sig=•••• down"_qs;
    }
    void secretsOfTheRawTextAreMasked()
    {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, original);
        const PresentedError presented = ErrorPresenter::present(raw);
        QCOMPARE(presented.title, title);
        // The first two rows expect an empty original: their texts match no rule, and the masked
        // words are in the title already.
        QCOMPARE(presented.originalText, original);
    }

    void languageFollowsFirstPreferredLanguage_data()
    {
        // Chinese in either script reads the one Chinese table, zh-Hans, and a language without a
        // table reads English, as French does here.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("traditional chinese")
                << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                << u"zh-Hans"_qs << u"引擎暂时不可用"_qs;
        QTest::newRow("simplified chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                            << u"zh-Hans"_qs << u"引擎暂时不可用"_qs;
        QTest::newRow("japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << u"ja"_qs
                                  << u"エンジンが利用できません"_qs;
        QTest::newRow("french") << QLocale(QLocale::French, QLocale::France) << u"en"_qs
                                << u"Engine unavailable"_qs;
    }
    void languageFollowsFirstPreferredLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QFETCH(QString, title);
        // The locale has to change before either call below, because both take the language from
        // the default locale. init() puts English back before the next row.
        QLocale::setDefault(locale);
        QCOMPARE(ErrorPresenter::currentLanguage(), language);
        // Engine 502 shares its title with 503, which is why the French row expects "Engine
        // unavailable". The title also shows that present() uses the language that
        // currentLanguage() reports.
        QCOMPARE(ErrorPresenter::present(u"Daemon error (502): x"_qs).title, title);
    }

    void lookupFallsBack()
    {
        // A key the table doesn't hold comes back unchanged, with or without a language.
        // everyKeyReadsInEveryLanguage depends on this when it takes a text equal to its key as a
        // missing one.
        QCOMPARE(ErrorPresenter::localized(u"Errors.No.Such"_qs), u"Errors.No.Such"_qs);
        QCOMPARE(ErrorPresenter::localized(u"Errors.No.Such"_qs, u"ja"_qs), u"Errors.No.Such"_qs);
        QCOMPARE(ErrorPresenter::localized(u"Errors.Permission.Automation"_qs, u"zh-Hans"_qs),
                 u"需要\"自动化\"权限"_qs);
        // A language the table does not have reads English.
        QCOMPARE(ErrorPresenter::localized(u"Errors.Network.Offline"_qs, u"fr"_qs),
                 u"No internet connection"_qs);
    }

    // Each area of the table reads in all three languages.
    void messagesOfEachArea_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("ja");
        QTest::newRow("network") << u"Errors.Network.Offline"_qs << u"No internet connection"_qs
                                 << u"当前没有网络连接"_qs
                                 << u"インターネットに接続されていません"_qs;
        QTest::newRow("network timeout")
                << u"Errors.Network.Timeout"_qs << u"Request timed out"_qs
                << u"请求超时,请稍后重试"_qs << u"リクエストがタイムアウトしました"_qs;
        QTest::newRow("http") << u"Errors.HTTP.BadRequest"_qs
                              << u"Couldn't complete this request"_qs << u"请求有误,请稍后重试"_qs
                              << u"リクエストに問題がありました"_qs;
    }
    // The language is passed explicitly each time, so these checks hold whatever the default
    // locale is.
    void messagesOfEachArea()
    {
        QFETCH(QString, key);
        QFETCH(QString, en);
        QFETCH(QString, zh);
        QFETCH(QString, ja);
        QCOMPARE(ErrorPresenter::localized(key, u"en"_qs), en);
        QCOMPARE(ErrorPresenter::localized(key, u"zh-Hans"_qs), zh);
        QCOMPARE(ErrorPresenter::localized(key, u"ja"_qs), ja);
    }

    // Whatever key the table holds is found, once, and has a text of its
    // own in every language; the areas the presenter names are all there.
    void everyKeyReadsInEveryLanguage()
    {
        // The keys come from the table itself, so a new message is checked without adding a row
        // here.
        const QStringList keys = ErrorPresenter::messageKeys();
        // A set drops duplicates, so it is smaller than the list as soon as one key is listed
        // twice.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        // Exactly three parts of plain letters: "Errors.Network.Offline" passes, while a key with
        // a digit, a hyphen or a fourth part fails. The fixed shape is what lets section() below
        // take the middle part, "Network", as the area.
        static const QRegularExpression shape(u"^Errors\\.[A-Za-z]+\\.[A-Za-z]+$"_qs);
        QSet<QString> areas;
        for (const QString &key : keys) {
            QVERIFY2(shape.match(key).hasMatch(), qPrintable(key));
            areas.insert(key.section(u'.', 1, 1));
            QSet<QString> texts;
            for (const QString &language : {u"en"_qs, u"zh-Hans"_qs, u"ja"_qs}) {
                const QString text = ErrorPresenter::localized(key, language);
                // A missing text shows up as the key itself, so being non-empty isn't enough.
                // trimmed() also rejects a text made only of blanks.
                QVERIFY2(!text.trimmed().isEmpty() && text != key,
                         qPrintable(key + u" "_qs + language));
                texts.insert(text);
            }
            // Translated, not English copied into the other languages.
            QVERIFY2(texts.size() == 3, qPrintable(key));
        }
        // The check goes one way: each of these areas needs at least one key, but the table may
        // hold further areas, such as Action if its keys are listed, without failing.
        for (const QString &area :
             {u"Network"_qs, u"HTTP"_qs, u"Daemon"_qs, u"SSE"_qs, u"Auth"_qs, u"Billing"_qs,
              u"QZT"_qs, u"Permission"_qs, u"File"_qs, u"Data"_qs, u"Fallback"_qs})
            QVERIFY2(areas.contains(area), qPrintable(area));
    }

    void recoveryActions_data()
    {
        // The action travels as an int and is cast back in the test. The raw column is the stable
        // name of an action and the key column its entry in the message table.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("ja");
        QTest::newRow("retry") << int(RecoveryAction::retry) << u"retry"_qs
                               << u"Errors.Action.Retry"_qs << u"Retry"_qs << u"重试"_qs
                               << u"再試行"_qs;
        QTest::newRow("signInAgain") << int(RecoveryAction::signInAgain) << u"signInAgain"_qs
                                     << u"Errors.Action.SignInAgain"_qs << u"Sign in again"_qs
                                     << u"重新登录"_qs << u"再ログイン"_qs;
        QTest::newRow("openSystemSettings")
                << int(RecoveryAction::openSystemSettings) << u"openSystemSettings"_qs
                << u"Errors.Action.OpenSystemSettings"_qs << u"Open system settings"_qs
                << u"打开系统设置"_qs << u"システム設定を開く"_qs;
        QTest::newRow("showDetails") << int(RecoveryAction::showDetails) << u"showDetails"_qs
                                     << u"Errors.Action.ShowDetails"_qs << u"Show details"_qs
                                     << u"显示详情"_qs << u"詳細を表示"_qs;
    }
    void recoveryActions()
    {
        QFETCH(int, action);
        QFETCH(QString, raw);
        QFETCH(QString, key);
        QFETCH(QString, en);
        QFETCH(QString, zh);
        QFETCH(QString, ja);
        const auto a = RecoveryAction(action);
        QCOMPARE(rawValue(a), raw);
        // The raw value has to lead back to the same action. Renaming one breaks whatever reads it
        // back by its old name.
        QCOMPARE(recoveryActionFromRawValue(raw), std::optional(a));
        QCOMPARE(localizedKey(a), key);
        QCOMPARE(ErrorPresenter::localizedTitle(a, u"en"_qs), en);
        QCOMPARE(ErrorPresenter::localizedTitle(a, u"zh-Hans"_qs), zh);
        QCOMPARE(ErrorPresenter::localizedTitle(a, u"ja"_qs), ja);
        // The form without a language follows the default locale, which init() has set to English,
        // so it has to agree with the "en" column.
        QCOMPARE(localizedTitle(a), en);
        // Raw values are matched with their case: "retry" names an action, while "Retry", which is
        // also its English title, gives an empty optional.
        QVERIFY(!recoveryActionFromRawValue(u"Retry"));
    }

    // Every action, once, in declaration order, each read back from its
    // raw value and titled in every language.
    void everyActionIsListedInOrder()
    {
        const QList<RecoveryAction> all = allRecoveryActions();
        // Counting from 0 to showDetails assumes the enumerators have no gaps and that showDetails
        // is the last. value() with a default keeps a list that is too short from being read past
        // its end; it yields retry there instead.
        for (int i = 0; i <= int(RecoveryAction::showDetails); ++i)
            QCOMPARE(all.value(i, RecoveryAction::retry), RecoveryAction(i));
        // Catches surplus entries, which the loop doesn't look at. An action added after
        // showDetails moves the end of the range, so the loop's bound and this size then have to
        // name the new last one.
        QCOMPARE(all.size(), int(RecoveryAction::showDetails) + 1);
        for (RecoveryAction action : all) {
            QCOMPARE(recoveryActionFromRawValue(rawValue(action)), std::optional(action));
            // Only a title that differs from the raw value is asked for here; the exact words are
            // left to the rows of recoveryActions.
            for (const QString &language : {u"en"_qs, u"zh-Hans"_qs, u"ja"_qs})
                QVERIFY2(ErrorPresenter::localizedTitle(action, language) != rawValue(action),
                         qPrintable(rawValue(action) + u' ' + language));
        }
    }

    // Here the code of the network client decides and the text that comes with it has no say.
    // Every row is presented with the same message, so the differing titles can come only from the
    // code.
    void presentsNetworkErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("classKey");
        QTest::newRow("timeout") << int(QNetworkReply::TimeoutError) << u"Request timed out"_qs
                                 << u"network.timeout"_qs;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError)
                                 << u"Couldn't connect to server"_qs
                                 << u"network.cannot-connect"_qs;
        QTest::newRow("host") << int(QNetworkReply::HostNotFoundError)
                              << u"Can't reach the server"_qs << u"network.cannot-find-host"_qs;
        QTest::newRow("closed") << int(QNetworkReply::RemoteHostClosedError)
                                << u"Connection lost"_qs << u"network.connection-lost"_qs;
        // Cancelling has no class of its own, so the client's message becomes the title and there
        // is nothing to retry.
        QTest::newRow("cancelled") << int(QNetworkReply::OperationCanceledError)
                                   << u"Operation canceled"_qs << u"unknown"_qs;
    }
    void presentsNetworkErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, classKey);
        const QString message = u"Operation canceled"_qs;
        const PresentedError presented =
                ErrorPresenter::present(QNetworkReply::NetworkError(code), message);
        QCOMPARE(presented.title, title);
        QCOMPARE(presented.classKey, classKey);
        QCOMPARE(presented.originalText, classKey == u"unknown" ? QString() : message);
        // Each code with a class offers some action, and the unknown one offers none. Which action
        // it is isn't compared here.
        QCOMPARE(presented.action.has_value(), classKey != u"unknown");
    }

    // The words come from the error's class; its message, in whatever
    // language or wording, only fills the details or a stripped title.
    void presentsByTheErrorsClass_data()
    {
        using K = ErrorClass::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("network");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("classKey");
        // Fills the network column of rows that are about something else, just as status 0 and
        // false fill theirs.
        const int none = int(QNetworkReply::NoError);
        QTest::newRow("engine 503, message in German")
                << int(K::engineStatus) << 503 << none << false
                << u"Daemon error (503): Dienst nicht verfügbar"_qs << u"Engine unavailable"_qs
                << u"http.daemon.503"_qs;
        QTest::newRow("engine 404 shows the engine's words")
                << int(K::engineStatus) << 404 << none << false
                << u"Daemon error (404): session gone"_qs << u"session gone"_qs << u"unknown"_qs;
        // Read by its words, this text would be network.offline. The class says engine status 500,
        // and that wins.
        QTest::newRow("engine status over an offline-looking text")
                << int(K::engineStatus) << 500 << none << false
                << u"The Internet connection appears to be offline"_qs << u"Engine unavailable"_qs
                << u"http.daemon.500"_qs;
        QTest::newRow("cloud 401")
                << int(K::cloudStatus) << 401 << none << false << u"HTTP 401: expired"_qs
                << u"You've been signed out — please sign in again"_qs << u"http.morvane.401"_qs;
        QTest::newRow("cloud 422 shows the cloud's words")
                << int(K::cloudStatus) << 422 << none << false << u"HTTP 422: name taken"_qs
                << u"name taken"_qs << u"unknown"_qs;
        QTest::newRow("network host, Qt's own words")
                << int(K::network) << 0 << int(QNetworkReply::HostNotFoundError) << false
                << u"Host example.invalid not found"_qs << u"Can't reach the server"_qs
                << u"network.cannot-find-host"_qs;
        // The client reports a cancelled operation, but the time-limit flag outranks the code, so
        // the person reads of a time-out rather than of something called off.
        QTest::newRow("time limit, whatever the code")
                << int(K::network) << 0 << int(QNetworkReply::OperationCanceledError) << true
                << u"Operation canceled"_qs << u"Request timed out"_qs << u"network.timeout"_qs;
        // The kind is known but no words exist for this code, so the message is the title and the
        // class key is "unknown", as for a text without a class.
        QTest::newRow("another network error keeps its words")
                << int(K::network) << 0 << int(QNetworkReply::SslHandshakeFailedError) << false
                << u"SSL handshake failed"_qs << u"SSL handshake failed"_qs << u"unknown"_qs;
        QTest::newRow("busy agent")
                << int(K::engineBusy) << 0 << none << false << u"queue full"_qs
                << u"Agent is busy — try again in a moment"_qs << u"daemon.busy"_qs;
        QTest::newRow("engine not running")
                << int(K::engineNotRunning) << 0 << none << false << u"Connection refused"_qs
                << u"Engine isn't running — starting it now…"_qs << u"daemon.not-running"_qs;
    }
    void presentsByTheErrorsClass()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(int, network);
        QFETCH(bool, timedOut);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, classKey);
        // The braces fill ErrorClass by position: kind, status, network code, time-limit flag. The
        // values have to stay in the order of its fields.
        const Classed error(
                message,
                {ErrorClass::Kind(kind), status, QNetworkReply::NetworkError(network), timedOut});
        const PresentedError presented = ErrorPresenter::present(error);
        QCOMPARE(presented.title, title);
        QCOMPARE(presented.classKey, classKey);
        QCOMPARE(presented.originalText, classKey == u"unknown" ? QString() : message);
    }

    // A failure inside a text of the caller's own: the class chooses the
    // words and the caller's whole text is what can be unfolded and copied;
    // when the class chooses none, the caller's text is the title, without
    // the status prefix of an engine or cloud error; an error without a
    // class is read by its words, as it is alone.
    void presentsAFailureInsideACallersText_data()
    {
        using K = ErrorClass::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("classKey");
        const int none = int(QNetworkReply::NoError);
        QTest::newRow("engine down, Qt's words")
                << int(K::engineNotRunning) << 0 << none << u"Connection refused"_qs
                << u"Failed to load skills: Connection refused"_qs
                << u"Engine isn't running — starting it now…"_qs << u"daemon.not-running"_qs;
        QTest::newRow("engine 502")
                << int(K::engineStatus) << 502 << none << u"Daemon error (502): gateway"_qs
                << u"Uninstall failed: Daemon error (502): gateway"_qs << u"Engine unavailable"_qs
                << u"http.daemon.502"_qs;
        // The prefix is cut out of the middle of the caller's text, leaving the words on both
        // sides: "Uninstall failed: " and "no such skill". Both matter, since one says what was
        // tried and the other why it failed.
        QTest::newRow("engine 404 keeps the caller's words")
                << int(K::engineStatus) << 404 << none << u"Daemon error (404): no such skill"_qs
                << u"Uninstall failed: Daemon error (404): no such skill"_qs
                << u"Uninstall failed: no such skill"_qs << u"unknown"_qs;
        QTest::newRow("cloud 422 keeps the caller's words")
                << int(K::cloudStatus) << 422 << none << u"HTTP 422: bad name"_qs
                << u"Failed to save: HTTP 422: bad name"_qs << u"Failed to save: bad name"_qs
                << u"unknown"_qs;
        QTest::newRow("cloud time limit")
                << int(K::network) << 0 << int(QNetworkReply::OperationCanceledError)
                << u"Operation canceled"_qs << u"Failed to refresh: Operation canceled"_qs
                << u"Request timed out"_qs << u"network.timeout"_qs;
        QTest::newRow("another network error, caller's words")
                << int(K::network) << 0 << int(QNetworkReply::SslHandshakeFailedError)
                << u"SSL handshake failed"_qs << u"Failed to refresh: SSL handshake failed"_qs
                << u"Failed to refresh: SSL handshake failed"_qs << u"unknown"_qs;
        // Read as bare text this would be network.timeout because of "timed out". The error has a
        // class, though, so the phrase rules stay out of it even when the class yields no words.
        QTest::newRow("a network error the phrases would misread")
                << int(K::network) << 0 << int(QNetworkReply::SslHandshakeFailedError)
                << u"The handshake timed out"_qs << u"Failed to refresh: The handshake timed out"_qs
                << u"Failed to refresh: The handshake timed out"_qs << u"unknown"_qs;
        QTest::newRow("engine 404 whose words look offline")
                << int(K::engineStatus) << 404 << none
                << u"Daemon error (404): The Internet connection appears to be offline"_qs
                << u"Failed: Daemon error (404): The Internet connection appears to be offline"_qs
                << u"Failed: The Internet connection appears to be offline"_qs << u"unknown"_qs;
        // The only row whose text equals its message, and so the only one that reaches the
        // comparison with the error presented alone at the end of the test.
        QTest::newRow("no class: read by its words")
                << int(K::unknown) << 0 << none << u"Engine crashed twice"_qs
                << u"Engine crashed twice"_qs
                << u"Engine keeps crashing — please restart the app"_qs << u"daemon.crashed"_qs;
    }
    void presentsAFailureInsideACallersText()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(int, network);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, classKey);
        // This table has no time-limit column: a cancelled operation in it stands for a time limit
        // that ran out. A row for an operation really called off would need a column of its own.
        const bool timedOut = network == int(QNetworkReply::OperationCanceledError);
        const Classed error(
                message,
                {ErrorClass::Kind(kind), status, QNetworkReply::NetworkError(network), timedOut});
        const PresentedError presented = ErrorPresenter::present(text, error);
        QCOMPARE(presented.title, title);
        QCOMPARE(presented.classKey, classKey);
        // The original is the caller's whole text, not the message of the error. For engine 502
        // that is "Uninstall failed: Daemon error (502): gateway".
        QCOMPARE(presented.originalText, classKey == u"unknown" ? QString() : text);
        // The same failure carried through a coroutine reads the same.
        QCOMPARE(ErrorPresenter::present(text, std::make_exception_ptr(error)), presented);
        // An error presented alone knows nothing of the caller's words, so the two results can
        // agree only when the caller added none.
        if (text == message)
            QCOMPARE(ErrorPresenter::present(std::make_exception_ptr(error)), presented);
    }

    // What a decoder says of a record it cannot read (a missing key, a null,
    // a value of another type, a damaged value or text that is no JSON) is
    // for the log: a person reads plain words, whether the failure comes
    // whole, inside a caller's text, or already flattened to its message,
    // and the decoder's words stay behind the details.
    void decodersFailInPlainWords_data()
    {
        // The read column is both the key to ask for and the choice of reader call: created_at is
        // read as a date, skills as an array of records, and anything else as a string.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("read");
        QTest::newRow("a key missing") << QByteArray(R"({"name":"pdf"})") << u"prompt"_qs;
        QTest::newRow("a null") << QByteArray(R"({"prompt":null})") << u"prompt"_qs;
        QTest::newRow("another type") << QByteArray(R"({"prompt":3})") << u"prompt"_qs;
        // The value has the right type, a string, but is no date, so the failure comes from
        // converting it rather than from a type check.
        QTest::newRow("a damaged date")
                << QByteArray(R"({"created_at":"yesterday"})") << u"created_at"_qs;
        // The array itself is fine. The failure comes from the name inside its element, a number
        // where a string is read, and it has to leave through the nested reader.
        QTest::newRow("a nested record")
                << QByteArray(R"({"skills":[{"name":1}]})") << u"skills"_qs;
        QTest::newRow("no JSON") << QByteArray("{\"prompt\": ") << u"prompt"_qs;
    }
    void decodersFailInPlainWords()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, read);
        // Stays null unless a DecodeError is caught. The check after the try therefore fails for a
        // record that was read without trouble, which would otherwise test nothing.
        std::exception_ptr failure;
        try {
            const json::Reader reader = json::parseObject(record);
            if (read == u"created_at")
                reader.date(read, json::DateForm::InternetDate);
            else if (read == u"skills")
                reader.array(read).objects<QString>(
                        [](const json::Reader &skill) { return skill.string(u"name"); });
            else
                reader.string(read);
        } catch (const json::DecodeError &) {
            // Keeps the exception alive beyond the handler, so that it can be presented several
            // times below.
            failure = std::current_exception();
        }
        QVERIFY(failure);
        const QString words = describeError(failure);
        const QString plain = u"The data couldn't be read"_qs;
        const QString caller = u"Failed to load skills: "_qs + words;
        // The same failure in four forms: the exception alone, the exception inside a caller's
        // text, its message alone, and the caller's text alone. The last two carry no exception,
        // so the decoder's wording has to be recognised from the text. Changing how the decoder
        // phrases its messages can break just these two.
        for (const PresentedError &presented :
             {ErrorPresenter::present(failure), ErrorPresenter::present(caller, failure),
              ErrorPresenter::present(words), ErrorPresenter::present(caller)}) {
            QCOMPARE(presented.title, plain);
            QCOMPARE(presented.classKey, u"data.unreadable"_qs);
            QCOMPARE(presented.action, std::nullopt);
            // Two of the forms put "Failed to load skills: " in front, so only the end of the
            // original is the same in all four.
            QVERIFY2(presented.originalText.endsWith(words), qPrintable(presented.originalText));
        }
        QCOMPARE(ErrorPresenter::localized(u"Errors.Data.Unreadable"_qs, u"ja"_qs),
                 u"データを読み取れませんでした"_qs);
        // A text that only mentions such words is no decoder's.
        QCOMPARE(ErrorPresenter::present(u"The key not found at home was mine"_qs).classKey,
                 u"unknown"_qs);
    }

    // No failure, or one that is no std::exception: the text is all there is.
    void presentsAFailureThatSaysNothing()
    {
        // A null pointer is accepted and counts as no failure, so the result equals that of the
        // text alone, action and original included.
        const PresentedError none = ErrorPresenter::present(u"HTTP 503"_qs, std::exception_ptr());
        QCOMPARE(none, ErrorPresenter::present(u"HTTP 503"_qs));
        const PresentedError odd =
                ErrorPresenter::present(u"disk is full"_qs, std::make_exception_ptr(42));
        QCOMPARE(odd.title, u"disk is full"_qs);
        QCOMPARE(odd.classKey, u"unknown"_qs);
        // Without a caller's text there are no words at all, since an int carries no message, and
        // a fixed title stands in for them.
        QCOMPARE(ErrorPresenter::present(std::make_exception_ptr(42)).title, u"Unknown error"_qs);
    }

    // A model's kept failure speaks for its text only while the text is the
    // failure's: a text set afterwards is read on its own.
    void keptFailureFollowsItsText()
    {
        // A new object keeps nothing, so any text asked about gives an empty optional.
        KeptFailure kept;
        QCOMPARE(kept.kept(u"x"_qs), std::nullopt);
        const Classed down(u"Connection refused"_qs, {ErrorClass::Kind::engineNotRunning});
        // keep() hands back the text it was given, so a caller can store the failure and set its
        // own text in one expression.
        const QString text =
                kept.keep(u"Failed to load: Connection refused"_qs, std::make_exception_ptr(down));
        QCOMPARE(text, u"Failed to load: Connection refused"_qs);
        QVERIFY(kept.kept(text));
        // The class can come only from the kept error: the phrase rules don't know "Connection
        // refused", as the check on that text alone shows below.
        QCOMPARE(kept.present(text).classKey, u"daemon.not-running"_qs);
        QCOMPARE(kept.present(text).originalText, text);
        // Another text, even one the phrase rules would read, is its own.
        QCOMPARE(kept.kept(u"Daemon error (503): x"_qs), std::nullopt);
        QCOMPARE(kept.present(u"Daemon error (503): x"_qs).classKey, u"http.daemon.503"_qs);
        // These are the words of the kept error, but not the text it was kept under. The match is
        // on the whole text, so they count as foreign and are read by the phrase rules.
        QCOMPARE(kept.present(u"Connection refused"_qs).classKey, u"unknown"_qs);
        // A second failure replaces the first.
        kept.keep(u"later"_qs, Classed(u"later"_qs, {ErrorClass::Kind::engineBusy}));
        // Just one failure is held at a time. The earlier text is no longer tied to its error,
        // even though nothing cleared it.
        QCOMPARE(kept.kept(text), std::nullopt);
        QCOMPARE(kept.present(u"later"_qs).classKey, u"daemon.busy"_qs);
        kept.clear();
        // The text is the one last kept, so only clear() can have made this empty.
        QCOMPARE(kept.kept(u"later"_qs), std::nullopt);
    }

    // The network failures a person meets get the application's own words
    // (which the translations carry); the others keep the client's words.
    void networkFailureTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("text");
        // Has to be the same string the test passes to networkFailureText, since the last row
        // expects it back unchanged.
        const QString client = u"The client's words"_qs;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << false
                                 << u"Connection refused"_qs;
        QTest::newRow("no such host")
                << int(QNetworkReply::HostNotFoundError) << false << u"Host not found"_qs;
        QTest::newRow("timeout") << int(QNetworkReply::TimeoutError) << false
                                 << u"Connection timed out"_qs;
        // This row and the next share one code and differ only in the flag: with it the text is
        // that of a time-out, without it that of a cancelled operation.
        QTest::newRow("time limit, whatever the code")
                << int(QNetworkReply::OperationCanceledError) << true << u"Connection timed out"_qs;
        QTest::newRow("called off")
                << int(QNetworkReply::OperationCanceledError) << false << u"Operation canceled"_qs;
        QTest::newRow("another failure keeps the client's words")
                << int(QNetworkReply::SslHandshakeFailedError) << false << client;
    }
    void networkFailureTexts()
    {
        QFETCH(int, code);
        QFETCH(bool, timedOut);
        QFETCH(QString, text);
        QCOMPARE(vantor::networkFailureText(QNetworkReply::NetworkError(code), timedOut,
                                            u"The client's words"_qs),
                 text);
    }

    void presentsErrorValues()
    {
        // A plain Error is given no class, so its message is read by the phrase rules, just like a
        // bare text.
        const PresentedError own = ErrorPresenter::present(vantor::Error(u"HTTP 401"_qs));
        QCOMPARE(own.classKey, u"http.morvane.401"_qs);
        // An exception from outside the application has only its what() text to go by. That text
        // is classified and kept as the original.
        const PresentedError other =
                ErrorPresenter::present(std::runtime_error("Engine crashed twice"));
        QCOMPARE(other.classKey, u"daemon.crashed"_qs);
        QCOMPARE(other.originalText, u"Engine crashed twice"_qs);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class is declared in a
// source file, so the moc output has to be included below it for Q_OBJECT to link.
QTEST_GUILESS_MAIN(TestErrorPresenter)
#include "tst_error_presenter.moc"
