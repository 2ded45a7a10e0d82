#pragma once

// The job store's log lines ("run.morvane.quillmar.meeting-jobs"), collected
// once installed; other categories are dropped.

#include <QByteArrayView>
#include <QStringList>
#include <QtGlobal>

namespace vantor::meeting::test {

inline QStringList &jobLog()
{
    static QStringList lines;
    return lines;
}

inline void collectJobLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) == "run.morvane.quillmar.meeting-jobs")
        jobLog().append(message);
}

inline void installJobLog()
{
    qInstallMessageHandler(collectJobLog);
}

} // namespace vantor::meeting::test
