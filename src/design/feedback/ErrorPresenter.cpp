/*
 * Maps a failure, given as text, a network code or an exception, to a title, an optional recovery
 * action and a class key. Two routes lead to an ErrorKind: classify() searches the text, while the
 * exception overload reads the class a vantor::Error carries and searches the message only when
 * there is no such class. translated() then takes the words from the static tables, and stripped()
 * and rawPath() show the error's own text under the class key "unknown". The overloads that take a
 * caller's text use that key to tell that the failure chose no words. Nothing mutable is kept
 * between calls; the language is looked up for each translated message.
 */
#include "design/feedback/ErrorPresenter.h"

#include "platform/Error.h"
#include "platform/LogRedaction.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <variant>

namespace vantor::design {

namespace {

// The views point at string literals, which live as long as the program, so a row owns nothing.
// Text put here from a temporary QString would dangle.
struct MessageRow
{
    QStringView key;
    QStringView en;
    QStringView zh;
    QStringView ja;
};

// Found by `action`, not by position, so the order of these rows is free, unlike that of
// kActionRaw.
struct ActionRow
{
    RecoveryAction action;
    QStringView en;
    QStringView zh;
    QStringView ja;
};

// message key, English, Simplified Chinese, Japanese
const MessageRow kMessages[] = {
        {u"Errors.Network.Offline", u"No internet connection", u"当前没有网络连接",
         u"インターネットに接続されていません"},
        {u"Errors.Network.Timeout", u"Request timed out", u"请求超时,请稍后重试",
         u"リクエストがタイムアウトしました"},
        {u"Errors.Network.CannotFindHost", u"Can't reach the server", u"无法连接服务器,请检查网络",
         u"サーバーに接続できません"},
        {u"Errors.Network.ConnectionLost", u"Connection lost", u"网络连接中断",
         u"接続が切断されました"},
        {u"Errors.Network.CannotConnect", u"Couldn't connect to server",
         u"服务器拒绝连接,请稍后重试", u"サーバーに接続を拒否されました"},
        {u"Errors.HTTP.BadRequest", u"Couldn't complete this request", u"请求有误,请稍后重试",
         u"リクエストに問題がありました"},
        {u"Errors.HTTP.Unauthorized", u"You've been signed out — please sign in again",
         u"登录已过期,请重新登录", u"サインアウトされました。再度サインインしてください"},
        {u"Errors.HTTP.Forbidden", u"You don't have permission for this", u"没有权限执行此操作",
         u"この操作の権限がありません"},
        {u"Errors.HTTP.NotFound", u"Not found", u"找不到对应内容", u"見つかりませんでした"},
        {u"Errors.HTTP.Conflict", u"This was changed elsewhere — please refresh",
         u"当前内容已被其他设备修改,请刷新", u"別の場所で変更されました。再読み込みしてください"},
        {u"Errors.HTTP.Validation", u"Some fields need correcting", u"提交的内容不符合要求",
         u"入力内容に問題があります"},
        {u"Errors.HTTP.TooManyRequests", u"Too many requests — please slow down",
         u"请求过于频繁,请稍后再试", u"リクエストが多すぎます。しばらくお待ちください"},
        {u"Errors.HTTP.ServerError", u"Something went wrong on our end",
         u"服务器临时出错,请稍后重试", u"サーバー側でエラーが発生しました"},
        {u"Errors.HTTP.Unavailable", u"Service temporarily unavailable",
         u"服务暂时不可用,请稍后再试", u"サービスが一時的にご利用いただけません"},
        {u"Errors.HTTP.Generic", u"Something went wrong — please retry", u"出了点问题,请稍后重试",
         u"エラーが発生しました。後ほど再度お試しください"},
        {u"Errors.Daemon.NotRunning", u"Engine isn't running — starting it now…",
         u"本地引擎未启动,正在尝试启动…", u"エンジンが起動していません。起動中…"},
        {u"Errors.Daemon.FailedToStart", u"Engine couldn't start", u"本地引擎启动失败",
         u"エンジンを起動できませんでした"},
        {u"Errors.Daemon.Crashed", u"Engine keeps crashing — please restart the app",
         u"引擎反复崩溃,请重启 App",
         u"エンジンが繰り返し停止しています。アプリを再起動してください"},
        {u"Errors.Daemon.Unavailable", u"Engine unavailable", u"引擎暂时不可用",
         u"エンジンが利用できません"},
        {u"Errors.Daemon.Busy", u"Agent is busy — try again in a moment", u"Agent 正忙,稍后再发",
         u"エージェントが処理中です。少し待ってください"},
        {u"Errors.SSE.Disconnected", u"Lost connection to engine — reconnecting…",
         u"与引擎的连接中断,正在重连…", u"エンジンとの接続が切れました。再接続中…"},
        {u"Errors.SSE.AgentError", u"An agent ran into a problem", u"Agent 运行时出错",
         u"エージェントの実行中にエラーが発生しました"},
        {u"Errors.SSE.Timeout", u"Response timed out", u"等待响应超时",
         u"応答がタイムアウトしました"},
        {u"Errors.Auth.InvalidCredentials", u"Incorrect email or password", u"邮箱或密码不正确",
         u"メールアドレスまたはパスワードが正しくありません"},
        {u"Errors.Auth.TokenExpired", u"Your session has expired — please sign in again",
         u"登录已过期,请重新登录", u"セッションの有効期限が切れました。再度サインインしてください"},
        {u"Errors.Auth.TwoFactor", u"Check your email for a verification code",
         u"需要验证码,请检查邮箱", u"確認コードをメールでご確認ください"},
        {u"Errors.Billing.QuotaExceeded", u"You're out of credits this month", u"本月配额已用完",
         u"今月の利用枠を使い切りました"},
        {u"Errors.Billing.NotEnoughCredits", u"Not enough credits", u"Credits 余额不足",
         u"クレジット残高が不足しています"},
        {u"Errors.Billing.CardDeclined", u"Payment declined — try a different card",
         u"付款方式被拒,请尝试其他卡", u"お支払い方法が拒否されました。別のカードでお試しください"},
        {u"Errors.QZT.DownloadFailed", u"Couldn't download memory module",
         u"记忆模块下载失败,请检查网络", u"メモリモジュールをダウンロードできませんでした"},
        {u"Errors.QZT.ChecksumFailed", u"Downloaded file is corrupt", u"下载的文件已损坏,请重试",
         u"ダウンロードしたファイルが破損しています"},
        {u"Errors.QZT.InstallFailed", u"Memory module install failed", u"记忆模块安装失败",
         u"メモリモジュールのインストールに失敗しました"},
        {u"Errors.Permission.Accessibility",
         u"Needs Accessibility permission — open system settings",
         u"需要\"辅助功能\"权限,请前往系统设置授权", u"アクセシビリティの権限が必要です"},
        {u"Errors.Permission.Automation", u"Needs Automation permission", u"需要\"自动化\"权限",
         u"オートメーションの権限が必要です"},
        {u"Errors.File.CWDNotFound", u"Project folder not found",
         u"找不到项目目录,请选择其他文件夹", u"プロジェクトフォルダが見つかりません"},
        {u"Errors.File.TooLarge", u"File too large to upload", u"文件过大,无法上传",
         u"ファイルサイズが大きすぎます"},
        {u"Errors.Data.Unreadable", u"The data couldn't be read", u"无法读取数据",
         u"データを読み取れませんでした"},
        {u"Errors.Fallback.Generic", u"Something went wrong — please retry",
         u"出了点问题,请稍后重试", u"エラーが発生しました。後ほど再度お試しください"},
};
// An action without a row here still gets a title: localizedTitle() falls back to its raw name.
const ActionRow kActionTitles[] = {
        {RecoveryAction::retry, u"Retry", u"重试", u"再試行"},
        {RecoveryAction::signInAgain, u"Sign in again", u"重新登录", u"再ログイン"},
        {RecoveryAction::viewPlans, u"View plans", u"查看套餐", u"プランを見る"},
        {RecoveryAction::buyCredits, u"Buy credits", u"购买 Credits", u"クレジット購入"},
        {RecoveryAction::openSystemSettings, u"Open system settings", u"打开系统设置",
         u"システム設定を開く"},
        {RecoveryAction::restartApp, u"Restart app", u"重启 App", u"アプリを再起動"},
        {RecoveryAction::selectFolder, u"Choose folder", u"选择文件夹", u"フォルダを選択"},
        {RecoveryAction::showDetails, u"Show details", u"显示详情", u"詳細を表示"},
};

// Indexed by the enumerator's value, so the order must be that of RecoveryAction in the header.
// Swapping two names would make rawValue() and recoveryActionFromRawValue() answer with the wrong
// action; a new enumerator needs a new name and a larger size here.
constexpr std::array<QStringView, 8> kActionRaw = {
        u"retry",      u"signInAgain",  u"viewPlans",   u"buyCredits", u"openSystemSettings",
        u"restartApp", u"selectFolder", u"showDetails",
};

// Compares the exact names languageFor() returns. A raw tag such as "zh-CN" or "ja-JP" matches
// neither test and gets English, so tags have to go through languageFor() first.
QString pick(QStringView en, QStringView zh, QStringView ja, const QString &language)
{
    if (language == u"zh-Hans")
        return zh.toString();
    if (language == u"ja")
        return ja.toString();
    return en.toString();
}

// What the classification finds. Two kinds carry an HTTP status.
enum class Kind {
    http,
    daemonHTTP,
    networkOffline,
    networkTimeout,
    networkCannotFindHost,
    networkConnectionLost,
    networkCannotConnect,
    daemonBusy,
    daemonNotRunning,
    daemonFailedToStart,
    daemonCrashed,
    dataUnreadable,
    unknown,
};

// `status` means something only for `http` and `daemonHTTP`; the other kinds leave it 0 and
// neither method reads it for them.
struct ErrorKind
{
    Kind kind = Kind::unknown;
    qint64 status = 0;

    // Both HTTP kinds append the number, so each status is a class of its own: a 503 from the
    // engine is "http.daemon.503". The string "unknown" is also compared against in present(text,
    // failure), so the two must change together.
    QString classKey() const
    {
        switch (kind) {
        case Kind::http:
            return u"http.morvane."_qs + QString::number(status);
        case Kind::daemonHTTP:
            return u"http.daemon."_qs + QString::number(status);
        case Kind::networkOffline:
            return u"network.offline"_qs;
        case Kind::networkTimeout:
            return u"network.timeout"_qs;
        case Kind::networkCannotFindHost:
            return u"network.cannot-find-host"_qs;
        case Kind::networkConnectionLost:
            return u"network.connection-lost"_qs;
        case Kind::networkCannotConnect:
            return u"network.cannot-connect"_qs;
        case Kind::daemonBusy:
            return u"daemon.busy"_qs;
        case Kind::daemonNotRunning:
            return u"daemon.not-running"_qs;
        case Kind::daemonFailedToStart:
            return u"daemon.failed-to-start"_qs;
        case Kind::daemonCrashed:
            return u"daemon.crashed"_qs;
        case Kind::dataUnreadable:
            return u"data.unreadable"_qs;
        case Kind::unknown:
            break;
        }
        return u"unknown"_qs;
    }

    // The message key and the suggested action for a kind; no action means there is nothing to
    // offer. Each key must have a row in kMessages, otherwise localized() returns the key itself
    // and the user sees it as the title.
    std::pair<QString, std::optional<RecoveryAction>> keyAndAction() const
    {
        using A = RecoveryAction;
        switch (kind) {
        case Kind::http:
            switch (status) {
            case 400:
                return {u"Errors.HTTP.BadRequest"_qs, std::nullopt};
            case 401:
                return {u"Errors.HTTP.Unauthorized"_qs, A::signInAgain};
            case 403:
                return {u"Errors.HTTP.Forbidden"_qs, std::nullopt};
            case 404:
                return {u"Errors.HTTP.NotFound"_qs, std::nullopt};
            case 409:
                return {u"Errors.HTTP.Conflict"_qs, A::retry};
            case 422:
                return {u"Errors.HTTP.Validation"_qs, std::nullopt};
            case 429:
                return {u"Errors.HTTP.TooManyRequests"_qs, std::nullopt};
            case 500:
                return {u"Errors.HTTP.ServerError"_qs, A::retry};
            case 502:
            case 503:
            case 504:
                return {u"Errors.HTTP.Unavailable"_qs, A::retry};
            // Server errors without a case of their own end here too: 501 gets the generic words
            // and a retry, while classKey() still reports 501.
            default:
                return {u"Errors.HTTP.Generic"_qs, A::retry};
            }
        case Kind::daemonHTTP:
            // Shares its words with `daemonBusy` but not its class key: this one is
            // "http.daemon.429", the other "daemon.busy".
            if (status == 429)
                return {u"Errors.Daemon.Busy"_qs, std::nullopt};
            return {u"Errors.Daemon.Unavailable"_qs, A::retry};
        case Kind::networkOffline:
            return {u"Errors.Network.Offline"_qs, A::retry};
        case Kind::networkTimeout:
            return {u"Errors.Network.Timeout"_qs, A::retry};
        case Kind::networkCannotFindHost:
            return {u"Errors.Network.CannotFindHost"_qs, A::retry};
        case Kind::networkConnectionLost:
            return {u"Errors.Network.ConnectionLost"_qs, A::retry};
        case Kind::networkCannotConnect:
            return {u"Errors.Network.CannotConnect"_qs, A::retry};
        case Kind::daemonBusy:
            return {u"Errors.Daemon.Busy"_qs, std::nullopt};
        case Kind::daemonNotRunning:
            return {u"Errors.Daemon.NotRunning"_qs, std::nullopt};
        case Kind::daemonFailedToStart:
            return {u"Errors.Daemon.FailedToStart"_qs, A::showDetails};
        case Kind::daemonCrashed:
            return {u"Errors.Daemon.Crashed"_qs, A::restartApp};
        case Kind::dataUnreadable:
            return {u"Errors.Data.Unreadable"_qs, std::nullopt};
        case Kind::unknown:
            break;
        }
        return {u"Errors.Fallback.Generic"_qs, A::retry};
    }
};

// The first capture of the first match, as a signed 64-bit decimal; nothing
// when there is no match or the digits do not fit.
std::optional<qint64> firstCapturedInteger(const QString &text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    // captured(1) is meaningful only if the pattern has a group, hence the check on the pattern as
    // well as on the match.
    if (!match.hasMatch() || pattern.captureCount() < 1)
        return std::nullopt;
    bool ok = false;
    // Digits beyond the 64-bit range clear `ok`. classify() then treats the text as having no such
    // status and goes on to its later tests.
    const qint64 value = match.captured(1).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// True as soon as one phrase occurs anywhere in the text, in any letter case. The phrases may
// therefore sit inside a longer message.
bool containsAny(const QString &text, std::initializer_list<QStringView> phrases)
{
    for (QStringView phrase : phrases) {
        if (text.contains(phrase, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Built on the first call and shared afterwards. Not anchored, so it also finds the status behind
// a caller's own words, and its one group is the number firstCapturedInteger() reads.
const QRegularExpression &daemonStatusPattern()
{
    static const QRegularExpression re(u"Daemon error \\((\\d+)\\)"_qs);
    return re;
}

const QRegularExpression &httpStatusPattern()
{
    static const QRegularExpression re(u"HTTP (\\d+)"_qs);
    return re;
}

// The words a JSON decoder's failure starts with (json::DecodeError): its
// kind, the path of the value and the key it missed, which are for the log.
const QRegularExpression &decoderPattern()
{
    // The failure may open the text or follow a ": " of wrapping words, and the path is optional.
    // "Load failed: key not found at items.name: id" matches: the ": " after "failed", the kind, "
    // at items.name", then the closing ": ". Without that last colon and space there is no match.
    static const QRegularExpression re(
            u"(^|: )(key not found|value not found|type mismatch|data corrupted)( at [^:]+)?: "_qs);
    return re;
}

// The first test that fits wins, so the order is part of the result. Statuses come first because
// their messages can contain the phrases tested below: "HTTP 504: request timed out" is an `http`
// error with status 504, not a network timeout.
ErrorKind classify(const QString &text)
{
    // Before the plain HTTP test, so "Daemon error (500): HTTP 404" counts as the engine's 500
    // rather than as a 404.
    if (const auto status = firstCapturedInteger(text, daemonStatusPattern()))
        return {Kind::daemonHTTP, *status};
    if (const auto status = firstCapturedInteger(text, httpStatusPattern()))
        return {Kind::http, *status};
    if (decoderPattern().match(text).hasMatch())
        return {Kind::dataUnreadable};
    // This test and the next two look only at the start of the text and respect letter case. "Send
    // failed: Agent is busy" is therefore not recognised as busy.
    if (text.startsWith(u"Agent is busy"))
        return {Kind::daemonBusy};
    if (text.startsWith(u"Failed to start"))
        return {Kind::daemonFailedToStart};
    if (text.startsWith(u"Engine crashed"))
        return {Kind::daemonCrashed};
    if (text.contains(u"Engine isn't running") || text.contains(u"Engine not reachable"))
        return {Kind::daemonNotRunning};
    // From here on the phrases are matched in several languages, because they are compared with
    // the incoming text and not with this presenter's own messages. Rewording kMessages does not
    // require changing them.
    if (containsAny(text,
                    {u"The Internet connection appears to be offline", u"互联网连接似乎已断开",
                     u"互联网连接似乎是离线", u"インターネット接続がオフライン"}))
        return {Kind::networkOffline};
    if (containsAny(text, {u"request timed out", u"timed out", u"请求超时", u"要求がタイムアウト"}))
        return {Kind::networkTimeout};
    if (containsAny(text,
                    {u"A server with the specified hostname could not be found",
                     u"找不到指定主机名的服务器", u"指定されたホスト名のサーバが見つかりません"}))
        return {Kind::networkCannotFindHost};
    if (containsAny(text,
                    {u"The network connection was lost", u"网络连接已中断", u"网络连接已丢失",
                     u"ネットワーク接続が切れました"}))
        return {Kind::networkConnectionLost};
    if (containsAny(text,
                    {u"Could not connect to the server", u"Cannot connect to server",
                     u"无法连接服务器", u"无法连接到服务器", u"無法連接伺服器",
                     u"サーバに接続できません", u"サーバーに接続できません"}))
        return {Kind::networkCannotConnect};
    // No test fitted; present() then shows the text itself instead of generic words.
    return {Kind::unknown};
}

// The raw text of an engine's or the cloud's error is shown with the secrets
// of its links and credentials masked: such texts often quote the address
// they failed on, a password or a signed query in it.
PresentedError translated(const ErrorKind &kind, const QString &raw)
{
    // The key decides the title in the current language, and the raw text is kept beside it as
    // `originalText`.
    auto [key, action] = kind.keyAndAction();
    return {ErrorPresenter::localized(key), std::nullopt, action, platform::maskSecrets(raw),
            kind.classKey()};
}

// Shows the error's own text without its status prefix, with no action and no original text. The
// class key is "unknown" even though the status was known. remove() deletes every match, so
// whether `pattern` is anchored decides if prefixes further inside the text go too; a text without
// a match stays whole.
PresentedError stripped(const QString &raw, const QRegularExpression &pattern)
{
    QString title = raw;
    title.remove(pattern);
    return {platform::maskSecrets(title), std::nullopt, std::nullopt, QString(), u"unknown"_qs};
}

// The text as it came, apart from the masking, for errors no table message describes.
PresentedError rawPath(const QString &raw)
{
    return {platform::maskSecrets(raw), std::nullopt, std::nullopt, QString(), u"unknown"_qs};
}

} // namespace

// Counts up from 0 through the names, which relies on the enumerators having consecutive values
// without explicit numbers.
QList<RecoveryAction> allRecoveryActions()
{
    QList<RecoveryAction> out;
    for (std::size_t i = 0; i < kActionRaw.size(); ++i)
        out.append(RecoveryAction(i));
    return out;
}

// The value is used as an index without a bounds check, so `action` must be one of the declared
// enumerators, not a number cast from elsewhere.
QString rawValue(RecoveryAction action)
{
    return kActionRaw[std::size_t(action)].toString();
}

// The inverse of rawValue(). The comparison is exact: "signInAgain" is found, while "SignInAgain"
// and an empty string give nothing.
std::optional<RecoveryAction> recoveryActionFromRawValue(QStringView raw)
{
    for (std::size_t i = 0; i < kActionRaw.size(); ++i) {
        if (kActionRaw[i] == raw)
            return RecoveryAction(i);
    }
    return std::nullopt;
}

// For example, `viewPlans` gives "Errors.Action.ViewPlans". kMessages has no such keys, so
// localized() would return this one unchanged; the button words come from localizedTitle().
QString localizedKey(RecoveryAction action)
{
    QString name = rawValue(action);
    name[0] = name[0].toUpper();
    return u"Errors.Action."_qs + name;
}

QString localizedTitle(RecoveryAction action)
{
    return ErrorPresenter::localizedTitle(action, ErrorPresenter::currentLanguage());
}

QString ErrorPresenter::localizedTitle(RecoveryAction action, const QString &language)
{
    for (const ActionRow &row : kActionTitles) {
        if (row.action == action)
            return pick(row.en, row.zh, row.ja, language);
    }
    return rawValue(action);
}

// Tests only the start of the lower-cased tag, so region and script do not matter: "ja-JP" gives
// "ja". Other languages and an empty tag give "en".
QString ErrorPresenter::languageFor(const QString &languageTag)
{
    const QString tag = languageTag.toLower();
    if (tag.startsWith(u"zh"))
        return u"zh-Hans"_qs;
    if (tag.startsWith(u"ja"))
        return u"ja"_qs;
    return u"en"_qs;
}

QString ErrorPresenter::currentLanguage()
{
    // QLocale() honours the application's language override (QLocale::setDefault).
    const QStringList languages = QLocale().uiLanguages();
    // Only the first preference counts. With French before Japanese the answer is "en", although a
    // Japanese table exists.
    return languageFor(languages.isEmpty() ? u"en"_qs : languages.constFirst());
}

QString ErrorPresenter::localized(const QString &key)
{
    return localized(key, currentLanguage());
}

// `language` must be a name from languageFor(). An unknown key comes back as it is, so the result
// is empty only for an empty key.
QString ErrorPresenter::localized(const QString &key, const QString &language)
{
    for (const MessageRow &row : kMessages) {
        if (row.key == key)
            return pick(row.en, row.zh, row.ja, language);
    }
    return key;
}

QStringList ErrorPresenter::messageKeys()
{
    QStringList keys;
    for (const MessageRow &row : kMessages)
        keys.append(row.key.toString());
    return keys;
}

// Chooses by what classify() finds in the text. "Daemon error (503): overloaded" becomes the
// translated "Engine unavailable" with a retry, while "Daemon error (404): no such agent" becomes
// the title "no such agent" without an action.
PresentedError ErrorPresenter::present(const QString &rawText)
{
    // Unlike the patterns in presentStatus(), these are not anchored, since classify() also
    // accepts a status in the middle of the text.
    static const QRegularExpression daemonPrefix(u"Daemon error \\(\\d+\\):\\s*"_qs);
    static const QRegularExpression httpPrefix(u"HTTP \\d+:\\s*"_qs);

    const ErrorKind kind = classify(rawText);
    switch (kind.kind) {
    case Kind::daemonHTTP:
        if (kind.status == 429 || (kind.status >= 500 && kind.status <= 599))
            return translated(kind, rawText);
        return stripped(rawText, daemonPrefix);
    case Kind::http:
        // 401 has table words only here, where the action is to sign in again. An engine's 401
        // goes through the branch above and shows its own message.
        if (kind.status == 401 || kind.status == 429 || (kind.status >= 500 && kind.status <= 599))
            return translated(kind, rawText);
        return stripped(rawText, httpPrefix);
    case Kind::unknown:
        return rawPath(rawText);
    // The network, engine state and unreadable data kinds have a message whatever the text says,
    // so they need no further test.
    default:
        return translated(kind, rawText);
    }
}

namespace {

// The five network conditions by the HTTP client's error; unknown for any
// other. A transfer its time limit ended is a timeout whatever its code.
Kind networkKind(QNetworkReply::NetworkError code, bool timedOut)
{
    if (timedOut)
        return Kind::networkTimeout;
    switch (code) {
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return Kind::networkOffline;
    case QNetworkReply::TimeoutError:
        return Kind::networkTimeout;
    case QNetworkReply::HostNotFoundError:
        return Kind::networkCannotFindHost;
    case QNetworkReply::RemoteHostClosedError:
        return Kind::networkConnectionLost;
    case QNetworkReply::ConnectionRefusedError:
        return Kind::networkCannotConnect;
    // Codes outside the five conditions, a TLS failure for instance, stay unknown, and the callers
    // show the message instead.
    default:
        return Kind::unknown;
    }
}

// A status the engine or the cloud answered with: the statuses a person
// can do nothing about get the table's words, the others the error's own
// text without the status prefix its client wrote.
PresentedError presentStatus(Kind kind, int status, const QString &message)
{
    // Anchored, because the message is the error's own and its prefix stands at the start. "HTTP
    // 404: upstream sent HTTP 500: failed" loses only the first prefix and keeps the status it
    // quotes.
    static const QRegularExpression daemonPrefix(u"^Daemon error \\(\\d+\\):\\s*"_qs);
    static const QRegularExpression httpPrefix(u"^HTTP \\d+:\\s*"_qs);
    const bool serverSide = status >= 500 && status <= 599;
    if (kind == Kind::daemonHTTP) {
        // `status` comes from the error's class, so the choice holds even when the message carries
        // no prefix at all.
        if (status == 429 || serverSide)
            return translated({kind, status}, message);
        return stripped(message, daemonPrefix);
    }
    if (status == 401 || status == 429 || serverSide)
        return translated({kind, status}, message);
    return stripped(message, httpPrefix);
}

} // namespace

// Uses the class the error carries before any search of its words, so a change in a message's
// wording cannot change how a classified error is presented.
PresentedError ErrorPresenter::present(const std::exception &error)
{
    const auto *own = dynamic_cast<const vantor::Error *>(&error);
    // Other exceptions carry no class; what() is read as UTF-8 and classified as text.
    if (!own)
        return present(QString::fromUtf8(error.what()));
    const QString &message = own->message();
    const ErrorClass errorClass = own->errorClass();
    switch (errorClass.kind) {
    case ErrorClass::Kind::engineStatus:
        return presentStatus(Kind::daemonHTTP, errorClass.status, message);
    case ErrorClass::Kind::cloudStatus:
        return presentStatus(Kind::http, errorClass.status, message);
    case ErrorClass::Kind::network: {
        const Kind kind = networkKind(errorClass.network, errorClass.timedOut);
        // The message is shown directly rather than passed to present(), so its words are not
        // searched for a condition the code did not report.
        if (kind == Kind::unknown)
            return rawPath(message);
        return translated({kind}, message);
    }
    case ErrorClass::Kind::engineBusy:
        return translated({Kind::daemonBusy}, message);
    case ErrorClass::Kind::engineNotRunning:
        return translated({Kind::daemonNotRunning}, message);
    case ErrorClass::Kind::unreadable:
        return translated({Kind::dataUnreadable}, message);
    case ErrorClass::Kind::unknown:
        break;
    }
    // An error that knows no class of its own: its message is all there is.
    return present(message);
}

PresentedError ErrorPresenter::present(QNetworkReply::NetworkError code, const QString &message)
{
    // The code alone carries no sign of an expired time limit, so only TimeoutError reads as a
    // timeout here.
    const Kind kind = networkKind(code, false);
    if (kind == Kind::unknown)
        return rawPath(message);
    return translated({kind}, message);
}

// The failure's description stands in for the caller's text, so both pointer overloads follow the
// same path.
PresentedError ErrorPresenter::present(const std::exception_ptr &failure)
{
    return present(describeError(failure), failure);
}

// Presents the failure by itself first. Only if that yields no class does it work on `text`, and
// then the failure's class decides how much of `text` is kept.
PresentedError ErrorPresenter::present(const QString &text, const std::exception &failure)
{
    PresentedError presented = present(failure);
    if (presented.classKey != u"unknown") {
        presented.originalText = text;
        return presented;
    }
    const auto *own = dynamic_cast<const vantor::Error *>(&failure);
    // A failure that is no vantor::Error is treated like one without a class.
    switch (own ? own->errorClass().kind : ErrorClass::Kind::unknown) {
    case ErrorClass::Kind::engineStatus: {
        // Not anchored, because the caller's words come before the prefix: "Failed to load skills:
        // Daemon error (404): not found" becomes "Failed to load skills: not found".
        static const QRegularExpression daemonPrefix(u"Daemon error \\(\\d+\\):\\s*"_qs);
        return stripped(text, daemonPrefix);
    }
    case ErrorClass::Kind::cloudStatus: {
        static const QRegularExpression httpPrefix(u"HTTP \\d+:\\s*"_qs);
        return stripped(text, httpPrefix);
    }
    case ErrorClass::Kind::unknown:
        // No class: as for the failure alone, its words are all there is.
        return present(text);
    // Reached by a network failure whose code fits none of the five conditions. The busy, absent
    // and unreadable classes have returned above with a class key of their own.
    default:
        return rawPath(text);
    }
}

PresentedError ErrorPresenter::present(const QString &text, const std::exception_ptr &failure)
{
    // rethrow_exception() requires a non-null pointer, so an empty one has to be answered from the
    // text beforehand.
    if (!failure)
        return present(text);
    // Rethrowing is how the stored exception is reached. Catching it by reference keeps its real
    // type, which the dynamic_cast to vantor::Error in the other overloads depends on.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return present(text, error);
    } catch (...) {
    }
    // What was thrown is no std::exception and has no message to read, so the caller's text is
    // classified instead.
    return present(text);
}

} // namespace vantor::design
