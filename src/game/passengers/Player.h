#pragma once

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/level/ColorEnum.h"

#include <glm/glm.hpp>

namespace Lumo::Scripts {

class Vehicle;

/// One passenger: a stick figure of one colour that stands in the queue, walks to its place and,
/// when a parked vehicle of its colour is chosen for it, walks into a seat and sits down.
///
/// The figure decides nothing about the queue: the passenger manager says who walks where and
/// starts every routine of this class on its own object, so hiding a figure never cuts a walk
/// short. Its look is its body material; its animation state is only the two flags "Walk" and
/// "Sit". A boarded figure becomes a child of its seat and leaves the board with its vehicle;
/// nothing here destroys a figure.
class Player : public Engine::Component {
public:
    /// Id of the animation flag "Walk": true while the figure walks.
    static const int Walk;

    /// The passenger's colour; it may board only vehicles of this colour.
    ColorEnum color = ColorEnum::Red;
    /// The body renderer, whose material shows the colour.
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    /// The controller that plays the walk and sit animations (taken from `animGo` when created).
    Engine::Ref<Engine::Animator> anim;
    /// The child object that carries the animation controller.
    Engine::Ref<Engine::GameObject> animGo;

    /// Takes the animation controller from `animGo`.
    void Awake() override;

    /// Gives the figure `colorEnum`: its passenger material, the colour's name appended to the
    /// object's name (a recoloured figure carries every colour it had, oldest first) and `color`.
    void ChangeColor(ColorEnum colorEnum);

    /// The walk from the spawn point to the corner `mid`, a turn to the pick point's facing and
    /// on to `point` on the front leg, after `delay` seconds; "Walk" turns false on arrival.
    Engine::Routine MoveToSlot1(glm::vec3 mid, Engine::Ref<Engine::Transform> pickpoint, glm::vec3 point, float delay);
    /// The straight walk to `point` on the back leg, after `delay` seconds; "Walk" turns false on
    /// arrival.
    Engine::Routine MoveToSlot2(glm::vec3 point, float delay);
    /// The boarding walk: claims a seat of `vehicle` at once and walks into it; 0.1 s later the
    /// queue moves up behind the figure.
    Engine::Routine MoveToTruck(Engine::Ref<Vehicle> vehicle);

    /// Sets an animation flag; a figure without a controller keeps walking without animation.
    void SetFlag(int id, bool value);

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<Player>& f) {
        f.Add("color", &Player::color)
            .Add("meshRenderer", &Player::meshRenderer)
            .Add("anim", &Player::anim)
            .Add("animGo", &Player::animGo);
    }

private:
    /// Id of the animation flag "Sit": true once the figure sits in its seat.
    static const int Sit;

    void SitDown();
};

}  // namespace Lumo::Scripts
