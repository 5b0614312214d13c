#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>
#include <string>

namespace Engine::UiTest {

/// A shown root canvas of the reference size.
inline GameObject* MakeCanvas(World& world, const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* o = world.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

/// A child with a rectangle anchored at its parent's top-left corner, pivot top-left.
inline GameObject* MakeRect(World& world, GameObject* parent, const std::string& name, glm::vec2 topLeft,
                            glm::vec2 size) {
    GameObject* o = world.CreateObject(name, &parent->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
    rt->anchoredPosition = topLeft;
    rt->sizeDelta = size;
    return o;
}

/// A rectangle with an image that takes pointer input.
inline GameObject* MakeImage(World& world, GameObject* parent, const std::string& name, glm::vec2 topLeft,
                             glm::vec2 size) {
    GameObject* o = MakeRect(world, parent, name, topLeft, size);
    o->AddComponent<Image>();
    return o;
}

/// An image with a button that counts its clicks in `clicks`.
inline Button* MakeButton(World& world, GameObject* parent, const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                          int& clicks) {
    GameObject* o = MakeImage(world, parent, name, topLeft, size);
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = o->GetComponent<Image>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

}  // namespace Engine::UiTest
