#include "platform/ApplicationTeardown.h"

#include <QCoreApplication>
#include <QList>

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

} // namespace vantor::platform
