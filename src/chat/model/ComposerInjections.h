#pragma once

#include "core/ChatContent.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace vantor {

// One-shot text for the composer. A composer acts when the `id` it holds
// changes, so every injection gets a fresh id: injecting the same text twice
// gives two distinct values and both reach the composer.
struct ComposerTextInjection
{
    QUuid id;
    QString text;

    static ComposerTextInjection create(QString text)
    {
        return {QUuid::createUuid(), std::move(text)};
    }
    bool operator==(const ComposerTextInjection &) const = default;
};

// One-shot attachments for the composer; a fresh id per injection, as above.
struct ComposerAttachmentInjection
{
    QUuid id;
    QList<Attachment> attachments;

    static ComposerAttachmentInjection create(QList<Attachment> attachments)
    {
        return {QUuid::createUuid(), std::move(attachments)};
    }
    bool operator==(const ComposerAttachmentInjection &) const = default;
};

} // namespace vantor
