#pragma once

// What the card view tests share: a shown window over an engine with the
// application's modules, cards made from their QML files, items found by
// object name, mouse clicks, and a gate that holds an action's answer until
// the test opens it.

#include "support/VisibleItem.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVariantMap>
#include <QtQuickTest/quicktest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>
#include <memory>

namespace vantor::test {

// Holds the answers of an action until `open` is called.
class AnswerGate : public QObject
{
    Q_OBJECT

public:
    int calls = 0;
    QCoro::Task<bool> wait()
    {
        ++calls;
        const bool taken = co_await qCoro(this, &AnswerGate::opened);
        co_return taken;
    }
    void open(bool taken) { Q_EMIT opened(taken); }

Q_SIGNALS:
    void opened(bool taken);
};

class CardViewFixture
{
public:
    CardViewFixture()
    {
        engine.addImportPath(u"qrc:/"_qs);
        window.resize(700, 900);
        window.show();
    }

    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    // The card of `file` (under qrc:/Vantor/Chat/) with `properties`, sized
    // to its implicit height at `width`.
    std::unique_ptr<QQuickItem> create(const QString &file, const QVariantMap &properties,
                                       double width = 560)
    {
        QQmlComponent component(&engine, QUrl(u"qrc:/Vantor/Chat/"_qs + file));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(object.release()));
        item->setParentItem(window.contentItem());
        item->setWidth(width);
        item->setHeight(item->implicitHeight());
        QObject::connect(item.get(), &QQuickItem::implicitHeightChanged, item.get(),
                         [raw = item.get()] { raw->setHeight(raw->implicitHeight()); });
        return item;
    }

    static QList<QQuickItem *> findAll(QQuickItem *from, const QString &name)
    {
        return test::itemsNamed(from, name);
    }
    static QQuickItem *find(QQuickItem *from, const QString &name)
    {
        return test::itemNamed(from, name);
    }
    // Visible, and inside visible items all the way up.
    static bool shown(QQuickItem *item) { return item && item->isVisible(); }

    // Lets the layouts settle (a busy machine may not have polished them
    // yet), then clicks the middle of `item`.
    void click(QQuickItem *item)
    {
        QTRY_VERIFY_WITH_TIMEOUT(item->width() > 0 && item->height() > 0, 20000);
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        // Clicks come apart by more than the double-click interval (the
        // delay waits and moves the event time on), so that two near one
        // another are never taken for a double click.
        const qint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
        const int pause = m_lastClick.isValid()
                ? int(std::max<qint64>(0, interval - m_lastClick.elapsed()))
                : 0;
        const QPoint at =
                item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, at, pause);
        m_lastClick.start();
    }

    QQmlEngine engine;
    QQuickWindow window;

private:
    QElapsedTimer m_lastClick;
};

} // namespace vantor::test
