/*
 * Registers the game's component types, one asset kind and the advert driver hooks with the
 * engine, and installs two world systems. The registrations are split into four functions held in
 * one shared OnceParts table, and both public registration calls go through it, so running single
 * parts and running all of them work on the same object. The systems go straight to SystemRegistry
 * and are not part of the table.
 */
#include "game/setup/GameSetup.h"

#include "engine/assets/AssetStore.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SystemRegistry.h"
#include "engine/setup/OnceParts.h"
#include "game/bridge/APKManager.h"
#include "game/bridge/AutoTester.h"
#include "game/bridge/GameScene.h"
#include "game/bridge/W_ShwoAd.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/PowerUps.h"
#include "game/flow/ColorSymbols.h"
#include "game/flow/ColorSymbolsSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/level/EventManager.h"
#include "game/level/MaterialHolder.h"
#include "game/level/VehicleController.h"
#include "game/map/GiftBox.h"
#include "game/map/GiftBoxReveal.h"
#include "game/map/LevelMapInstantiator.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/BillBoard.h"
#include "game/presentation/EffectsManager.h"
#include "game/presentation/Helper.h"
#include "game/presentation/SoundController.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/TapFeedback.h"
#include "game/vehicles/Vehicle.h"
#include "services/AdEventManager.h"
#include "services/AdvertCommands.h"
#include "services/Notification.h"
#include "services/PublisherServices.h"

namespace Lumo {

namespace {

using Engine::ComponentRegistry;

// Part 0. The strings are written by hand, apart from the C++ names, so renaming a class leaves
// its registered name as it was.
void RegisterRulesVehicles() {
    // The rules core: the vehicles and their places.
    ComponentRegistry::Register<Scripts::VehicleController>("VehicleController");
    ComponentRegistry::Register<EventManager>("EventManager");
    ComponentRegistry::Register<Scripts::Vehicle>("Vehicle");
    ComponentRegistry::Register<Scripts::Garage>("Garage");
    ComponentRegistry::Register<Scripts::ParkingManager>("ParkingManager");
    ComponentRegistry::Register<Scripts::ParkingSlots>("ParkingSlots");
}

void RegisterRulesFlowAndAround() {
    // The rest of the rules core: the passengers and the game's flow.
    ComponentRegistry::Register<Scripts::Player>("Player");
    ComponentRegistry::Register<Scripts::PlayerManager>("PlayerManager");
    ComponentRegistry::Register<Scripts::GameManager>("GameManager");
    ComponentRegistry::Register<Scripts::LevelManager>("LevelManager");
    ComponentRegistry::Register<Scripts::UIManager>("UIManager");
    // Around the rules: the settings panel and the colour-blind aid.
    ComponentRegistry::Register<Scripts::SettingsPanel>("SettingsPanel");
    ComponentRegistry::Register<Scripts::ColorSymbols>("ColorSymbols");
}

// Part 2. CoinsManager is reached through Assets::Lumo::Scripts, unlike its neighbours, yet is
// registered under its bare class name.
void RegisterAboveRules() {
    // Above it: coins, power-ups and the map.
    ComponentRegistry::Register<Assets::Lumo::Scripts::CoinsManager>("CoinsManager");
    ComponentRegistry::Register<Scripts::PowerUps>("PowerUps");
    ComponentRegistry::Register<Map::GiftBox>("GiftBox");
    ComponentRegistry::Register<Map::GiftBoxReveal>("GiftBoxReveal");
    ComponentRegistry::Register<Map::LevelMapInstantiator>("LevelMapInstantiator");
}

// Part 3, the last. It also makes the registrations that are not components, so the material
// holder kind and the advert command are added only when this part runs.
void RegisterLeaves() {
    // The leaves: presentation, the bridge and the services stand-in.
    ComponentRegistry::Register<BillBoard>("BillBoard");
    ComponentRegistry::Register<EffectsManager>("EffectsManager");
    ComponentRegistry::Register<Scripts::Helper>("Helper");
    ComponentRegistry::Register<Scripts::SoundController>("SoundController");
    ComponentRegistry::Register<Scripts::TapFeedback>("TapFeedback");
    ComponentRegistry::Register<APKManager>("APKManager");
    ComponentRegistry::Register<AutoTester>("AutoTester");
    ComponentRegistry::Register<GameScene>("GameScene");
    ComponentRegistry::Register<W_ShwoAd>("W_ShwoAd");
    ComponentRegistry::Register<AdEvent::AdEventManager>("AdEventManager");
    ComponentRegistry::Register<AdEvent::Notification>("Notification");

    Engine::AssetStore::RegisterKind(MaterialHolder::Kind());

    using PublicComponentCenter::AdvertCommands;
    // The usage text is passed separately from the handler, so a change to the words
    // AdvertCommands::Ad accepts has to be repeated here.
    Engine::SimCommandRegistry::AddCommand("ad", "ad reward|close", AdvertCommands::Ad);
    Engine::SimCommandRegistry::AddReplyField("ads", AdvertCommands::Ads);
}

// A function-local static is built on the first call, whichever entry point makes it, and the same
// object serves the later calls. This also keeps it independent of the order in which other files'
// globals are initialised.
Engine::OnceParts<kGameRegistrationParts>& Registrations() {
    // The position is the part number: RegisterGameComponentsPart(2) runs RegisterAboveRules.
    // Reordering the list changes what each number means, and adding a function needs
    // kGameRegistrationParts raised to match.
    static Engine::OnceParts<kGameRegistrationParts> parts{
        {RegisterRulesVehicles, RegisterRulesFlowAndAround, RegisterAboveRules, RegisterLeaves}};
    return parts;
}

}  // namespace

void RegisterGameComponentsPart(int part) { Registrations().Run(part); }

void RegisterGameComponents() { Registrations().RunAll(); }

void InstallGameSystems() {
    Engine::SystemRegistry::Install<PublicComponentCenter::PublisherServices>("PublisherServices");
    Engine::SystemRegistry::Install<Scripts::ColorSymbolsSystem>("ColorSymbolsSystem");
}

}  // namespace Lumo
