/*
 * Forwards the game's advert and toast requests to the services of a world and builds rich-text
 * tags around strings. The advert calls hand back no outcome. SetColor relies on ToHexString,
 * which turns each channel into an integer through ChannelValue and then picks two entries of Hex
 * for it.
 */
#include "game/bridge/AdEventUtils.h"

#include "engine/scene/World.h"
#include "services/AdEventManager.h"
#include "services/AutoEvent.h"
#include "services/GameEntry.h"
#include "services/Notification.h"

#include <cmath>
#include <cstdint>
#include <limits>

const std::array<std::string, 16> AdEventUtils::Hex = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                       "8", "9", "A", "B", "C", "D", "E", "F"};

void AdEventUtils::PostEvent(const std::shared_ptr<AdEvent::AutoEvent>& event) {
    if (!event) {
        Engine::Log::Error("PostEvent: no reward event to post");
        return;
    }
    // The event is known through a handle to its registry, so that handle must be alive before
    // GetWorld() is reached through it below.
    if (!event->Registry().Alive()) {
        Engine::Log::Error("PostEvent: the reward event " + event->EventId() + " belongs to a world that is gone");
        return;
    }
    PublicComponentCenter::GameEntry::Ad(event->Registry()->GetWorld()).ShowRewardedVideoAd({event->EventId()});
}

void AdEventUtils::ShowInterstitialAd(Engine::World& world) {
    PublicComponentCenter::GameEntry::Ad(world).ShowInterstitialAd({});
}

void AdEventUtils::BaoXiang(Engine::World& world) { PublicComponentCenter::GameEntry::Ad(world).BaoXiang({}); }

void AdEventUtils::BaoXiangReward(Engine::World& world, std::vector<std::string> args) {
    // The service gets a list with at least one element from here, even when the caller passes
    // nothing.
    if (args.empty()) args = {""};
    PublicComponentCenter::GameEntry::Ad(world).ShowRewardedVideoAd(std::move(args));
}

void AdEventUtils::Notify(Engine::World& world, const std::string& s, float seconds) {
    AdEvent::Notification::Instance(world).Notify(s, seconds);
}

void AdEventUtils::Notify(Engine::World& world, const std::string& s, const glm::vec4& bgColor, float seconds) {
    AdEvent::Notification::Instance(world).Notify(s, bgColor, seconds);
}

std::string AdEventUtils::SetColor(const std::string& s, const glm::vec4& color) {
    return "<color=#" + ToHexString(color) + ">" + s + "</color>";
}

std::string AdEventUtils::SetSize(const std::string& s, int size) {
    return "<size=" + std::to_string(size) + ">" + s + "</size>";
}

namespace {

// Scaled by 255 and truncated toward zero like a float-to-int cast; values beyond the integer
// range are pinned to it instead of being undefined.
std::int32_t ChannelValue(float channel) {
    const float scaled = channel * 255.0f;
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(scaled)) return 0;
    // As a float this limit is 2147483648, so every value that passes both tests fits the cast.
    if (scaled >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (scaled <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

}  // namespace

std::string AdEventUtils::ToHexString(const glm::vec4& color) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned keeps the bit pattern, so negative channels shift predictably:
        // -1.0 gives -255, or FFFFFF01, and prints as 01.
        const auto value = static_cast<std::uint32_t>(ChannelValue(color[i]));
        // High digit first: 0.5 scales to 127.5, is cut to 127 and prints as 7F.
        text += Hex[(value >> 4) & 0x0F];
        text += Hex[value & 0x0F];
    }
    return text;
}
