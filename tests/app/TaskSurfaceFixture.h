// A task surface store of a test's own over orlo-stub, with its own defaults,
// clock, engine home and pointer highlighter; and helpers that emit engine
// events through the stand-in's test-control port.
#pragma once

#include "app/tasks/TaskSurfaceStore.h"
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Defaults.h"
#include "support/StubEngineProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vantor::apptest {

// What the store's pointerPosition callback returns, so results do not depend on where the real
// mouse is.
inline constexpr QPoint kPointer {40, 50};

// The order of the members matters: they are built top to bottom and destroyed in reverse. The
// defaults need the path of dir, and the store is built from pointers to the defaults, the clock
// and the highlighter, so it has to stay last to be made after them and destroyed before them.
struct StoreFixture
{
    QTemporaryDir dir;
    // The file lies in the fixture's own temporary folder, so settings do not pass from one
    // fixture to another.
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    ComputerUsePointerHighlighter highlighter;
    app::TaskSurfaceStore store;

    StoreFixture(int enginePort, const QString &engineHome)
        : store(environment(enginePort, engineHome))
    {
    }

    // Called from the constructor's initialiser list while the store does not exist yet, so it may
    // use the members declared before the store but not the store itself. The returned value
    // points into this fixture and must not outlive it.
    app::TaskSurfaceStoreEnvironment environment(int enginePort, const QString &engineHome)
    {
        app::TaskSurfaceStoreEnvironment e;
        e.enginePort = enginePort;
        e.engineHome = engineHome;
        e.draftStorage = nullptr;
        // Just a path given as text; nothing here creates that folder.
        e.chat = {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}};
        e.clock = &clock;
        e.highlighter = &highlighter;
        e.pointerPosition = [] { return kPointer; };
        return e;
    }

    // The pointer is dereferenced without a test, so call this only while the store has a view
    // model.
    DaemonChatViewModel &model() { return *store.daemonViewModel(); }
    ComputerUseControlRuntime &runtime() { return *store.computerUseRuntime(); }
};

// An event-stream client connected to a stand-in.
inline std::unique_ptr<EventStreamClient> connectedClient(const test::StubEngineProcess &stub)
{
    auto client = std::make_unique<EventStreamClient>(stub.baseUrl(), QStringLiteral("device-1"),
                                                      platform::Clock::system());
    // The spy is attached before start, so it is already listening when the stream opens.
    QSignalSpy opened(client.get(), &EventStreamClient::streamOpened);
    client->start();
    // The wait runs the event loop for up to five seconds. A timeout only warns, and the caller
    // still gets the client, so a test that needs an open stream fails at its own checks.
    if (!opened.wait(5000))
        qWarning("the event stream did not open");
    return client;
}

// The envelope the other helpers share: a name and its data become {"event": name, "data": {...}}.
inline QJsonObject event(const QString &name, const QJsonObject &data)
{
    return {{QStringLiteral("event"), name}, {QStringLiteral("data"), data}};
}

// Appends the events to the stand-in's stream in one write.
inline void emitEvents(test::StubEngineProcess &stub, const QJsonArray &events)
{
    // One request carries the whole array, so the events arrive together and in array order.
    stub.controlCall("POST", QStringLiteral("/control/events/emit"),
                     QJsonDocument(QJsonObject {{QStringLiteral("events"), events}})
                             .toJson(QJsonDocument::Compact));
}

// Only the request id varies; session, agent and tool are fixed, so two requests in one test need
// different ids to be told apart. The args value is JSON held in a string, not a nested object.
inline QJsonObject approvalRequest(const QString &requestID)
{
    return event(QStringLiteral("approval_request"),
                 {{QStringLiteral("request_id"), requestID},
                  {QStringLiteral("session_id"), QStringLiteral("s-1")},
                  {QStringLiteral("agent"), QStringLiteral("writer")},
                  {QStringLiteral("tool"), QStringLiteral("bash")},
                  {QStringLiteral("args"), QStringLiteral("{}")}});
}

inline QJsonObject computerToolStatus(const QString &status, const QString &toolUseID,
                                      const QString &action = QStringLiteral("click"))
{
    // Joined as text, so "click" gives {"action":"click"}. The action is not escaped and must hold
    // no quotes or backslashes.
    const QString args = QStringLiteral("{\"action\":\"") + action + QStringLiteral("\"}");
    return event(QStringLiteral("tool_status"),
                 {{QStringLiteral("tool"), QStringLiteral("computer_use")},
                  {QStringLiteral("status"), status},
                  {QStringLiteral("args"), args},
                  {QStringLiteral("tool_use_id"), toolUseID}});
}

// Keeps the inbox's order, so comparing with an expected list checks the order as well as the
// content.
inline QStringList todoIDs(const MessagesInboxViewModel &inbox)
{
    QStringList ids;
    for (const TodoItem &item : inbox.todos())
        ids.append(item.id);
    return ids;
}

// What GET /status lists from now on.
inline void setCapabilities(test::StubEngineProcess &stub, const QStringList &capabilities)
{
    // The list "a", "b" is sent as {"capabilities":["a","b"]}; an empty list is sent as an empty
    // array, not left out.
    stub.controlCall("POST", QStringLiteral("/control/status"),
                     QJsonDocument(QJsonObject {{QStringLiteral("capabilities"),
                                                 QJsonArray::fromStringList(capabilities)}})
                             .toJson(QJsonDocument::Compact));
}

// Uses the same control path as setCapabilities, with {"reset":true} as the body in place of a
// list.
inline void resetStatus(test::StubEngineProcess &stub)
{
    stub.controlCall("POST", QStringLiteral("/control/status"),
                     QJsonDocument(QJsonObject {{QStringLiteral("reset"), true}})
                             .toJson(QJsonDocument::Compact));
}

} // namespace vantor::apptest
