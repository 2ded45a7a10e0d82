/*
 * Checks the program's language handling from the stored language choice, through the translators
 * that are installed for it, to the translation tables themselves. The entry point sets the
 * application identity before it creates the application, and one test object then runs its slots
 * in turn. The tests that look up texts share the translators of the whole process, so a row that
 * reaches its end removes what it installed before the next row starts. The last two tests look at
 * data instead: one holds a page script against the table of strings handed to it, the other
 * parses the .ts files. The run depends on XDG_DATA_HOME, XDG_CONFIG_HOME and VANTOR_I18N_DIR in
 * the environment.
 */
#include "app/dashboard/DashboardVoiceCallPill.h"
#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/skills/SkillsPresentation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "core/Capabilities.h"
#include "core/Text.h"
#include "island/panel/IslandListPresentation.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

// Qt Test calls each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the rows with which the slot of the same name is then run, once per row.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt puts the organization name and the application name after the base folder. One folder
    // after the base therefore also shows that no separate organization folder is in the path.
    // Both XDG variables must be set: without them Qt falls back to folders under the home folder,
    // while the expected text would begin at the slash.
    void identityResolvesToBundleFolders()
    {
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                 QString(qEnvironmentVariable("XDG_DATA_HOME") + u"/run.morvane.quillmar"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                 QString(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/run.morvane.quillmar"));
    }

    // "appLanguage" names one of the offered languages exactly, or the
    // desktop's languages apply.
    void languageOverride_data()
    {
        // A QVariant rather than a QString, so that a setting that was never stored can be told
        // from one that holds an empty string.
        QTest::addColumn<QVariant>("appLanguage");
        QTest::addColumn<QStringList>("override");
        QTest::newRow("ja") << QVariant(u"ja"_qs) << QStringList {u"ja"_qs};
        QTest::newRow("zh-Hans") << QVariant(u"zh-Hans"_qs) << QStringList {u"zh-Hans"_qs};
        QTest::newRow("en") << QVariant(u"en"_qs) << QStringList {u"en"_qs};
        // The match is exact: "JA" is not "ja", so it counts as no choice and leaves no override.
        QTest::newRow("other letter case") << QVariant(u"JA"_qs) << QStringList {};
        // An empty value is written to the settings, yet must act like a missing one.
        QTest::newRow("empty") << QVariant(u""_qs) << QStringList {};
        QTest::newRow("unsupported") << QVariant(u"de"_qs) << QStringList {};
        // A default QVariant is invalid, which tells the test body to store no language at all.
        QTest::newRow("absent") << QVariant() << QStringList {};
    }

    // Writes the choice through one settings object, applies it, and reads the result through a
    // second object on the same file. An empty expected list means that the override key must be
    // gone.
    void languageOverride()
    {
        QFETCH(QVariant, appLanguage);
        QFETCH(QStringList, override);
        // Declared before both settings objects, so it is destroyed after them and the folder
        // outlives whatever still uses the file.
        QTemporaryDir dir;
        vantor::platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        // A stale override from an earlier start is replaced or removed.
        defaults.setValue(u"AppleLanguages"_qs, QStringList {u"fr"_qs});
        if (appLanguage.isValid())
            defaults.setValue(u"appLanguage"_qs, appLanguage);
        vantor::app::applyLanguageOverride(defaults);
        defaults.sync();

        vantor::platform::Defaults reread(dir.filePath(u"defaults.ini"_qs));
        // The presence of the key is checked apart from its value, because a missing key and a key
        // that holds an empty list both read back as an empty list.
        QCOMPARE(reread.contains(u"AppleLanguages"_qs), !override.isEmpty());
        QCOMPARE(reread.value(u"AppleLanguages"_qs).toStringList(), override);
        // Without an override the expected list comes from the locale of the machine that runs the
        // test, so it is computed here and not written out.
        QCOMPARE(vantor::app::preferredLanguages(reread),
                 override.isEmpty() ? QLocale().uiLanguages() : override);
    }

    // One process can hold one set of translators at a time, so the languages
    // are checked in turn with fresh translators.
    void keysResolvePerLanguage_data()
    {
        // The languages are the input, in order of preference. "loaded" is the name the installer
        // must return, and it also picks the expected texts from the tables in the test body.
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("header");
        // The capability gate's reasons, which are English-text keys.
        QTest::addColumn<QString>("audioReason");
        QTest::addColumn<QString>("processorReason");
        const QString audioEn = u"Needs a PulseAudio or PipeWire sound server."_qs;
        const QString processorEn = u"Needs a 64-bit x86 or ARM processor."_qs;
        const QString audioJa = u"PulseAudio または PipeWire のサウンドサーバーが必要です。"_qs;
        const QString processorJa = u"64 ビットの x86 または ARM プロセッサが必要です。"_qs;
        QTest::newRow("english") << QStringList {u"en-US"_qs} << u"en"_qs
                                 << u"Default working folder"_qs << audioEn << processorEn;
        QTest::newRow("japanese") << QStringList {u"ja-JP"_qs} << u"ja"_qs
                                  << u"デフォルトの作業フォルダ"_qs << audioJa << processorJa;
        // The request is a language tag with script and region, "zh-Hans-CN", while the name that
        // comes back is the one the table files use, "zh_CN".
        QTest::newRow("simplified chinese")
                << QStringList {u"zh-Hans-CN"_qs} << u"zh_CN"_qs << u"默认工作文件夹"_qs
                << u"需要 PulseAudio 或 PipeWire 声音服务器。"_qs
                << u"需要 64 位 x86 或 ARM 处理器。"_qs;
        // No table matches French, and the installer must then report "en" rather than an empty
        // name.
        QTest::newRow("unknown falls back to english")
                << QStringList {u"fr-FR"_qs} << u"en"_qs << u"Default working folder"_qs << audioEn
                << processorEn;
        // The order of the list decides: "de" has no table and is passed over, "ja" is taken, and
        // "zh" after it no longer counts although it has a table too.
        QTest::newRow("first known wins")
                << QStringList {u"de"_qs, u"ja"_qs, u"zh"_qs} << u"ja"_qs
                << u"デフォルトの作業フォルダ"_qs << audioJa << processorJa;
    }

    // Installs the translators for one row, compares groups of texts, and takes the translators
    // out again. Each group has a hash from the loaded language to its expected list. A language
    // added to the rows needs an entry in every such hash, since a missing entry yields an empty
    // list and the comparison fails.
    void keysResolvePerLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, loaded);
        QFETCH(QString, header);
        QFETCH(QString, audioReason);
        QFETCH(QString, processorReason);
        QCoreApplication &app = *QCoreApplication::instance();
        // Remembers the translators the application already owns, so that the cleanup at the end
        // removes only those this row added. This relies on the installer making the application
        // their parent.
        const auto before = app.findChildren<QTranslator *>();
        QCOMPARE(vantor::app::installTranslations(app, languages), loaded);
        // qtTrId returns the id itself when no translator knows it, so a missing key shows up in
        // the failure message as its own name.
        QCOMPARE(qtTrId("Settings.DefaultWorkingFolder.Header"), header);
        // Compared with a filled optional, so a gate that gives no reason at all fails here as
        // well, not only one that gives the wrong text.
        QCOMPARE(vantor::CapabilityGate::status(vantor::Capability::meetingCapture, false, {})
                         .unavailableReason,
                 std::optional<QString>(audioReason));
        // riscv64 belongs to neither of the processor families the reason names, and the test
        // passes it in instead of relying on the processor it runs on.
        QCOMPARE(vantor::CapabilityGate::status(vantor::Capability::episodicMemory, false,
                                                u"riscv64"_qs)
                         .unavailableReason,
                 std::optional<QString>(processorReason));
        // The channel titles: the services' own names in every language.
        QCOMPARE(vantor::localizedTitle(vantor::ChannelBucket::slack), u"Slack"_qs);
        QCOMPARE(vantor::localizedTitle(vantor::ChannelBucket::wecom), u"WeCom"_qs);
        const QHash<QString, QStringList> channels {
                {u"en"_qs,
                 {u"All channels"_qs, u"Favorites"_qs, u"Scheduled"_qs, u"Direct"_qs,
                  u"Other channels"_qs}},
                {u"ja"_qs,
                 {u"すべてのチャネル"_qs, u"お気に入り"_qs, u"スケジュール実行"_qs, u"直接"_qs,
                  u"その他のチャネル"_qs}},
                {u"zh_CN"_qs,
                 {u"全部渠道"_qs, u"收藏"_qs, u"定时任务"_qs, u"直接"_qs, u"其他渠道"_qs}}};
        // The inner parentheses are needed: without them the preprocessor would split the braced
        // list at its commas into extra macro arguments. The order of the buckets must match the
        // order of the expected texts above.
        QCOMPARE((QStringList {vantor::localizedTitle(vantor::ChannelBucket::all),
                               vantor::localizedTitle(vantor::ChannelBucket::favorite),
                               vantor::localizedTitle(vantor::ChannelBucket::scheduled),
                               vantor::localizedTitle(vantor::ChannelBucket::direct),
                               vantor::localizedTitle(vantor::ChannelBucket::other)}),
                 channels.value(loaded));
        // The agent editor's texts, its delete question with the agent's title.
        const QHash<QString, QStringList> editor {
                {u"en"_qs,
                 {u"Agent saved"_qs, u"General Agent"_qs,
                  u"Delete \"Writer\" and all its sessions? This cannot be undone."_qs}},
                {u"ja"_qs,
                 {u"エージェントを保存しました"_qs, u"汎用エージェント"_qs,
                  u"「Writer」とそのすべてのセッションを削除しますか？この操作は元に戻せません。"_qs}},
                {u"zh_CN"_qs,
                 {u"已保存智能体"_qs, u"通用智能体"_qs,
                  u"要删除“Writer”及其所有会话吗？此操作无法撤销。"_qs}}};
        // The name goes in after the lookup, because the %1 is part of the id. Each language then
        // places the name where its sentence needs it: at the start in Japanese, in the middle in
        // English and Chinese.
        QCOMPARE((QStringList {qtTrId("Agent saved"), qtTrId("General Agent"),
                               qtTrId("Delete \"%1\" and all its sessions? This cannot be undone.")
                                       .arg(u"Writer"_qs)}),
                 editor.value(loaded));
        // The catalogue's templates and the default agent's profile.
        const QHash<QString, QStringList> templates {
                {u"en"_qs, {u"Copy Writer"_qs, u"Morning News"_qs, u"General"_qs}},
                {u"ja"_qs, {u"コピーライター"_qs, u"朝のニュース"_qs, u"汎用"_qs}},
                {u"zh_CN"_qs, {u"文案撰稿人"_qs, u"早间新闻"_qs, u"通用"_qs}}};
        // These ids are dotted names, not English texts, so English needs a table entry too:
        // "AgentTemplate.Copywriter.Name" must read "Copy Writer".
        QCOMPARE((QStringList {qtTrId("AgentTemplate.Copywriter.Name"),
                               qtTrId("Template.News.Label"), qtTrId("Agent.Default.Category")}),
                 templates.value(loaded));
        // The connectors model's refresh notices.
        const QHash<QString, QStringList> refreshes {
                {u"en"_qs,
                 {u"Too many requests, retry in a moment"_qs,
                  u"Failed to refresh Teams bots — please try again"_qs}},
                {u"ja"_qs,
                 {u"リクエストが多すぎます。しばらくしてから再試行してください"_qs,
                  u"Teams ボットを更新できませんでした — もう一度お試しください"_qs}},
                {u"zh_CN"_qs, {u"请求过多，请稍后重试"_qs, u"无法刷新 Teams 机器人 — 请重试"_qs}}};
        // The id is the whole English sentence, the long dash included. A change of punctuation on
        // either side makes the lookup miss.
        QCOMPARE((QStringList {qtTrId("Too many requests, retry in a moment"),
                               qtTrId("Failed to refresh Teams bots — please try again")}),
                 refreshes.value(loaded));
        // The island's summary, whose keys the presentation picks from a
        // table: the count of rows that need attention with the plural of
        // the language.
        const auto summary = [](std::initializer_list<vantor::island::IslandSpriteState> states) {
            // Builds a list with one session for each given state, so a call such as
            // summary({working, error}) reads as the rows it stands for.
            vantor::island::IslandState state;
            for (const vantor::island::IslandSpriteState sprite : states) {
                vantor::island::IslandSession row;
                // The size before the append serves as the id, which gives "0", "1", "2" and so
                // keeps the rows apart.
                row.id = QString::number(state.sessions.size());
                row.spriteState = sprite;
                state.sessions.append(row);
            }
            return vantor::island::IslandListPresentation::summaryText(state);
        };
        using enum vantor::island::IslandSpriteState;
        // A waiting row is worded in two ways. With partial it is counted in "2 need attention",
        // and two working rows with error, partial and waiting give "2 running · 3 need
        // attention". With only a working row beside it, it has its own word: "1 running · 1
        // waiting".
        const QHash<QString, QStringList> island {
                {u"en"_qs,
                 {u"1 needs attention"_qs, u"2 need attention"_qs,
                  u"1 running · 1 needs attention"_qs, u"2 running · 3 need attention"_qs,
                  u"1 running · 1 waiting"_qs}},
                {u"ja"_qs,
                 {u"1 件に対応が必要"_qs, u"2 件に対応が必要"_qs,
                  u"1 件実行中 · 1 件に対応が必要"_qs, u"2 件実行中 · 3 件に対応が必要"_qs,
                  u"1 件実行中 · 1 件応答待ち"_qs}},
                {u"zh_CN"_qs,
                 {u"1 个需要处理"_qs, u"2 个需要处理"_qs, u"1 个运行中 · 1 个需要处理"_qs,
                  u"2 个运行中 · 3 个需要处理"_qs, u"1 个运行中 · 1 个等待"_qs}}};
        // The first case needs the English singular "needs", the second the plural "need".
        // Japanese and Chinese have one form for both.
        QCOMPARE((QStringList {summary({error}), summary({partial, waiting}),
                               summary({working, error}),
                               summary({working, working, error, partial, waiting}),
                               summary({working, waiting})}),
                 island.value(loaded));
        // English-text keys stay readable in English.
        if (loaded == u"en")
            QCOMPARE(qtTrId("Starting engine…"), u"Starting engine…"_qs);
        // Small words: no spaces around a name where the language uses none,
        // the monthly allowance in words.
        const QHash<QString, QStringList> small {
                {u"en"_qs, {u"Talk to Writer"_qs, u"Monthly Tokens"_qs}},
                {u"ja"_qs, {u"Writerと話す"_qs, u"月間トークン"_qs}},
                {u"zh_CN"_qs, {u"与Writer通话"_qs, u"每月额度"_qs}}};
        // The spacing around the name belongs to the translated text, not to the caller: "Talk to
        // Writer" has a space, "Writerと話す" has none.
        QCOMPARE((QStringList {qtTrId("Voice.CallCTA.Talk").arg(u"Writer"_qs),
                               qtTrId("Monthly Tokens")}),
                 small.value(loaded));
        // Texts the code makes of others and of what it is sent, in the
        // language: the scanners' usual verdicts, the island window's name
        // (what a screen reader and the task switcher read), a trigger's
        // label put into the call hint without a space where Chinese or
        // Japanese meets its own, the page size of the Artifacts pager.
        vantor::app::DashboardVoiceCallPill::Inputs idle;
        // This label is itself translated first, so the hint joins two translated texts. In
        // Japanese it ends in a Japanese character, and the rest of the hint follows without a
        // space.
        idle.triggerLabel = qtTrId("zop.gesture.doubletap.left");
        // The counterpart with a label that no language changes. It ends in the Latin letter K, so
        // the space before the Chinese or Japanese part stays: "Ctrl+Shift+K で通話を開始".
        vantor::app::DashboardVoiceCallPill::Inputs shortcut;
        shortcut.triggerLabel = u"Ctrl+Shift+K"_qs;
        const QHash<QString, QStringList> made {
                {u"en"_qs,
                 {u"VirusTotal: Clean · Yarnbeck: No Findings"_qs, u"Vantor Island"_qs,
                  u"Double-tap left Alt to start a call"_qs, u"Ctrl+Shift+K to start a call"_qs,
                  u"20 per page"_qs}},
                {u"ja"_qs,
                 {u"VirusTotal: 問題なし · Yarnbeck: 検出なし"_qs, u"Vantor アイランド"_qs,
                  u"左 Alt をダブルタップで通話を開始"_qs, u"Ctrl+Shift+K で通話を開始"_qs,
                  u"20 件ずつ表示"_qs}},
                {u"zh_CN"_qs,
                 {u"VirusTotal: 安全 · Yarnbeck: 未发现问题"_qs, u"Vantor 灵动岛"_qs,
                  u"双击左 Alt 键开始通话"_qs, u"Ctrl+Shift+K 开始通话"_qs, u"每页 20 个"_qs}}};
        // The verdicts go in as lower-case English words and must come out in the language, joined
        // by a middle dot; the third value is left unset and adds nothing to the line. A hint that
        // is absent becomes an empty string, which equals none of the expected texts and so fails
        // the comparison.
        QCOMPARE((QStringList {
                         vantor::app::SkillsPresentation::securityLine(vantor::SecurityScan {
                                 u"clean"_qs, u"no findings"_qs, std::nullopt}),
                         qtTrId("Island.WindowTitle"),
                         vantor::app::DashboardVoiceCallPill::startHint(idle).value_or(QString()),
                         vantor::app::DashboardVoiceCallPill::startHint(shortcut).value_or(
                                 QString()),
                         qtTrId("PublishedFiles.PageSize.OptionFormat").arg(20)}),
                 made.value(loaded));
        // A count's label takes the plural its number asks for.
        const QHash<QString, QStringList> counted {
                {u"en"_qs,
                 {u"Artifacts"_qs, u"Artifact"_qs, u"Artifacts"_qs, u"Sources"_qs, u"Source"_qs,
                  u"Sources"_qs}},
                {u"ja"_qs,
                 {u"成果物"_qs, u"成果物"_qs, u"成果物"_qs, u"ソース"_qs, u"ソース"_qs,
                  u"ソース"_qs}},
                {u"zh_CN"_qs,
                 {u"产物"_qs, u"产物"_qs, u"产物"_qs, u"来源"_qs, u"来源"_qs, u"来源"_qs}}};
        // The number only picks the plural form and does not appear in the label. In English 0 and
        // 21 take the plural and 1 the singular; 21 shows that the whole number counts and not its
        // last digit.
        QCOMPARE((QStringList {
                         qtTrId("TaskInspector.Artifacts", 0), qtTrId("TaskInspector.Artifacts", 1),
                         qtTrId("TaskInspector.Artifacts", 21), qtTrId("TaskInspector.Sources", 0),
                         qtTrId("TaskInspector.Sources", 1), qtTrId("TaskInspector.Sources", 2)}),
                 counted.value(loaded));
        // Qt's own words, which the built-in file dialogs' buttons read, come
        // in the same language.
        const QHash<QString, QStringList> qtWords {{u"en"_qs, {u"Open"_qs, u"Cancel"_qs}},
                                                   {u"ja"_qs, {u"開く"_qs, u"キャンセル"_qs}},
                                                   {u"zh_CN"_qs, {u"打开"_qs, u"取消"_qs}}};
        // Looked up by context and source text instead of by id, as Qt does for its own strings.
        // In Japanese and Chinese this passes only if a table with Qt's strings was installed too;
        // in English the source text itself is the expected answer.
        QCOMPARE((QStringList {QCoreApplication::translate("QPlatformTheme", "Open"),
                               QCoreApplication::translate("QPlatformTheme", "Cancel")}),
                 qtWords.value(loaded));
        // A translator left behind would still be asked for ids the next language lacks, and could
        // hide a missing key with a text from this row. The loop runs over a returned list, so
        // deleting the application's children meanwhile does not disturb it.
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    }

    // Every message of the Japanese and Chinese tables is translated: none
    // unfinished or empty, none left in English (but for the names and
    // samples that read the same in every language), and each keeps the
    // placeholders of its English text. The tables are read from the source
    // tree (VANTOR_I18N_DIR); scripts/update-translations adds what the code
    // asks for and this names what is still to translate.
    // Every text the transcript page shows comes from the table the host
    // hands it in the person's language: a key missing there would show
    // its English fallback in every language.
    void transcriptPageTextsComeFromTheTable()
    {
        // The script is read from the resources built into the test program, not from the source
        // folder.
        QFile script(u":/Vantor/Chat/WebView/message-list.js"_qs);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(script.readAll());
        const QJsonObject table = vantor::MessageWebViewCoordinator::localizedStrings();
        // Finds t('key') and lt('key') with a key made of letters alone. The word boundary keeps
        // out calls whose name merely ends in t: in split('x') the t follows another letter, so
        // nothing matches.
        static const QRegularExpression lookup(u"\\bl?t\\('([A-Za-z]+)'"_qs);
        QStringList missing;
        int lookups = 0;
        for (auto match = lookup.globalMatch(source); match.hasNext();) {
            ++lookups;
            const QString key = match.next().captured(1);
            // A key that is looked up several times is reported once.
            if (!table.contains(key) && !missing.contains(key))
                missing.append(key);
        }
        // Guards the search itself: if the script changed its way of looking up texts, the pattern
        // would find nothing, no key would be missing, and the test would pass without checking
        // anything.
        QVERIFY(lookups > 20);
        QVERIFY2(missing.isEmpty(), qPrintable(u"not in the table: "_qs + missing.join(u", ")));
    }

    void everyMessageIsTranslated_data()
    {
        // The file name does more than open the table: it also selects the rules on word choice
        // and on colons that apply to it, so a renamed file needs those adapted.
        QTest::addColumn<QString>("file");
        QTest::newRow("japanese") << u"vantor_ja.ts"_qs;
        QTest::newRow("simplified chinese") << u"vantor_zh_CN.ts"_qs;
    }

    // Works in three passes: it reads all messages into a list, gathers from them the names the
    // table translates, then checks each message against the rules. The names must be complete
    // before the checks start, because a message may use a name that is defined further down the
    // file. Problems are collected instead of ending the test at the first, so one run lists them
    // all.
    void everyMessageIsTranslated()
    {
        QFETCH(QString, file);
        const QString folder = qEnvironmentVariable("VANTOR_I18N_DIR");
        // Stops here with a clear message; an empty folder would turn the path into one at the
        // root of the file system.
        QVERIFY2(!folder.isEmpty(), "VANTOR_I18N_DIR names the translation files' folder");
        QFile ts(folder + u'/' + file);
        QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(ts.fileName()));
        // Names of services, products and samples, and marks, the same in
        // every language.
        static const QSet<QString> sameEverywhere {u"Vantor"_qs,
                                                   u"Vantor Dadeziz"_qs,
                                                   u"Dadeziz"_qs,
                                                   u"Vantor Voice"_qs,
                                                   u"English"_qs,
                                                   u"OK"_qs,
                                                   u"Slack"_qs,
                                                   u"LINE"_qs,
                                                   u"Lark"_qs,
                                                   u"Feishu"_qs,
                                                   u"WeCom"_qs,
                                                   u"WeChat"_qs,
                                                   u"Microsoft Teams"_qs,
                                                   u"PDF"_qs,
                                                   u"URL"_qs,
                                                   u"Web"_qs,
                                                   u"Credits"_qs,
                                                   u"v%1"_qs,
                                                   u"you@example.com"_qs,
                                                   u"#general"_qs,
                                                   u"#launch-room"_qs,
                                                   u"#project-alpha"_qs,
                                                   u"vantor-notes"_qs,
                                                   u"bot_secret"_qs,
                                                   u"app_secret"_qs,
                                                   u"acme-marketing"_qs,
                                                   u"LINE Dadeziz"_qs,
                                                   u"Growth Ops"_qs,
                                                   u"WeChat Wrenlet"_qs,
                                                   u"Zelka"_qs,
                                                   u"Quon"_qs,
                                                   u"Ilvo"_qs,
                                                   u"Tarrin"_qs,
                                                   u"Pavo"_qs,
                                                   u"Nesh"_qs,
                                                   u"Velda"_qs,
                                                   u"Brisa"_qs,
                                                   u"Halvy"_qs,
                                                   u"Tuvia"_qs};
        // One word for one thing: the words a table does not use, with its own.
        static const QHash<std::pair<QString, QString>, QString> otherWords {
                {{u"vantor_ja.ts"_qs, u"ブラウザー"_qs}, u"ブラウザ"_qs},
                {{u"vantor_zh_CN.ts"_qs, u"电脑操控"_qs}, u"电脑操作"_qs},
                {{u"vantor_zh_CN.ts"_qs, u"电脑控制"_qs}, u"电脑操作"_qs}};
        // Matches %1 and %L1, the plural's %n, and the forms %lld and %@.
        static const QRegularExpression placeholder(u"%(?:L?[0-9]|n|lld|@)"_qs);
        // Two Latin letters in a row make a word. A source such as "%1 · %2" has none and may stay
        // the same in a translation.
        static const QRegularExpression word(u"[A-Za-z]{2,}"_qs);
        // A source already written in Chinese or Japanese (the questionnaire's).
        static const QRegularExpression cjk(u"[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"_qs);
        // Sorted, because a translation may change the order: "%1 of %2" and "%2 %1" give equal
        // lists. Repeats are kept, so dropping one of two %1 is noticed.
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const auto &match : placeholder.globalMatch(text))
                found << match.captured();
            found.sort();
            return found;
        };
        // One message as the file has it. The type is empty for a finished translation. A plain
        // message has one text, a plural one (numerus) has a text for each of its forms.
        struct Message
        {
            QString id;
            QString source;
            QString type;
            QStringList texts;
            bool numerus = false;
        };
        QList<Message> messages;
        QXmlStreamReader xml(&ts);
        Message current;
        // The reader goes forward only, so the fields are gathered while its elements pass and the
        // message is stored at its end tag. The loop also ends on malformed XML, which is why the
        // error is checked after it.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"message") {
                // Cleared at each start tag, or the plural forms of one message would pile up in
                // the next.
                current = {};
                current.id = xml.attributes().value(u"id"_qs).toString();
                current.numerus = xml.attributes().value(u"numerus"_qs) == u"yes";
            } else if (xml.isStartElement() && xml.name() == u"source") {
                current.source = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"translation") {
                current.type = xml.attributes().value(u"type"_qs).toString();
                // The translation of a plural message holds child elements, and readElementText
                // raises an error on those by default. Its forms are read one at a time by the
                // numerusform branch.
                if (!current.numerus)
                    current.texts = {xml.readElementText()};
            } else if (xml.isStartElement() && xml.name() == u"numerusform") {
                current.texts << xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"message") {
                messages.append(current);
            }
        }
        // The names the table gives a thing: a message whose source is a
        // capitalised name and whose translation holds no Latin letter.
        static const QRegularExpression capitalisedName(u"^[A-Z][a-z]+(?: [A-Z][a-z]+)*$"_qs);
        static const QRegularExpression latin(u"[A-Za-z]"_qs);
        // From the English name to its translation, for example "Artifacts" to 成果物. When the same
        // source occurs more than once, the first translation counts.
        QHash<QString, QString> names;
        for (const Message &message : std::as_const(messages)) {
            // Only finished, plain messages may define a name. One whose translation keeps a Latin
            // letter is left out, since English in it is then intended.
            if (!message.numerus && message.type.isEmpty() && message.texts.size() == 1
                && capitalisedName.match(message.source).hasMatch()
                && !message.texts.first().contains(latin) && !names.contains(message.source))
                names.insert(message.source, message.texts.first());
        }
        // Three or more lower-case letters that touch no other Latin letter: "token" matches,
        // while "id" is too short and "iPhone" has a capital in it.
        static const QRegularExpression lowerWord(u"(?<![A-Za-z])[a-z]{3,}(?![A-Za-z])"_qs);
        // Finds the word only where no Latin letter touches it, so "token" is not found in
        // "tokens". The word is escaped because it is looked for as plain text, not as a pattern.
        const auto wholeWord = [](const QString &text, const QString &w) {
            return QRegularExpression(u"(?<![A-Za-z])"_qs + QRegularExpression::escape(w)
                                      + u"(?![A-Za-z])"_qs)
                    .globalMatch(text);
        };
        // Characters that, next to a name, show it to be a piece of something longer: ASCII
        // letters and digits, and the marks found in paths, file names and code.
        const auto asciiNamePart = [](QChar c) {
            return c.unicode() < 0x80
                    && (c.isLetterOrNumber() || QStringView(u"/~._-`").contains(c));
        };
        QStringList problems;
        for (const Message &message : std::as_const(messages)) {
            // Entries the translation tools keep for texts the code no longer has; they are not
            // shown, so they need not be complete.
            if (message.type == u"vanished" || message.type == u"obsolete")
                continue;
            const QString where = u"%1: \"%2\""_qs.arg(file, message.id);
            const QString &source = message.source;
            // There is no continue here: an unfinished message may already have a text, and that
            // text is checked like the others.
            if (message.type == u"unfinished")
                problems << where + u" is unfinished"_qs;
            for (const QString &text : message.texts) {
                if (text.trimmed().isEmpty()) {
                    problems << where + u" has no translation"_qs;
                    // A blank text would also fail the placeholder check, so it is reported once
                    // and left.
                    continue;
                }
                // Placeholders are taken out first, or the letters of %lld would count as an
                // English word.
                QString letters = source;
                letters.remove(placeholder);
                // The exceptions are compared with the whole source: "Slack" may stay as it is, a
                // longer sentence with Slack in it may not.
                if (!message.numerus && text == source && letters.contains(word)
                    && !source.contains(cjk) && !sameEverywhere.contains(source))
                    problems << where + u" is left in English"_qs;
                // Plural messages are exempt, since a form for one item may leave out the number.
                if (!message.numerus && placeholders(text) != placeholders(source))
                    problems << where + u" changes the placeholders of \""_qs + source + u'"';
                // The text is searched for the unwanted word anywhere in it, and only in the file
                // the word is listed for. ブラウザー is longer than the accepted ブラウザ, so the accepted
                // word does not set it off.
                for (auto w = otherWords.cbegin(); w != otherWords.cend(); ++w)
                    if (file == w.key().first && text.contains(w.key().second))
                        problems << where + u" says "_qs + w.key().second
                                        + u" where the table says "_qs + w.value();
                // The remaining rules are about English among Chinese or Japanese and about its
                // typesetting, so a text without such characters is done here.
                if (!text.contains(cjk))
                    continue;
                // A space takes the place of each placeholder, so that its letters are not read as
                // a word and the text on its two sides does not run together.
                QString bare = text;
                bare.replace(placeholder, u" "_qs);
                // An English word the source does not have as it is: a word
                // left untranslated ("token"), not a command or a name kept.
                for (const auto &match : lowerWord.globalMatch(bare)) {
                    // A word that the source has in the same lower-case spelling was kept on
                    // purpose, such as a command; any other is reported.
                    if (!wholeWord(source, match.captured()).hasNext())
                        problems << where + u" keeps the English word \""_qs + match.captured()
                                        + u'"';
                }
                // A name the table translates, left in English: one name
                // for one thing ("Computer Use" where the table says
                // コンピューター操作), unless it is part of a longer name or
                // of a path.
                for (auto name = names.cbegin(); name != names.cend(); ++name) {
                    // A name can occur several times in a text, and each place is judged by its
                    // own neighbours.
                    for (auto found = wholeWord(bare, name.key()); found.hasNext();) {
                        const QRegularExpressionMatch match = found.next();
                        const QStringView before = QStringView(bare).first(match.capturedStart());
                        const QStringView after = QStringView(bare).sliced(match.capturedEnd());
                        // Looks past one space at most, so that a neighbouring word is seen as
                        // well as a character that touches the name directly.
                        const QStringView beforeWord =
                                before.endsWith(u' ') ? before.chopped(1) : before;
                        const QStringView afterWord =
                                after.startsWith(u' ') ? after.sliced(1) : after;
                        // Skips a name that is part of something longer. With the name "Computer
                        // Use", "Computer Use を開く" is reported, since nothing stands before it and
                        // a Japanese character follows. "Computer Use Agent" is skipped for the
                        // capital A after it, and a name after a slash is skipped as part of a
                        // path.
                        if ((!beforeWord.isEmpty()
                             && (asciiNamePart(beforeWord.back())
                                 || (before.endsWith(u' ') && beforeWord.back().isUpper())))
                            || (!afterWord.isEmpty() && afterWord.front().unicode() < 0x80
                                && afterWord.front().isUpper()))
                            continue;
                        problems << where + u" says "_qs + name.key() + u" where the table says "_qs
                                        + name.value();
                    }
                }
                // Set as Chinese and Japanese are set: no space between two
                // of their characters, their own punctuation beside them,
                // no run of spaces.
                for (qsizetype i = 1; i + 1 < text.size(); ++i) {
                    // The loop leaves out the first and last character, so both neighbours exist.
                    // A space between Latin and Japanese is accepted, as in "Alt を"; only one with
                    // such characters on both sides is reported.
                    if (text.at(i) == u' ' && text::isCJK(text.at(i - 1))
                        && text::isCJK(text.at(i + 1)))
                        problems << where + u" has a space inside \""_qs + text.mid(i - 1, 3)
                                        + u'"';
                }
                const bool chinese = file.contains(u"zh"_qs);
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const QChar c = text.at(i);
                    // The colon differs by language. In Chinese it is treated like the other
                    // marks, so "状态: 好" is reported. In Japanese it is reported only when no space
                    // follows: "状態: 良" passes, "状態:良" does not.
                    const bool mark = QStringView(u",;!?").contains(c) || (c == u':' && chinese);
                    const bool tightColon = c == u':' && !chinese && i + 1 < text.size()
                            && !text.at(i + 1).isSpace();
                    if (!mark && !tightColon)
                        continue;
                    // One Chinese or Japanese neighbour is enough. The index is tested first,
                    // because a mark at either end of the text has a neighbour on one side only.
                    if ((i > 0 && text::isCJK(text.at(i - 1)))
                        || (i + 1 < text.size() && text::isCJK(text.at(i + 1))))
                        problems << where + u" has the ASCII \""_qs + c
                                        + u"\" beside Chinese or Japanese"_qs;
                }
                if (text.contains(u"  "))
                    problems << where + u" has a run of spaces"_qs;
            }
        }
        // Counts all messages that were read, including the vanished and obsolete ones the checks
        // skip.
        const qsizetype count = messages.size();
        // Comes before the results are judged: a file that breaks off half-way gives a short list,
        // and its missing messages would otherwise go unnoticed.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A table that is empty or far too short would have no problems to report, so a least size
        // is asked for.
        QVERIFY(count > 1000);
        // Each on a line of its own: a failure message is cut after a kilobyte.
        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        // Carries only the number; the details are in the warnings printed just before.
        QVERIFY2(problems.isEmpty(),
                 qPrintable(u"%1 messages to translate (above)"_qs.arg(problems.size())));
    }
};

// The exit code is what qExec returns: zero when all tests pass, otherwise not zero.
int main(int argc, char **argv)
{
    // Set before the application object exists, so the identity is in place for whatever the
    // application or the tests derive from it, such as the folders the first test checks.
    vantor::app::setApplicationIdentity();
    QCoreApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translations.moc"
