#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

template<typename Item>
struct QueueForceSendPlan
{
    QList<Item> queuedItems;
    QString trimmedTypedText;

    bool hasWork() const { return !queuedItems.isEmpty() || !trimmedTypedText.isEmpty(); }
    bool operator==(const QueueForceSendPlan &) const = default;
};

// The one message a forced send (or a drain of queued drafts) sends.
template<typename Item, typename Attachment, typename ContentBlock>
struct QueueForceSendPayloadPlan
{
    QList<Item> queuedItems;
    QString trimmedTypedText;
    QString promptText;
    QList<Attachment> attachments;
    // Absent rather than empty.
    std::optional<QList<ContentBlock>> contentBlocks;

    bool hasPayload() const
    {
        return !promptText.isEmpty() || !attachments.isEmpty()
                || (contentBlocks && !contentBlocks->isEmpty());
    }
    bool operator==(const QueueForceSendPayloadPlan &) const = default;
};

namespace QueueForceSendPlanner {

// `textOf(item)` gives an item's text. Typed text that repeats the last queued
// item is not sent twice.
template<typename Item, typename TextOf>
QueueForceSendPlan<Item> plan(const QList<Item> &queuedItems, const QString &typedText,
                              TextOf textOf)
{
    QString trimmedTyped = typedText.trimmed();
    // Unlike the payload planner this compares the last item even when its text is empty.
    if (!queuedItems.isEmpty() && QString(textOf(queuedItems.last())).trimmed() == trimmedTyped)
        trimmedTyped.clear();
    return {queuedItems, trimmedTyped};
}

} // namespace QueueForceSendPlanner

namespace QueueForceSendPayloadPlanner {

// `textOf(item)` gives an item's text, `attachmentsOf(item)` its attachment
// list and `contentBlocksOf(item)` its optional list of content blocks.
template<typename Item, typename Attachment, typename ContentBlock, typename TextOf,
         typename AttachmentsOf, typename ContentBlocksOf>
QueueForceSendPayloadPlan<Item, Attachment, ContentBlock>
plan(const QList<Item> &queuedItems, const QString &typedText,
     const QList<Attachment> &composerAttachments,
     const std::optional<QList<ContentBlock>> &composerContentBlocks, TextOf textOf,
     AttachmentsOf attachmentsOf, ContentBlocksOf contentBlocksOf)
{
    QString trimmedTyped = typedText.trimmed();

    QStringList queuedTexts;
    for (const Item &item : queuedItems) {
        const QString text = QString(textOf(item)).trimmed();
        if (!text.isEmpty())
            queuedTexts.append(text);
    }
    // Typed text that repeats the last queued draft goes out once.
    if (!queuedTexts.isEmpty() && queuedTexts.last() == trimmedTyped)
        trimmedTyped.clear();

    QStringList parts = queuedTexts;
    if (!trimmedTyped.isEmpty())
        parts.append(trimmedTyped);

    QueueForceSendPayloadPlan<Item, Attachment, ContentBlock> result;
    result.queuedItems = queuedItems;
    result.trimmedTypedText = trimmedTyped;
    result.promptText = parts.join(QStringLiteral("\n\n"));

    for (const Item &item : queuedItems)
        result.attachments.append(attachmentsOf(item));
    result.attachments.append(composerAttachments);

    QList<ContentBlock> blocks;
    for (const Item &item : queuedItems) {
        const std::optional<QList<ContentBlock>> itemBlocks = contentBlocksOf(item);
        if (itemBlocks)
            blocks.append(*itemBlocks);
    }
    if (composerContentBlocks)
        blocks.append(*composerContentBlocks);
    if (!blocks.isEmpty())
        result.contentBlocks = std::move(blocks);
    return result;
}

} // namespace QueueForceSendPayloadPlanner

} // namespace vantor
