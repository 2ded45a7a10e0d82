#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>

namespace vantor::test {

// What a screen reader calls a sheet (a popup of the design module): the
// title of the page that holds its content.
inline QString sheetName(QObject *sheet)
{
    auto *content = sheet ? sheet->property("contentItem").value<QQuickItem *>() : nullptr;
    QQuickItem *page = content ? content->parentItem() : nullptr;
    return page ? page->property("title").toString() : QString();
}

} // namespace vantor::test
