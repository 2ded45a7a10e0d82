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

    // A part the person waits for (the shell, once the engine runs) is made
    // at once when asked before it began to be made, as when its types were
    // still loading; what begins to be made after it is made in slices again.
    void finishesAPartAskedForBeforeItBegins()
    {
        QQmlEngine engine;
        vantor::app::EagerIncubationController controller;
        engine.setIncubationController(&controller);
        QByteArray qml = "import QtQuick\nItem {\n";
        for (int i = 0; i < 3000; ++i)
            qml += "    Item { height: { let s = 0; for (let k = 0; k < 1000; ++k) s += k; "
                   "return s * 0 + 1 } }\n";
        qml += "}\n";
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));

        // The turns of the event loop while a part is being made.
        const auto turnsWhileMade = [&] {
            QQmlIncubator incubator(QQmlIncubator::Asynchronous);
            int turns = 0;
            QTimer ticker;
            ticker.setInterval(0);
            connect(&ticker, &QTimer::timeout, this, [&] {
                if (incubator.isLoading())
                    ++turns;
            });
            ticker.start();
            component.create(incubator);
            if (!QTest::qWaitFor([&] { return !incubator.isLoading(); }, 20000))
                return -1;
            delete incubator.object();
            return turns;
        };
        controller.finishParts();
        // At most the turn that was already due when making began.
        const int finished = turnsWhileMade();
        QVERIFY2(finished >= 0 && finished <= 1, qPrintable(QString::number(finished)));
        QVERIFY2(turnsWhileMade() >= 2, "the next part is made at once too");
    }
};

QTEST_MAIN(TestEagerIncubation)
#include "tst_eager_incubation.moc"
