// The application's incubation controller makes an asynchronous component
// in slices, with the event loop turning between them, and to its end.
#include "app/launch/EagerIncubation.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <memory>

class TestEagerIncubation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makesAComponentInSlices()
    {
        QQmlEngine engine;
        vantor::app::EagerIncubationController controller;
        engine.setIncubationController(&controller);
        // Enough work for several slices: a component is made at once and
        // its bindings are evaluated in slices.
        QByteArray qml = "import QtQuick\nItem {\n";
        for (int i = 0; i < 3000; ++i)
            qml += "    Item { width: " + QByteArray::number(i)
                    + "; height: { let s = 0; for (let k = 0; k < 1000; ++k) s += k; "
                      "return width * 2 + s * 0 } }\n";
        qml += "}\n";
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));

        QQmlIncubator incubator(QQmlIncubator::Asynchronous);
        int turnsWhileMade = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (incubator.isLoading())
                ++turnsWhileMade;
        });
        ticker.start();
        component.create(incubator);
        QVERIFY(incubator.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(incubator.isReady(), 20000);
        QVERIFY2(turnsWhileMade >= 2, qPrintable(QString::number(turnsWhileMade)));
        std::unique_ptr<QObject> made(incubator.object());
        auto *root = qobject_cast<QQuickItem *>(made.get());
        QVERIFY(root);
        QCOMPARE(root->childItems().size(), 3000);
        QCOMPARE(root->childItems().last()->height(), 2 * 2999.0);
    }
};

QTEST_MAIN(TestEagerIncubation)
#include "tst_eager_incubation.moc"
