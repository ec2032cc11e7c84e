// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/text_contrast.h"

#include <algorithm>
#include <cmath>

#include <QPalette>

namespace vantelo {
namespace {

double Linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mixed(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())));
}

}  // namespace

double RelativeLuminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor StrongestAgainst(const QColor& background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor FirstReadable(const QColor& from, const QColor& to, const QColor& background, double floor)
{
    // Fine enough that the colour found is hardly more contrasted than it must be.
    constexpr int kSteps = 64;
    for (int step = 0; step < kSteps; ++step) {
        // Rounded to whole channels, as the colour will be painted.
        const QColor candidate = Mixed(from, to, static_cast<double>(step) / kSteps).toRgb();
        const QColor painted(candidate.red(), candidate.green(), candidate.blue());
        if (ContrastRatio(painted, background) >= floor)
            return painted;
    }
    return to;
}

QColor ReadableDimmedText(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    return FirstReadable(base, palette.color(QPalette::Active, QPalette::Text), base, kReadableContrast);
}

}  // namespace vantelo
