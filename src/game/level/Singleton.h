#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Base of a scene component class T that registers one object of T for the whole run: the first
/// object created while no living one is registered wins.
///
/// A later object created while the registered one lives stays in the scene, unregistered. Once
/// the registered object has been destroyed (for example with its scene), the next one created
/// takes its place. Derived classes may override the creation handler; those of the game do not.
template <typename T>
class Singleton : public Engine::Component {
public:
    /// The registered object of T, unchanged: empty when never set, dead when it was destroyed.
    static Engine::Ref<T> Instance() { return instance; }

    /// Registers this object unless a living one already is.
    void Awake() override {
        if (!instance.Alive()) instance = static_cast<T*>(this);
    }

private:
    inline static Engine::Ref<T> instance;
};
