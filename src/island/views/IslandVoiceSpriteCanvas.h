#pragma once

#include "island/sprite/IslandVoiceSprite.h"

#include <QQmlEngine>
#include <QQuickPaintedItem>

namespace vantor::island {

// The voice sprite's canvas: the still frame while `moving` is false, else
// the animated frame at `time` (seconds since 1 January 2001, UTC), which
// IslandVoiceSprite.qml advances every display frame. A still sprite draws
// once; `paintCount` counts the draws.
class IslandVoiceSpriteCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // 0 listening, 1 thinking, 2 speaking.
    Q_PROPERTY(int voiceState READ voiceState WRITE setVoiceState NOTIFY inputsChanged)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY inputsChanged)
    Q_PROPERTY(bool micOff READ micOff WRITE setMicOff NOTIFY inputsChanged)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY inputsChanged)
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit IslandVoiceSpriteCanvas(QQuickItem *parent = nullptr);

    int voiceState() const { return int(m_inputs.state); }
    void setVoiceState(int state);
    double level() const { return m_inputs.level; }
    void setLevel(double level);
    bool micOff() const { return m_inputs.micOff; }
    void setMicOff(bool micOff);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    double time() const { return m_time; }
    void setTime(double time);
    int paintCount() const { return m_paintCount; }

    // Seconds since 1 January 2001 (UTC) now.
    Q_INVOKABLE static double referenceTimeNow();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();
    void timeChanged();
    void painted();

private:
    IslandVoiceSpriteInputs m_inputs;
    bool m_moving = false;
    double m_time = 0;
    int m_paintCount = 0;
};

} // namespace vantor::island
