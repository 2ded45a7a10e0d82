#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "core/Capabilities.h"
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

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QTest::addColumn<QVariant>("appLanguage");
        QTest::addColumn<QStringList>("override");
        QTest::newRow("ja") << QVariant(u"ja"_qs) << QStringList {u"ja"_qs};
        QTest::newRow("zh-Hans") << QVariant(u"zh-Hans"_qs) << QStringList {u"zh-Hans"_qs};
        QTest::newRow("en") << QVariant(u"en"_qs) << QStringList {u"en"_qs};
        QTest::newRow("other letter case") << QVariant(u"JA"_qs) << QStringList {};
        QTest::newRow("empty") << QVariant(u""_qs) << QStringList {};
        QTest::newRow("unsupported") << QVariant(u"de"_qs) << QStringList {};
        QTest::newRow("absent") << QVariant() << QStringList {};
    }

    void languageOverride()
    {
        QFETCH(QVariant, appLanguage);
        QFETCH(QStringList, override);
        QTemporaryDir dir;
        vantor::platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        // A stale override from an earlier start is replaced or removed.
        defaults.setValue(u"AppleLanguages"_qs, QStringList {u"fr"_qs});
        if (appLanguage.isValid())
            defaults.setValue(u"appLanguage"_qs, appLanguage);
        vantor::app::applyLanguageOverride(defaults);
        defaults.sync();

        vantor::platform::Defaults reread(dir.filePath(u"defaults.ini"_qs));
        QCOMPARE(reread.contains(u"AppleLanguages"_qs), !override.isEmpty());
        QCOMPARE(reread.value(u"AppleLanguages"_qs).toStringList(), override);
        QCOMPARE(vantor::app::preferredLanguages(reread),
                 override.isEmpty() ? QLocale().uiLanguages() : override);
    }

    // One process can hold one set of translators at a time, so the languages
    // are checked in turn with fresh translators.
    void keysResolvePerLanguage_data()
    {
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
        QTest::newRow("simplified chinese")
                << QStringList {u"zh-Hans-CN"_qs} << u"zh_CN"_qs << u"默认工作文件夹"_qs
                << u"需要 PulseAudio 或 PipeWire 声音服务器。"_qs
                << u"需要 64 位 x86 或 ARM 处理器。"_qs;
        QTest::newRow("unknown falls back to english")
                << QStringList {u"fr-FR"_qs} << u"en"_qs << u"Default working folder"_qs << audioEn
                << processorEn;
        QTest::newRow("first known wins")
                << QStringList {u"de"_qs, u"ja"_qs, u"zh"_qs} << u"ja"_qs
                << u"デフォルトの作業フォルダ"_qs << audioJa << processorJa;
    }

    void keysResolvePerLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, loaded);
        QFETCH(QString, header);
        QFETCH(QString, audioReason);
        QFETCH(QString, processorReason);
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        QCOMPARE(vantor::app::installTranslations(app, languages), loaded);
        QCOMPARE(qtTrId("Settings.DefaultWorkingFolder.Header"), header);
        QCOMPARE(vantor::CapabilityGate::status(vantor::Capability::meetingCapture, false, {})
                         .unavailableReason,
                 std::optional<QString>(audioReason));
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
        QCOMPARE((QStringList {qtTrId("Agent saved"), qtTrId("General Agent"),
                               qtTrId("Delete \"%1\" and all its sessions? This cannot be undone.")
                                       .arg(u"Writer"_qs)}),
                 editor.value(loaded));
        // The catalogue's templates and the default agent's profile.
        const QHash<QString, QStringList> templates {
                {u"en"_qs, {u"Copy Writer"_qs, u"Morning News"_qs, u"General"_qs}},
                {u"ja"_qs, {u"コピーライター"_qs, u"朝のニュース"_qs, u"汎用"_qs}},
                {u"zh_CN"_qs, {u"文案撰稿人"_qs, u"早间新闻"_qs, u"通用"_qs}}};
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
        QCOMPARE((QStringList {qtTrId("Too many requests, retry in a moment"),
                               qtTrId("Failed to refresh Teams bots — please try again")}),
                 refreshes.value(loaded));
        // The island's summary, whose keys the presentation picks from a
        // table: the count of rows that need attention with the plural of
        // the language.
        const auto summary = [](std::initializer_list<vantor::island::IslandSpriteState> states) {
            vantor::island::IslandState state;
            for (const vantor::island::IslandSpriteState sprite : states) {
                vantor::island::IslandSession row;
                row.id = QString::number(state.sessions.size());
                row.spriteState = sprite;
                state.sessions.append(row);
            }
            return vantor::island::IslandListPresentation::summaryText(state);
        };
        using enum vantor::island::IslandSpriteState;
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
        QCOMPARE((QStringList {qtTrId("Voice.CallCTA.Talk").arg(u"Writer"_qs),
                               qtTrId("Monthly Tokens")}),
                 small.value(loaded));
        // Qt's own words, which the built-in file dialogs' buttons read, come
        // in the same language.
        const QHash<QString, QStringList> qtWords {{u"en"_qs, {u"Open"_qs, u"Cancel"_qs}},
                                                   {u"ja"_qs, {u"開く"_qs, u"キャンセル"_qs}},
                                                   {u"zh_CN"_qs, {u"打开"_qs, u"取消"_qs}}};
        QCOMPARE((QStringList {QCoreApplication::translate("QPlatformTheme", "Open"),
                               QCoreApplication::translate("QPlatformTheme", "Cancel")}),
                 qtWords.value(loaded));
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
        QFile script(u":/Vantor/Chat/WebView/message-list.js"_qs);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(script.readAll());
        const QJsonObject table = vantor::MessageWebViewCoordinator::localizedStrings();
        static const QRegularExpression lookup(u"\\bl?t\\('([A-Za-z]+)'"_qs);
        QStringList missing;
        int lookups = 0;
        for (auto match = lookup.globalMatch(source); match.hasNext();) {
            ++lookups;
            const QString key = match.next().captured(1);
            if (!table.contains(key) && !missing.contains(key))
                missing.append(key);
        }
        QVERIFY(lookups > 20);
        QVERIFY2(missing.isEmpty(), qPrintable(u"not in the table: "_qs + missing.join(u", ")));
    }

    void everyMessageIsTranslated_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("japanese") << u"vantor_ja.ts"_qs;
        QTest::newRow("simplified chinese") << u"vantor_zh_CN.ts"_qs;
    }

    void everyMessageIsTranslated()
    {
        QFETCH(QString, file);
        const QString folder = qEnvironmentVariable("VANTOR_I18N_DIR");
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
                {{u"vantor_ja.ts"_qs, u"ブラウザー"_qs}, u"ブラウザ"_qs}};
        static const QRegularExpression placeholder(u"%(?:L?[0-9]|n|lld|@)"_qs);
        static const QRegularExpression word(u"[A-Za-z]{2,}"_qs);
        // A source already written in Chinese or Japanese (the questionnaire's).
        static const QRegularExpression cjk(u"[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"_qs);
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const auto &match : placeholder.globalMatch(text))
                found << match.captured();
            found.sort();
            return found;
        };
        QStringList problems;
        int messages = 0;
        QXmlStreamReader xml(&ts);
        QString id, source, type, translation;
        QStringList forms;
        bool numerus = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"message") {
                id = xml.attributes().value(u"id"_qs).toString();
                numerus = xml.attributes().value(u"numerus"_qs) == u"yes";
                source.clear();
                translation.clear();
                type.clear();
                forms.clear();
            } else if (xml.isStartElement() && xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"translation") {
                type = xml.attributes().value(u"type"_qs).toString();
                if (!numerus)
                    translation = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"numerusform") {
                forms << xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"message") {
                ++messages;
                if (type == u"vanished" || type == u"obsolete")
                    continue;
                const QString where = u"%1: \"%2\""_qs.arg(file, id);
                const QStringList texts = numerus ? forms : QStringList {translation};
                if (type == u"unfinished")
                    problems << where + u" is unfinished"_qs;
                for (const QString &text : texts) {
                    if (text.trimmed().isEmpty()) {
                        problems << where + u" has no translation"_qs;
                        continue;
                    }
                    QString letters = source;
                    letters.remove(placeholder);
                    if (!numerus && text == source && letters.contains(word)
                        && !source.contains(cjk) && !sameEverywhere.contains(source))
                        problems << where + u" is left in English"_qs;
                    if (!numerus && placeholders(text) != placeholders(source))
                        problems << where + u" changes the placeholders of \""_qs + source + u'"';
                    for (auto w = otherWords.cbegin(); w != otherWords.cend(); ++w)
                        if (file == w.key().first && text.contains(w.key().second))
                            problems << where + u" says "_qs + w.key().second
                                            + u" where the table says "_qs + w.value();
                }
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 1000);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(u"%1 messages to translate:\n"_qs.arg(problems.size())
                            + problems.mid(0, 40).join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    vantor::app::setApplicationIdentity();
    QCoreApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translations.moc"
