/*
 * Maps a health state to its banner text, its icon and the error classes to hold back while it
 * lasts. Nothing is stored here: QML passes the state as an int to each SystemHealth method,
 * fromInt() turns it into the enum, and the free functions choose the result.
 */
#include "design/feedback/SystemHealth.h"

#include "design/feedback/ErrorPresenter.h"

namespace vantor::design {

namespace {

SystemHealthState fromInt(int state)
{
    // QML can pass any int, so a value outside 0 to 3 is read as ok: 4 or -1 gives no banner and
    // suppresses nothing.
    if (state < int(SystemHealthState::ok) || state > int(SystemHealthState::engineUnavailable))
        return SystemHealthState::ok;
    return SystemHealthState(state);
}

} // namespace

QSet<QString> suppressedClassKeyPrefixes(SystemHealthState state)
{
    switch (state) {
    case SystemHealthState::ok:
        return {};
    case SystemHealthState::networkOffline:
        // These are matched from the start of a class key, so "daemon." does not cover
        // "http.daemon." and both are listed.
        return {u"network."_qs, u"daemon."_qs, u"http.daemon."_qs};
    case SystemHealthState::engineReconnecting:
        // While the engine reconnects only the failures that reconnecting
        // itself causes are held back, not every network failure.
        return {u"network.cannot-connect"_qs, u"network.connection-lost"_qs, u"network.timeout"_qs,
                u"daemon."_qs, u"http.daemon."_qs};
    case SystemHealthState::engineUnavailable:
        return {u"daemon."_qs, u"http.daemon."_qs};
    }
    // Reached only by a value that is none of the enumerators. Without a default case, a compiler
    // can warn when a new state is not handled above.
    return {};
}

QString bannerText(SystemHealthState state, const QString &language)
{
    const bool zh = language == u"zh-Hans";
    const bool ja = language == u"ja";
    switch (state) {
    case SystemHealthState::ok:
        return {};
    case SystemHealthState::networkOffline:
        // Any language other than the two tested falls through to English.
        return zh    ? u"当前没有网络连接"_qs
                : ja ? u"インターネットに接続されていません"_qs
                     : u"No internet connection"_qs;
    case SystemHealthState::engineReconnecting:
        return zh    ? u"本地引擎正在重新连接"_qs
                : ja ? u"エンジンに再接続しています"_qs
                     : u"Engine reconnecting, trying again..."_qs;
    case SystemHealthState::engineUnavailable:
        return zh ? u"本地引擎不可用,部分功能暂时无法使用"_qs
                : ja ? u"エンジンが利用できません。一部の機能は使用できません"_qs
                     : u"Engine unavailable — some features won't work until it's back"_qs;
    }
    return {};
}

QString bannerSymbol(SystemHealthState state)
{
    switch (state) {
    case SystemHealthState::ok:
        return {};
    case SystemHealthState::networkOffline:
        return u"wifi.slash"_qs;
    case SystemHealthState::engineReconnecting:
        return u"arrow.triangle.2.circlepath"_qs;
    case SystemHealthState::engineUnavailable:
        return u"exclamationmark.triangle.fill"_qs;
    }
    return {};
}

QString SystemHealth::text(int state) const
{
    return bannerText(fromInt(state), ErrorPresenter::currentLanguage());
}

QString SystemHealth::symbol(int state) const
{
    return bannerSymbol(fromInt(state));
}

QStringList SystemHealth::suppressedPrefixes(int state) const
{
    // A QSet has no defined order; sorting gives QML the same list for the same state each time.
    QStringList out = suppressedClassKeyPrefixes(fromInt(state)).values();
    out.sort();
    return out;
}

} // namespace vantor::design
