/*
 * Converts the engine's sign-in state, its account and its failures between wire form and records.
 * One table maps the states in both directions, and AuthSnapshot uses it when reading and writing
 * its state. Failures are built through the named factories of DaemonAuthError, which fix the code
 * and status that go with each case.
 */
#include "engine/records/AuthSnapshot.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineReader;

namespace {

struct StateName
{
    AuthState state;
    QStringView wire;
};

// Both conversion functions search this table, so a new AuthState needs a row here. Without one,
// reading its text throws and writing it gives an empty text.
constexpr StateName kStates[] = {
        {AuthState::SignedOut, u"signed_out"},
        {AuthState::PendingVerification, u"pending_verification"},
        {AuthState::LoggingIn, u"logging_in"},
        {AuthState::BootstrappingKey, u"bootstrapping_key"},
        {AuthState::SignedIn, u"signed_in"},
};

} // namespace

AuthState authStateFromWire(const QString &text, const QString &path)
{
    for (const StateName &name : kStates) {
        if (text == name.wire)
            return name.state;
    }
    throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, path,
                            QStringLiteral("unknown sign-in state: ") + text);
}

QString authStateToWire(AuthState state)
{
    for (const StateName &name : kStates) {
        if (name.state == state)
            return name.wire.toString();
    }
    return {};
}

AuthUser AuthUser::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Filled by position: id and email share a type, as do name and tier, so the order must match
    // the struct.
    return {r.string(u"id"), r.string(u"email"), r.boolean(u"email_verified"), r.optString(u"name"),
            r.optString(u"tier")};
}

QJsonObject AuthUser::toJson() const
{
    QJsonObject o {{u"id"_qs, id}, {u"email"_qs, email}, {u"email_verified"_qs, emailVerified}};
    json::insertIfPresent(o, u"name", name);
    json::insertIfPresent(o, u"tier", tier);
    return o;
}

AuthSnapshot AuthSnapshot::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    AuthSnapshot snapshot;
    // The path of "state" goes along so that the error for an unknown text points at that member.
    // Unlike the three texts below, the state has no default to fall back on.
    snapshot.state = authStateFromWire(r.string(u"state"), r.pathOf(u"state"));
    snapshot.user = engine::optRecord<AuthUser>(r, u"user");
    snapshot.pendingEmail = r.optString(u"pending_email").value_or(QString());
    snapshot.lastErrorCode = r.optString(u"last_error_code").value_or(QString());
    snapshot.updatedAt = r.optString(u"updated_at").value_or(QString());
    return snapshot;
}

QJsonObject AuthSnapshot::toJson() const
{
    QJsonObject o {{u"state"_qs, authStateToWire(state)},
                   {u"pending_email"_qs, pendingEmail},
                   {u"last_error_code"_qs, lastErrorCode},
                   {u"updated_at"_qs, updatedAt}};
    engine::insertRecord(o, u"user", user);
    return o;
}

// The base class is initialized first and copies the text while it is still intact; only
// afterwards is the parameter moved into m_text. Moving it into the base instead would leave
// errorMessage() empty or unspecified.
DaemonAuthError::DaemonAuthError(Case errorCase, QString code, QString text, int status)
    : vantor::Error(text)
    , m_case(errorCase)
    , m_code(std::move(code))
    , m_text(std::move(text))
    , m_status(status)
{
}

DaemonAuthError DaemonAuthError::network(const QString &message)
{
    return {Case::network, QStringLiteral("network"), message, 0};
}

DaemonAuthError DaemonAuthError::daemon(const QString &code, const QString &message, int httpStatus)
{
    return {Case::daemon, code, message, httpStatus};
}

DaemonAuthError DaemonAuthError::platformUnsupported()
{
    //: The engine offers no e-mail sign-in on this platform.
    return {Case::platformUnsupported, AuthErrorCode::platformUnsupported.toString(),
            qtTrId("Email login is not available on this system."), 0};
}

QString DaemonAuthError::code() const
{
    return m_code;
}

QString DaemonAuthError::errorMessage() const
{
    return m_text;
}

// Both members are optional, so a failure body with only one of them still gives a usable record.
AuthErrorBody AuthErrorBody::fromJson(const json::Reader &r)
{
    return {r.optString(u"error"), r.optString(u"message")};
}

} // namespace vantor
