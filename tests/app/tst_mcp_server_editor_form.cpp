// The MCP server editor's copy: the name rules, Save's enabling, the title,
// the environment rows with their deferred removal and the copy handed over
// as typed.
#include "app/connectors/mcp/MCPServerEditorForm.h"
#include "support/QueuedWork.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor::app;

namespace {

MCPServerItem freshServer()
{
    MCPServerItem server;
    server.id = QUuid::createUuid();
    server.command = u"npx"_qs;
    return server;
}

QStringList envKeys(const MCPServerEditorForm &form)
{
    QStringList keys;
    for (const IntegrationEnvVar &entry : form.server().env)
        keys.append(entry.key);
    return keys;
}

} // namespace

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
        MCPServerEditorForm form;
        form.reset(freshServer(), true, {u"twitter-mcp"_qs});
        form.setName(name);
        QCOMPARE(form.nameErrorText(), error);
        QCOMPARE(form.isValid(), error.isEmpty() && !name.isEmpty());
    }

    void nameSetterKeepsCaseOnlyEdits()
    {
        MCPServerEditorForm form;
        form.reset(freshServer(), true);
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
        form.reset(freshServer(), true);
        form.setName(u"remote"_qs);
        form.setType(u"http"_qs);
        QVERIFY(!form.isValid()); // an address is needed, not a command
        form.setURL(u"https://mcp.example.test"_qs);
        QVERIFY(form.isValid());
        form.setType(u"stdio"_qs);
        form.setCommand(QString());
        form.setArgs(u"-y pkg"_qs);
        QVERIFY(!form.isValid());
        form.setCommand(u"uvx"_qs);
        QVERIFY(form.isValid());
        form.setType(u"sse"_qs); // an unknown transport needs a command too
        QVERIFY(form.isValid());
        form.setCommand(QString());
        QVERIFY(!form.isValid());

        // The fields of the transport not shown travel unchanged.
        QCOMPARE(form.server().url, u"https://mcp.example.test"_qs);
        QCOMPARE(form.server().args, u"-y pkg"_qs);
    }

    // A command or address of blanks alone is refused like an empty one;
    // blanks around a real one are kept and handed over as typed.
    void blankTransportIsRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        for (const QString type : {u"stdio"_qs, u"http"_qs}) {
            const QByteArray t = type.toLatin1();
            QTest::addRow("%s: empty", t.constData()) << type << QString() << false;
            QTest::addRow("%s: one blank", t.constData()) << type << u" "_qs << false;
            QTest::addRow("%s: blanks", t.constData()) << type << u"    "_qs << false;
            QTest::addRow("%s: tab and line break", t.constData()) << type << u"\t\n "_qs << false;
            QTest::addRow("%s: no-break space", t.constData()) << type << u"\u00a0"_qs << false;
            QTest::addRow("%s: padded", t.constData()) << type << u" npx "_qs << true;
            QTest::addRow("%s: plain", t.constData()) << type << u"x"_qs << true;
        }
    }
    void blankTransportIsRefused()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        MCPServerEditorForm form;
        form.reset(freshServer(), true);
        form.setName(u"server"_qs);
        form.setType(type);
        // The other transport's field is filled in and does not count.
        if (type == u"http") {
            form.setCommand(u"npx"_qs);
            form.setURL(value);
        } else {
            form.setURL(u"https://mcp.example.test"_qs);
            form.setCommand(value);
        }
        QCOMPARE(form.isValid(), valid);
        QCOMPARE(type == u"http" ? form.server().url : form.server().command, value);
    }

    // Control characters typed or pasted into the name go before the name
    // rules see it.
    void nameDropsControlCharacters()
    {
        MCPServerEditorForm form;
        form.reset(freshServer(), true);
        form.setName(u"git\u0007hub\u001b[0m\u001b"_qs);
        QCOMPARE(form.name(), u"github"_qs);
        QVERIFY(form.isValid());
        // A pasted tab is a space, as a typed one would be.
        form.setName(u"git\thub"_qs);
        QCOMPARE(form.name(), u"git hub"_qs);
    }

    void title()
    {
        MCPServerEditorForm form;
        form.reset(freshServer(), true);
        QCOMPARE(form.title(), u"Add MCP Server"_qs);
        QCOMPARE(form.titleFormat(), u"Add MCP Server"_qs);
        MCPServerItem held = freshServer();
        held.name = u"github"_qs;
        form.reset(held, false);
        QCOMPARE(form.title(), u"Edit github"_qs);
        // Where the name goes: the view elides the name alone.
        QCOMPARE(form.titleFormat(), u"Edit %1"_qs);
        form.setName(u"gh"_qs);
        QCOMPARE(form.title(), u"Edit gh"_qs);
        form.setName(QString());
        QCOMPARE(form.title(), u"Edit "_qs);
    }

    void environmentRowsGoOnALaterTurn()
    {
        MCPServerEditorForm form;
        const QAbstractItemModelTester tester(
                form.envModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        form.reset(freshServer(), false);
        for (int i = 0; i < 3; ++i)
            form.addVariable();
        const QList<MCPEnvVariableRow> rows = form.envRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(form.envModel()->rows(), rows);
        QVERIFY(rows[0].variableId != rows[1].variableId);
        const QStringList ids {rows[0].variableId, rows[1].variableId, rows[2].variableId};
        QSignalSpy inserted(form.envModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removedRows(form.envModel(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy edited(form.envModel(), &QAbstractItemModel::dataChanged);
        form.setVariableKey(ids[0], u"A"_qs);
        form.setVariableKey(ids[1], u"B"_qs);
        form.setVariableKey(ids[2], u"C"_qs);
        form.setVariableValue(ids[2], u"secret"_qs);

        QSignalSpy changed(&form, &MCPServerEditorForm::envChanged);
        form.removeVariable(ids[1]);
        QCOMPARE(envKeys(form), (QStringList {u"A"_qs, u"B"_qs, u"C"_qs})); // not yet
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 20000);
        QCOMPARE(envKeys(form), (QStringList {u"A"_qs, u"C"_qs}));
        QCOMPARE(form.server().env.last().value, u"secret"_qs);
        // The rows' model takes the typed keys in place and drops only the
        // removed row: the other rows' fields stay.
        QCOMPARE(form.envModel()->rows(), form.envRows());
        QCOMPARE(removedRows.size(), 1);
        QCOMPARE(removedRows.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(edited.size(), 2);

        // A row already gone, or an unknown id, changes nothing.
        form.removeVariable(ids[1]);
        form.removeVariable(u"not-an-id"_qs);
        test::runQueuedWork();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(envKeys(form), (QStringList {u"A"_qs, u"C"_qs}));
    }

    void saveHandsOverTheCopyAsTyped()
    {
        MCPServerEditorForm form;
        MCPServerItem held = freshServer();
        held.name = u"search"_qs;
        form.reset(held, false);
        form.setName(u"search"_qs);
        form.setArgs(u"  -y  pkg "_qs);
        form.setContext(u" use it "_qs);
        form.addVariable(); // a row with an empty key stays
        const MCPServerItem copy = form.server();
        QCOMPARE(copy.id, held.id);
        QCOMPARE(copy.args, u"  -y  pkg "_qs);
        QCOMPARE(copy.context, u" use it "_qs);
        QCOMPARE(copy.env.size(), 1);
        QCOMPARE(copy.env.first().key, QString());
    }
};

QTEST_GUILESS_MAIN(TestMCPServerEditorForm)
#include "tst_mcp_server_editor_form.moc"
