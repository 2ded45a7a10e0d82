/*
 * Holds the voice sprite's inputs and paints them as a still or a timed frame. The setters drop a
 * value equal to the stored one, store a new one, emit the change signal and then request a
 * repaint if the change can show. They don't draw: update() schedules a later paint(), which reads
 * whatever the inputs are by then.
 */
#include "island/views/IslandVoiceSpriteCanvas.h"

#include <QDateTime>

#include <cmath>

namespace vantor::island {

IslandVoiceSpriteCanvas::IslandVoiceSpriteCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
    setAntialiasing(true);
}

void IslandVoiceSpriteCanvas::setVoiceState(int state)
{
    // Numbers other than 1 and 2 mean listening, so setting 7 while listening changes nothing.
    const ZopVoiceState next = state == 1 ? ZopVoiceState::thinking
            : state == 2                  ? ZopVoiceState::speaking
                                          : ZopVoiceState::listening;
    if (next == m_inputs.state)
        return;
    m_inputs.state = next;
    Q_EMIT inputsChanged();
    update();
}

void IslandVoiceSpriteCanvas::setLevel(double level)
{
    // A level that is not a number always counts as a change.
    if (level == m_inputs.level)
        return;
    // Taken before the level is overwritten. Levels of equal intensity still emit the signal but
    // cost no repaint.
    const double before = ZopHeartPalette::levelIntensity(m_inputs.level);
    m_inputs.level = level;
    Q_EMIT inputsChanged();
    // The still frame does not show the level.
    if (m_moving && ZopHeartPalette::levelIntensity(level) != before)
        update();
}

void IslandVoiceSpriteCanvas::setMicOff(bool micOff)
{
    if (micOff == m_inputs.micOff)
        return;
    m_inputs.micOff = micOff;
    Q_EMIT inputsChanged();
    update();
}

void IslandVoiceSpriteCanvas::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    Q_EMIT inputsChanged();
    update();
}

void IslandVoiceSpriteCanvas::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
    if (m_moving)
        update();
}

// Dividing as double keeps the milliseconds: a clock of 978307200500 ms gives 0.5.
double IslandVoiceSpriteCanvas::referenceTimeNow()
{
    // 978,307,200 s from the Unix epoch to 1 January 2001.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

void IslandVoiceSpriteCanvas::paint(QPainter *painter)
{
    const QSizeF size(width(), height());
    if (m_moving)
        IslandVoiceSprite::drawFrame(*painter, m_inputs, size, m_time);
    else
        IslandVoiceSprite::drawStill(*painter, m_inputs, size);
    // Counted before the signal, so that a binding on paintCount reads the new number.
    ++m_paintCount;
    Q_EMIT painted();
}

} // namespace vantor::island
