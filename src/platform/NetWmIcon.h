#pragma once

#include <QByteArray>
#include <QImage>

namespace vantor::platform {

// The image of a _NET_WM_ICON value (32-bit items: width, height, then
// width × height ARGB pixels, repeated) whose larger side is nearest
// `preferredSize`, the larger on a tie. A truncated or oversized image ends
// the list; null when there is none. Never fails.
QImage imageFromNetWmIcon(const QByteArray &value, int preferredSize);

} // namespace vantor::platform
