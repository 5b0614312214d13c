/*
 * Fills the engine's registries at program start: component types by name, asset kinds, driver
 * commands and frame systems. The registration work is split into four functions held in one
 * OnceParts table, and both entry points for it go through that table, so they share the record of
 * which parts have run. Frame systems are installed separately and do not pass through the table.
 */
#include "engine/setup/EngineSetup.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/camera/Camera.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/ParticleEffectSystem.h"
#include "engine/input/PointerCommands.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LightSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RoundedCorners.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SystemRegistry.h"
#include "engine/setup/OnceParts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCommands.h"
#include "engine/ui/UiLayoutSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

namespace {

// The component types in parts of about the same first-call cost, in their names' order.
void RegisterAnimatorToCamera() {
    // The text is the "type" a scene entry gives; SceneLoader looks it up with
    // ComponentRegistry::Find and reports an unknown type when nothing is found. Changing a text
    // here therefore breaks scene files that use the old one.
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Camera>("Camera");
}

void RegisterCanvasToParticleEffect() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<LightSettings>("LightSettings");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
}

void RegisterRectTransformToSpriteRenderer() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<RoundedCorners>("RoundedCorners");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
}

void RegisterTextToCommands() {
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");

    // Asset kinds and driver commands come with the last part, so a start-up that has run only
    // parts 0 to 2 has registered neither.
    AssetStore::RegisterKind(Material::Kind());
    AssetStore::RegisterKind(AudioClip::Kind());
    AssetStore::RegisterKind(Sprite::Kind());

    SimCommandRegistry::AddCommand("tap", "tap PATH", PointerCommands::Tap);
    SimCommandRegistry::AddCommand("tapxy", "tapxy X Y", PointerCommands::TapXY);
    SimCommandRegistry::AddCommand("drag", "drag X1 Y1 X2 Y2 SECONDS", PointerCommands::Drag);
    SimCommandRegistry::AddCommand("click", "click PATH", UiCommands::Click);
    SimCommandRegistry::AddReplyField("sounds", RecordingAudioOutput::SoundsReply);
}

OnceParts<kEngineRegistrationParts>& Registrations() {
    // A function's place in this list is its part number, and the list must have as many entries
    // as kEngineRegistrationParts: a count raised to 5 without a fifth function would leave a null
    // pointer for Run to call.
    static OnceParts<kEngineRegistrationParts> parts{{RegisterAnimatorToCamera, RegisterCanvasToParticleEffect,
                                                      RegisterRectTransformToSpriteRenderer, RegisterTextToCommands}};
    return parts;
}

}  // namespace

void RegisterEngineComponentsPart(int part) { Registrations().Run(part); }

// Parts already run are skipped. After part 2 alone, this runs 0, 1 and 3, so the listed order
// holds only among the parts still left.
void RegisterEngineComponents() { Registrations().RunAll(); }

void InstallEngineSystems() {
    SystemRegistry::Install<PointerInput>("PointerInput");
    SystemRegistry::Install<UiSystem>("UiSystem");
    SystemRegistry::Install<RoutineRunner>("RoutineRunner");
    SystemRegistry::Install<Tweens>("Tweens");
    SystemRegistry::Install<ParticleEffectSystem>("ParticleEffectSystem");
    SystemRegistry::Install<Physics>("Physics");
    SystemRegistry::Install<Audio>("Audio");
    SystemRegistry::Install<UiLayoutSystem>("UiLayoutSystem");
}

}  // namespace Engine
