#pragma once

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace vantor::meeting {

// Runs asynchronous operations strictly one after another, in the order run()
// was entered, on the gate's own thread. Each operation runs as a task of
// its own behind the one queued before it, so a caller that stops waiting
// does not stop its operation nor the ones queued after it. There is no
// debounce: every call queues one full operation. Destroying the gate drops
// nothing either: what is queued runs to its end, and every run() still
// waiting is resumed.
class MeetingRouteOperationGate : public QObject
{
    Q_OBJECT

public:
    using Operation = std::function<QCoro::Task<>()>;

    explicit MeetingRouteOperationGate(QObject *parent = nullptr);
    ~MeetingRouteOperationGate() override;

    // Queues `operation` behind every earlier one and waits for it; its
    // failure is rethrown here (and never reaches the operations after it).
    QCoro::Task<> run(Operation operation);

private:
    class Step;
    static QCoro::Task<> chain(std::shared_ptr<Step> predecessor, Operation operation,
                               std::shared_ptr<Step> step);

    // The most recently queued operation, or none.
    std::shared_ptr<Step> m_tail;
};

} // namespace vantor::meeting
