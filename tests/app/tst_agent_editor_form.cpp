/*
 * Pins down the rules of the plain functions behind the agent editor form: how typed text becomes
 * tool lists, modes, names and patch operations, and when two form snapshots count as equal. Most
 * checks come as a pair of slots, where the _data slot fills a table and the slot of the same name
 * runs once for each row through QFETCH. Optional results cannot sit in such a table directly, so
 * rows use -1 or a null QString for "no value" and the test turns that back. The rows share no
 * state, except that the translation test changes the application's translators and must put them
 * back.
 */
#include "app/agents/editor/AgentEditorForm.h"
#include "app/shell/AppSetup.h"

#include <QCoreApplication>
#include <QTranslator>

#include <QTest>

using namespace vantor;
using namespace vantor::app::agenteditor;

namespace {

// Handed to the functions as the home folder, so the expected results do not depend on who runs
// the test.
const QString home = u"/home/ann"_qs;

// Command names and contents are parallel lists, as are watch paths and globs: "a" goes with "1",
// and "/x" has no glob while "/y" has "*.md". The rows of snapshotEquality change this sample, so
// a new value here can alter what they prove.
FormSnapshot sampleSnapshot()
{
    FormSnapshot s;
    s.displayName = u"Coder"_qs;
    s.prompt = u"Write code"_qs;
    s.toolsList = u"Read, Write"_qs;
    s.toolsMode = ToolsMode::allow;
    s.temperature = 0.5;
    s.cwd = u"/srv"_qs;
    s.commandNames = {u"a"_qs, u"b"_qs};
    s.commandContents = {u"1"_qs, u"2"_qs};
    s.attachedSkillNames = {u"pdf"_qs, u"web"_qs};
    s.watchPaths = {u"/x"_qs, u"/y"_qs};
    s.watchGlobs = {std::nullopt, u"*.md"_qs};
    return s;
}

} // namespace

class TestAgentEditorForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshotEquality_data()
    {
        // The number picks a case in the switch of snapshotEquality; 0 has no case there, so the
        // copy stays untouched.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("equal");
        // Each row changes one thing of an equal copy.
        QTest::newRow("nothing") << 0 << true;
        QTest::newRow("skills re-added in another order") << 1 << true;
        QTest::newRow("commands reordered") << 2 << false;
        QTest::newRow("watched folders reordered") << 3 << false;
        QTest::newRow("pending image") << 4 << false;
        QTest::newRow("temperature not a number") << 5 << false;
        QTest::newRow("display name case") << 6 << false;
        QTest::newRow("absent folder against empty") << 7 << false;
        QTest::newRow("glob absent against empty") << 8 << false;
        QTest::newRow("approval mode") << 9 << false;
        QTest::newRow("checklist") << 10 << false;
    }

    void snapshotEquality()
    {
        QFETCH(int, change);
        QFETCH(bool, equal);
        const FormSnapshot original = sampleSnapshot();
        FormSnapshot other = original;
        switch (change) {
        case 1:
            // The skills are a set, so putting "pdf" in after "web" must not make the form look
            // changed.
            other.attachedSkillNames = {u"web"_qs};
            other.attachedSkillNames.insert(u"pdf"_qs);
            break;
        // Names and contents are swapped together, so each command keeps its content. The
        // snapshots still differ, because the order of the commands counts.
        case 2:
            other.commandNames = {u"b"_qs, u"a"_qs};
            other.commandContents = {u"2"_qs, u"1"_qs};
            break;
        // Paths and globs move together here too, which leaves order as the only difference.
        case 3:
            other.watchPaths = {u"/y"_qs, u"/x"_qs};
            other.watchGlobs = {u"*.md"_qs, std::nullopt};
            break;
        case 4:
            other.hasPendingImage = true;
            break;
        case 5:
            other.temperature = qQNaN();
            break;
        case 6:
            other.displayName = u"coder"_qs;
            break;
        case 7:
            other.cwd = QString();
            break;
        case 8:
            // An empty glob is a value and std::nullopt is none; the two must not compare equal.
            other.watchGlobs = {QString(), u"*.md"_qs};
            break;
        case 9:
            // The sample leaves approvalMode at its default, so this row also needs that default
            // to be something other than alwaysAsk.
            other.approvalMode = ApprovalMode::alwaysAsk;
            break;
        case 10:
            other.heartbeatChecklist = u"- check"_qs;
            break;
        }
        // Compares the outcome of == with the expected bool, since most rows expect the snapshots
        // to differ.
        QCOMPARE(other == original, equal);
        if (change == 5)
            QVERIFY(!(other == other)); // a NaN equals nothing, itself included
    }

    void parsedTools_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tools");
        // The text splits at its commas into "Read", " ", " Write", "" and " Bash "; the pieces
        // are trimmed and those left empty are dropped.
        QTest::newRow("blanks and doubled commas")
                << u"Read, , Write,, Bash "_qs << QStringList {u"Read"_qs, u"Write"_qs, u"Bash"_qs};
        QTest::newRow("only commas and blanks") << u" , ,, "_qs << QStringList();
        QTest::newRow("blank") << QString() << QStringList();
        QTest::newRow("tabs trimmed")
                << u"\tRead\t,Write"_qs << QStringList {u"Read"_qs, u"Write"_qs};
        // Only blanks and tabs are trimmed. QString::trimmed() would also strip the line break and
        // fail this row.
        QTest::newRow("line breaks kept")
                << u"Read\n, Write"_qs << QStringList {u"Read\n"_qs, u"Write"_qs};
        // The result is a list and not a set: "b" comes back twice and nothing is sorted.
        QTest::newRow("order and repeats kept")
                << u"b, a, b"_qs << QStringList {u"b"_qs, u"a"_qs, u"b"_qs};
        QTest::newRow("joined by a load")
                << u"Read, Write"_qs << QStringList {u"Read"_qs, u"Write"_qs};
    }

    void parsedTools()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tools);
        QCOMPARE(parsedToolsList(text), tools);
    }

    void modesFromText_data()
    {
        QTest::addColumn<QString>("text");
        // Both enums are stored as int so that one column can also say "not recognised".
        QTest::addColumn<int>("approval"); // -1: none
        QTest::addColumn<int>("tools");    // -1: none
        // Letter case decides which mode a text names: "Inherit" is an approval mode only,
        // "inherit" a tools mode only. Matching without regard to case would break this row and
        // the next.
        QTest::newRow("Inherit") << u"Inherit"_qs << int(ApprovalMode::inherit) << -1;
        QTest::newRow("inherit") << u"inherit"_qs << -1 << int(ToolsMode::inherit);
        QTest::newRow("Always approve")
                << u"Always approve"_qs << int(ApprovalMode::alwaysApprove) << -1;
        QTest::newRow("Always ask") << u"Always ask"_qs << int(ApprovalMode::alwaysAsk) << -1;
        QTest::newRow("always ask") << u"always ask"_qs << -1 << -1;
        QTest::newRow("allow") << u"allow"_qs << -1 << int(ToolsMode::allow);
        QTest::newRow("Deny") << u"Deny"_qs << -1 << -1;
        QTest::newRow("deny") << u"deny"_qs << -1 << int(ToolsMode::deny);
    }

    void modesFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, approval);
        QFETCH(int, tools);
        const std::optional<ApprovalMode> a = approvalModeFromText(text);
        const std::optional<ToolsMode> t = toolsModeFromText(text);
        QCOMPARE(a ? int(*a) : -1, approval);
        QCOMPARE(t ? int(*t) : -1, tools);
        // The text must survive the way there and back. The check for a value comes first because
        // reading an empty optional is undefined.
        if (a)
            QCOMPARE(textValue(*a), text);
        if (t)
            QCOMPARE(textValue(*t), text);
    }

    void approvalModeAndTheWireFlag()
    {
        // The round trip works only if autoApproveOf gives a different flag for each mode.
        for (const ApprovalMode mode : allApprovalModes())
            QCOMPARE(approvalModeOf(autoApproveOf(mode)), mode);
        // The loop would still pass if two modes had swapped their flags in both directions, so
        // these two lines fix what false and an absent flag mean.
        QCOMPARE(approvalModeOf(false), ApprovalMode::alwaysAsk);
        QCOMPARE(approvalModeOf(std::nullopt), ApprovalMode::inherit);
    }

    void modelPatchOperations()
    {
        // The function appends to the caller's list: a value gives a set operation, std::nullopt a
        // remove, and the path gets "agent" in front of the key.
        QList<AgentConfigPatchOperation> operations;
        appendAgentModelPatch(u"model_tier"_qs, JSONValue(u"large"_qs), operations);
        appendAgentModelPatch(u"temperature"_qs, std::nullopt, operations);
        QCOMPARE(operations.size(), 2);
        QCOMPARE(operations[0].kind, AgentConfigPatchOperation::Kind::set);
        QCOMPARE(operations[0].path, QStringList({u"agent"_qs, u"model_tier"_qs}));
        QCOMPARE(operations[0].value, JSONValue(u"large"_qs));
        QCOMPARE(operations[1].kind, AgentConfigPatchOperation::Kind::remove);
        QCOMPARE(operations[1].path, QStringList({u"agent"_qs, u"temperature"_qs}));
        // Applied, they change the model settings and keep the rest.
        const JSONValue patched = AgentConfigPatch::apply(
                operations, JSONValue::parse(R"({"agent":{"temperature":0.7,"model":"m"},"x":1})"));
        // Temperature 0.7 is gone and model_tier has been added, while "model" and the unrelated
        // "x" come through untouched.
        QCOMPARE(patched,
                 JSONValue::parse(R"({"agent":{"model":"m","model_tier":"large"},"x":1})"));
    }

    void skillDescriptions()
    {
        // "a" comes twice, with "x" and then "z". The first description wins, so a plain insert
        // for each pair, which overwrites, would be wrong here.
        const QMap<QString, QString> map = skillDescriptionsByName(
                {{u"a"_qs, u"x"_qs}, {u"b"_qs, u"y"_qs}, {u"a"_qs, u"z"_qs}});
        // The extra parentheses keep the commas of the braced map from being read as separate
        // macro arguments.
        QCOMPARE(map, (QMap<QString, QString> {{u"a"_qs, u"x"_qs}, {u"b"_qs, u"y"_qs}}));
        QVERIFY(skillDescriptionsByName({}).isEmpty());
    }

    void commandEntries()
    {
        // "b" is given before "a", but the entries come out ordered by name.
        const QList<CommandEntry> first =
                makeCommandEntries({{u"b"_qs, u"two"_qs}, {u"a"_qs, u"one"_qs}});
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[0].name, u"a"_qs);
        QCOMPARE(first[0].content, u"one"_qs);
        QCOMPARE(first[1].name, u"b"_qs);
        const QList<CommandEntry> again =
                makeCommandEntries({{u"b"_qs, u"two"_qs}, {u"a"_qs, u"one"_qs}});
        // Ids are made anew on each call, so equal names and contents do not give equal ids. An id
        // must not be kept across two calls as if it named the same command.
        QVERIFY(first[0].id != again[0].id);
        QVERIFY(first[0].id != first[1].id);
    }

    void activeHours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("office hours") << u"09:00-18:00"_qs << true;
        QTest::newRow("one-digit hour") << u"9:00-18:00"_qs << false;
        QTest::newRow("blanks around the hyphen") << u"09:00 - 18:00"_qs << false;
        // Only the shape is checked, two digits on each side of a colon; 99 passes as an hour and
        // as a minute.
        QTest::newRow("out of range passes") << u"99:99-00:00"_qs << true;
        QTest::newRow("blanks and tabs trimmed") << u" \t09:00-18:00\t "_qs << true;
        // The same trimming rule as for tool names: blanks and tabs go, a line break stays and
        // spoils the match.
        QTest::newRow("line break not trimmed") << u"09:00-18:00\n"_qs << false;
        // These are Arabic-Indic digits. The pattern must accept 0 to 9 only, not every character
        // Unicode counts as a digit.
        QTest::newRow("other digits") << u"٠٩:٠٠-١٨:٠٠"_qs << false;
        QTest::newRow("trailing text") << u"09:00-18:00x"_qs << false;
    }

    void activeHours()
    {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(matchesActiveHours(text), matches);
        // Two calls must return the same object, so the pattern is built once and shared.
        QCOMPARE(&activeHoursPattern(), &activeHoursPattern());
    }

    void folderWarning_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("warning"); // null: none
        const QString homeWarning = u"Watching your entire home directory is not recommended"_qs;
        const QString rootWarning = u"Watching the root filesystem is not recommended"_qs;
        const QString manyWarning =
                u"This folder may contain many projects — point to a specific project instead"_qs;
        QTest::newRow("tilde") << u"~"_qs << homeWarning;
        QTest::newRow("home path") << home << homeWarning;
        QTest::newRow("root") << u"/"_qs << rootWarning;
        QTest::newRow("~/Documents") << u"~/Documents"_qs << manyWarning;
        // A cell must have exactly the type of its column, so the joined text is made a QString
        // explicitly.
        QTest::newRow("Code_Projects") << QString(home + u"/Code_Projects"_qs) << manyWarning;
        QTest::newRow("Code_Tarvek") << u"~/Code_Tarvek"_qs << manyWarning;
        QTest::newRow("Dadeziz") << u"~/Dadeziz"_qs << manyWarning;
        // Folder names match with their exact case and only directly below home. This row and the
        // next two each break one part of that: the case, the depth and the missing trailing
        // slash.
        QTest::newRow("other case") << u"~/documents"_qs << QString();
        QTest::newRow("one level deeper") << u"~/Documents/app"_qs << QString();
        QTest::newRow("trailing slash") << u"~/Documents/"_qs << QString();
        QTest::newRow("outside home") << u"/srv/Documents"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("home with a slash") << QString(home + u'/') << QString();
        // It begins with the text of the home path but is another folder, so a bare prefix test
        // would be wrong.
        QTest::newRow("a sibling of home") << u"/home/anne"_qs << QString();
        QTest::newRow("tilde of another user") << u"~bob"_qs << QString();
    }

    void folderWarning()
    {
        QFETCH(QString, path);
        QFETCH(QString, warning);
        const std::optional<QString> got = watchedFolderWarning(path, home);
        QCOMPARE(got.value_or(QString()), warning);
        // value_or() above turns "no warning" into an empty string; this line still tells no
        // warning from an empty one.
        QCOMPARE(got.has_value(), !warning.isNull());
    }

    void changedName_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("loaded"); // null: none loaded
        QTest::addColumn<QString>("change"); // null: no change
        QTest::newRow("blanks around the loaded name")
                << u"  Coder \n"_qs << u"Coder"_qs << QString();
        // With no loaded name the typed text is compared with the agent name, "coder", and after
        // trimming the two are equal.
        QTest::newRow("blanks around the agent name") << u" coder "_qs << QString() << QString();
        QTest::newRow("another name") << u" Builder"_qs << u"Coder"_qs << u"Builder"_qs;
        // u""_qs is empty but not null, so this row expects a change to an empty name and not the
        // absence of a change.
        QTest::newRow("emptied") << QString() << u"Coder"_qs << u""_qs;
        // The typed text equals the agent name, yet it counts as a change because a loaded name,
        // "Coder", is the one compared.
        QTest::newRow("loaded name beats agent name") << u"coder"_qs << u"Coder"_qs << u"coder"_qs;
    }

    void changedName()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, loaded);
        QFETCH(QString, change);
        const std::optional<QString> loadedName =
                loaded.isNull() ? std::nullopt : std::optional<QString>(loaded);
        const std::optional<QString> got = changedDisplayName(displayName, loadedName, u"coder"_qs);
        QCOMPARE(got.has_value(), !change.isNull());
        if (got)
            QCOMPARE(*got, change);
    }

    void serversToSave()
    {
        MCPServerEntry stored;
        stored.command = u"run-a"_qs;
        const QMap<QString, MCPServerEntry> servers = mcpServersToSave(
                {u"a"_qs, u"b"_qs}, QMap<QString, MCPServerEntry> {{u"a"_qs, stored}});
        // value() gives a default entry for a missing key, so the size has to show that "b" is
        // really in the map before its value means anything.
        QCOMPARE(servers.size(), 2);
        QCOMPARE(servers.value(u"a"_qs), stored);
        QCOMPARE(servers.value(u"b"_qs), MCPServerEntry());
        QVERIFY(servers.value(u"b"_qs).toJson().isEmpty());
        // An absent map of stored servers acts like an empty one: the chosen name still gets a
        // default entry.
        QCOMPARE(mcpServersToSave({u"a"_qs}, std::nullopt).value(u"a"_qs), MCPServerEntry());
    }

    // The path label shortens the home folder only at a folder boundary.
    void homeAbbreviation_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("homeFolder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside home") << u"/home/ann/src/app"_qs << home << u"~/src/app"_qs;
        QTest::newRow("home itself") << home << home << u"~"_qs;
        QTest::newRow("home with a slash") << u"/home/ann/"_qs << home << u"~/"_qs;
        // "/home/annex" begins with "/home/ann", but the next character is no slash, so nothing is
        // shortened.
        QTest::newRow("a longer sibling name") << u"/home/annex"_qs << home << u"/home/annex"_qs;
        QTest::newRow("a sibling's folder") << u"/home/annex/x"_qs << home << u"/home/annex/x"_qs;
        QTest::newRow("outside") << u"/srv/data"_qs << home << u"/srv/data"_qs;
        QTest::newRow("empty") << QString() << home << QString();
        QTest::newRow("spaces") << u"   "_qs << home << u"   "_qs;
        QTest::newRow("already written with a tilde") << u"~/notes"_qs << home << u"~/notes"_qs;
        // The slash at the end of the home folder must not be swallowed or doubled: the result is
        // "~/src", not "~src".
        QTest::newRow("home given with a trailing slash")
                << u"/home/ann/src"_qs << u"/home/ann/"_qs << u"~/src"_qs;
        QTest::newRow("no home") << u"/home/ann"_qs << QString() << u"/home/ann"_qs;
        // With "/" as home every absolute path would lie inside it, so nothing is shortened.
        QTest::newRow("home is the root") << u"/etc"_qs << u"/"_qs << u"/etc"_qs;
        QTest::newRow("different letter case") << u"/Home/Ann/x"_qs << home << u"/Home/Ann/x"_qs;
    }

    void homeAbbreviation()
    {
        QFETCH(QString, path);
        QFETCH(QString, homeFolder);
        QFETCH(QString, shown);
        QCOMPARE(abbreviatedHomePath(path, homeFolder), shown);
    }

    void skillFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << QString() << QStringList {u"csv"_qs, u"pdf"_qs, u"web"_qs};
        QTest::newRow("only spaces and a line break")
                << u"  \n "_qs << QStringList {u"csv"_qs, u"pdf"_qs, u"web"_qs};
        QTest::newRow("capitals find lower case") << u"PDF"_qs << QStringList {u"pdf"_qs};
        QTest::newRow("description alone") << u"tables"_qs << QStringList {u"csv"_qs};
        // "e" is in the name "web" and in all three descriptions, so every skill stays, in the
        // order given.
        QTest::newRow("name or description")
                << u"e"_qs << QStringList {u"csv"_qs, u"pdf"_qs, u"web"_qs};
        QTest::newRow("trimmed before matching") << u"  web \t"_qs << QStringList {u"web"_qs};
        // The search text is looked for as one piece and is not split into words; "pd f" therefore
        // misses "pdf".
        QTest::newRow("one contiguous piece") << u"pd f"_qs << QStringList {};
        QTest::newRow("no match") << u"x"_qs << QStringList {};
        // Ignoring case has to work beyond ASCII: "ÉTÉ" finds "été" in the description of web.
        QTest::newRow("accented letters ignore case") << u"ÉTÉ"_qs << QStringList {u"web"_qs};
    }

    void skillFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        const QList<SkillSummary> skills {
                {u"csv"_qs, u"Reads spreadsheets and tables"_qs},
                {u"pdf"_qs, u"Reads PDF files"_qs},
                {u"web"_qs, u"Browses the web in été"_qs},
        };
        QStringList kept;
        for (const SkillSummary &skill : filteredSkills(skills, search))
            kept.append(skill.name);
        QCOMPARE(kept, names);
    }

    void shownSkillChips_data()
    {
        QTest::addColumn<bool>("defaultAgent");
        QTest::addColumn<QStringList>("attached");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("chips");
        // The names are attached as c, a but shown as a, c, because the installed list sets the
        // order; "zz" is not installed and gets no chip.
        QTest::newRow("named: installed order, unknown names left out")
                << false << QStringList {u"c"_qs, u"a"_qs, u"zz"_qs} << QStringList {}
                << QStringList {u"a"_qs, u"c"_qs};
        QTest::newRow("named: nothing attached")
                << false << QStringList {} << QStringList {u"a"_qs} << QStringList {};
        // The default agent ignores the attached names and shows what is installed less what is
        // disabled: a, b, c without b.
        QTest::newRow("default: all but the disabled")
                << true << QStringList {u"a"_qs} << QStringList {u"b"_qs, u"zz"_qs}
                << QStringList {u"a"_qs, u"c"_qs};
        QTest::newRow("default: nothing disabled") << true << QStringList {} << QStringList {}
                                                   << QStringList {u"a"_qs, u"b"_qs, u"c"_qs};
    }

    void shownSkillChips()
    {
        QFETCH(bool, defaultAgent);
        QFETCH(QStringList, attached);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, chips);
        const QList<SkillSummary> skills {{u"a"_qs}, {u"b"_qs}, {u"c"_qs}};
        QStringList shown;
        for (const SkillSummary &skill :
             shownSkills(skills, defaultAgent, QSet<QString>(attached.cbegin(), attached.cend()),
                         QSet<QString>(disabled.cbegin(), disabled.cend())))
            shown.append(skill.name);
        QCOMPARE(shown, chips);
    }

    // The warnings are English-text keys with translations.
    void folderWarningsAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("rootWarning");
        QTest::newRow("japanese") << u"ja"_qs
                                  << u"ルートファイルシステムの監視はおすすめしません"_qs;
        QTest::newRow("simplified chinese") << u"zh-Hans"_qs << u"不建议监视根文件系统"_qs;
        QTest::newRow("english") << u"en"_qs
                                 << u"Watching the root filesystem is not recommended"_qs;
    }

    void folderWarningsAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, rootWarning);
        QCoreApplication &app = *QCoreApplication::instance();
        // Remembers the translators already there, so that the loop below takes out only those
        // this row adds.
        const auto before = app.findChildren<QTranslator *>();
        vantor::app::installTranslations(app, {language});
        // The text has to be fetched while the new translators are installed.
        const std::optional<QString> warning = watchedFolderWarning(u"/"_qs, home);
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
        // Compared only after the clean-up: a failing QCOMPARE returns from the function at once
        // and would leave this row's language active for later tests.
        QCOMPARE(warning, std::optional<QString>(rootWarning));
    }
};

// Creates a QCoreApplication without a GUI, which folderWarningsAreTranslated reaches through
// instance().
QTEST_GUILESS_MAIN(TestAgentEditorForm)
#include "tst_agent_editor_form.moc"
