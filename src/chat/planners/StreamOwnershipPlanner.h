#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::StreamOwnershipPlanner {

// Which stream token owns a session key. `tokens` maps a session key to the
// token of the stream that currently owns it; events of a stream that lost
// ownership are dropped by the caller.

template<typename Token>
bool isOwner(const QString &sessionKey, const std::optional<Token> &token,
             const QHash<QString, Token> &tokens)
{
    const auto it = tokens.constFind(sessionKey);
    return token && it != tokens.constEnd() && it.value() == *token;
}

template<typename Token>
bool isOwnerOfCurrentSession(const QString &streamKey, const std::optional<Token> &token,
                             const std::optional<QString> &currentKey,
                             const QHash<QString, Token> &tokens)
{
    if (!currentKey || *currentKey != streamKey)
        return false;
    return isOwner(streamKey, token, tokens);
}

template<typename Token>
bool tokensMatch(const Token &expected, const std::optional<Token> &candidate)
{
    return candidate && *candidate == expected;
}

template<typename Token>
bool tokensMatchIf(bool flag, const Token &expected, const std::optional<Token> &candidate)
{
    return flag && tokensMatch(expected, candidate);
}

// The owned keys in order of first occurrence, each once.
template<typename Token>
QStringList ownedSessionKeys(const QStringList &keys, const std::optional<Token> &token,
                             const QHash<QString, Token> &tokens)
{
    QStringList owned;
    QSet<QString> seen;
    for (const QString &key : keys) {
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (isOwner(key, token, tokens))
            owned.append(key);
    }
    return owned;
}

// Removes the key's entry only while this token still owns it.
template<typename Token>
QHash<QString, Token> releaseOwnership(const std::optional<QString> &sessionKey,
                                       const std::optional<Token> &token, bool shouldRelease,
                                       QHash<QString, Token> tokens)
{
    if (!sessionKey || sessionKey->isEmpty() || !shouldRelease)
        return tokens;
    if (isOwner(*sessionKey, token, tokens))
        tokens.remove(*sessionKey);
    return tokens;
}

} // namespace vantor::StreamOwnershipPlanner
