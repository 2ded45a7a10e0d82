/*
 * Supplies the wording of the queue notices and shortens queued texts for their rows. The locale
 * is reduced to one of three languages, which selects a complete set of texts. Row texts pass
 * through one shared cut, drafts after losing their reply block. The last function sets the
 * composer's pop-queue flag from values its caller passes in.
 */
#include "chat/screen/QueueNoticeTexts.h"

#include "chat/composer/ComposerShortcuts.h"
#include "chat/streaming/TurnRows.h"
#include "chat/transcript/ConversationReplyPrompt.h"

#include <QHash>

namespace vantor {

namespace {

constexpr qsizetype rowTextLimit = 120;

} // namespace

QueueNoticeTexts::Language QueueNoticeTexts::languageOf(const QLocale &locale)
{
    const QString code = QLocale::languageToCode(locale.language());
    if (code == u"zh")
        return Language::chinese;
    if (code == u"ja")
        return Language::japanese;
    return Language::english;
}

QueueNoticeTexts QueueNoticeTexts::forLanguage(Language language)
{
    // Ctrl takes the place of the Command key on this desktop.
    switch (language) {
    case Language::chinese:
        // The texts fill the struct by position, so their order must match the field declarations
        // in all three sets; since every field is a QString, a swapped pair would still compile.
        return {QStringLiteral("外部消息已排队"),
                QStringLiteral("等待当前任务收尾"),
                QStringLiteral("已加入待发队列(待当前任务收尾)"),
                QStringLiteral("Ctrl+Enter 立即送达"),
                QStringLiteral("↑ 取回编辑"),
                QStringLiteral("编辑这条排队消息(取回到输入框)"),
                QStringLiteral("撤回这条排队消息")};
    case Language::japanese:
        return {QStringLiteral("外部メッセージがキュー待機中"),
                QStringLiteral("現在のタスクが落ち着いたら処理"),
                QStringLiteral("キュー待機中（現在のタスクが落ち着いたら送信）"),
                QStringLiteral("Ctrl+Enter で即時送信"),
                QStringLiteral("↑ で再編集"),
                QStringLiteral("キューに入れたメッセージを編集(入力欄に戻す)"),
                QStringLiteral("このキューを取り消す")};
    // English leaves the switch for the return below, which also serves a value outside the enum,
    // so each path returns a full set.
    case Language::english:
        break;
    }
    return {QStringLiteral("External message queued"),
            QStringLiteral("waiting for current task"),
            QStringLiteral("Queued (waiting for current task to settle)"),
            QStringLiteral("Ctrl+Enter to send now"),
            QStringLiteral("↑ to edit queued"),
            QStringLiteral("Edit this queued message (restore to composer)"),
            QStringLiteral("Remove this queued message")};
}

QueueNoticeTexts QueueNoticeTexts::current()
{
    return forLanguage(languageOf(QLocale()));
}

QString externalChannelLabel(const QString &source)
{
    static const QHash<QString, QString> labels {
            {QStringLiteral("slack"), QStringLiteral("Slack")},
            {QStringLiteral("wecom"), QStringLiteral("WeCom")},
            {QStringLiteral("feishu"), QStringLiteral("Feishu")},
            {QStringLiteral("lark"), QStringLiteral("Lark")},
            {QStringLiteral("line"), QStringLiteral("LINE")},
            {QStringLiteral("wechat"), QStringLiteral("WeChat")},
            {QStringLiteral("teams"), QStringLiteral("Teams")},
            {QStringLiteral("discord"), QStringLiteral("Discord")},
            {QStringLiteral("telegram"), QStringLiteral("Telegram")},
    };
    // Only the lookup key is trimmed and lowercased; the fallback is the untouched source, so "
    // Pager" keeps its blank and its capital.
    return labels.value(source.trimmed().toLower(), source);
}

QString queueNoticeRowText(const QString &text)
{
    const QString head = TurnRows::firstCharacters(text, rowTextLimit);
    // An equal size means nothing was cut: 120 characters come back unchanged, while 121 become
    // the first 120 plus the ellipsis.
    if (head.size() == text.size())
        return text;
    return head + u'…';
}

QString queuedDraftDisplayText(const QString &text)
{
    // Stripping comes first so that a quoted reply does not use up the 120 characters.
    return queueNoticeRowText(ConversationReplyPrompt::stripReplies(text));
}

void syncComposerKeyState(ComposerKeyState &keyState, bool ownsComposerKeyState,
                          bool composerFocused, qsizetype queuedDraftCount)
{
    // Returns without clearing the flag, which may have been set by the screen that owns the key
    // state.
    if (!ownsComposerKeyState)
        return;
    // Nothing is observed here: the flag stays as computed until the next call, so a change of
    // focus or draft count needs one.
    keyState.setCanPopQueue(composerFocused && queuedDraftCount > 0);
}

} // namespace vantor
