// When the island opens and closes: the transition table walked input by
// input, with the effects in order; equal values change nothing, late timers
// are ignored, a dismissal closes the panel under the pointer and the pill
// then stays shut until the pointer has left it.

#include "island/panel/IslandPresence.h"

#include <QTest>

#include <functional>

using namespace vantor::island;
using Phase = IslandPresence::Phase;
using E = IslandPresence::Effect;
using Effects = IslandPresence::Effects;
using Input = std::function<Effects(IslandPresence &)>;

// QTest stores column values by meta-type, so these types must be declared before addColumn and
// QFETCH can carry them.
Q_DECLARE_METATYPE(IslandPresence)
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Phase)

namespace {

// Writes the fields directly instead of calling the setters, so a row can start in the middle of a
// transition with no effects produced on the way. The flags are positional: pointer, pin, pending
// request, call. The pill suppression keeps its default.
IslandPresence at(Phase phase, bool engaged = false, bool pinned = false, bool pending = false,
                  bool call = false)
{
    IslandPresence p;
    p.phase = phase;
    p.pointerEngaged = engaged;
    p.pinned = pinned;
    p.hasPending = pending;
    p.voiceCallActive = call;
    return p;
}

// Wrapping each call in the same signature lets one table column hold any input. The returned list
// is what the test compares, so each wrapper must pass it on.
const Input pill = [](IslandPresence &p) { return p.expandFromPill(); };
const Input grace = [](IslandPresence &p) { return p.graceElapsed(); };
const Input shrink = [](IslandPresence &p) { return p.shrinkElapsed(); };
const Input dismiss = [](IslandPresence &p) { return p.dismissPending(); };
// The value is captured by copy because the returned function runs long after this call has ended.
Input engaged(bool v)
{
    return [v](IslandPresence &p) { return p.setPointerEngaged(v); };
}
Input pinned(bool v)
{
    return [v](IslandPresence &p) { return p.setPinned(v); };
}
Input pending(bool v)
{
    return [v](IslandPresence &p) { return p.setHasPending(v); };
}
Input call(bool v)
{
    return [v](IslandPresence &p) { return p.setVoiceCallActive(v); };
}

} // namespace

class TestIslandPresence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<IslandPresence>("before");
        QTest::addColumn<Input>("input");
        QTest::addColumn<Phase>("after");
        QTest::addColumn<Effects>("effects");
        // The full opening sequence, shared by a new request and a starting call. Both timers are
        // cancelled before the panel is shown, and the cancels are listed even from the collapsed
        // phase, where neither timer is needed.
        const Effects open {E::cancelShrink, E::cancelGrace, E::showExpanded};

        // Hovering the pill only opens on trial: the phase is expanding, and the grace timer
        // decides later whether anything holds the panel open.
        QTest::newRow("pill opens collapsed")
                << at(Phase::collapsed) << pill << Phase::expanding
                << Effects {E::cancelShrink, E::showExpanded, E::startGrace};
        QTest::newRow("pill holds collapsing")
                << at(Phase::collapsing) << pill << Phase::expanding
                << Effects {E::cancelShrink, E::showExpanded, E::startGrace};
        // A repeated hover yields no effects, so it cannot restart the grace timer and stretch the
        // trial.
        QTest::newRow("pill while expanding")
                << at(Phase::expanding) << pill << Phase::expanding << Effects {};
        QTest::newRow("pill while expanded")
                << at(Phase::expanded) << pill << Phase::expanded << Effects {};
        QTest::newRow("pointer arrives in grace") << at(Phase::expanding) << engaged(true)
                                                  << Phase::expanded << Effects {E::cancelGrace};
        QTest::newRow("pointer leaves") << at(Phase::expanded, true) << engaged(false)
                                        << Phase::collapsing << Effects {E::startShrink};
        QTest::newRow("pointer leaves pinned") << at(Phase::expanded, true, true) << engaged(false)
                                               << Phase::expanded << Effects {};
        // The returning pointer only cancels the shrink; compare the pin below, which also asks
        // for the expanded view.
        QTest::newRow("pointer back while shrinking")
                << at(Phase::collapsing) << engaged(true) << Phase::expanded
                << Effects {E::cancelShrink};
        QTest::newRow("pin in grace") << at(Phase::expanding) << pinned(true) << Phase::expanded
                                      << Effects {E::cancelGrace};
        QTest::newRow("pin while shrinking")
                << at(Phase::collapsing) << pinned(true) << Phase::expanded
                << Effects {E::cancelShrink, E::showExpanded};
        // A pin holds a panel that is already open or closing, but it does not open a collapsed
        // one.
        QTest::newRow("pin never opens")
                << at(Phase::collapsed) << pinned(true) << Phase::collapsed << Effects {};
        QTest::newRow("unpin") << at(Phase::expanded, false, true) << pinned(false)
                               << Phase::collapsing << Effects {E::startShrink};
        QTest::newRow("unpin under the pointer") << at(Phase::expanded, true, true) << pinned(false)
                                                 << Phase::expanded << Effects {};
        QTest::newRow("pending opens collapsed")
                << at(Phase::collapsed) << pending(true) << Phase::expanded << open;
        // A request ends the trial at once: the phase goes straight to expanded and the grace
        // timer is cancelled.
        QTest::newRow("pending in grace")
                << at(Phase::expanding) << pending(true) << Phase::expanded << open;
        QTest::newRow("pending while shrinking")
                << at(Phase::collapsing) << pending(true) << Phase::expanded << open;
        QTest::newRow("pending settled")
                << at(Phase::expanded, false, false, true) << pending(false) << Phase::collapsing
                << Effects {E::startShrink};
        // Settling the request is not enough to close while something else, here the call, still
        // holds the panel.
        QTest::newRow("pending settled during a call")
                << at(Phase::expanded, false, false, true, true) << pending(false)
                << Phase::expanded << Effects {};
        QTest::newRow("call opens")
                << at(Phase::collapsed) << call(true) << Phase::expanded << open;
        QTest::newRow("call ends") << at(Phase::expanded, false, false, false, true) << call(false)
                                   << Phase::collapsing << Effects {E::startShrink};
        // The timer has already fired, so there is nothing to cancel: a held panel just moves from
        // expanding to expanded.
        QTest::newRow("grace with the pointer")
                << at(Phase::expanding, true) << grace << Phase::expanded << Effects {};
        QTest::newRow("grace with a request") << at(Phase::expanding, false, false, true) << grace
                                              << Phase::expanded << Effects {};
        QTest::newRow("grace with only a call") << at(Phase::expanding, false, false, false, true)
                                                << grace << Phase::expanded << Effects {};
        QTest::newRow("grace with nothing")
                << at(Phase::expanding) << grace << Phase::collapsing << Effects {E::startShrink};
        // A timer event that arrives after the phase has moved on must leave both the phase and
        // the effects untouched.
        QTest::newRow("late grace")
                << at(Phase::collapsed) << grace << Phase::collapsed << Effects {};
        QTest::newRow("shrink") << at(Phase::collapsing) << shrink << Phase::collapsed
                                << Effects {E::showCollapsed};
        QTest::newRow("late shrink")
                << at(Phase::expanded) << shrink << Phase::expanded << Effects {};
        // The grace timer is cancelled before the shrink timer starts, so it cannot fire into the
        // closing phase.
        QTest::newRow("dismiss in grace")
                << at(Phase::expanding, false, false, true) << dismiss << Phase::collapsing
                << Effects {E::cancelGrace, E::startShrink};
        // Here the pointer does not hold the panel, unlike when a request settles or the grace
        // ends; only a pin or a call resists a dismissal.
        QTest::newRow("dismiss under the pointer")
                << at(Phase::expanded, true, false, true) << dismiss << Phase::collapsing
                << Effects {E::startShrink};
        // With a pin the phase stays at expanding and no cancelGrace is issued, so the trial runs
        // on.
        QTest::newRow("dismiss pinned") << at(Phase::expanding, false, true, true) << dismiss
                                        << Phase::expanding << Effects {};
        QTest::newRow("dismiss during a call") << at(Phase::expanded, false, false, true, true)
                                               << dismiss << Phase::expanded << Effects {};
    }
    void transitions()
    {
        QFETCH(IslandPresence, before);
        QFETCH(Input, input);
        QFETCH(Phase, after);
        QFETCH(Effects, effects);
        IslandPresence presence = before;
        // The input has to run first, as the checks below read the state it leaves behind.
        QCOMPARE(input(presence), effects);
        QCOMPARE(presence.phase, after);
        // Collapsing already counts as closed, although showCollapsed only comes when the shrink
        // timer ends.
        QCOMPARE(presence.isOpen(), after == Phase::expanding || after == Phase::expanded);
    }

    // A setter given the stored value does nothing, in every phase.
    void equalValuesChangeNothing()
    {
        for (Phase phase :
             {Phase::collapsed, Phase::expanding, Phase::expanded, Phase::collapsing}) {
            for (bool value : {false, true}) {
                for (const Input &input :
                     {engaged(value), pinned(value), pending(value), call(value)}) {
                    // All four flags take the same value, so whichever setter runs is handed what
                    // is already stored. Four phases, two values and four setters make 32 cases,
                    // among them odd ones such as collapsed with every flag set, which a setter
                    // must not try to put right.
                    IslandPresence p = at(phase, value, value, value, value);
                    const IslandPresence before = p;
                    QCOMPARE(input(p), Effects {});
                    // Comparing the whole object catches a field that changed without producing an
                    // effect.
                    QCOMPARE(p, before);
                }
            }
        }
    }

    // A dismissal closes the panel under the resting pointer, and the pill
    // stays shut until the pointer has been away from it.
    void dismissalKeepsThePillShut()
    {
        IslandPresence p;
        QCOMPARE(p, IslandPresence {});
        // The request opens the panel straight to expanded, so the dismissal below returns
        // startShrink alone, with no cancelGrace before it.
        p.setHasPending(true);
        p.setPointerEngaged(true);
        QCOMPARE(p.dismissPending(), Effects {E::startShrink});
        QVERIFY(!p.hasPending);
        QCOMPARE(p.shrinkElapsed(), Effects {E::showCollapsed});
        // The pointer was still engaged when the panel closed, so the pill is now blocked; without
        // this the resting pointer would reopen what was just dismissed.
        QVERIFY(p.suppressPillExpand);
        QCOMPARE(p.expandFromPill(), Effects {});
        QCOMPARE(p.phase, Phase::collapsed);
        // Lifting the block has no effects of its own; it only lets the next hover through.
        QCOMPARE(p.clearPillSuppression(), Effects {});
        QVERIFY(!p.suppressPillExpand);
        QCOMPARE(p.expandFromPill(), (Effects {E::cancelShrink, E::showExpanded, E::startGrace}));
        // Closing with the pointer away arms hovering at once.
        p.setPointerEngaged(false);
        // The run to collapsed ends with no pointer and no request, so no block is left, unlike
        // the first closing above.
        p.graceElapsed();
        p.shrinkElapsed();
        QVERIFY(!p.suppressPillExpand);
    }

    void phaseNames()
    {
        QCOMPARE(IslandPresence::phaseNamed(u"expanding"_qs), Phase::expanding);
        // Each name must map back to its own phase, so a name changed on one side only fails here.
        for (Phase phase : {Phase::collapsed, Phase::expanding, Phase::expanded, Phase::collapsing})
            QCOMPARE(IslandPresence::phaseNamed(IslandPresence::phaseName(phase)), phase);
        // Matching is exact: another case, a leading space or an unknown word gives no phase
        // rather than a default one.
        for (const QString &name : {u""_qs, u"Expanded"_qs, u"open"_qs, u" collapsed"_qs})
            QCOMPARE(IslandPresence::phaseNamed(name), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestIslandPresence)
#include "tst_island_presence.moc"
