/*
 * Compares the previous and current message lists and returns the WebUpdate steps that lead from
 * one to the other. plan tests its cases in order and the first that fits wins: forced reload,
 * replaced ids, an edited user message, older messages in front, equal length, one message more,
 * and otherwise a full reload. Signatures recognise a message whose id changed, while the
 * positional checks go by id. Nothing is kept between calls.
 */
#include "chat/planners/MessageListUpdatePlanner.h"

#include <QSet>

#include <algorithm>

namespace vantor::MessageListUpdatePlanner {

namespace {

QString authorWord(const QString &text)
{
    return text.trimmed().toLower();
}

bool isUserWord(const QString &word)
{
    // Expects a word already trimmed and lower-cased by authorWord; "User" as it stands would not
    // match.
    return word == u"local" || word == u"me" || word == u"user" || word == u"you";
}

// Entry by entry on purpose: QList's comparison takes a shared copy as equal
// without looking at it, while an entry whose elapsed is NaN equals nothing.
bool sameEntries(const QList<ToolEntrySnapshot> &a, const QList<ToolEntrySnapshot> &b)
{
    // The four-iterator form compares lengths too, so a list that merely starts with the other one
    // differs.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

// An absent tool block reads as an absent end and an absent list; an absent
// list differs from an empty one.
bool toolProgressDiffers(const Message &old, const Message &now)
{
    const auto oldEnd = old.toolBlock ? old.toolBlock->endedAt : std::nullopt;
    const auto newEnd = now.toolBlock ? now.toolBlock->endedAt : std::nullopt;
    if (oldEnd != newEnd)
        return true;
    // A block without an end and no block at all look alike above, so presence is compared
    // separately. Past this check both sides have a block or neither does, which makes
    // dereferencing the new one valid below.
    if (old.toolBlock.has_value() != now.toolBlock.has_value())
        return true;
    return old.toolBlock && !sameEntries(old.toolBlock->tools, now.toolBlock->tools);
}

QList<WebUpdate> reload(const std::optional<QString> &scrollTarget)
{
    return {WebUpdate::fullReload(scrollTarget, std::nullopt)};
}

} // namespace

bool WebUpdate::Prepend::operator==(const Prepend &other) const
{
    // Message by message for the reason given at sameEntries: a shared copy must not count as
    // equal unseen.
    return std::equal(messages.cbegin(), messages.cend(), other.messages.cbegin(),
                      other.messages.cend());
}

bool isUserAuthored(const Message &message)
{
    return isUserWord(authorWord(message.author.id));
}

QString signatureRole(const Message &message)
{
    const QString idWord = authorWord(message.author.id);
    // System is tested first and by name too: author id "me" with the name "System" gives the
    // system role here, although isUserAuthored, which reads the id alone, accepts it.
    if (idWord == u"system" || authorWord(message.author.name) == u"system")
        return QStringLiteral("system");
    if (isUserWord(idWord))
        return QStringLiteral("user");
    return QStringLiteral("assistant");
}

QString signature(const Message &message)
{
    const QString kind = message.agentAction
            ? QString(u"action:" + AgentAction::actionTypeText(message.agentAction->type))
            : QStringLiteral("message");
    // A user's "hi" without an action gives "message|user|hi".
    return QString(kind + u'|' + signatureRole(message) + u'|' + message.content);
}

QHash<QString, QList<Message>> messagesBySignature(const QList<Message> &messages)
{
    QHash<QString, QList<Message>> out;
    for (const Message &message : messages)
        out[signature(message)].append(message);
    return out;
}

bool hasReplacedMessageIDs(const QList<Message> &previous, const QList<Message> &current)
{
    if (previous.isEmpty() || current.isEmpty())
        return false;
    QSet<QString> currentIDs;
    QHash<QString, QSet<QString>> idsBySignature;
    for (const Message &message : current) {
        currentIDs.insert(message.id);
        idsBySignature[signature(message)].insert(message.id);
    }
    for (const Message &message : previous) {
        if (currentIDs.contains(message.id))
            continue;
        // A vanished id counts as replaced when its signature is found under another id, as when
        // the user's "hi" goes from id 1 to id 2. A vanished message with no such counterpart is
        // left to the later checks.
        const auto it = idsBySignature.constFind(signature(message));
        if (it == idsBySignature.constEnd())
            continue;
        for (const QString &id : it.value()) {
            if (id != message.id)
                return true;
        }
    }
    return false;
}

std::optional<QString> editedUserAnchorID(const QList<Message> &previous,
                                          const QList<Message> &current)
{
    const qsizetype p = previous.size();
    const qsizetype c = current.size();
    if (c == 0)
        return std::nullopt;
    const Message &last = current.last();
    // A shorter list that ends in a user message is read as cut back to that message, which
    // becomes the anchor.
    if (c < p && isUserAuthored(last))
        return last.id;
    if (c == p && previous.last().id == last.id && isUserAuthored(last)
        && previous.last().content != last.content)
        return last.id;
    return std::nullopt;
}

std::optional<QList<Message>> olderMessagesToPrepend(const QList<Message> &previous,
                                                     const QList<Message> &current)
{
    const qsizetype p = previous.size();
    const qsizetype c = current.size();
    if (p == 0 || c <= p)
        return std::nullopt;
    // With previous ids c, d and current a, b, c, d, k is 2: the tail matches by id, so a and b
    // are returned.
    const qsizetype k = c - p;
    for (qsizetype i = 0; i < p; ++i) {
        if (previous.at(i).id != current.at(k + i).id)
            return std::nullopt;
    }
    return current.first(k);
}

QList<WebUpdate> plan(const QList<Message> &previous, const QList<Message> &current,
                      const std::optional<QString> &scrollTarget, bool forceFullReload)
{
    const qsizetype p = previous.size();
    const qsizetype c = current.size();
    const std::optional<QString> target =
            scrollTarget && !scrollTarget->isEmpty() ? scrollTarget : std::nullopt;

    if (p == 0 && c == 0)
        return {};
    if (forceFullReload && c > 0)
        return reload(target);
    if (hasReplacedMessageIDs(previous, current))
        return reload(target);
    // This reload carries the anchor in place of the scroll target, which is dropped.
    if (const auto anchor = editedUserAnchorID(previous, current))
        return {WebUpdate::fullReload(std::nullopt, *anchor)};
    // Has to come before the one-more case: going from b to a, b also adds one message, and there
    // the differing ids would force a reload.
    if (auto older = olderMessagesToPrepend(previous, current))
        return {WebUpdate::prepend(std::move(*older))};

    if (c == p) {
        QList<WebUpdate> updates;
        for (qsizetype i = 0; i < c; ++i) {
            const Message &old = previous.at(i);
            const Message &now = current.at(i);
            if (old.id != now.id)
                return reload(target);
            // The last message is updated even when nothing in it differs, so equal lists of three
            // give one update, for the third.
            if (old.toolBlock != now.toolBlock || old.content != now.content
                || old.usage != now.usage || i == c - 1)
                updates.append(WebUpdate::update(now));
        }
        return updates;
    }

    if (c == p + 1) {
        if (p == 0)
            return {WebUpdate::append(current.first())};
        const Message &old = previous.at(p - 1);
        const Message &now = current.at(p - 1);
        if (old.id != now.id)
            return reload(target);
        if (toolProgressDiffers(old, now) || old.content != now.content || old.usage != now.usage)
            return {WebUpdate::update(now), WebUpdate::append(current.last())};
        return {WebUpdate::append(current.last())};
    }

    // Reached when the list was emptied, shrank without a user message at its end, or grew by two
    // or more other than in front.
    return reload(target);
}

} // namespace vantor::MessageListUpdatePlanner
