#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QPointer>

#include <chrono>
#include <memory>
#include <utility>

namespace vantor::app {

// The cancellation flag of one task of the skill store models; the task
// looks at it after each wait.
struct StoreTaskToken
{
    bool cancelled = false;
    // Cancelled by the user rather than replaced by a newer task.
    bool withdrawn = false;
};

// The one list load a skill store model runs at a time. Starting a load
// marks the running one cancelled and begins the new one on the next turn of
// the event loop, so several starts within one turn fetch once. A load whose
// model has gone by then does nothing; one that a newer start replaced before
// it began only reports its end (the model's `fetchEnded`). The fetch itself
// receives the load's token and checks it after its own waits.
class StoreLoadRunner
{
public:
    // `fetch(model, token)` returns the model's fetch task for this load.
    template<typename Model, typename Fetch>
    void start(Model *model, Fetch fetch)
    {
        if (m_token)
            m_token->cancelled = true;
        m_token = std::make_shared<StoreTaskToken>();
        run(QPointer<Model>(model), m_token, std::move(fetch));
    }

private:
    // `fetch` is a parameter, so it lives in the coroutine's frame for as
    // long as the load runs.
    template<typename Model, typename Fetch>
    static QCoro::Task<> run(QPointer<Model> self, std::shared_ptr<StoreTaskToken> token,
                             Fetch fetch)
    {
        // Tasks are named before they are awaited: GCC 12 mishandles
        // temporaries in co_await expressions.
        QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await turn;
        if (!self)
            co_return;
        if (token->cancelled) {
            Q_EMIT self->fetchEnded();
            co_return;
        }
        QCoro::Task<> fetching = fetch(*self, token);
        co_await fetching;
    }

    std::shared_ptr<StoreTaskToken> m_token;
};

} // namespace vantor::app
