import QtQuick

// The loading placeholders' pulse: a phase from 0 to 1 in 1.2 s and back in
// 1.2 s, eased in and out, from 0 each time it starts. It steps fifteen
// times a second rather than on every frame: one step moves a fill's
// opacity (at most 12 %) by less than one level of colour, while a pulse
// that asked for every frame kept the window drawing without a pause for
// as long as the content it stands for loaded, and with a software
// renderer the window's own thread then waited on one of those frames each
// time it had something to show.
Timer {
    id: pulse

    property real phase: 0
    property double startedAt: 0

    interval: 66
    repeat: true
    onRunningChanged: {
        pulse.startedAt = Date.now()
        pulse.phase = 0
    }
    onTriggered: {
        // A clock set back counts from where it went.
        const elapsed = Math.max(0, Date.now() - pulse.startedAt)
        const t = (elapsed % 2400) / 1200
        const x = t <= 1 ? t : 2 - t
        pulse.phase = x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x)
    }
}
