#pragma once

#include "engine/history/SessionScope.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace vantor::island {

// How the island shows things in the main window. The application
// implements it over its task-window and main-window coordinators; the
// island includes nothing of the app.
class IslandNavigation
{
public:
    virtual ~IslandNavigation() = default;
    // Resumes a session, sending `autoSendText` when given.
    virtual void openSession(const QString &sessionID, const SessionScope &scope,
                             const std::optional<QString> &autoSendText) = 0;
    virtual void openHome() = 0;
    virtual void startNewTask() = 0;
    // Brings the main window forward, then runs `step`.
    virtual void showMainWindowThen(std::function<void()> step) = 0;
    // Whether the person is looking at this session: the main window is the
    // active window and has it on screen, so its request cards are there.
    virtual bool showsSession(const QString &sessionID) const
    {
        Q_UNUSED(sessionID)
        return false;
    }
    // Calls `changed` whenever what showsSession answers may have changed.
    virtual void observeShownSession(std::function<void()> changed) { Q_UNUSED(changed) }
};

} // namespace vantor::island
