#pragma once

#include "core/Json.h"
#include "core/Question.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// Wire records of an agent's questions, as the engine sends them on the global
// stream and in a turn's reply stream. They are read from objects whose keys
// were already turned into field names (engine/EngineKeys.h).

struct QuestionOptionPayload
{
    QString label;
    std::optional<QString> description;
    std::optional<QString> preview;
    std::optional<bool> recommended;

    static QuestionOptionPayload fromJson(const json::Reader &reader);
};

struct QuestionEntryPayload
{
    QString id;
    std::optional<QString> header;
    std::optional<QString> question;
    std::optional<bool> multiSelect;
    std::optional<bool> allowOther;
    std::optional<QList<QuestionOptionPayload>> options;

    static QuestionEntryPayload fromJson(const json::Reader &reader);
    // Absent texts become empty, absent flags false, absent options none.
    Question asQuestion() const;
};

struct QuestionRequestPayload
{
    QString requestId;
    std::optional<QString> sessionId;
    std::optional<QString> agent;
    std::optional<QString> source;
    std::optional<QString> channel;
    std::optional<QString> threadId;
    std::optional<QList<QuestionEntryPayload>> questions;
    std::optional<qint64> autoResolutionMs;
    std::optional<QString> ts;

    static QuestionRequestPayload fromJson(const json::Reader &reader);
};

struct QuestionResolvedPayload
{
    QString requestId;
    QString action;
    std::optional<QString> resolvedBy;
    std::optional<QString> ts;

    static QuestionResolvedPayload fromJson(const json::Reader &reader);
};

// Every entry converted in order; an absent list gives no questions.
QList<Question> makeQuestions(const std::optional<QList<QuestionEntryPayload>> &entries);

} // namespace vantor
