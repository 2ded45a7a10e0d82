/*
 * Maps a resource to the action that opening it means, testing for an image first, then a file
 * path, then an address, and performs nothing itself.
 */
#include "chat/inspector/ResourcePreviewPlanner.h"

#include "chat/inspector/ResourceFileKinds.h"

namespace vantor::ResourcePreviewPlanner {

Action action(const SessionResource &resource)
{
    if (resource.kind == SessionResource::Kind::image)
        return Action::previewImage();
    if (resource.filePath) {
        // The path as stored: no tilde expansion, no check that it exists.
        const QUrl fileURL = QUrl::fromLocalFile(*resource.filePath);
        if (resource.source == SessionResource::Source::deliverable
            && deliverablePreviewKind(resource) != DeliverablePreviewKind::unsupported)
            return Action::previewDeliverable();
        return Action::openExternally(fileURL);
    }
    // Strict parsing makes an address with malformed characters invalid instead of repairing it,
    // so it ends in none.
    const QUrl url(resource.url, QUrl::StrictMode);
    if (resource.url.isEmpty() || !url.isValid())
        return Action::none();
    return Action::openExternally(url);
}

} // namespace vantor::ResourcePreviewPlanner
