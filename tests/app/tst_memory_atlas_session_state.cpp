/*
 * Checks two of the scripts handed to the web page at document start: the saved view state and the
 * table of interface strings. Reports from the page arrive as QVariants, and an accepted one is
 * kept as text and written back into the next state script. A local state object is used where the
 * test needs an empty start, the shared one where lifetime matters.
 */
#include "app/atlas/MemoryAtlasSessionState.h"
#include "app/atlas/MemoryAtlasWebStrings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <QTest>

using vantor::MemoryAtlasSessionState;

class TestMemoryAtlasSessionState : public QObject
{
    Q_OBJECT

private slots:
    void reports()
    {
        MemoryAtlasSessionState state;
        QCOMPARE(state.documentStartScript(), u"window.QZT_STATE = null;");
        // Only a string holding a JSON object is kept: arrays, numbers, cut-off text and a
        // ready-made map are refused. The order matters, as the last row comes after the accepted
        // one to show that a refused report does not erase it.
        const struct
        {
            QVariant body;
            bool kept;
        } cases[] = {
                {QStringLiteral("[1]"), false},
                {QStringLiteral("{\"z\":"), false},
                {QStringLiteral("3"), false},
                {QVariant(QVariantMap {{QStringLiteral("z"), 2}}), false},
                {QStringLiteral("{\"z\":2}"), true},
                {QStringLiteral("\"text\""), false},
        };
        for (const auto &report : cases)
            QCOMPARE(state.acceptReport(report.body), report.kept);
        // Verbatim, and the ignored reports left it alone.
        QCOMPARE(state.stateJSON(), std::optional<QString>(QStringLiteral("{\"z\":2}")));
        QCOMPARE(state.documentStartScript(), u"window.QZT_STATE = {\"z\":2};");
        // The text is not reformatted: its own outer spaces survive, giving two spaces after `=`
        // and one before the semicolon.
        QVERIFY(state.acceptReport(QStringLiteral(" { \"zoom\" : 1.5 } ")));
        QCOMPARE(state.documentStartScript(), u"window.QZT_STATE =  { \"zoom\" : 1.5 } ;");
    }

    void sharedStateOutlivesPages()
    {
        // This state stays set for the rest of the process, so later tests must not expect the
        // shared object to be empty.
        QVERIFY(MemoryAtlasSessionState::shared().acceptReport(QStringLiteral("{\"k\":1}")));
        QCOMPARE(&MemoryAtlasSessionState::shared(), &MemoryAtlasSessionState::shared());
        QCOMPARE(MemoryAtlasSessionState::shared().documentStartScript(),
                 u"window.QZT_STATE = {\"k\":1};");
    }

    void stringsWithoutTranslations()
    {
        const QString script = vantor::MemoryAtlasWebStrings::stringsScript();
        const QString prefix = QStringLiteral("window.QZT_STRINGS = ");
        QVERIFY(script.startsWith(prefix));
        QVERIFY(script.endsWith(u';'));
        // Cutting off the prefix and the final semicolon leaves pure JSON. If it did not parse,
        // the object would be empty and the size check would fail.
        const QJsonObject strings =
                QJsonDocument::fromJson(script.mid(prefix.size()).chopped(1).toUtf8()).object();
        QCOMPARE(strings.size(), 41);
        QCOMPARE(strings.value(QLatin1StringView("tier.people")).toString(),
                 u"MemoryAtlas.Web.Tier.People");
        QCOMPARE(strings.value(QLatin1StringView("search.none")).toString(),
                 u"MemoryAtlas.Web.Search.NoMatches");
        // A set drops duplicates, so an id used for two of the 41 strings would leave 40 here.
        QSet<QString> ids;
        for (const auto &entry : vantor::MemoryAtlasWebStrings::table())
            ids.insert(QString::fromLatin1(entry.textId));
        QCOMPARE(ids.size(), 41);
    }
};

QTEST_GUILESS_MAIN(TestMemoryAtlasSessionState)
#include "tst_memory_atlas_session_state.moc"
