/*
 * Turns the readings from a printed alignment sheet into new print adjustments. The first label's
 * readings are scaled from hundredths to thousandths and added to the margin nudges. The growth
 * from the first label to the last is spread evenly over the gaps between columns and rows and
 * added to the spacings. Each value that is worked out is clamped to ±limit, and the result
 * records whether any clamp cut a value back.
 */
#include "sheet/Calibration.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int64_t kThouPerHundredth = 10;

// numerator / denominator (denominator > 0), rounded to nearest, halves away from zero.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    // Adding half the denominator before dividing rounds the quotient to the nearest whole, with
    // halves going away from zero. For example, 25/10 gives (25+5)/10 = 3, and -25/10 gives
    // -((25+5)/10) = -3.
    const std::int64_t half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

}  // namespace

CalibrationResult calibrateFromReadings(const PrintOffsets &printedWith, const AlignmentReadings &readings,
                                        int numberAcross, int numberDown, int limit) {
    CalibrationResult result;
    // The clamped flag is ORed in, so once any value has been cut back it stays true for the whole
    // result.
    auto settle = [&](std::int64_t value) {
        const std::int64_t kept = std::clamp<std::int64_t>(value, -limit, limit);
        result.clamped = result.clamped || kept != value;
        return std::int32_t(kept);
    };
    // Readings and adjustments are small, but a hand-edited file may hold any 32-bit value: the
    // sums are made in 64 bits.
    result.offsets.LeftMarginNudge =
        settle(std::int64_t(printedWith.LeftMarginNudge) + kThouPerHundredth * readings.firstAcross);
    result.offsets.TopMarginNudge =
        settle(std::int64_t(printedWith.TopMarginNudge) + kThouPerHundredth * readings.firstDown);
    // Worked example: firstAcross 2 and lastAcross 8 with 3 columns give a growth of 60
    // thousandths, so roundedQuotient(60, 2) adds 30 to HorizontalSpacing.
    const std::int64_t growthAcross =
        kThouPerHundredth * (std::int64_t(readings.lastAcross) - readings.firstAcross);
    const std::int64_t growthDown =
        kThouPerHundredth * (std::int64_t(readings.lastDown) - readings.firstDown);
    // With a single column the old spacing is passed through without settle, so it neither gets
    // clamped nor sets the flag.
    result.offsets.HorizontalSpacing =
        numberAcross > 1
            ? settle(printedWith.HorizontalSpacing + roundedQuotient(growthAcross, numberAcross - 1))
            : printedWith.HorizontalSpacing;
    result.offsets.VerticalSpacing =
        numberDown > 1 ? settle(printedWith.VerticalSpacing + roundedQuotient(growthDown, numberDown - 1))
                       : printedWith.VerticalSpacing;
    return result;
}
