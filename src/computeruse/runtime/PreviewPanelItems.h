#pragma once

#include "computeruse/runtime/ComputerUseCursorArtwork.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {

// The preview card's pointer: where the glyph is along its glide and the
// fading trail behind it. Setting `target` after the first time starts a new
// glide from the previous target (`glideStarted`); the card animates
// `progress` from 0 to 1 over `duration` milliseconds. The first target
// places the pointer directly.
class ComputerUseCursorGlide : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY placementChanged)
    Q_PROPERTY(QPointF point READ point NOTIFY placementChanged)
    // Each {x, y, opacity}, oldest first.
    Q_PROPERTY(QVariantList trail READ trail NOTIFY placementChanged)
    Q_PROPERTY(int duration READ duration NOTIFY targetChanged)

public:
    explicit ComputerUseCursorGlide(QObject *parent = nullptr);

    QPointF target() const { return m_target.value_or(QPointF()); }
    void setTarget(QPointF target);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QPointF point() const;
    QVariantList trail() const;
    int duration() const;
    const ComputerUseCursorMotion &motion() const { return m_motion; }

Q_SIGNALS:
    void targetChanged();
    void reduceMotionChanged();
    void placementChanged();
    void glideStarted();

private:
    std::optional<QPointF> m_target;
    bool m_reduceMotion = false;
    ComputerUseCursorMotion m_motion {QPointF(), QPointF(), true};
    double m_progress = 1;
};

} // namespace vantor
