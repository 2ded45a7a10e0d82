#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace vantor {

namespace detail {
inline bool isUsableKey(const std::optional<QString> &key)
{
    return key && !key->isEmpty();
}
} // namespace detail

// Ordered lists of items per session key. No key maps to an empty list and the
// empty string is never a key; absent or empty keys are ignored.
template<typename Item>
struct SessionScopedQueueStore
{
    QHash<QString, QList<Item>> itemsByKey;

    QList<Item> items(const std::optional<QString> &key) const
    {
        if (!detail::isUsableKey(key))
            return {};
        return itemsByKey.value(*key);
    }

    // An empty list removes the key.
    void setItems(const QList<Item> &items, const std::optional<QString> &key)
    {
        if (!detail::isUsableKey(key))
            return;
        if (items.isEmpty())
            itemsByKey.remove(*key);
        else
            itemsByKey.insert(*key, items);
    }

    void removeItems(const std::optional<QString> &key)
    {
        if (detail::isUsableKey(key))
            itemsByKey.remove(*key);
    }

    // Appends the source's items after the target's and drops the source key.
    void moveItems(const std::optional<QString> &from, const std::optional<QString> &to)
    {
        if (!detail::isUsableKey(from) || !detail::isUsableKey(to) || *from == *to)
            return;
        const QList<Item> moved = itemsByKey.take(*from);
        if (!moved.isEmpty())
            itemsByKey[*to].append(moved);
    }

    // Removes and returns the first matching item of the first key that has one;
    // keys are visited in no defined order, so callers match a single item.
    template<typename Predicate>
    std::optional<Item> removeFirstMatching(Predicate predicate)
    {
        for (auto it = itemsByKey.begin(); it != itemsByKey.end(); ++it) {
            QList<Item> &list = it.value();
            const auto found = std::find_if(list.begin(), list.end(), predicate);
            if (found == list.end())
                continue;
            Item item = *found;
            list.erase(found);
            if (list.isEmpty())
                itemsByKey.erase(it);
            return item;
        }
        return std::nullopt;
    }

    bool operator==(const SessionScopedQueueStore &) const = default;
};

// One value per session key, evicting the least recently stored key beyond the
// capacity. Reading does not count as use.
template<typename Value>
struct SessionScopedValueStore
{
    QHash<QString, Value> valuesByKey;
    // Most recently stored first.
    QStringList lruOrder;
    int maxEntries = 0;

    SessionScopedValueStore() = default;
    explicit SessionScopedValueStore(int maxEntries)
        : maxEntries(std::max(0, maxEntries))
    {
    }

    std::optional<Value> value(const std::optional<QString> &key) const
    {
        if (!detail::isUsableKey(key))
            return std::nullopt;
        const auto it = valuesByKey.constFind(*key);
        if (it == valuesByKey.constEnd())
            return std::nullopt;
        return it.value();
    }

    // No value removes the key.
    void setValue(const std::optional<Value> &value, const std::optional<QString> &key)
    {
        if (!detail::isUsableKey(key))
            return;
        if (!value) {
            removeValue(key);
            return;
        }
        valuesByKey.insert(*key, *value);
        touch(key);
    }

    void touch(const std::optional<QString> &key)
    {
        if (!detail::isUsableKey(key))
            return;
        if (maxEntries <= 0) {
            valuesByKey.remove(*key);
            lruOrder.removeAll(*key);
            return;
        }
        lruOrder.removeAll(*key);
        lruOrder.prepend(*key);
        while (lruOrder.size() > maxEntries)
            valuesByKey.remove(lruOrder.takeLast());
    }

    std::optional<Value> removeValue(const std::optional<QString> &key)
    {
        if (!detail::isUsableKey(key))
            return std::nullopt;
        lruOrder.removeAll(*key);
        const auto it = valuesByKey.find(*key);
        if (it == valuesByKey.end())
            return std::nullopt;
        Value removed = it.value();
        valuesByKey.erase(it);
        return removed;
    }

    bool operator==(const SessionScopedValueStore &) const = default;
};

// The tokens of streams that are being cancelled, so that a stream's end can
// be told apart from a premature one.
template<typename Token>
struct StreamCancellationTracker
{
    QSet<Token> cancellingTokens;

    void markCancelling(const std::optional<Token> &token)
    {
        if (token)
            cancellingTokens.insert(*token);
    }
    void clearCancelling(const std::optional<Token> &token)
    {
        if (token)
            cancellingTokens.remove(*token);
    }
    bool isCancelling(const std::optional<Token> &token) const
    {
        return token && cancellingTokens.contains(*token);
    }

    bool operator==(const StreamCancellationTracker &) const = default;
};

} // namespace vantor
