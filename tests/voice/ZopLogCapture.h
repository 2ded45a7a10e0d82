#pragma once

#include <QByteArray>
#include <QMessageLogContext>
#include <QStringList>
#include <QtGlobal>

namespace vantor::test {

// The log lines of the voice components, collected into the list given
// while still passed on to the handler before, so they show in the test log.
inline QStringList *&zopLogLines()
{
    static QStringList *lines = nullptr;
    return lines;
}

inline QtMessageHandler &zopPreviousLogHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void collectZopLogLine(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    if (zopLogLines() && context.category
        && QByteArray(context.category).startsWith("run.morvane.quillmar.zop"))
        zopLogLines()->append(message);
    if (zopPreviousLogHandler())
        zopPreviousLogHandler()(type, context, message);
}

inline void captureZopLog(QStringList *lines)
{
    zopLogLines() = lines;
    zopPreviousLogHandler() = qInstallMessageHandler(collectZopLogLine);
}

} // namespace vantor::test
