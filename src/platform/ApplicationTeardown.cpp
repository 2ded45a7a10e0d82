#include "platform/ApplicationTeardown.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkReply>

#include <utility>

namespace vantor::platform {

namespace {

struct Teardown
{
    QList<QPointer<QObject>> owners;
    QList<QPointer<QObject>> engines;
    bool routineAdded = false;
    bool running = false;
};

Teardown &teardown()
{
    static Teardown state;
    return state;
}

struct Waits
{
    QList<EndsAtQuit *> waits;
    QList<std::function<void()>> ends;
    bool ended = false;
};

Waits &waits()
{
    // Never destroyed: a wait may still end while the process's statics go.
    static Waits *const state = new Waits;
    return *state;
}

void endNow(QNetworkReply *reply, QObject *resumesThrough)
{
    if (reply && !reply->isFinished())
        reply->abort();
    // Its wait resumes through a queued call, which no event loop delivers
    // any more; only that object's calls are, nothing else that was queued.
    if (resumesThrough)
        QCoreApplication::sendPostedEvents(resumesThrough, QEvent::MetaCall);
}

void deleteAll(QList<QPointer<QObject>> &objects)
{
    // One at a time: deleting one may add another, or delete one further on.
    while (!objects.isEmpty()) {
        const QPointer<QObject> object = objects.takeLast();
        delete object.data();
    }
}

void runTeardown()
{
    Teardown &state = teardown();
    state.running = true;
    deleteAll(state.owners);
    deleteAll(state.engines);
    state.running = false;
    state.routineAdded = false;
}

void add(QList<QPointer<QObject>> &objects, QObject *object)
{
    if (!object)
        return;
    Teardown &state = teardown();
    objects.append(object);
    if (!state.routineAdded && !state.running) {
        state.routineAdded = true;
        qAddPostRoutine(runTeardown);
    }
}

} // namespace

void deleteWithApplication(QObject *owner)
{
    add(teardown().owners, owner);
}

void deleteEngineWithApplication(QObject *engine)
{
    add(teardown().engines, engine);
}

bool isApplicationTearingDown()
{
    return teardown().running;
}

EndsAtQuit::EndsAtQuit(QNetworkReply *reply, QObject *resumesThrough)
    : m_reply(reply)
    , m_resumesThrough(resumesThrough)
{
    Waits &state = waits();
    // Before its wait begins: the reply is finished, and the wait does not
    // suspend.
    if (state.ended)
        endNow(reply, nullptr);
    else
        state.waits.append(this);
}

EndsAtQuit::~EndsAtQuit()
{
    waits().waits.removeOne(this);
}

void endRequestsAtQuit()
{
    Waits &state = waits();
    state.ended = true;
    // One at a time: an end resumes its wait, which may end (and remove)
    // others, or begin another request, which ends as it is made.
    while (!state.waits.isEmpty()) {
        EndsAtQuit *wait = state.waits.takeLast();
        // The wait (and this registration with it) may end inside.
        const QPointer<QNetworkReply> reply = wait->m_reply;
        const QPointer<QObject> resumesThrough = wait->m_resumesThrough;
        endNow(reply.data(), resumesThrough.data());
    }
    // Then the waits of other kinds; what their ends resume may end more,
    // so a few rounds, not a loop that could run on.
    for (const std::function<void()> &end : std::exchange(state.ends, {}))
        end();
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents(resumptionsAtQuit(), QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool applicationHasQuit()
{
    return waits().ended;
}

QObject *resumptionsAtQuit()
{
    // Never destroyed: calls posted to it may outlive the application's
    // objects.
    static QObject *const resumptions = new QObject;
    return resumptions;
}

void atQuit(std::function<void()> end)
{
    Waits &state = waits();
    if (state.ended)
        end();
    else
        state.ends.append(std::move(end));
}

} // namespace vantor::platform
