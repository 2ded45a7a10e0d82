#pragma once

#include <memory>

namespace vantor::app {

// The handle of a running background task of the integrations model or one
// of its parts: cancelling it is cooperative, the task notices at its next
// pause and ends without touching its owner.
class IntegrationTaskHandle
{
public:
    IntegrationTaskHandle()
        : m_cancelled(std::make_shared<bool>(false))
    {
    }
    void cancel() const { *m_cancelled = true; }
    bool isCancelled() const { return *m_cancelled; }
    std::shared_ptr<const bool> flag() const { return m_cancelled; }
    bool operator==(const IntegrationTaskHandle &other) const
    {
        return m_cancelled == other.m_cancelled;
    }

private:
    std::shared_ptr<bool> m_cancelled;
};

} // namespace vantor::app
