#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The engine's per-application policy of computer use, as the app-policy
// routes answer it: the whole policy after every read or change. Every
// document passes a strict pre-scan, exact member sets and the entry and
// snapshot rules before the system uses it; the two enumerations are closed.

namespace vantor {

enum class ComputerUseAppPolicyDecision { Ask, Blocked };
enum class ComputerUseAppPolicySource { User, BuiltIn };

QString wireText(ComputerUseAppPolicyDecision decision);
QString wireText(ComputerUseAppPolicySource source);
// Exact, case-sensitive; an unknown text yields nothing.
std::optional<ComputerUseAppPolicyDecision> appPolicyDecisionFromWire(QStringView text);
std::optional<ComputerUseAppPolicySource> appPolicySourceFromWire(QStringView text);

// A policy document or record that breaks the policy's rules. Two errors are
// equal when case and payload are.
class ComputerUseAppPolicyWireError : public Error
{
public:
    enum class Kind {
        UnsupportedSchemaVersion, // the version read
        InvalidBundleID,          // text: the identifier
        DuplicateBundleID,        // text: one repeated identifier
        InvalidJSON,              // text: a message
        UnsortedEntries,
        InvalidBuiltInDecision,
    };

    static ComputerUseAppPolicyWireError unsupportedSchemaVersion(qint64 version);
    static ComputerUseAppPolicyWireError invalidBundleID(QString bundleID);
    static ComputerUseAppPolicyWireError duplicateBundleID(QString bundleID);
    static ComputerUseAppPolicyWireError invalidJSON(QString message);
    static ComputerUseAppPolicyWireError unsortedEntries();
    static ComputerUseAppPolicyWireError invalidBuiltInDecision();

    Kind kind() const { return m_kind; }
    // The identifier or the message; empty otherwise.
    const QString &text() const { return m_text; }
    // The version of UnsupportedSchemaVersion; 0 otherwise.
    qint64 schemaVersion() const { return m_version; }

    bool operator==(const ComputerUseAppPolicyWireError &other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text && m_version == other.m_version;
    }

private:
    ComputerUseAppPolicyWireError(Kind kind, QString text, qint64 version);

    Kind m_kind;
    QString m_text;
    qint64 m_version = 0;
};

// 1 to 255 characters; at least two dot-separated labels of "a"-"z", "0"-"9"
// and "-", none empty, none beginning or ending with "-". Nothing is folded
// or trimmed: such an identifier is simply invalid.
bool isValidAppPolicyBundleID(QStringView bundleID);

struct ComputerUseAppPolicyEntry
{
    QString bundleID;
    ComputerUseAppPolicyDecision decision = ComputerUseAppPolicyDecision::Ask;
    ComputerUseAppPolicySource source = ComputerUseAppPolicySource::User;

    // Throws invalidBundleID, or invalidBuiltInDecision for a built-in entry
    // that does not block.
    static ComputerUseAppPolicyEntry make(QString bundleID, ComputerUseAppPolicyDecision decision,
                                          ComputerUseAppPolicySource source);
    static ComputerUseAppPolicyEntry fromJson(const json::Reader &object);
    bool operator==(const ComputerUseAppPolicyEntry &) const = default;
};

struct ComputerUseAppPolicySnapshot
{
    qint64 schemaVersion = 1;
    quint64 revision = 0;
    QList<ComputerUseAppPolicyEntry> entries;

    // Throws unsupportedSchemaVersion, duplicateBundleID or unsortedEntries.
    static ComputerUseAppPolicySnapshot make(qint64 schemaVersion, quint64 revision,
                                             QList<ComputerUseAppPolicyEntry> entries);
    static ComputerUseAppPolicySnapshot fromJson(const json::Reader &object);
    bool operator==(const ComputerUseAppPolicySnapshot &) const = default;
};

// The body of PUT "/local/computer-use/app-policy".
struct ComputerUseAppPolicyUpdateRequest
{
    qint64 schemaVersion = 1;
    QString bundleID;
    ComputerUseAppPolicyDecision decision = ComputerUseAppPolicyDecision::Ask;

    // Throws invalidBundleID.
    static ComputerUseAppPolicyUpdateRequest make(QString bundleID,
                                                  ComputerUseAppPolicyDecision decision);
    QByteArray toJson() const;
    bool operator==(const ComputerUseAppPolicyUpdateRequest &) const = default;
};

// The body of DELETE "/local/computer-use/app-policy".
struct ComputerUseAppPolicyRevokeRequest
{
    qint64 schemaVersion = 1;
    QString bundleID;

    // Throws invalidBundleID.
    static ComputerUseAppPolicyRevokeRequest make(QString bundleID);
    QByteArray toJson() const;
    bool operator==(const ComputerUseAppPolicyRevokeRequest &) const = default;
};

// The object's member names, as the reader converts them, must be exactly
// `expected`; else invalidJSON "<record> keys differ: expected [...], got [...]".
void validateAppPolicyMemberSet(const json::Reader &object, const QStringList &expected,
                                const QString &record);

// One policy document: the strict pre-scan, then the engine-rule reader with
// the member-set checks and every rule. A failure of the reader itself (wrong
// type, null, unknown decision) reaches the caller as json::DecodeError.
ComputerUseAppPolicySnapshot decodeAppPolicySnapshot(QByteArrayView bytes);

} // namespace vantor
