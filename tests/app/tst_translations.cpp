#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "core/Capabilities.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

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
        // English-text keys stay readable in English.
        if (loaded == u"en")
            QCOMPARE(qtTrId("Starting engine…"), u"Starting engine…"_qs);
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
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
