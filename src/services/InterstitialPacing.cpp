/*
 * Decides whether an interstitial must wait and reads the limits for that decision from text. The
 * decision keeps no state: the caller passes in the time, level and timestamps, and gets back the
 * first rule that applies or an empty string. Parsing splits at commas, checks the three parts and
 * fills a pacing only when all of them pass.
 */
#include "services/InterstitialPacing.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace PublicComponentCenter {

namespace {

/// A plain decimal number of 0 or more: digits and at most one point, nothing else (no sign,
/// space, exponent or hexadecimal), so what the option means is plain to read.
bool ReadNumber(const std::string& part, double& out) {
    // Checked first because std::stod by itself would accept signs, leading spaces, exponents,
    // hexadecimal, "inf" and "nan".
    if (part.empty() || part.find_first_not_of("0123456789.") != std::string::npos) return false;
    try {
        std::size_t used = 0;
        out = std::stod(part, &used);
        // "1.2.3" passes the character check, but stod stops after "1.2" with used at 3 of 5, so
        // it is refused here.
        return used == part.size() && std::isfinite(out);
    } catch (const std::exception&) {
        // A lone "." or a number too large for a double makes stod throw, which counts as
        // unreadable.
        return false;
    }
}

/// Seconds as the rules read them: whole numbers without a fraction.
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

}  // namespace

std::string InterstitialPacing::HeldBackBy(double now, int level, std::optional<double> lastShown,
                                           std::optional<double> lastRewarded) const {
    if (level < minimumLevel) return "the level counter is below " + std::to_string(minimumLevel);
    // The comparison is strict: with 90 seconds, an advert 89.9 s after the last is held back and
    // one at exactly 90 s is not. An empty timestamp skips the rule.
    if (lastShown && now - *lastShown < secondsBetween)
        return "less than " + Seconds(secondsBetween) + " s since the last interstitial";
    if (lastRewarded && now - *lastRewarded < secondsAfterRewarded)
        return "less than " + Seconds(secondsAfterRewarded) + " s after a rewarded advert";
    return {};
}

std::optional<InterstitialPacing> InterstitialPacing::Parse(const std::string& text, std::string& error) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last part comma is npos, and substr cuts the oversized count at the end of the
        // text. Empty text gives one empty part and so fails the count of three.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    double numbers[3] = {};
    bool ok = parts.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) ok = ReadNumber(parts[i], numbers[i]);
    // The upper limit keeps the later cast to int in range.
    if (ok && (numbers[0] != std::floor(numbers[0]) || numbers[0] > 1e9)) ok = false;
    if (!ok) {
        error = "interstitial pacing \"" + text +
                "\" is not LEVEL,SECONDS,AFTER_REWARDED (three numbers of 0 or more, the level a whole one)";
        return std::nullopt;
    }
    InterstitialPacing pacing;
    pacing.minimumLevel = static_cast<int>(numbers[0]);
    pacing.secondsBetween = numbers[1];
    pacing.secondsAfterRewarded = numbers[2];
    return pacing;
}

}  // namespace PublicComponentCenter
