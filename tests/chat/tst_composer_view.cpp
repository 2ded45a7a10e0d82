// Qt Quick tests of the composer card: focus, input method composition, the
// growing editor, the send and stop control, the chips, and key routing
// through the application's key monitor. The QML cases are in qml/.

#include "app/launch/ComposerKeyMonitor.h"
#include "app/shell/AppSetup.h"
#include "platform/AppNotifications.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

// What the QML cases cannot do themselves: input method events, the
// clipboard, files, and what the key monitor and the notifications saw.
class TestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool monitorFocused READ monitorFocused)
    Q_PROPERTY(int popQueueCount MEMBER m_popQueueCount)
    Q_PROPERTY(QVariantList focusReports MEMBER m_focusReports)

public:
    explicit TestSupport(QObject *parent = nullptr)
        : QObject(parent)
    {
        platform::AppNotifications &notes = platform::AppNotifications::shared();
        connect(&notes, &platform::AppNotifications::vdComposerPopQueue, this,
                [this] { ++m_popQueueCount; });
        connect(&notes, &platform::AppNotifications::vdComposerFocusChanged, this,
                [this](bool focused) { m_focusReports.append(focused); });
    }

    bool monitorFocused() const
    {
        return app::ComposerKeyMonitor::installForApplication().isComposerFocused();
    }

    Q_INVOKABLE void resetReports()
    {
        m_popQueueCount = 0;
        m_focusReports.clear();
    }
    // An input method shows `text` as uncommitted text in `item`.
    Q_INVOKABLE void preedit(QObject *item, const QString &text)
    {
        QInputMethodEvent event(text, {{QInputMethodEvent::Cursor, int(text.size()), 1, {}}});
        QCoreApplication::sendEvent(item, &event);
    }
    // An input method commits `text` into `item`.
    Q_INVOKABLE void commit(QObject *item, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(item, &event);
    }
    Q_INVOKABLE void setClipboardFiles(const QStringList &paths)
    {
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    Q_INVOKABLE void setClipboardText(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
    }
    // A file of `size` bytes in the test's folder; its path.
    Q_INVOKABLE QString makeFile(const QString &name, int size)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
        return file.fileName();
    }
    Q_INVOKABLE QString makeFolder(const QString &name)
    {
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    int m_popQueueCount = 0;
    QVariantList m_focusReports;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(u"qrc:/"_qs);
        engine->rootContext()->setContextProperty(u"testSupport"_qs, new TestSupport(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_composer_view, Setup)
#include "tst_composer_view.moc"
