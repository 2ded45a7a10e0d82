// The voice heart: its palettes and motion functions, the sprite's frames as
// geometry (aura, rings, sparks, heart box), the drawing itself, and the
// view drawing a still sprite once and an animated one every frame.

#include "island/sprite/IslandVoiceSprite.h"
#include "island/sprite/ZopHeartPalette.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>
#include <limits>
#include <memory>

// Keeps the static QML plugins linked into the test binary, so that the QML in drawsOnceWhenStill
// can import Vantor.Island.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor::island;

namespace {

// Serves as an unusable level and as an unusable time. It compares unequal even to itself, so
// results derived from it can't be checked with an ordinary comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance is absolute, not relative to the values. A NaN on either side makes the comparison
// false, so a calculation that degenerates fails its check rather than slipping through. QCOMPARE
// on doubles is far stricter: an expected 0.0 has to be met exactly.
bool near(double a, double b, double tolerance = 1e-4)
{
    return std::abs(a - b) <= tolerance;
}

// Takes channels from 0 to 255, while the palette holds them as fractions: palettes() checks that
// 255 becomes 1.0.
ZopRGB rgb(int r, int g, int b)
{
    return ZopRGB::bytes(r, g, b);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the table
// for its namesake. Most checks read the computed layers, which need no painter. Only drawing()
// looks at pixels, and only drawsOnceWhenStill() needs a window.
class TestIslandVoiceSprite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void palettes()
    {
        // In the three voice states the aura and the shadow take the heart's middle colour, so a
        // change to that colour has to carry over to both. The muted palette is left out of the
        // loop and has its shadow checked separately below.
        for (const ZopVoiceState state :
             {ZopVoiceState::listening, ZopVoiceState::thinking, ZopVoiceState::speaking}) {
            const ZopHeartPalette p = ZopHeartPalette::forState(state);
            QCOMPARE(p.aura, p.heartMid);
            QCOMPARE(p.shadow, p.heartMid);
        }
        const ZopHeartPalette listening = ZopHeartPalette::forState(ZopVoiceState::listening);
        QCOMPARE(listening.heartMid, rgb(42, 168, 255));
        QCOMPARE(ZopHeartPalette::forState(ZopVoiceState::speaking).ring, rgb(90, 176, 255));
        QCOMPARE(ZopHeartPalette::forState(ZopVoiceState::thinking).heartBottom, rgb(63, 82, 200));
        QCOMPARE(ZopHeartPalette::muted().glow, rgb(151, 162, 184));
        QCOMPARE(ZopHeartPalette::muted().shadow, rgb(100, 110, 130));
        QCOMPARE(rgb(255, 255, 255).r, 1.0);
        // Written as a negated equality, so the palette needs no more than operator==.
        QVERIFY(!(ZopHeartPalette::muted() == listening));
    }

    void motion()
    {
        // The argument is a phase within one beat, not a time. The beat starts at exactly 0, peaks
        // at 0.045, is still at 0.9037 at 0.215 and has returned to exactly 0 by 0.5.
        QCOMPARE(ZopHeartPalette::heartbeat(0), 0.0);
        QVERIFY(near(ZopHeartPalette::heartbeat(0.045), 1));
        QVERIFY(near(ZopHeartPalette::heartbeat(0.215), 0.9037));
        QCOMPARE(ZopHeartPalette::heartbeat(0.5), 0.0);
        // Negative and NaN levels count as silence. The other points fit six times the level,
        // capped at 1: 0.1 gives 0.6, and 1 would give 6 but stays at 1.
        QCOMPARE(ZopHeartPalette::levelIntensity(-1), 0.0);
        QCOMPARE(ZopHeartPalette::levelIntensity(kNaN), 0.0);
        QVERIFY(near(ZopHeartPalette::levelIntensity(0.1), 0.6));
        QCOMPARE(ZopHeartPalette::levelIntensity(1), 1.0);
        // A pulse whose offset lies after the phase wraps around 1.
        QVERIFY(near(ZopHeartPalette::pulse(0.05, 0.9, 0.3, 0.2), 0.75));
        // Seconds per beat. Time divided by this gives the heartbeat's phase, which is how rings()
        // finds the moment of the peak.
        QCOMPARE(ZopHeartPalette::beatPeriod(ZopVoiceState::listening), 1.4);
        QCOMPARE(ZopHeartPalette::beatPeriod(ZopVoiceState::thinking), 1.0);
        QCOMPARE(ZopHeartPalette::beatPeriod(ZopVoiceState::speaking), 0.9);
        // End points of the two ripples, as multiples of the heart box's width: listening rings
        // shrink to 0.55 of it, speaking rings grow to 1.9.
        QVERIFY(near(ZopHeartPalette::inwardRippleScale(1), 0.55));
        QVERIFY(near(ZopHeartPalette::outwardRippleScale(1), 1.9));
    }

    void stillFrame()
    {
        // Small: the heart box 0.67 of the side, the aura shrunk by a third.
        IslandVoiceSpriteLayers small = IslandVoiceSprite::stillLayers({}, QSizeF(24, 24));
        // 0.67 × 24 = 16.08.
        QVERIFY(near(small.heartBox.width(), 16.08));
        QCOMPARE(small.heartBox.center(), QPointF(12, 12));
        // Half the side times the spread is 12 × 1.05 = 12.6, and 0.66 of that is 8.316. It has to
        // stay within 12, or the aura would be cut off at the sprite's edge.
        QVERIFY(near(small.outerAura.radius, 8.316));
        QVERIFY(small.outerAura.radius <= 12);
        // The core's first stop is bounded by 0.055 times the still intensity of 0.9, about 0.05,
        // with a little room for the rounding of colour channels.
        QVERIFY(small.core.stops.first().second.alphaF() <= 0.055 * 0.9 + 1e-3);
        QVERIFY(small.rings.isEmpty() && small.sparks.isEmpty());
        // The fixed pose of a still sprite: the heart at its natural size, with constant aura
        // values that don't depend on a clock.
        QCOMPARE(small.heartScale, 1.0);
        QCOMPARE(small.auraIntensity, 0.9);
        QCOMPARE(small.auraSpread, 1.05);

        // Large: half the side, no shrinking (the aura capped at half the side).
        IslandVoiceSpriteLayers large = IslandVoiceSprite::stillLayers({}, QSizeF(120, 100));
        QCOMPARE(large.m, 100.0);
        // The shorter side, 100, sets the measures. The heart box takes half of it, and the outer
        // aura would be 50 × 1.05 = 52.5 but is capped at 50. The glow, 44.1, stays below the cap.
        QVERIFY(near(large.heartBox.width(), 50));
        QVERIFY(near(large.outerAura.radius, 50));
        QVERIFY(near(large.glow.radius, 1.05 * 42));
    }

    void animatedLooks_data()
    {
        // The state travels as an int and is cast back to ZopVoiceState in animatedLooks(). The
        // row names tie 0 to listening and 2 to speaking, so reordering the enum would make the
        // rows test other states.
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<double>("spread");
        QTest::addColumn<double>("ringWeight");
        // t = 0 is phase 0, where the heartbeat is 0.
        QTest::newRow("listening, silent") << 0 << 0.0 << 0.82 << 0.98 << 0.3;
        // Expects the same values as the silent row, so a level below zero must not dim the aura
        // any further.
        QTest::newRow("listening, negative level") << 0 << -2.0 << 0.82 << 0.98 << 0.3;
        // A level of 1/6 is the point where six times the level reaches 1, so this row shows the
        // listening look at full strength.
        QTest::newRow("listening, loud") << 0 << 1.0 / 6 << 1.1 << 1.3 << 1.0;
        // The ring weight belongs to listening. At 0 it doesn't mean that no rings are drawn:
        // rings() finds two for this same state and level.
        QTest::newRow("speaking, silent") << 2 << 0.0 << 0.85 << 0.98 << 0.0;
        QTest::newRow("speaking, loud") << 2 << 0.5 << 1.2 << 1.38 << 0.0;
    }

    void animatedLooks()
    {
        QFETCH(int, state);
        QFETCH(double, level);
        QFETCH(double, intensity);
        QFETCH(double, spread);
        QFETCH(double, ringWeight);
        const IslandVoiceSpriteLayers layers = IslandVoiceSprite::frameLayers(
                {ZopVoiceState(state), level, false}, QSizeF(100, 100), 0);
        QVERIFY(near(layers.auraIntensity, intensity));
        QVERIFY(near(layers.auraSpread, spread));
        QVERIFY(near(layers.ringWeight, ringWeight));
        QCOMPARE(layers.heartScale, 1.0);
        QVERIFY(layers.sparks.isEmpty());
    }

    void rings()
    {
        // Speaking at phase 0: rings at 0.3 m and 0.625 m.
        const IslandVoiceSpriteLayers speaking = IslandVoiceSprite::frameLayers(
                {ZopVoiceState::speaking, 0, false}, QSizeF(100, 100), 0);
        // The two rings run half a cycle apart. Against a heart box 50 wide, the first starts at
        // 0.6 × 50 = 30 and the second, halfway to 1.9, is at 1.25 × 50 = 62.5.
        QCOMPARE(speaking.rings.size(), 2);
        QVERIFY(near(speaking.rings[0].diameter, 30));
        QVERIFY(near(speaking.rings[0].opacity, 0.44));
        QVERIFY(near(speaking.rings[1].diameter, 62.5));
        QVERIFY(near(speaking.rings[1].opacity, 0.44 * std::pow(0.5, 1.4)));
        // The same opacity as a plain number: 0.5 to the power 1.4 is about 0.379, and 0.44 times
        // that is 0.1667.
        QVERIFY(near(speaking.rings[1].opacity, 0.1667));
        QVERIFY(near(speaking.ringLineWidth, 4.5));

        // Listening at phase 0: the ring at q = 0 has no opacity and is skipped.
        const IslandVoiceSpriteLayers listening = IslandVoiceSprite::frameLayers(
                {ZopVoiceState::listening, 0, false}, QSizeF(100, 100), 0);
        // What remains is the ring at half its cycle, 50 × 1.2 = 60 wide. Its opacity ends in the
        // silent ring weight of 0.3, which brings it to about 0.166.
        QCOMPARE(listening.rings.size(), 1);
        QVERIFY(near(listening.rings[0].diameter, 50 * (1.85 - 0.65)));
        QVERIFY(near(listening.rings[0].opacity, 1.68 * std::pow(0.5, 0.6) * 0.5 * 0.3));

        // At the heartbeat's peak the heart swells by 3 %.
        const IslandVoiceSpriteLayers beat = IslandVoiceSprite::frameLayers(
                {ZopVoiceState::speaking, 0, false}, QSizeF(100, 100), 0.045 * 0.9);
        // The frame's time is in seconds: 0.0405 s over the speaking period of 0.9 s is phase
        // 0.045, where the heartbeat is 1. The aura gains 0.3 at that same moment.
        QVERIFY(near(beat.heartScale, 1.03));
        QVERIFY(near(beat.auraIntensity, 0.85 + 0.3));
    }

    void sparks()
    {
        // Away from zero, so that the sway and the sparks' angle both have a visible effect.
        const double t = 1.25;
        // Mic off wins over speaking: grey sparks, no rings, the slow sway.
        const IslandVoiceSpriteLayers off = IslandVoiceSprite::frameLayers(
                {ZopVoiceState::speaking, 1, true}, QSizeF(100, 100), t);
        QVERIFY(off.rings.isEmpty());
        QCOMPARE(off.sparks.size(), 2);
        QCOMPARE(off.palette, ZopHeartPalette::muted());
        QVERIFY(near(off.auraIntensity, 0.8));
        QVERIFY(near(off.auraSpread, 1.0));
        QVERIFY(near(off.heartScale, 1 + 0.01 * std::sin(2.2 * t)));
        // Index 1 is the leading spark. Its first stop is weaker with the mic off, 0.70 against
        // 0.95 while thinking.
        QVERIFY(near(off.sparks[1].stops.first().second.alphaF(), 0.70, 1e-3));

        const IslandVoiceSpriteLayers thinking = IslandVoiceSprite::frameLayers(
                {ZopVoiceState::thinking, 1, false}, QSizeF(100, 100), t);
        QCOMPARE(thinking.sparks.size(), 2);
        QVERIFY(near(thinking.auraIntensity, 0.9));
        // The sparks circle the centre at 30 from it, turning 2.3 radians a second. Here the angle
        // is 2.875, which puts the leading spark near (21.1, 57.9). Spark 0 follows 0.55 radians
        // behind and is smaller, with a radius of 5 against 7.5.
        const double a = 2.3 * t;
        QVERIFY(near(thinking.sparks[1].centre.x(), 50 + 30 * std::cos(a)));
        QVERIFY(near(thinking.sparks[1].centre.y(), 50 + 30 * std::sin(a)));
        QVERIFY(near(thinking.sparks[1].radius, 7.5));
        QVERIFY(near(thinking.sparks[0].radius, 5));
        QVERIFY(near(thinking.sparks[0].centre.x(), 50 + 30 * std::cos(a - 0.55)));
        QVERIFY(near(thinking.sparks[1].stops.first().second.alphaF(), 0.95, 1e-3));
    }

    void drawing()
    {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without this fill the corner checks would read
        // leftovers from memory.
        image.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the pixels are read and before a second
            // painter opens on the same image, since a paint device takes only one active painter
            // at a time.
            QPainter painter(&image);
            IslandVoiceSprite::drawFrame(painter, {ZopVoiceState::speaking, 0.2, false},
                                         QSizeF(100, 100), 3.3);
        }
        // The heart's blue at the centre, nothing in the corners.
        const QColor centre = image.pixelColor(50, 52);
        QVERIFY2(centre.alpha() == 255 && centre.blue() > centre.red(),
                 qPrintable(centre.name(QColor::HexArgb)));
        // Zero alpha in opposite corners shows that the aura fades out inside the square and
        // leaves no visible edge.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(99, 99).alpha(), 0);

        // Sizes and levels that are not usable draw nothing or something,
        // never fail.
        QPainter painter(&image);
        // There are no assertions here: the test passes if these calls return. They cover an empty
        // size with a NaN level, a negative width, and a huge level together with a NaN time.
        IslandVoiceSprite::drawFrame(painter, {ZopVoiceState::listening, kNaN, false}, QSizeF(0, 0),
                                     1);
        IslandVoiceSprite::drawStill(painter, {ZopVoiceState::thinking, 0, true}, QSizeF(-5, 3));
        IslandVoiceSprite::drawFrame(painter, {ZopVoiceState::listening, 1e300, false},
                                     QSizeF(1, 1), kNaN);
    }

    // A still sprite (animation off, or motion reduced) draws once, whatever
    // the level does; an animated one draws every display frame.
    void drawsOnceWhenStill()
    {
        QQmlEngine engine;
        // Lets the engine find the Vantor modules among the resources built into the binary.
        engine.addImportPath(u"qrc:/"_qs);
        QQmlComponent component(&engine);
        // QML ids can't be reached from C++, so the window exposes each sprite through an alias
        // property. The first sprite doesn't set animated and so relies on its default being off.
        component.setData(R"(
            import QtQuick
            import Vantor.Island
            Window {
                width: 200; height: 100; visible: true
                property alias still: still
                property alias reduced: reduced
                property alias moving: moving
                IslandVoiceSprite { id: still; side: 40; state: 2 }
                IslandVoiceSprite { id: reduced; x: 50; side: 40; animated: true; reduceMotion: true }
                IslandVoiceSprite { id: moving; x: 100; side: 40; animated: true; reduceMotion: false }
            })",
                          QUrl());
        // The caller owns the created object. It is declared after the engine and therefore
        // destroyed before it, as objects created by an engine should be.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        // The scene graph renders only once the window is exposed, so paint counts mean nothing
        // before this.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *still = root->property("still").value<QQuickItem *>();
        auto *reduced = root->property("reduced").value<QQuickItem *>();
        auto *moving = root->property("moving").value<QQuickItem *>();
        // Waiting for five paints of the moving sprite proves that the window has gone through
        // several frames. Only then does a count of 1 show that the other two really stayed idle.
        QTRY_VERIFY_WITH_TIMEOUT(moving->property("paintCount").toInt() >= 5, 20000);
        QCOMPARE(still->property("paintCount").toInt(), 1);
        QCOMPARE(reduced->property("paintCount").toInt(), 1);
        still->setProperty("level", 0.4);
        reduced->setProperty("level", 0.4);
        // Leaves time for several display frames, so that a repaint wrongly caused by the new
        // level would show up in the counts.
        QTest::qWait(100);
        QCOMPARE(still->property("paintCount").toInt(), 1);
        QCOMPARE(reduced->property("paintCount").toInt(), 1);
        // A change of look is drawn.
        still->setProperty("micOff", true);
        // Polls because the repaint comes with a later frame. The count must be exactly 2: one
        // first paint and one for the muted look.
        QTRY_COMPARE_WITH_TIMEOUT(still->property("paintCount").toInt(), 2, 20000);
        // Hidden, the animated sprite stops drawing.
        moving->setVisible(false);
        // Lets a frame already under way finish before the count is taken, otherwise it could be
        // mistaken for drawing while hidden.
        QTest::qWait(50);
        const int hidden = moving->property("paintCount").toInt();
        QTest::qWait(150);
        QCOMPARE(moving->property("paintCount").toInt(), hidden);
    }
};

// Creates a GUI application, which the window test needs. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestIslandVoiceSprite)
#include "tst_island_voice_sprite.moc"
