/*
 * Reads the questions an agent asks and the notice that a request was resolved, and flattens the
 * optional wire fields into plain Question values. A request holds entries and an entry holds
 * options, each level read by its own type's fromJson; makeQuestions and asQuestion then walk the
 * entries and options in the same order. Keys are looked up in camel case on the reader as given,
 * with no engineReader step.
 */
#include "engine/records/QuestionPayloads.h"

namespace vantor {

QuestionOptionPayload QuestionOptionPayload::fromJson(const json::Reader &r)
{
    return {r.string(u"label"), r.optString(u"description"), r.optString(u"preview"),
            r.optBool(u"recommended")};
}

QuestionEntryPayload QuestionEntryPayload::fromJson(const json::Reader &r)
{
    return {r.string(u"id"),
            r.optString(u"header"),
            r.optString(u"question"),
            r.optBool(u"multiSelect"),
            r.optBool(u"allowOther"),
            r.optObjectList<QuestionOptionPayload>(u"options", &QuestionOptionPayload::fromJson)};
}

Question QuestionEntryPayload::asQuestion() const
{
    Question out;
    out.id = id;
    out.header = header.value_or(QString());
    out.question = question.value_or(QString());
    out.multiSelect = multiSelect.value_or(false);
    out.allowOther = allowOther.value_or(false);
    // An absent list and an empty one both end as a question without options.
    if (options) {
        out.options.reserve(options->size());
        // preview is passed on still optional while the other optional fields fall back to
        // defaults, so only there can a consumer tell absent from empty.
        for (const QuestionOptionPayload &option : *options)
            out.options.append({option.label, option.description.value_or(QString()),
                                option.preview, option.recommended.value_or(false)});
    }
    return out;
}

QuestionRequestPayload QuestionRequestPayload::fromJson(const json::Reader &r)
{
    // Filled by position, and five neighbouring members are optional texts: reordering the struct
    // would still compile and misplace them.
    return {r.string(u"requestId"),
            r.optString(u"sessionId"),
            r.optString(u"agent"),
            r.optString(u"source"),
            r.optString(u"channel"),
            r.optString(u"threadId"),
            r.optObjectList<QuestionEntryPayload>(u"questions", &QuestionEntryPayload::fromJson),
            r.optInt64(u"autoResolutionMs"),
            r.optString(u"ts")};
}

QuestionResolvedPayload QuestionResolvedPayload::fromJson(const json::Reader &r)
{
    return {r.string(u"requestId"), r.string(u"action"), r.optString(u"resolvedBy"),
            r.optString(u"ts")};
}

QList<Question> makeQuestions(const std::optional<QList<QuestionEntryPayload>> &entries)
{
    QList<Question> out;
    if (!entries)
        return out;
    out.reserve(entries->size());
    for (const QuestionEntryPayload &entry : *entries)
        out.append(entry.asQuestion());
    return out;
}

} // namespace vantor
