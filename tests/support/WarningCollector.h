#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vantor::test {

// Collects every warning and error Qt reports while installed (QML binding
// and import problems arrive this way), still passing each message on to the
// previous handler so it shows in the test log.
class WarningCollector
{
public:
    static void install() { previous() = qInstallMessageHandler(&collect); }
    static void uninstall() { qInstallMessageHandler(previous()); }
    static void clear() { messages().clear(); }
    static bool isEmpty() { return messages().isEmpty(); }
    static QString text() { return messages().join(u'\n'); }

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
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages().append(message);
        if (QtMessageHandler handler = previous())
            handler(type, context, message);
    }
};

} // namespace vantor::test
