#include "app/launch/FileSelectorRemoval.h"

#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <qqml.h>

namespace vantor::app {

void removeFileSelector(QQmlApplicationEngine &engine)
{
    // A module of one plain object: importing it opens no plugin and
    // registers none of Qt's types.
    static const int registered =
            qmlRegisterType<QObject>("Vantor.Launch.FirstLoad", 1, 0, "FirstLoad");
    Q_UNUSED(registered);
    engine.loadData(QByteArrayLiteral("import Vantor.Launch.FirstLoad\nFirstLoad {}\n"));
    const QList<QObject *> roots = engine.rootObjects();
    for (QObject *root : roots)
        delete root;
    for (QQmlAbstractUrlInterceptor *interceptor : engine.urlInterceptors())
        engine.removeUrlInterceptor(interceptor);
}

} // namespace vantor::app
