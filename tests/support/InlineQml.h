#pragma once

// View tests build the item under test from a few lines of QML: the lines go
// through one component here, so a document that does not build is logged
// with its errors the same way everywhere.

#include <QByteArray>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace vantor::test {

// The imports most view documents start with.
inline QString designAndChatImports()
{
    return QStringLiteral("import QtQuick\nimport Vantor.Design\nimport Vantor.Chat\n");
}

// The item that `document` (imports included) describes, with `initial`
// properties, shown in `visualParent` and deleted with `owner` when one is
// given (else the caller owns it). Null, with the errors logged, when the
// document does not build or its root is not an item.
inline QQuickItem *createInlineItem(QQmlEngine &engine, const QString &document,
                                    QQuickItem *visualParent, QObject *owner = nullptr,
                                    const QVariantMap &initial = {},
                                    const QUrl &url = QUrl(QStringLiteral("qrc:/test.qml")))
{
    QQmlComponent component(&engine);
    component.setData(document.toUtf8(), url);
    QObject *object = component.createWithInitialProperties(initial);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning().noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    if (visualParent)
        item->setParentItem(visualParent);
    if (owner)
        item->setParent(owner);
    return item;
}

} // namespace vantor::test
