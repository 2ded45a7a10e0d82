#pragma once

#include "core/SessionResources.h"

#include <QUrl>

namespace vantor::ResourcePreviewPlanner {

// What opening a resource means. The planner only decides; its callers act.
struct Action
{
    enum class Kind { openExternally, previewImage, previewDeliverable, none };
    Kind kind = Kind::none;
    // The address to open, for openExternally only.
    QUrl url;

    static Action openExternally(QUrl url) { return {Kind::openExternally, std::move(url)}; }
    static Action previewImage() { return {Kind::previewImage, {}}; }
    static Action previewDeliverable() { return {Kind::previewDeliverable, {}}; }
    static Action none() { return {Kind::none, {}}; }

    bool operator==(const Action &other) const
    {
        return kind == other.kind && (kind != Kind::openExternally || url == other.url);
    }
};

// Images go to the gallery; a deliverable file to the preview when it can
// be previewed, else outside; any other file outside; otherwise its address.
Action action(const SessionResource &resource);

} // namespace vantor::ResourcePreviewPlanner
