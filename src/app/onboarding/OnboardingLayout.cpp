/*
 * Computes the onboarding screen's sizes from the window and content sizes, without keeping state.
 */
#include "app/onboarding/OnboardingLayout.h"

#include <algorithm>

namespace vantor::app::OnboardingScreenLayout {

double outerPadding(double windowWidth)
{
    return windowWidth < 980 ? 22 : 28;
}

Columns columns(double contentWidth)
{
    const double c = contentWidth;
    if (c <= 0)
        return {};
    Columns out;
    // At c = 500 the 0.42 share, 210, beats the 280 floor.
    out.brand = std::min({0.42 * c, 620.0, std::max(0.34 * c, 280.0)});
    out.gap = std::clamp(0.04 * c, 36.0, 72.0);
    // The rest can be negative: c = 50 leaves -7.
    out.step = std::clamp(c - out.brand - out.gap, 0.0, 620.0);
    return out;
}

double logoSide(double brandWidth, double brandHeight)
{
    return std::min(0.78 * brandHeight, 1.08 * brandWidth);
}

} // namespace vantor::app::OnboardingScreenLayout
