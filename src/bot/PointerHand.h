#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Component;
class GameObject;
class World;
}  // namespace Engine

namespace Lumo::Bot {

/// The bots' finger: every tap and button press goes through PointerInput at a screen point, a
/// press and a release handled in the current frame's input, as a finger on the screen would.
///
/// The hand remembers its presses since it was last told to forget them, with the frame that
/// handled each, and writes them out as lumopark-sim commands that repeat them.
class PointerHand {
public:
    /// One press: the frame that handled it and its point on the 1080 × 1920 layout (y down).
    struct Press {
        /// World::FrameCount() of the frame whose input handled it.
        std::int64_t frame = 0;
        /// The point, in the units of `tapxy`.
        glm::vec2 layout{0.0f};
    };

    /// A hand for `world`.
    explicit PointerHand(Engine::World& world);

    /// Presses and releases at `screen` (pixels, origin at the bottom-left corner).
    void TapScreen(glm::vec2 screen);
    /// Taps the screen point of the centre of the collider of the shown `object`; false, without
    /// tapping, when it has no collider, is hidden, off screen or behind the camera.
    bool TapCollider(const Engine::GameObject& object);
    /// Presses the centre of a shown, interactable button on a canvas; false, without pressing,
    /// when something else lies over that point (an advert, another panel).
    bool PressButton(Engine::Button& button);
    /// Presses the button that `holder` names in its stored reference field `field` (the screens
    /// keep their buttons private); false when it names none or the press is refused.
    bool PressField(const Engine::Component& holder, const std::string& field);

    /// Taps made so far (vehicles, colliders and screen points).
    std::uint64_t Taps() const { return taps; }
    /// Button presses made so far.
    std::uint64_t ButtonPresses() const { return buttonPresses; }
    /// The presses since the last Forget(), oldest first.
    const std::vector<Press>& Recorded() const { return recorded; }
    /// Forgets the presses so far.
    void Forget() { recorded.clear(); }
    /// The presses as lumopark-sim commands ("step S; tapxy X Y; ..."), for a run whose frame
    /// `startFrame` was the last before the first one counted.
    std::string ReplayScript(std::int64_t startFrame) const;

private:
    void PressAt(glm::vec2 screen);

    Engine::World& world;
    std::vector<Press> recorded;
    std::uint64_t taps = 0;
    std::uint64_t buttonPresses = 0;
};

}  // namespace Lumo::Bot
