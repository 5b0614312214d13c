#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/LifeRecord.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A node of the scene tree: a name, a tag, an own active flag, a transform, an ordered list of
/// components and ordered children, which it owns.
///
/// An object is *shown* when it and all its ancestors are active. Objects are created by the
/// scene loader, by `World::Instantiate` or by `World::CreateObject`; they are destroyed only by
/// the world (deferred to the end of the frame, or when their scene is replaced).
class GameObject {
public:
    /// Creates a detached object; use the world's factories to create objects in a scene.
    GameObject(World* world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// The object's name.
    std::string name;
    /// The object's tag ("Untagged" unless set).
    std::string tag = "Untagged";
    /// Position, rotation, scale and hierarchy access.
    Transform transform;

    /// The world the object belongs to.
    World& GetWorld() const { return *world; }
    /// Life record used by references to this object.
    const LifeRecordPtr& Life() const { return life; }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// True when this object and all its ancestors are active.
    bool ActiveInHierarchy() const;
    /// Changes the own active flag, running Awake/OnEnable or OnDisable where the shown state of
    /// this object and its descendants changes.
    void SetActive(bool active);

    /// Adds a component; on a shown object its Awake and OnEnable run before this returns.
    Component* AddComponent(std::unique_ptr<Component> component);
    /// Adds a default-constructed component of type T.
    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    /// The components in order.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    /// The first component of type T (or derived from it), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first component whose registered type name is `typeName`, or null.
    Component* GetComponentByTypeName(const std::string& typeName) const;
    /// The first T on this object or a descendant, in pre-order.
    template <typename T>
    T* GetComponentInChildren(bool includeHidden = false) const {
        T* found = nullptr;
        VisitPreOrder(includeHidden, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Every T on this object and its descendants, in pre-order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const {
        std::vector<T*> out;
        VisitPreOrder(includeHidden, [&](const GameObject& o) {
            for (const auto& c : o.components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }

    /// The parent object, or null for a root.
    GameObject* Parent() const { return parent; }
    /// Number of children.
    std::size_t ChildCount() const { return children.size(); }
    /// Child at `index`.
    GameObject* Child(std::size_t index) const { return children.at(index).get(); }
    /// "/"-separated names from the root to this object.
    std::string Path() const;

    /// Walks this object and its descendants in pre-order; `visit` returns false to stop.
    /// Hidden subtrees are skipped unless includeHidden.
    template <typename F>
    bool VisitPreOrder(bool includeHidden, F&& visit) const {
        if (!includeHidden && !ActiveInHierarchy()) return true;
        return VisitFrom(includeHidden, visit);
    }

    /// True once the object was marked to survive scene loads.
    bool SurvivesSceneLoad() const { return survivesSceneLoad; }

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend class Cloner;

    template <typename F>
    bool VisitFrom(bool includeHidden, F& visit) const {
        if (!visit(*this)) return false;
        for (const auto& child : children) {
            if (!includeHidden && !child->activeSelf) continue;
            if (!child->VisitFrom(includeHidden, visit)) return false;
        }
        return true;
    }

    World* world;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    LifeRecordPtr life = std::make_shared<LifeRecord>();
    bool activeSelf = true;
    bool survivesSceneLoad = false;
    bool pendingDestroy = false;
    /// False while the object sits outside the world (being loaded, or a template).
    bool inWorld = false;
};

}  // namespace Engine

namespace Engine {

template <typename T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

}  // namespace Engine
