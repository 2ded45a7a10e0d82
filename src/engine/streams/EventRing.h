#pragma once

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vantor {

// The newest `limit` events of a stream, oldest first. A stream delivers
// thousands of small events; the ring reuses its slots (a deque would
// allocate a node for each) and grows by doubling up to `limit`.
template<typename T>
class EventRing
{
public:
    explicit EventRing(qsizetype limit)
        : m_limit(std::max<qsizetype>(limit, 0))
    {
    }

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Adds `value`; when `limit` events are held already, the oldest leaves
    // and is handed back (with a limit of 0, `value` itself).
    std::optional<T> pushEvicting(T &&value)
    {
        if (m_limit == 0)
            return std::optional<T>(std::move(value));
        if (m_count == capacity() && m_count < m_limit)
            grow();
        if (m_count < capacity()) {
            m_slots[slot(m_count)].emplace(std::move(value));
            ++m_count;
            return std::nullopt;
        }
        std::optional<T> oldest = std::exchange(m_slots[slot(0)], std::move(value));
        advanceHead();
        return oldest;
    }

    // Adds `value` when there is room, or when the oldest event may go
    // (`mayDrop(oldest)`): it is then overwritten in its slot, which a long
    // stream of small events reuses instead of moving each evicted one out.
    // False, with `value` untouched, when the ring is full and the oldest
    // may not go (or the limit is 0).
    template<typename MayDrop>
    bool pushDropping(T &value, MayDrop &&mayDrop)
    {
        if (m_limit == 0)
            return false;
        if (m_count == capacity() && m_count < m_limit)
            grow();
        if (m_count < capacity()) {
            m_slots[slot(m_count)].emplace(std::move(value));
            ++m_count;
            return true;
        }
        std::optional<T> &oldest = m_slots[slot(0)];
        if (!mayDrop(*oldest))
            return false;
        *oldest = std::move(value);
        advanceHead();
        return true;
    }

    // The oldest event; its slot keeps nothing of it.
    std::optional<T> takeFirst()
    {
        if (m_count == 0)
            return std::nullopt;
        std::optional<T> first = std::exchange(m_slots[slot(0)], std::nullopt);
        advanceHead();
        --m_count;
        return first;
    }

    QList<T> takeAll()
    {
        QList<T> out;
        out.reserve(m_count);
        while (std::optional<T> value = takeFirst())
            out.append(std::move(*value));
        return out;
    }

    void clear()
    {
        m_slots.clear();
        m_head = 0;
        m_count = 0;
    }

private:
    qsizetype capacity() const { return qsizetype(m_slots.size()); }
    // No division: `fromHead` is below the capacity, and so is the head.
    size_t slot(qsizetype fromHead) const
    {
        const qsizetype at = m_head + fromHead;
        return size_t(at >= capacity() ? at - capacity() : at);
    }
    void advanceHead() { m_head = m_head + 1 == capacity() ? 0 : m_head + 1; }

    void grow()
    {
        const qsizetype grown = std::min(m_limit, std::max<qsizetype>(16, capacity() * 2));
        std::vector<std::optional<T>> wider(static_cast<size_t>(grown));
        for (qsizetype i = 0; i < m_count; ++i)
            wider[size_t(i)] = std::move(m_slots[slot(i)]);
        m_slots = std::move(wider);
        m_head = 0;
    }

    qsizetype m_limit;
    std::vector<std::optional<T>> m_slots;
    qsizetype m_head = 0;
    qsizetype m_count = 0;
};

} // namespace vantor
