// The deliverable preview pane in a real web view: a markdown report and a
// PDF load to the end through the pane's own schemes; a file deleted while
// shown reads as missing when shown again, without the open button; the
// same view serves the next deliverable.
#include "chat/inspector/ResourcesInspectorModel.h"
#include "platform/WebEngine.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// What assistive technology is told of the web view's place: its role,
// name and description, and whether the view sits in it.
QString placeOfView(QQuickItem *web)
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(web);
    QAccessibleInterface *place = view ? view->parent() : nullptr;
    if (!place)
        return u"(none)"_qs;
    return QString::number(place->role()) + u' ' + place->text(QAccessible::Name) + u" / "_qs
            + place->text(QAccessible::Description);
}

SessionResource deliverable(const QString &id, const QString &path)
{
    SessionResource r;
    r.id = id;
    r.kind = SessionResource::Kind::file;
    r.source = SessionResource::Source::deliverable;
    r.filePath = path;
    r.url = QUrl::fromLocalFile(path).toString();
    return r;
}

} // namespace

class TestDeliverablePreviewPaneWeb : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    std::unique_ptr<QQuickItem> pane(ResourcesInspectorModel &model)
    {
        QQmlComponent component(m_engine);
        component.setData("import QtQuick\nimport Vantor.Chat\n"
                          "DeliverablePreviewPane { width: 420; height: 600 }",
                          QUrl(u"qrc:/test.qml"_qs));
        for (int waited = 0; component.isLoading() && waited < 20000; waited += 20)
            QTest::qWait(20);
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"inspector"_qs, QVariant::fromValue(&model)},
                 {u"resource"_qs, model.selectedDeliverableValue()}}));
        if (item)
            item->setParentItem(m_window->contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(500, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void markdownThenPdfInOneView()
    {
        const QString report = m_dir.filePath(u"report.md"_qs);
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# Signups\n\nUp **38 %**.\n");
        file.close();
        const QString pdf = m_dir.filePath(u"big.pdf"_qs);
        {
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), u"A page"_qs);
        }
        ResourcesInspectorModel model;
        model.setResources({deliverable(u"md"_qs, report), deliverable(u"pdf"_qs, pdf)});
        model.openResource(u"md"_qs);
        auto view = pane(model);
        QVERIFY(view);
        DeliverablePreviewModel *preview = model.deliverablePreviewModel();
        QTRY_VERIFY_WITH_TIMEOUT(!preview->isLoading() && preview->loadedKey(), 60000);
        QCOMPARE(preview->loadErrorText(), QString());
        QVERIFY(!findItem(view.get(), u"deliverableError"_qs)->isVisible());
        QCOMPARE(findItem(view.get(), u"deliverableTitle"_qs)->property("text").toString(),
                 u"report.md"_qs);
        QQuickItem *web = findItem(view.get(), u"deliverableWebView"_qs);
        QCOMPARE(web->property("url").toUrl().scheme(), u"vantor-preview"_qs);
        // Coming into the page, a screen reader says what it shows: the
        // view's place goes by the file's name, as a preview (the view's
        // own accessible has no name), and so does the page.
        const QString pane = QString::number(QAccessible::Pane) + u' ';
        QCOMPARE(placeOfView(web), pane + u"report.md / Preview"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), u"report.md"_qs, 60000);

        // The next deliverable in the same view: the PDF file itself.
        model.openResource(u"pdf"_qs);
        view->setProperty("resource", model.selectedDeliverableValue());
        QCOMPARE(findItem(view.get(), u"deliverableWebView"_qs), web);
        QTRY_VERIFY_WITH_TIMEOUT(!preview->isLoading() && preview->loadedKey() == u"pdf"_qs, 60000);
        QCOMPARE(preview->loadErrorText(), QString());
        QCOMPARE(web->property("url").toUrl(), QUrl::fromLocalFile(pdf));
        QCOMPARE(placeOfView(web), pane + u"big.pdf / Preview"_qs);
    }

    void deletedFileReadsAsMissing()
    {
        const QString path = m_dir.filePath(u"gone.md"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# soon gone\n");
        file.close();
        ResourcesInspectorModel model;
        model.setResources({deliverable(u"g"_qs, path)});
        model.openResource(u"g"_qs);
        {
            auto view = pane(model);
            QTRY_VERIFY_WITH_TIMEOUT(!model.deliverablePreviewModel()->isLoading(), 60000);
        }
        // Leaving tore the view down; the file goes; showing it again.
        QVERIFY(QFile::remove(path));
        auto view = pane(model);
        QCOMPARE(model.deliverablePreviewModel()->loadErrorText(), u"missing"_qs);
        QVERIFY(findItem(view.get(), u"deliverableError"_qs)->isVisible());
        QCOMPARE(findItem(view.get(), u"deliverableErrorSymbol"_qs)->property("name").toString(),
                 u"questionmark.folder"_qs);
        QVERIFY(!findItem(view.get(), u"deliverableErrorOpen"_qs)->isVisible());
    }
};

int main(int argc, char **argv)
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    // The web engine as the application opens it: its module, then its schemes.
    if (!vantor::platform::WebEngine::shared().load())
        return 1;
    TestDeliverablePreviewPaneWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deliverable_preview_pane_web.moc"
