// What the task inspector makes of a resource an agent's reply carried and
// of a deliverable's text: the image hand-over's name and type (data URL
// headers, remote addresses, file paths, declared types), the card's
// tooltip and menu, and the preview's strict UTF-8 reading. Input: the
// first byte picks the resource's source and which field the rest fills.
//
// Checked: a pasted image always gets a non-empty name and an image type
// or the declared one; a tooltip is never longer than its label and the
// whole address; text read for a preview encodes back to exactly its bytes.
#include "FuzzInput.h"

#include "chat/inspector/DeliverablePreviewFiles.h"
#include "chat/inspector/ResourceCardPresentation.h"
#include "chat/screen/ImageAttachmentTypes.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using vantor::SessionResource;
    const QString text = vantor::fuzz::text(data + 1, size - 1);
    SessionResource resource;
    resource.id = QStringLiteral("r");
    resource.kind = SessionResource::Kind::image;
    resource.source = SessionResource::Source((data[0] & 0x7) % 5);
    switch ((data[0] >> 3) % 4) {
    case 0:
        resource.url = text;
        break;
    case 1:
        resource.url = QStringLiteral("data:image/") + text;
        break;
    case 2:
        resource.filePath = text;
        resource.url = text;
        break;
    default:
        resource.mimeType = text;
        resource.url = QStringLiteral("https://e.test/") + text;
        break;
    }
    const auto metadata = vantor::ImageAttachmentTypes::imageInjectionMetadata(resource);
    check(!metadata.mimeType.isEmpty() || (resource.mimeType && resource.mimeType->isEmpty()));
    // Only a path that ends in "/" names nothing.
    check(!metadata.filename.isEmpty() || resource.filePath.has_value());
    if (!resource.mimeType)
        check(metadata.mimeType.startsWith(QStringLiteral("image/")));

    const QString help = vantor::ResourceCardPresentation::helpText(resource);
    check(help.size() <= resource.url.size() + 40);
    vantor::ResourceCardPresentation::menuEntries(resource);
    vantor::ResourceCardPresentation::displayName(resource);

    const QByteArray bytes = vantor::fuzz::bytes(data + 1, size - 1);
    if (const auto decoded = vantor::DeliverablePreviewFiles::decodePreviewText(bytes))
        check(decoded->toUtf8() == bytes);
    return 0;
}
