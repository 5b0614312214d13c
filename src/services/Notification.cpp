/*
 * Shows one short message at a time on a strip that is built once per world and then reused.
 * Instance creates the canvas and strip on first use, Notify fills and shows the strip and
 * schedules its hiding, and the readers return empty values once the objects are gone. The pending
 * hide call is the state that successive messages share.
 */
#include "services/Notification.h"

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/PublisherServices.h"

namespace AdEvent {

Notification& Notification::Instance(Engine::World& world) {
    auto& services = PublicComponentCenter::PublisherServices::Of(world);
    if (!services.notification.Alive()) {
        Engine::GameObject* root = world.CreateObject("Notification");
        world.DontDestroyOnLoad(root);
        root->AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
        Notification* created = root->AddComponent<Notification>();
        // Build must run before the object is handed out, since Notify uses the label, background
        // and strip without checking them.
        created->Build();
        services.notification = created;
    }
    return *services.notification;
}

void Notification::Build() {
    Engine::World& world = GetWorld();
    Engine::GameObject* strip = world.CreateObject("Toast", transform);
    auto* rect = strip->AddComponent<Engine::RectTransform>();
    // The anchors span 10% to 90% of the parent's width and sizeDelta adds 0 to that, so a parent
    // 1000 units wide gives a strip of 800.
    rect->anchorMin = {0.1f, 0.0f};
    rect->anchorMax = {0.9f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, 160.0f};
    rect->sizeDelta = {0.0f, 140.0f};
    background = strip->AddComponent<Engine::Image>();
    // Keeps the strip from taking touches meant for the interface beneath it.
    background->raycastTarget = false;
    background->color = primaryColor;

    Engine::GameObject* text = world.CreateObject("Label", &strip->transform);
    label = text->AddComponent<Engine::Text>();
    label->fontSize = 44;
    label->color = {1.0f, 1.0f, 1.0f, 1.0f};

    toast = strip;
    strip->SetActive(false);
}

void Notification::Notify(const std::string& s, float seconds) { Notify(s, primaryColor, seconds); }

void Notification::Notify(const std::string& s, const glm::vec4& bgColor, float seconds) {
    label->SetText(s);
    background->color = bgColor;
    toast->SetActive(true);
    // Without this, the previous message's timer would cut the new one short: a 3 s message at
    // time 0 followed by another at time 2 would vanish at 3 instead of 5.
    hide.Kill();
    hide = Engine::Tweens::Of(*this).DelayedCall(
        seconds,
        [this] {
            // The strip may have been destroyed while the delay ran.
            if (toast.Alive()) toast->SetActive(false);
        },
        this);
}

bool Notification::Showing() const { return toast.Alive() && toast->ActiveSelf(); }

std::string Notification::Message() const { return label.Alive() ? label->GetText() : std::string(); }

glm::vec4 Notification::Background() const { return background.Alive() ? background->color : glm::vec4(0.0f); }

}  // namespace AdEvent
