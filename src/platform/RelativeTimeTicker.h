#pragma once

#include <QObject>
#include <QTimer>

namespace vantor::platform {

// The one clock that moves every relative time on screen along ("12 seconds
// ago" reads "1 minute ago" a minute later): a single timer for the whole
// application, running only while something listens to it, that ticks every
// ten seconds. A list showing such times tells them again at each tick, so
// no row keeps a timer of its own and a tick costs one pass over the lists
// shown (their models change only the rows whose text changed).
class RelativeTimeTicker : public QObject
{
    Q_OBJECT

public:
    static constexpr int intervalMs = 10000;

    static RelativeTimeTicker &shared();
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void ticked();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    RelativeTimeTicker();
    void follow();

    QTimer m_timer;
};

} // namespace vantor::platform
