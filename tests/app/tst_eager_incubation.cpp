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

namespace {

constexpr int slowPartItems = 60;

// A part whose bindings take at least a millisecond each, on any machine and
// however well the script engine compiles them (each waits for the clock to
// pass a millisecond mark): 60 of them need several 12 ms slices.
QByteArray slowPart()
{
    QByteArray qml = "import QtQuick\nItem {\n";
    for (int i = 0; i < slowPartItems; ++i)
        qml += "    Item { width: " + QByteArray::number(i)
                + "; height: { const until = Date.now() + 2; while (Date.now() < until) {} "
                  "return width * 2 } }\n";
    qml += "}\n";
    return qml;
}

} // namespace

class TestEagerIncubation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makesAComponentInSlices()
    {
        QQmlEngine engine;
        vantor::app::EagerIncubationController controller;
        engine.setIncubationController(&controller);
        QQmlComponent component(&engine);
        component.setData(slowPart(), QUrl());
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
        QCOMPARE(root->childItems().size(), slowPartItems);
        QCOMPARE(root->childItems().last()->height(), 2.0 * (slowPartItems - 1));
    }

    // A part the person waits for (the shell, once the engine runs) is made
    // at once when asked before it began to be made, as when its types were
    // still loading; what begins to be made after it is made in slices again.
    void finishesAPartAskedForBeforeItBegins()
    {
        QQmlEngine engine;
        vantor::app::EagerIncubationController controller;
        engine.setIncubationController(&controller);
        QQmlComponent component(&engine);
        component.setData(slowPart(), QUrl());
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
