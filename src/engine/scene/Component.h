#pragma once

#include "engine/scene/LifeRecord.h"

#include <string>

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;
class ComponentType;

/// Base of every behaviour attached to a scene object.
///
/// The engine calls the hooks at fixed moments: `Awake` once when the object is first shown,
/// `OnEnable` right after it and on every later activation, `Start` once before the first frame
/// step after the object was shown, `OnDisable` on every deactivation, `OnMouseDown` when the
/// player taps the object's collider and `OnTriggerEnter` when its collider starts to touch
/// another. An error escaping any hook is caught and logged by the engine; the frame goes on.
/// Stored fields are declared once per class (see ComponentRegistry) and serve loading, dumping,
/// cloning and validation alike.
class Component {
public:
    virtual ~Component();

    /// Called once, when the object is first shown.
    virtual void Awake() {}
    /// Called after Awake and on every later activation.
    virtual void OnEnable() {}
    /// Called once, before the first frame step after the object became shown.
    virtual void Start() {}
    /// Called on every deactivation and before destruction of a shown object.
    virtual void OnDisable() {}
    /// Called when a pointer press lands on this object's collider.
    virtual void OnMouseDown() {}
    /// Called when this object's collider starts to overlap `other`.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// Called by level tools after fields were edited outside the game.
    virtual void OnValidate() {}

    /// The object this component is attached to.
    GameObject* gameObject = nullptr;
    /// The transform of that object.
    Transform* transform = nullptr;

    /// The world the object lives in.
    World& GetWorld() const;
    /// Registered type name ("Vehicle"), or the C++ name for unregistered types.
    std::string TypeName() const;
    /// The registered type description, or null for types created only in code.
    const ComponentType* Type() const { return type; }
    /// Life record used by references to this component.
    const LifeRecordPtr& Life() const { return life; }
    /// "Path/To/Object (Type)", for log lines.
    std::string Describe() const;

    /// The first component of type T on the same object.
    template <typename T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;
    friend class ComponentRegistry;

    const ComponentType* type = nullptr;
    LifeRecordPtr life = std::make_shared<LifeRecord>();
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;
};

}  // namespace Engine
