// The voice heart drawn as the heads-up panel shows it: one animated frame of
// a 100-point sprite at twice the pixels (under 1 ms), per look.

#include "BenchSupport.h"

#include "island/sprite/IslandVoiceSprite.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace vantor;
using namespace vantor::island;

namespace {

void animatedFrame(benchmark::State &state, IslandVoiceSpriteInputs inputs)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // A ratio of 2 makes the 200-pixel image 100 logical points wide, so the QSizeF(100, 100)
    // given to drawFrame covers it exactly.
    image.setDevicePixelRatio(2);
    double t = 851'000'000;
    for (auto _ : state) {
        // Clearing the image and opening a painter count towards the measured time. The painter is
        // local to the loop body, so it has ended before the next fill touches the image.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        IslandVoiceSprite::drawFrame(painter, inputs, QSizeF(100, 100), t);
        // Moves the animation on by one frame at 60 per second, so successive iterations draw
        // successive moments instead of repeating one.
        t += 1.0 / 60;
    }
}

BENCHMARK_CAPTURE(animatedFrame, listening,
                  IslandVoiceSpriteInputs {ZopVoiceState::listening, 0.1, false})
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(animatedFrame, speaking,
                  IslandVoiceSpriteInputs {ZopVoiceState::speaking, 0.1, false})
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(animatedFrame, thinking,
                  IslandVoiceSpriteInputs {ZopVoiceState::thinking, 0, false})
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(animatedFrame, micOff, IslandVoiceSpriteInputs {ZopVoiceState::speaking, 0, true})
        ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication<QGuiApplication>(argc, argv);
}
