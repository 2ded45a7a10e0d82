/*
 * Decides whether a question can be answered in place, converts the reasons against it to and from
 * their text names, and shortens option labels for the buttons.
 */
#include "island/store/IslandQuestionPresentation.h"

#include <algorithm>

namespace vantor::island {

namespace {

// Indexed by DeferReason's integer value, so the names must stay in the order the enum declares
// them, and the 5 in reasonFromRaw() has to change along with both.
constexpr const char16_t *reasonNames[] = {u"multipleQuestions", u"multiSelect", u"hasPreview",
                                           u"tooManyOptions", u"unusable"};

} // namespace

// The checks run in order and the first match gives the reason: a multi-select question with six
// options reports multiSelect, not tooManyOptions. The empty check has to come before first(),
// which needs a non-empty list.
IslandQuestionPresentation IslandQuestionPresentation::classify(const QuestionInfo &info)
{
    if (info.questions.isEmpty())
        return deferToChat(DeferReason::unusable);
    if (info.questions.size() > 1)
        return deferToChat(DeferReason::multipleQuestions);
    const Question &question = info.questions.first();
    if (question.options.size() < 2)
        return deferToChat(DeferReason::unusable);
    if (question.multiSelect)
        return deferToChat(DeferReason::multiSelect);
    if (question.options.size() > maxInlineOptions)
        return deferToChat(DeferReason::tooManyOptions);
    const bool anyPreview = std::any_of(question.options.begin(), question.options.end(),
                                        [](const QuestionOption &option) {
                                            // A preview that is present but empty counts as none.
                                            return option.preview && !option.preview->isEmpty();
                                        });
    if (anyPreview)
        return deferToChat(DeferReason::hasPreview);
    return inlineQuestion(question);
}

std::optional<IslandQuestionPresentation::DeferReason>
IslandQuestionPresentation::deferReason() const
{
    if (const auto *reason = std::get_if<DeferReason>(&m_value))
        return *reason;
    return std::nullopt;
}

QString IslandQuestionPresentation::rawValue(DeferReason reason)
{
    return QString::fromUtf16(reasonNames[int(reason)]);
}

std::optional<IslandQuestionPresentation::DeferReason>
IslandQuestionPresentation::reasonFromRaw(const QString &raw)
{
    for (int i = 0; i < 5; ++i) {
        if (raw == QStringView(reasonNames[i]))
            return DeferReason(i);
    }
    return std::nullopt;
}

QString islandLabel(const QuestionOption &option)
{
    const QString trimmed = option.label.trimmed();
    if (!option.recommended)
        return trimmed;
    static const QStringList markers {QStringLiteral("推荐"), QStringLiteral("Recommended"),
                                      QStringLiteral("推奨"), QStringLiteral("recommended")};
    for (const QString &marker : markers) {
        const QString endings[] = {u'\uFF08' + marker + u'\uFF09', u'(' + marker + u')'};
        for (const QString &ending : endings) {
            if (!trimmed.endsWith(ending))
                continue;
            // The second trim takes the space before the bracket: "Fix (Recommended)" becomes
            // "Fix". A label that is nothing but the marker is kept whole, so that the button
            // still has text.
            const QString shortened = trimmed.chopped(ending.size()).trimmed();
            return shortened.isEmpty() ? trimmed : shortened;
        }
    }
    return trimmed;
}

} // namespace vantor::island
