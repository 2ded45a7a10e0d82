#pragma once

#include "core/Message.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vantor::MessageListUpdatePlanner {

// One patch of the transcript page. The page is patched in place whenever the
// shown message list changes; a full reload is the fallback when the change
// cannot be expressed as appends, prepends or in-place updates.
struct WebUpdate
{
    // Load the whole current list. `scrollTargetID` is a message to scroll to;
    // `anchorUserMessageID` a user message to keep the view anchored at.
    struct FullReload
    {
        std::optional<QString> scrollTargetID;
        std::optional<QString> anchorUserMessageID;
        bool operator==(const FullReload &) const = default;
    };
    // Re-render the message with this message's id.
    struct Update
    {
        Message message;
        bool operator==(const Update &) const = default;
    };
    // Add the message after the last one.
    struct Append
    {
        Message message;
        bool operator==(const Append &) const = default;
    };
    // Insert these messages, oldest first, before the first one.
    struct Prepend
    {
        QList<Message> messages;
        bool operator==(const Prepend &other) const;
    };

    std::variant<FullReload, Update, Append, Prepend> value;

    static WebUpdate fullReload(std::optional<QString> scrollTargetID = std::nullopt,
                                std::optional<QString> anchorUserMessageID = std::nullopt)
    {
        return {FullReload {std::move(scrollTargetID), std::move(anchorUserMessageID)}};
    }
    static WebUpdate update(Message message) { return {Update {std::move(message)}}; }
    static WebUpdate append(Message message) { return {Append {std::move(message)}}; }
    static WebUpdate prepend(QList<Message> messages) { return {Prepend {std::move(messages)}}; }

    // Same case and equal payloads (messages by Message equality).
    bool operator==(const WebUpdate &) const = default;
};

// The patches that turn the page showing `previous` into one showing
// `current` (both oldest first), to be applied in order. `scrollTarget` is
// passed on to plain reloads; `forceFullReload` reloads whenever there is
// anything to show. An empty scroll target counts as none.
QList<WebUpdate> plan(const QList<Message> &previous, const QList<Message> &current,
                      const std::optional<QString> &scrollTarget, bool forceFullReload);

// True when a message of `previous` left the list while a message with the
// same signature under another id is in `current`: the message was re-keyed
// (a local echo the engine stored under its own id).
bool hasReplacedMessageIDs(const QList<Message> &previous, const QList<Message> &current);

// The id of the user message the list was cut back to or edited in place.
std::optional<QString> editedUserAnchorID(const QList<Message> &previous,
                                          const QList<Message> &current);

// The older messages loaded above an unchanged list, oldest first.
std::optional<QList<Message>> olderMessagesToPrepend(const QList<Message> &previous,
                                                     const QList<Message> &current);

// "<kind>|<role>|<content>", where kind is "message" or "action:" and the
// action type's case name, and the content is taken exactly as stored.
QString signature(const Message &message);
QHash<QString, QList<Message>> messagesBySignature(const QList<Message> &messages);

// The author id, trimmed and lower-cased, is "local", "me", "user" or "you".
bool isUserAuthored(const Message &message);
// "system" when the author id or name reads system, "user" for a user-authored
// message, else "assistant".
QString signatureRole(const Message &message);

} // namespace vantor::MessageListUpdatePlanner
