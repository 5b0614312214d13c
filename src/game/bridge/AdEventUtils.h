#pragma once

#include "engine/log/Log.h"

#include <array>
#include <glm/vec4.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace AdEvent {
class AutoEvent;
}
namespace Engine {
class World;
}

/// The game's one doorway to the publisher services package: advert shortcuts, the reward-event
/// post, toast shortcuts and rich-text colour and size tags.
///
/// The operations that work on a value take it as their first argument, so calls chain:
/// `AdEventUtils::Log(AdEventUtils::SetColor("Point reject", red))`. Advert results are never
/// read: a failed or refused advert leaves the game as it was. The advert shortcuts act on the
/// world the caller runs in; a reward event knows its own.
class AdEventUtils {
public:
    /// The sixteen upper-case hexadecimal digits, "0" to "F".
    static const std::array<std::string, 16> Hex;

    /// Shows a rewarded video advert for `event`; its action runs when the reward is earned.
    static void PostEvent(const std::shared_ptr<AdEvent::AutoEvent>& event);
    /// Asks for an interstitial advert.
    static void ShowInterstitialAd(Engine::World& world);
    /// Asks for the treasure-box advert placement.
    static void BaoXiang(Engine::World& world);
    /// Shows a rewarded video advert with `args` (one empty text when none are given).
    static void BaoXiangReward(Engine::World& world, std::vector<std::string> args = {});
    /// Shows a toast with `s` for `seconds`.
    static void Notify(Engine::World& world, const std::string& s, float seconds);
    /// Shows a toast with `s` on `bgColor` for `seconds`.
    static void Notify(Engine::World& world, const std::string& s, const glm::vec4& bgColor, float seconds);
    /// `s` wrapped in a colour tag: "<color=#RRGGBBAA>s</color>".
    static std::string SetColor(const std::string& s, const glm::vec4& color);
    /// `s` wrapped in a size tag: "<size=N>s</size>".
    static std::string SetSize(const std::string& s, int size);
    /// The colour as eight upper-case hexadecimal digits RRGGBBAA; each channel is scaled by 255,
    /// truncated toward zero, and only its low byte counts (2.0 gives FE).
    static std::string ToHexString(const glm::vec4& color);

    /// Writes `t` to the log as one line and returns it unchanged.
    template <typename T>
    static T Log(T t) {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            Engine::Log::Write(std::string(t));
        } else {
            std::ostringstream text;
            text << t;
            Engine::Log::Write(text.str());
        }
        return t;
    }
};
