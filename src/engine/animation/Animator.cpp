#include "engine/animation/Animator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <unordered_map>

namespace Engine {

namespace {

std::unordered_map<int, std::string>& Names() {
    static std::unordered_map<int, std::string> names;
    return names;
}

}  // namespace

int Animator::StringToHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char byte : name) {
        h ^= byte;
        h *= 16777619u;
    }
    const int id = static_cast<int>(h);
    Names().try_emplace(id, name);
    return id;
}

std::string Animator::NameOf(int id) {
    auto it = Names().find(id);
    return it == Names().end() ? "#" + std::to_string(id) : it->second;
}

std::int64_t Animator::CurrentFrame() const { return gameObject ? GetWorld().FrameCount() : 0; }

void Animator::SetBool(int id, bool value) { state.bools[id] = value; }

bool Animator::GetBool(int id) const {
    auto it = state.bools.find(id);
    return it != state.bools.end() && it->second;
}

void Animator::SetTrigger(int id) {
    AnimatorParameters::Trigger& t = state.triggers[id];
    t.pending = true;
    t.frame = CurrentFrame();
    ++t.count;
}

void Animator::ResetTrigger(int id) {
    auto it = state.triggers.find(id);
    if (it != state.triggers.end()) it->second.pending = false;
}

bool Animator::IsTriggerSet(int id) const {
    auto it = state.triggers.find(id);
    // Set in frame N (or between frames N and N+1): still set through frame N+1 and the drawing
    // after it, so a trigger set between frames is drawn too; frame N+2 no longer sees it.
    return it != state.triggers.end() && it->second.pending && CurrentFrame() <= it->second.frame + 1;
}

bool Animator::ConsumeTrigger(int id) {
    const bool wasSet = IsTriggerSet(id);
    ResetTrigger(id);
    return wasSet;
}

int Animator::TriggerCount(int id) const {
    auto it = state.triggers.find(id);
    return it == state.triggers.end() ? 0 : it->second.count;
}

}  // namespace Engine
