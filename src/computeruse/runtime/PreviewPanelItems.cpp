/*
 * Moves the preview pointer along a motion and keeps its trail in step. setTarget() builds the
 * motion and sets the progress, which setProgress() then advances from outside. Each
 * placementChanged recomputes the trail from the same motion and progress that point() reads.
 */
#include "computeruse/runtime/PreviewPanelItems.h"

#include <algorithm>

namespace vantor {

namespace {

// A pointer that stays where it is.
ComputerUseCursorMotion stationary(QPointF at)
{
    ComputerUseCursorMotion motion(at, at, true);
    // All three points are overwritten, so the path has no length whatever the constructor worked
    // out.
    motion.start = motion.control = motion.end = at;
    motion.duration = 0.1;
    return motion;
}

} // namespace

QVariant ComputerUseCursorTrailModel::data(const QModelIndex &index, int role) const
{
    const ComputerUseCursorMotion::TrailSample *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case CenterRole:
        return row->point;
    case OpacityRole:
        return row->opacity;
    default:
        return {};
    }
}

QHash<int, QByteArray> ComputerUseCursorTrailModel::roleNames() const
{
    return {{CenterRole, "center"}, {OpacityRole, "opacity"}};
}

QString ComputerUseCursorTrailModel::keyOf(const ComputerUseCursorMotion::TrailSample &row) const
{
    // The text keeps six significant digits; opacities that differ only beyond them would share a
    // key.
    return QString::number(row.opacity);
}

ComputerUseCursorGlide::ComputerUseCursorGlide(QObject *parent)
    : QObject(parent)
{
    connect(this, &ComputerUseCursorGlide::placementChanged, this,
            [this] { m_trail.setRows(m_motion.trailSamples(m_progress)); });
}

void ComputerUseCursorGlide::setTarget(QPointF target)
{
    // An unset target equals no point, so a first target of (0, 0) still gets through.
    if (m_target == target)
        return;
    const std::optional<QPointF> previous = m_target;
    m_target = target;
    if (!previous) {
        m_motion = stationary(target);
        m_progress = 1;
        Q_EMIT targetChanged();
        Q_EMIT placementChanged();
        return;
    }
    m_motion = ComputerUseCursorMotion(*previous, target, m_reduceMotion);
    m_progress = 0;
    // Motion and progress are both set before any signal, so a receiver of glideStarted reads the
    // new duration and a progress of 0.
    Q_EMIT targetChanged();
    Q_EMIT placementChanged();
    Q_EMIT glideStarted();
}

void ComputerUseCursorGlide::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    // The current glide keeps its motion; the flag is next read when setTarget() builds another.
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void ComputerUseCursorGlide::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT placementChanged();
}

QPointF ComputerUseCursorGlide::point() const
{
    return m_motion.pointAt(std::clamp(m_progress, 0.0, 1.0));
}

int ComputerUseCursorGlide::duration() const
{
    // Seconds to the nearest millisecond: 0.2346 gives 235.
    return int(m_motion.duration * 1000 + 0.5);
}

} // namespace vantor
