#pragma once

#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vantor::test {

// Collects every warning and error Qt reports while installed (QML binding
// and import problems arrive this way), still passing each message on to the
// previous handler so it shows in the test log. Given a filter, it collects
// the messages the filter picks instead, of any level. Messages may come
// from any thread.
class WarningCollector
{
public:
    using Filter = bool (*)(QtMsgType, const QMessageLogContext &, const QString &);

    static void install(Filter filter = nullptr)
    {
        {
            QMutexLocker lock(&mutex());
            WarningCollector::filter() = filter;
        }
        previous() = qInstallMessageHandler(&collect);
    }
    static void uninstall() { qInstallMessageHandler(previous()); }
    static void clear()
    {
        QMutexLocker lock(&mutex());
        messages().clear();
    }
    static bool isEmpty()
    {
        QMutexLocker lock(&mutex());
        return messages().isEmpty();
    }
    static QString text()
    {
        QMutexLocker lock(&mutex());
        return messages().join(u'\n');
    }

private:
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static Filter &filter()
    {
        static Filter picked = nullptr;
        return picked;
    }
    static QMutex &mutex()
    {
        static QMutex lock;
        return lock;
    }
    // Qt's animation clock (Qt 6.4) says this of itself when a QML Timer
    // starts alone just after the last running animation ended: the clock's
    // queued stop runs before it counts the timer that waits to start, finds
    // the driver already paused for that timer, warns and goes on as it
    // should. It tells of no fault of the code under test, and comes or not
    // with the order in which Qt's own queued calls run.
    static bool isAnimationClockRace(const QString &message)
    {
        return message
                == QLatin1StringView("QUnifiedTimer::stopAnimationDriver: driver is not running");
    }
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker lock(&mutex());
            const bool counts = filter()
                    ? filter()(type, context, message)
                    : type != QtDebugMsg && type != QtInfoMsg && !isAnimationClockRace(message);
            if (counts)
                messages().append(message);
        }
        if (QtMessageHandler handler = previous())
            handler(type, context, message);
    }
};

} // namespace vantor::test
