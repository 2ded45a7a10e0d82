#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

#include <functional>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::design {

// The drag of a pane's left edge, measured in screen coordinates so that the
// handle riding on the moving edge does not disturb it: the start width
// (through `clamp`) at the press, `clamp` then `update` for every move, and
// `commit` at the release, also after a press without movement. Moving the
// pointer to the left widens the pane. A missing callback is skipped.
class PaneResizeTracker
{
public:
    std::function<double()> dragOrigin;
    std::function<double(double)> clamp;
    std::function<void(double)> update;
    std::function<void()> commit;
    std::function<void(bool)> hoverChanged;
    std::function<void(bool)> dragChanged;

    void press(double screenX);
    void move(double screenX);
    void release();
    void hover(bool inside);

    bool isDragging() const { return m_startScreenX.has_value(); }

private:
    std::optional<double> m_startScreenX;
    std::optional<double> m_originWidth;
};

// The input side of PaneResizeHandle (QML): the resize cursor over the whole
// item, hover only while its window is active, and a drag that starts at
// once on a press, even in an inactive window. The owner's callbacks are
// JavaScript functions: dragOrigin() -> width, clamp(width) -> width,
// updateWidth(width), commit().
class PaneResizeArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJSValue dragOrigin READ dragOrigin WRITE setDragOrigin)
    Q_PROPERTY(QJSValue clamp READ clamp WRITE setClamp)
    Q_PROPERTY(QJSValue updateWidth READ updateWidth WRITE setUpdateWidth)
    Q_PROPERTY(QJSValue commit READ commit WRITE setCommit)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY isHoveredChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)

public:
    explicit PaneResizeArea(QQuickItem *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isDragging() const { return m_dragging; }
    QJSValue dragOrigin() const { return m_dragOrigin; }
    void setDragOrigin(const QJSValue &value) { m_dragOrigin = value; }
    QJSValue clamp() const { return m_clamp; }
    void setClamp(const QJSValue &value) { m_clamp = value; }
    QJSValue updateWidth() const { return m_update; }
    void setUpdateWidth(const QJSValue &value) { m_update = value; }
    QJSValue commit() const { return m_commit; }
    void setCommit(const QJSValue &value) { m_commit = value; }

Q_SIGNALS:
    void isHoveredChanged();
    void isDraggingChanged();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    double call(QJSValue &function, const QJSValueList &arguments, double fallback);

    PaneResizeTracker m_tracker;
    QJSValue m_dragOrigin;
    QJSValue m_clamp;
    QJSValue m_update;
    QJSValue m_commit;
    bool m_hovered = false;
    bool m_dragging = false;
};

// A pane width kept in a setting, with the owner's side of the handle:
// the stored width bounded at the start of a drag, the bounds, a live width
// while dragging, and one write when the drag ends.
class PaneWidthSetting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY widthChanged)
    Q_PROPERTY(double defaultWidth MEMBER m_default NOTIFY widthChanged)
    Q_PROPERTY(double minimum MEMBER m_minimum NOTIFY widthChanged)
    Q_PROPERTY(double maximum MEMBER m_maximum NOTIFY widthChanged)
    // The live width while dragging, else the stored one, bounded.
    Q_PROPERTY(double width READ width NOTIFY widthChanged)

public:
    explicit PaneWidthSetting(QObject *parent = nullptr);
    PaneWidthSetting(platform::Defaults &defaults, QObject *parent = nullptr);

    QString key() const { return m_key; }
    void setKey(const QString &key);
    double width() const;

    Q_INVOKABLE double storedWidth() const;
    Q_INVOKABLE double clamp(double width) const;
    Q_INVOKABLE double dragOrigin() const { return clamp(storedWidth()); }
    Q_INVOKABLE void update(double width);
    Q_INVOKABLE void commit();

Q_SIGNALS:
    void widthChanged();

private:
    platform::Defaults *m_defaults;
    QString m_key;
    double m_default = 320;
    double m_minimum = 0;
    double m_maximum = 100000;
    std::optional<double> m_live;
};

} // namespace vantor::design
