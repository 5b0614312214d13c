#include "services/InterstitialPacing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace PublicComponentCenter {

namespace {

bool ReadNumber(const std::string& part, double& out) {
    if (part.empty()) return false;
    const char* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0.0;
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
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    double numbers[3] = {};
    bool ok = parts.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) ok = ReadNumber(parts[i], numbers[i]);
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
