#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <utility>
#include <variant>

namespace vantor::meeting {

// One thing the consumer of a BoundedAudioQueue takes out: an element, or
// the finish event with its payload (delivered once, after every element).
template<typename Element, typename Payload>
class AudioQueueDrainEvent
{
public:
    enum class Case { element, finish };

    static AudioQueueDrainEvent makeElement(Element &&element)
    {
        return AudioQueueDrainEvent(std::in_place_index<0>, std::move(element));
    }
    static AudioQueueDrainEvent makeFinish(Payload &&payload)
    {
        return AudioQueueDrainEvent(std::in_place_index<1>, std::move(payload));
    }

    Case eventCase() const { return m_value.index() == 0 ? Case::element : Case::finish; }
    Element &element() { return std::get<0>(m_value); }
    Payload &payload() { return std::get<1>(m_value); }

private:
    template<size_t Index, typename Value>
    AudioQueueDrainEvent(std::in_place_index_t<Index> index, Value &&value)
        : m_value(index, std::forward<Value>(value))
    {
    }

    std::variant<Element, Payload> m_value;
};

// A fixed ring between capture callbacks (producers) and one consumer, bounded
// by an element count and by a total weight (bytes of audio). A producer
// never waits for the consumer: an element that does not fit is refused at
// once, and the consumer later accounts for the hole it leaves. The queue
// ends with exactly one finish event; every element accepted before the
// finish request is delivered before it and nothing after it.
//
// The ring is allocated once; enqueueing moves the element into a slot, takes
// one short mutex and signals a semaphore, so it allocates nothing.
template<typename Element, typename Payload>
class BoundedAudioQueue
{
public:
    using Event = AudioQueueDrainEvent<Element, Payload>;

    // Both limits must be greater than 0.
    BoundedAudioQueue(qsizetype maxElementCount, qint64 maxWeight)
        : m_maxElementCount(maxElementCount)
        , m_maxWeight(maxWeight)
        , m_ring(new std::optional<Entry>[size_t(maxElementCount)])
    {
        Q_ASSERT(maxElementCount > 0 && maxWeight > 0);
    }

    BoundedAudioQueue(const BoundedAudioQueue &) = delete;
    BoundedAudioQueue &operator=(const BoundedAudioQueue &) = delete;

    // Producer side. Takes the element only when accepted; a refusal (finish
    // requested, full by count, or over the weight budget) leaves both the
    // element and the queue unchanged.
    bool tryEnqueue(Element &&element, qint64 weight)
    {
        Q_ASSERT(weight >= 0);
        {
            std::lock_guard lock(m_lock);
            if (m_finishRequested || m_count >= m_maxElementCount)
                return false;
            qint64 newWeight = 0;
            if (qAddOverflow(m_weight, weight, &newWeight) || newWeight > m_maxWeight)
                return false;
            m_ring[size_t(m_tail)].emplace(Entry {std::move(element), weight});
            m_tail = (m_tail + 1) % m_maxElementCount;
            ++m_count;
            m_weight = newWeight;
        }
        m_available.release();
        return true;
    }

    // The first call stores the payload and wakes the consumer; later calls
    // change nothing.
    void requestFinish(Payload payload)
    {
        {
            std::lock_guard lock(m_lock);
            if (m_finishRequested)
                return;
            m_finishRequested = true;
            m_finishPayload.emplace(std::move(payload));
        }
        m_available.release();
    }

    // Consumer side: blocks until an event is there. Called again after the
    // finish event it blocks for ever, so the consumer stops there.
    Event nextEvent()
    {
        for (;;) {
            m_available.acquire();
            std::lock_guard lock(m_lock);
            if (m_count > 0) {
                Entry entry = std::move(*m_ring[size_t(m_head)]);
                m_ring[size_t(m_head)].reset();
                m_head = (m_head + 1) % m_maxElementCount;
                --m_count;
                m_weight -= entry.weight;
                return Event::makeElement(std::move(entry.element));
            }
            if (m_finishRequested && !m_finishDelivered && m_finishPayload) {
                m_finishDelivered = true;
                return Event::makeFinish(std::move(*m_finishPayload));
            }
        }
    }

    bool isFinishRequested() const
    {
        std::lock_guard lock(m_lock);
        return m_finishRequested;
    }
    qsizetype count() const
    {
        std::lock_guard lock(m_lock);
        return m_count;
    }
    qint64 weight() const
    {
        std::lock_guard lock(m_lock);
        return m_weight;
    }

private:
    struct Entry
    {
        Element element;
        qint64 weight;
    };

    mutable std::mutex m_lock;
    std::counting_semaphore<> m_available {0};
    const qsizetype m_maxElementCount;
    const qint64 m_maxWeight;
    std::unique_ptr<std::optional<Entry>[]> m_ring;
    qsizetype m_head = 0;
    qsizetype m_tail = 0;
    qsizetype m_count = 0;
    qint64 m_weight = 0;
    bool m_finishRequested = false;
    std::optional<Payload> m_finishPayload;
    bool m_finishDelivered = false;
};

} // namespace vantor::meeting
