// The small task bodies the per-turn event loop starts.

#include "chat/model/DaemonChatViewModel.h"

#include "design/markdown/MarkdownCache.h"

namespace vantor {

QCoro::Task<> DaemonChatViewModel::preparseMarkdown(QString id, QString content)
{
    QList<MessageCacheEntry> entries;
    entries.append(MessageCacheEntry {std::move(id), std::move(content)});
    co_await m_markdownCache->prepare(std::move(entries));
}

QCoro::Task<> DaemonChatViewModel::refreshChromeStatusTask()
{
    co_await m_browserStatus->refreshChromeStatus();
}

} // namespace vantor
