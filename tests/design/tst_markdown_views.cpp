// The markdown views loaded with real content: no warnings, the blocks laid
// out, the copy button and the citations list behaving.

#include "design/markdown/MarkdownSupport.h"
#include "design/markdown/SourcesParser.h"

#include "support/WarningCollector.h"
#include <QClipboard>
#include <QGuiApplication>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;

class TestMarkdownViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;

    std::unique_ptr<QQuickItem> create(const QString &qml)
    {
        QQmlComponent component(m_engine);
        component.setData(qml.toUtf8(), QUrl(u"qrc:/test.qml"_qs));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning().noquote() << component.errorString();
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem *>(object.release()));
    }

    static QList<QQuickItem *> itemsOfType(QQuickItem *root, const char *className)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *child : root->childItems()) {
            if (QString::fromLatin1(child->metaObject()->className())
                        .startsWith(QLatin1String(className)))
                found.append(child);
            found.append(itemsOfType(child, className));
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    void init() { vantor::test::WarningCollector::clear(); }
    void cleanup()
    {
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void rendererLaysOutEveryKind()
    {
        auto item = create(
                QString::fromUtf16(u"\n"
                                   u"import QtQuick\n"
                                   u"import Vantor.Design\n"
                                   u"MarkdownBlockRenderer {\n"
                                   u"    width: 400\n"
                                   u"    blocks: Markdown.parseBlocks(\"# Title\\n\\npara "
                                   u"**b**\\n\\n```js\\nx()\\n```\\n\\n> q\\n\\n- a\\n- b\\n\\n3. "
                                   u"c\\n7. d\\n\\n| h | i |\\n|---|---|\\n| 1 | 2 |\\n\\n---\")\n"
                                   u"}\n"));
        QVERIFY(item);
        QTRY_VERIFY(item->height() > 0);
        // Eight blocks, eight loaders with a view each.
        int loaded = 0;
        for (QQuickItem *child : item->childItems()) {
            if (QString::fromLatin1(child->metaObject()->className()).startsWith(u"QQuickLoader"))
                loaded += child->property("item").value<QObject *>() ? 1 : 0;
        }
        QCOMPARE(loaded, 8);
        // The ordered markers keep the written numbers.
        QStringList texts;
        for (QQuickItem *t : itemsOfType(item.get(), "QQuickText"))
            texts.append(t->property("text").toString());
        QVERIFY2(texts.contains(u"3."_qs) && texts.contains(u"7."_qs),
                 qPrintable(texts.join(u'|')));
    }

    void emptyRendererDrawsNothing()
    {
        auto item = create(u"import Vantor.Design\nMarkdownBlockRenderer { width: 100 }"_qs);
        QVERIFY(item);
        QCOMPARE(item->height(), 0.0);
    }

    void markdownTextNeverPassesInputMarkup()
    {
        auto item = create(
                QString::fromUtf16(u"\n"
                                   u"import Vantor.Design\n"
                                   u"MarkdownText { content: \"<img src=x onerror=1> **b**\" }\n"));
        QVERIFY(item);
        const QString text = item->property("text").toString();
        QVERIFY(!text.contains(u"<img"_qs));
        QVERIFY(text.contains(u"&lt;img"_qs));
        QVERIFY(text.contains(u"<b>b</b>"_qs));
        // A plain string handed over as "preparsed" is not trusted as markup.
        item->setProperty("preparsed", u"<img src=x>"_qs);
        QVERIFY(!item->property("text").toString().contains(u"<img"_qs));
    }

    void copyButtonCopiesAndResets()
    {
        auto item = create(
                QString::fromUtf16(u"\n"
                                   u"import Vantor.Design\n"
                                   u"CodeBlockCopyButton { code: \"line 1\\n  line 2\" }\n"));
        QVERIFY(item);
        QGuiApplication::clipboard()->setText(u"before"_qs);
        QMetaObject::invokeMethod(item.get(), "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), u"line 1\n  line 2"_qs);
        QVERIFY(item->property("copied").toBool());
        // A second click later does not extend the feedback.
        QTest::qWait(1000);
        QMetaObject::invokeMethod(item.get(), "copy");
        QTRY_VERIFY_WITH_TIMEOUT(!item->property("copied").toBool(), 1000);
    }

    void citationsLabelAndToggle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << u"0 Sources"_qs;
        QTest::newRow("one") << 1 << u"1 Source"_qs;
        QTest::newRow("two") << 2 << u"2 Sources"_qs;
    }
    void citationsLabelAndToggle()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QList<ParsedCitation> citations;
        for (int i = 1; i <= count; ++i)
            citations.append(
                    {i, u"Title "_qs + QString::number(i), QUrl(u"https://e.example/"_qs)});
        auto item = create(u"import Vantor.Design\nCitationsDisclosureGroup { width: 300 }"_qs);
        QVERIFY(item);
        item->setProperty("citations", citationsForView(citations));
        QStringList texts;
        for (QQuickItem *t : itemsOfType(item.get(), "QQuickText"))
            texts.append(t->property("text").toString());
        QVERIFY2(texts.contains(label), qPrintable(texts.join(u'|')));
        if (count > 0)
            QVERIFY(texts.contains(u"[1] Title 1"_qs));
        QVERIFY(!item->property("isExpanded").toBool());
        QMetaObject::invokeMethod(item.get(), "toggle");
        QVERIFY(item->property("isExpanded").toBool());
        QMetaObject::invokeMethod(item.get(), "toggle");
        QVERIFY(!item->property("isExpanded").toBool());
    }
};

QTEST_MAIN(TestMarkdownViews)
#include "tst_markdown_views.moc"
