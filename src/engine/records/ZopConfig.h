#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The engine's voice configuration section ("zop" of the global
// configuration). Every field is optional: the same record is what the engine
// reports, a patch of only the changed fields, and the input of the voice
// process's launch options. Wire keys are written out one by one; absent
// fields are left out, a missing key or null reads as absent, and a value of
// the wrong kind fails the whole record.
struct ZopConfig
{
    std::optional<bool> enabled;
    std::optional<QString> provider;
    std::optional<QString> model;
    std::optional<QString> agent;
    std::optional<QString> voice;
    std::optional<QString> qwenModel;
    std::optional<QString> qwenVoice;
    std::optional<QString> language;
    // "left_option", "right_option", "custom" or "off".
    std::optional<QString> triggerKey;
    std::optional<QString> micDevice;
    std::optional<QString> speakerDevice;
    std::optional<QString> audioProcessing;
    std::optional<bool> bargeIn;
    std::optional<QString> personaSource;
    std::optional<QString> customPersona;
    std::optional<bool> fastEffort;
    // A change that clears a stored language: "language" is sent as null
    // (a merge-patch removal), so the voice process detects the spoken
    // language again, also after the next load. Only with `language` absent.
    bool clearsLanguage = false;

    bool operator==(const ZopConfig &) const = default;

    // Barge-in counts as on unless the configuration switches it off.
    bool bargeInEnabled() const { return bargeIn.value_or(true); }

    // What a routing save changes: always the provider, and each of model,
    // voice, Qwen model and Qwen voice only where it differs from the loaded
    // value; none when nothing changed.
    static std::optional<ZopConfig>
    routingPatch(const QString &provider, const QString &loadedProvider, const QString &model,
                 const QString &loadedModel, const QString &voice, const QString &loadedVoice,
                 const QString &qwenModel, const QString &loadedQwenModel, const QString &qwenVoice,
                 const QString &loadedQwenVoice);

    static ZopConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// The realtime model identifiers the application knows and how a configured
// one is normalised before a launch.
namespace ZopRealtimeModels {
inline const QStringList openAIModels {QStringLiteral("gpt-realtime-2.1"),
                                       QStringLiteral("gpt-realtime-2.1-mini")};
inline const QStringList qwenModels {QStringLiteral("qwen3.5-omni-flash-realtime"),
                                     QStringLiteral("qwen3.5-omni-plus-realtime")};
inline const QString defaultOpenAIModel = QStringLiteral("gpt-realtime-2.1");
inline const QString defaultQwenModel = QStringLiteral("qwen3.5-omni-flash-realtime");

// A listed model, kept as it is only when `keepMini`; the mini model becomes
// the default one otherwise. Anything unlisted gives the default.
QString normalizedOpenAIModel(const std::optional<QString> &model, bool keepMini);
// A listed model exactly as written, else the default.
QString normalizedQwenModel(const std::optional<QString> &model);
} // namespace ZopRealtimeModels

} // namespace vantor
