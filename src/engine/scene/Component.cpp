/*
 * Answers a component's questions about its world and name, and marks its shared life record dead
 * on destruction.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DeadReferenceError.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Component::~Component() { life->alive = false; }

World& Component::GetWorld() const { return gameObject->GetWorld(); }

// typeid on *this gives the most derived class, since Component is polymorphic.
std::string Component::TypeName() const { return type ? type->name : ReadableTypeName(typeid(*this)); }

std::string Component::Describe() const {
    return (gameObject ? gameObject->Path() : std::string("?")) + " (" + TypeName() + ")";
}

}  // namespace Engine
