// The MCP server editor's name rules and the enabling of Save.
#include "app/connectors/MCPServerEditorForm.h"

#include <QTest>

using namespace vantor::app;

class TestMCPServerEditorForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        const QString pattern = u"Lowercase letters, numbers, and hyphens only"_qs;
        QTest::newRow("plain") << u"github"_qs << QString();
        QTest::newRow("digit first, hyphen last") << u"9-"_qs << QString();
        QTest::newRow("underscore") << u"my_server"_qs << pattern;
        QTest::newRow("hyphen first") << u"-x"_qs << pattern;
        QTest::newRow("blank inside") << u"a b"_qs << pattern;
        QTest::newRow("accented") << u"caf\u00e9"_qs << pattern;
        QTest::newRow("reserved") << u"playwright"_qs << u"This name is reserved"_qs;
        QTest::newRow("taken") << u"twitter-mcp"_qs << u"A server with this name already exists"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        MCPServerEditorForm form({u"twitter-mcp"_qs});
        form.command = u"npx"_qs;
        form.setName(name);
        QCOMPARE(form.nameError().value_or(QString()), error);
        QCOMPARE(form.isValid(), error.isEmpty() && !name.isEmpty());
    }

    void nameSetterKeepsCaseOnlyEdits()
    {
        MCPServerEditorForm form;
        form.setName(u"GitHub"_qs);
        QCOMPARE(form.name(), u"github"_qs);
        form.setName(u"githuB"_qs); // only the case of a held letter changed
        QCOMPARE(form.name(), u"githuB"_qs);
        QVERIFY(form.nameError());
        form.setName(u"githuBx"_qs);
        QCOMPARE(form.name(), u"githubx"_qs);
    }

    void transportDecidesWhatIsRequired()
    {
        MCPServerEditorForm form;
        form.setName(u"remote"_qs);
        form.type = u"http"_qs;
        form.command = u"npx"_qs;
        QVERIFY(!form.isValid()); // an address is needed, not a command
        form.url = u"https://mcp.example.test"_qs;
        QVERIFY(form.isValid());
        form.type = u"stdio"_qs;
        form.command.clear();
        QVERIFY(!form.isValid());
    }
};

QTEST_APPLESS_MAIN(TestMCPServerEditorForm)
#include "tst_mcp_server_editor_form.moc"
