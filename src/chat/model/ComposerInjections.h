#pragma once

#include "core/ChatContent.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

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

// A one-shot image for the composer: the encoded bytes with the name and type
// they are added under. The composer uses it once and clears it.
struct ComposerImageInjection
{
    QUuid id;
    QByteArray data;
    QString filename;
    QString mimeType;

    static ComposerImageInjection create(QByteArray data, QString filename, QString mimeType)
    {
        return {QUuid::createUuid(), std::move(data), std::move(filename), std::move(mimeType)};
    }
    bool operator==(const ComposerImageInjection &) const = default;
};

} // namespace vantor

// Views hand the records around as QVariant values; an invalid QVariant is none.
Q_DECLARE_METATYPE(vantor::ComposerTextInjection)
Q_DECLARE_METATYPE(vantor::ComposerAttachmentInjection)
Q_DECLARE_METATYPE(vantor::ComposerImageInjection)
