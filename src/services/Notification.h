#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>
#include <string>

namespace Engine {
class World;
}

namespace AdEvent {

/// The package's toast: a strip near the top of the screen that shows a short message and hides
/// itself after a given number of real seconds.
///
/// Made on first use in each world, on its own canvas object kept across scene loads and drawn
/// above the scenes' own canvases. A new message replaces the one showing and restarts the time.
class Notification : public Engine::Component {
public:
    /// Sorting order of the toast's canvas: above every canvas of the game.
    static constexpr int SortingOrder = 900;

    /// The toast of `world`, made when missing.
    static Notification& Instance(Engine::World& world);

    /// Background of messages shown without a colour of their own.
    glm::vec4 primaryColor{0.15f, 0.15f, 0.18f, 0.9f};

    /// Shows `s` on the primary colour for `seconds`.
    void Notify(const std::string& s, float seconds);
    /// Shows `s` on `bgColor` for `seconds`.
    void Notify(const std::string& s, const glm::vec4& bgColor, float seconds);

    /// Whether a message is showing.
    bool Showing() const;
    /// The message last shown, markup included.
    std::string Message() const;
    /// The strip's background colour.
    glm::vec4 Background() const;

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<Notification>& f) { f.Add("primaryColor", &Notification::primaryColor); }

private:
    void Build();

    Engine::Ref<Engine::GameObject> toast;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Text> label;
    Engine::TweenHandle hide;
};

}  // namespace AdEvent
