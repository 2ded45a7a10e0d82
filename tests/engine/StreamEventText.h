/*
 * Turns a stream event or a client error into one line of text with its fields separated by bars,
 * so that a whole event can be compared as a single string. The event describer picks the layout
 * by the type held in the event's variant and passes a failure's error on to the error describer.
 * A missing optional value becomes a dash, which keeps the later fields in their places. Field
 * text goes in unescaped, so a bar inside a value looks the same as a separator.
 */
#pragma once

// One line of text per turn event, every payload field in it, so that a test
// row names exactly what it expects.

#include "engine/streams/StreamEvent.h"

#include <QStringList>

namespace vantor::test {

// An absent value reads as a dash and an empty one as an empty field, so the two stay distinct in
// an expected line.
inline QString opt(const std::optional<QString> &value)
{
    return value.value_or(u"-"_qs);
}

// Starts with the error case as a number and appends a quota or credits part when the error
// carries one. A quota error without plan and reset time gives its case number, then
// |code|message|-|-.
inline QString failureText(const DaemonClientError &error)
{
    // The number is the enumerator's value, so reordering the cases of the error type changes the
    // expected lines.
    QString out = QString::number(int(error.errorCase()));
    if (const auto &quota = error.quotaError()) {
        out += u'|' + quota->code + u'|' + quota->message + u'|'
                + (quota->currentPlan ? rawValue(*quota->currentPlan) : u"-"_qs) + u'|'
                + (quota->resetAt ? quota->resetAt->toString(Qt::ISODate) : u"-"_qs);
    }
    if (const auto &credits = error.creditsError()) {
        out += u'|' + credits->code + u'|' + (credits->autoRefillStarted ? u"refill"_qs : u"-"_qs)
                + u'|' + QString::number(credits->retryAfterSeconds);
    }
    return out;
}

inline QString describe(const SSEEvent &event)
{
    // The types are tested in order, and whatever none of them matches ends in the last branch as
    // plain injected. A new event type would land there too, without a compile error, until it
    // gets a branch of its own.
    return std::visit(
            [](const auto &e) -> QString {
                using T = std::decay_t<decltype(e)>;
                // With if constexpr the branches for other types are discarded, so a branch may
                // name members that its own type alone has.
                if constexpr (std::is_same_v<T, SSEEvent::Tool>)
                    return QStringList {u"tool"_qs,
                                        e.name,
                                        e.status,
                                        e.elapsed ? QString::number(*e.elapsed) : u"-"_qs,
                                        e.isError ? u"error"_qs : u"ok"_qs,
                                        opt(e.args),
                                        opt(e.preview),
                                        opt(e.toolUseId)}
                            .join(u'|');
                else if constexpr (std::is_same_v<T, SSEEvent::Delta>)
                    return QString(u"delta|"_qs + e.text);
                else if constexpr (std::is_same_v<T, SSEEvent::AssistantText>)
                    return QString(u"assistant_text|"_qs + e.text);
                else if constexpr (std::is_same_v<T, SSEEvent::Approval>)
                    return QStringList {u"approval"_qs, e.requestID, e.tool, e.args,
                                        u'[' + e.flags.join(u',') + u']'}
                            .join(u'|');
                else if constexpr (std::is_same_v<T, SSEEvent::Question>) {
                    // One entry per question, its own fields joined by colons: id q1, header H,
                    // text Why, one choice and three options give q1:H:Why:one:3. The options are
                    // counted; their content does not show.
                    QStringList questions;
                    for (const Question &q : e.questions)
                        questions.append(QStringList {q.id, q.header, q.question,
                                                      q.multiSelect ? u"multi"_qs : u"one"_qs,
                                                      QString::number(q.options.size())}
                                                 .join(u':'));
                    return QStringList {u"question"_qs,
                                        e.requestID,
                                        opt(e.sessionID),
                                        opt(e.agent),
                                        opt(e.source),
                                        opt(e.channel),
                                        opt(e.threadID),
                                        u'[' + questions.join(u',') + u']',
                                        e.autoResolutionMs ? QString::number(*e.autoResolutionMs)
                                                           : u"-"_qs}
                            .join(u'|');
                } else if constexpr (std::is_same_v<T, SSEEvent::ErrorText>)
                    return QString(u"error|"_qs + e.message);
                else if constexpr (std::is_same_v<T, SSEEvent::Failure>)
                    return QString(u"failure|"_qs + failureText(e.error));
                else if constexpr (std::is_same_v<T, SSEEvent::Done>)
                    return QStringList {
                            // Usage reads input/output, such as 12/34, and a single dash when the
                            // reply has none.
                            u"done"_qs, e.reply.reply, e.reply.sessionId, opt(e.reply.agent),
                            e.reply.usage ? QString::number(e.reply.usage->inputTokens) + u'/'
                                            + QString::number(e.reply.usage->outputTokens)
                                          : u"-"_qs}
                            .join(u'|');
                else if constexpr (std::is_same_v<T, SSEEvent::InjectedCommitted>)
                    return QString(u"injected_committed|"_qs + e.messageID + u'|' + e.text);
                else if constexpr (std::is_same_v<T, SSEEvent::SessionStarted>)
                    return QString(u"session_started|"_qs + e.sessionID);
                else if constexpr (std::is_same_v<T, SSEEvent::CloudAgent>)
                    return QStringList {u"cloud_agent"_qs, e.agentID, e.status, e.message}.join(
                            u'|');
                else if constexpr (std::is_same_v<T, SSEEvent::CloudProgress>)
                    return QString(u"cloud_progress|"_qs + QString::number(e.completed) + u'/'
                                   + QString::number(e.total));
                else if constexpr (std::is_same_v<T, SSEEvent::CloudPlan>)
                    return QStringList {u"cloud_plan"_qs, e.type, e.content,
                                        e.needsReview ? u"review"_qs : u"-"_qs}
                            .join(u'|');
                else
                    return u"injected"_qs;
            },
            event.value);
}

} // namespace vantor::test
