#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The onboarding screen's adaptive layout, in logical pixels.
namespace OnboardingScreenLayout {

// 22 below a window width of 980, else 28, on every edge.
double outerPadding(double windowWidth);

struct Columns
{
    double brand = 0;
    double gap = 36;
    double step = 0;
    bool operator==(const Columns &) const = default;
};

// For content width c: the brand panel takes the least of 0.42 c, 620 and
// the larger of 0.34 c and 280; the gap is 0.04 c within 36 ... 72; the
// step column the rest, within 0 ... 620. Nothing but the gap for c <= 0.
Columns columns(double contentWidth);

// The brand panel uses its wide typography and padding above 520.
inline bool isWideBrand(double brandWidth)
{
    return brandWidth > 520;
}

// The logo's side: the smaller of 0.78 of the panel's height and 1.08 of
// its width.
double logoSide(double brandWidth, double brandHeight);

} // namespace OnboardingScreenLayout

// The same for the screen's QML.
class OnboardingLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double outerPadding(double windowWidth) const
    {
        return OnboardingScreenLayout::outerPadding(windowWidth);
    }
    Q_INVOKABLE double brandWidth(double contentWidth) const
    {
        return OnboardingScreenLayout::columns(contentWidth).brand;
    }
    Q_INVOKABLE double gap(double contentWidth) const
    {
        return OnboardingScreenLayout::columns(contentWidth).gap;
    }
    Q_INVOKABLE double stepWidth(double contentWidth) const
    {
        return OnboardingScreenLayout::columns(contentWidth).step;
    }
    Q_INVOKABLE bool isWideBrand(double brandWidth) const
    {
        return OnboardingScreenLayout::isWideBrand(brandWidth);
    }
    Q_INVOKABLE double logoSide(double brandWidth, double brandHeight) const
    {
        return OnboardingScreenLayout::logoSide(brandWidth, brandHeight);
    }
};

} // namespace vantor::app
