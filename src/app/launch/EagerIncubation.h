#pragma once

#include <QObject>
#include <QQmlIncubationController>

namespace vantor::app {

// Creates the window's asynchronously loaded parts in short slices, one
// after another, with the event loop turning between them: the engine's
// answers, input and the frames of the screen already shown go on while a
// part is made. (A window's own controller gives incubation a third of
// each frame and waits out the rest, which makes a large part take several
// times its work.)
class EagerIncubationController final : public QObject, public QQmlIncubationController
{
public:
    // The longest slice of creation between two turns of the event loop.
    static constexpr int sliceMs = 12;

    explicit EagerIncubationController(QObject *parent = nullptr);

    // What is being made is made at once, and so is what begins to be made
    // next, should nothing be under way yet (a part whose types are still
    // loading): the person is waiting for it.
    void finishParts();

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    void schedule();
    void finishNow();

    bool m_scheduled = false;
    bool m_finishing = false;
};

} // namespace vantor::app
