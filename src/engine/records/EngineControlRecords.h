#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The engine's automation browser.
struct ChromeStatus
{
    bool running = false;
    bool visible = false;
    bool probeError = false;

    static ChromeStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ChromeStatus &) const = default;
};

// One browser profile the user can choose; identified by its name.
struct ChromeProfileOption
{
    QString name;
    QString displayName;
    bool exists = false;
    bool isLastUsed = false;
    bool isConfigured = false;
    bool isEffective = false;

    const QString &id() const { return name; }
    static ChromeProfileOption fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ChromeProfileOption &) const = default;
};

// The engine's profile settings for its automation browser.
struct ChromeProfileState
{
    QString mode;
    std::optional<QString> configuredProfile;
    std::optional<QString> detectedProfile;
    std::optional<QString> effectiveProfile;
    std::optional<QString> lastCloneSource;
    std::optional<QString> cloneStatus;
    bool refreshRequired = false;
    QList<ChromeProfileOption> profiles;

    // The engine's own non-empty clone word; else "stale" or "current" for
    // a clone that has a source (by `refreshRequired`); else "missing".
    QString resolvedCloneStatus() const;

    static ChromeProfileState fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ChromeProfileState &) const = default;
};

// Body of the profile update: mode "auto" alone, or "explicit" with a profile.
struct ChromeProfileUpdateRequest
{
    QString mode;
    std::optional<QString> profile;

    QJsonObject toJson() const;
};

// The engine's view of the permissions it needs ("granted", ...).
struct PermissionsStatus
{
    QString screenRecording;
    QString accessibility;
    std::optional<QString> automation;

    static PermissionsStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

struct PermissionResult
{
    QString permission;
    QString status; // "requires_settings" when the user must grant it in the system settings
    std::optional<QString> message;

    static PermissionResult fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// The result of withdrawing a message injected into a running turn.
enum class InjectRetractOutcome { retracted, alreadyCommitted, unknown };
// From the answer's "status" text, compared exactly.
InjectRetractOutcome injectRetractOutcomeFromStatus(const std::optional<QString> &status);

// The application that was frontmost when the user began a request.
struct ForegroundHint
{
    std::optional<int> pid;
    std::optional<QString> appName;
    std::optional<QString> bundleId;

    bool isEmpty() const { return !pid && !appName && !bundleId; }
    static ForegroundHint fromJson(const json::Reader &reader);
    // Only the present members.
    QJsonObject toJson() const;
    bool operator==(const ForegroundHint &) const = default;
};

struct CaptureWindowResponse
{
    QString imageBase64;
    qint64 width = 0;
    qint64 height = 0;

    static CaptureWindowResponse fromJson(const json::Reader &reader);
};

struct QueueEnqueueReply
{
    bool ok = false;
    QString outcome;
    std::optional<QString> messageId;

    static QueueEnqueueReply fromJson(const json::Reader &reader);
};

// One answered question: its id and the chosen values.
struct AnswerBody
{
    QString id;
    QStringList values;
    QJsonObject toJson() const;
};

// Body of the question-answer route; a decline carries no answers.
struct QuestionResponseBody
{
    QString requestID;
    QString action;
    std::optional<QList<AnswerBody>> answers;
    QJsonObject toJson() const;
};

// A failure body as the streaming requests read it: every field optional.
struct StreamError
{
    std::optional<QString> error;
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<QString> currentPlan;
    std::optional<QString> resetAt;
    std::optional<bool> autoRefillStarted;
    std::optional<qint64> retryAfterSeconds;

    static StreamError fromJson(const json::Reader &reader);
};

// The window-capture route's failure body.
struct CaptureError
{
    std::optional<QString> error;
    std::optional<QString> code;

    static CaptureError fromJson(const json::Reader &reader);
};

} // namespace vantor
