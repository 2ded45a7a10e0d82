#pragma once

#include "computeruse/runtime/ComputerUseCursorArtwork.h"
#include "design/models/KeyedListModel.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {

// The fading copies behind the preview card's pointer, oldest first. A copy is
// keyed by its place in the trail (its opacity), so while the pointer glides
// each copy's delegate stays and only moves: a frame changes rows in place.
class ComputerUseCursorTrailModel
    : public design::KeyedRowsModel<ComputerUseCursorMotion::TrailSample>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The pointer's glide fills its trail")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // The copy's centre in the card's picture.
        CenterRole = Qt::UserRole + 1,
        OpacityRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ComputerUseCursorMotion::TrailSample &row) const override;
};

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
    // Follows the placement.
    Q_PROPERTY(vantor::ComputerUseCursorTrailModel *trail READ trail CONSTANT)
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
    ComputerUseCursorTrailModel *trail() { return &m_trail; }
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
    ComputerUseCursorTrailModel m_trail;
};

} // namespace vantor
