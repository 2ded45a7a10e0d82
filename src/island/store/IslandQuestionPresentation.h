#pragma once

#include "core/Message.h"

#include <QString>

#include <optional>
#include <variant>

namespace vantor::island {

// Whether the island can answer a question in place (a single choice among
// two to four options, none with a preview) or sends the user to the chat,
// and why.
class IslandQuestionPresentation
{
public:
    enum class DeferReason { multipleQuestions, multiSelect, hasPreview, tooManyOptions, unusable };
    static constexpr int maxInlineOptions = 4;

    static IslandQuestionPresentation classify(const QuestionInfo &info);
    static IslandQuestionPresentation inlineQuestion(Question question)
    {
        return IslandQuestionPresentation(std::move(question));
    }
    static IslandQuestionPresentation deferToChat(DeferReason reason)
    {
        return IslandQuestionPresentation(reason);
    }

    bool isInline() const { return std::holds_alternative<Question>(m_value); }
    // The question to show, when inline.
    const Question *question() const { return std::get_if<Question>(&m_value); }
    std::optional<DeferReason> deferReason() const;

    bool operator==(const IslandQuestionPresentation &) const = default;

    static QString rawValue(DeferReason reason);
    static std::optional<DeferReason> reasonFromRaw(const QString &raw);

private:
    explicit IslandQuestionPresentation(std::variant<Question, DeferReason> value)
        : m_value(std::move(value))
    {
    }
    std::variant<Question, DeferReason> m_value;
};

// The label an inline option button shows: trimmed, and for a recommended
// option without its trailing "(Recommended)" marker (in any of the four
// spellings, in ASCII or full-width parentheses).
QString islandLabel(const QuestionOption &option);

} // namespace vantor::island
