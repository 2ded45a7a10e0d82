#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>

// What the editor's loading and saving share.
namespace vantor::app::agenteditor {

// A failure's text for the editor's error line.
QString descriptionOf(std::exception_ptr failure);

// Names in text order, for QML and for requests that repeat.
QStringList sortedNames(const QSet<QString> &names);

} // namespace vantor::app::agenteditor
