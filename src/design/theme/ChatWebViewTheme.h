#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace vantor::design::ChatWebViewTheme {

// The colour theme as CSS custom properties for the application's web pages
// (the transcript, the memory atlas): 19 entries "--vd-..." -> "#rrggbb",
// resolved from the active colour theme for a light or dark appearance.
// Components are truncated, never rounded; alpha is dropped; components
// outside 0...1 are clamped, so every value is valid CSS.
QList<std::pair<QString, QString>> cssVariables(bool dark);

// The entries as one compact JSON object, in the order above.
QString makeThemeJSON(bool dark);
// For the application's current appearance (design::Theme::shared()).
QString makeThemeJSON();

} // namespace vantor::design::ChatWebViewTheme
