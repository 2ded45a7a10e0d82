/*
 * Reads and writes the voice configuration section, builds the smallest patch for a routing save,
 * and normalises model names. Optionals carry the meaning throughout: routingPatch leaves
 * unchanged fields empty, and toJson omits them, so a patch touches only what changed. The one
 * exception is a language being cleared, which goes out as an explicit null. A new field must be
 * added to both fromJson and toJson.
 */
#include "engine/records/ZopConfig.h"

#include "engine/records/EngineJson.h"

namespace vantor {

std::optional<ZopConfig>
ZopConfig::routingPatch(const QString &provider, const QString &loadedProvider,
                        const QString &model, const QString &loadedModel, const QString &voice,
                        const QString &loadedVoice, const QString &qwenModel,
                        const QString &loadedQwenModel, const QString &qwenVoice,
                        const QString &loadedQwenVoice)
{
    const auto changed = [](const QString &value, const QString &loaded) -> std::optional<QString> {
        // An emptied value still counts as a change: "" against a loaded "a" gives a present empty
        // string, not a removal.
        if (value == loaded)
            return std::nullopt;
        return value;
    };
    ZopConfig patch;
    // Set before any comparison, so a patch that changes only the voice still names its provider.
    patch.provider = provider;
    patch.model = changed(model, loadedModel);
    patch.voice = changed(voice, loadedVoice);
    patch.qwenModel = changed(qwenModel, loadedQwenModel);
    patch.qwenVoice = changed(qwenVoice, loadedQwenVoice);
    // The provider is compared directly because patch.provider is always set. Example: same
    // provider, model "b" loaded as "a", the rest equal, gives a patch of provider and model; with
    // model "a" there is no patch.
    if (provider == loadedProvider && !patch.model && !patch.voice && !patch.qwenModel
        && !patch.qwenVoice)
        return std::nullopt;
    return patch;
}

ZopConfig ZopConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engine::engineReader(in);
    ZopConfig config;
    config.enabled = r.optBool(u"enabled");
    config.provider = r.optString(u"provider");
    config.model = r.optString(u"model");
    config.agent = r.optString(u"agent");
    config.voice = r.optString(u"voice");
    config.qwenModel = r.optString(u"qwen_model");
    config.qwenVoice = r.optString(u"qwen_voice");
    config.language = r.optString(u"language");
    config.triggerKey = r.optString(u"trigger_key");
    config.micDevice = r.optString(u"mic_device");
    config.speakerDevice = r.optString(u"speaker_device");
    config.audioProcessing = r.optString(u"audio_processing");
    config.bargeIn = r.optBool(u"barge_in");
    config.personaSource = r.optString(u"persona_source");
    config.customPersona = r.optString(u"custom_persona");
    config.fastEffort = r.optBool(u"fast_effort");
    return config;
}

QJsonObject ZopConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"enabled", enabled);
    json::insertIfPresent(o, u"provider", provider);
    json::insertIfPresent(o, u"model", model);
    json::insertIfPresent(o, u"agent", agent);
    json::insertIfPresent(o, u"voice", voice);
    json::insertIfPresent(o, u"qwen_model", qwenModel);
    json::insertIfPresent(o, u"qwen_voice", qwenVoice);
    json::insertIfPresent(o, u"language", language);
    // A set language wins and the flag is then ignored. fromJson never sets the flag, so a null
    // read back is merely an absent language and the request to clear does not survive a round
    // trip.
    if (clearsLanguage && !language)
        o.insert(u"language", QJsonValue::Null);
    json::insertIfPresent(o, u"trigger_key", triggerKey);
    json::insertIfPresent(o, u"mic_device", micDevice);
    json::insertIfPresent(o, u"speaker_device", speakerDevice);
    json::insertIfPresent(o, u"audio_processing", audioProcessing);
    json::insertIfPresent(o, u"barge_in", bargeIn);
    json::insertIfPresent(o, u"persona_source", personaSource);
    json::insertIfPresent(o, u"custom_persona", customPersona);
    json::insertIfPresent(o, u"fast_effort", fastEffort);
    return o;
}

namespace ZopRealtimeModels {

QString normalizedOpenAIModel(const std::optional<QString> &model, bool keepMini)
{
    // Checking the optional first keeps the dereference valid. The list lookup is case-sensitive,
    // so a differently cased name falls back to the default.
    if (!model || !openAIModels.contains(*model))
        return defaultOpenAIModel;
    if (keepMini)
        return *model;
    // Without keepMini each listed model ends here: "gpt-realtime-2.1-mini" becomes
    // "gpt-realtime-2.1". A model added to the list would be replaced too.
    return defaultOpenAIModel;
}

QString normalizedQwenModel(const std::optional<QString> &model)
{
    // Either listed model is kept; unlike the OpenAI variant there is no flag that narrows the
    // choice.
    if (model && qwenModels.contains(*model))
        return *model;
    return defaultQwenModel;
}

} // namespace ZopRealtimeModels

} // namespace vantor
