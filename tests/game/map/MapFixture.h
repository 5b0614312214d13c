#pragma once

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SimFixture.h"
#include "game/map/GiftBox.h"
#include "game/map/LevelMapInstantiator.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Map {

/// The map scene of tests/fixtures/game/map (loader 0, map 1, levels 1 to 22 from build index 2),
/// opened at a chosen saved state; the log lines count from the map's first frame. Rows are 160
/// units high with 40 units of spacing, so one row of content height is 200 units.
class MapFixture : public SimFixture {
protected:
    static constexpr float RowPitch = 200.0f;

    MapFixture() : SimFixture(LUMO_TEST_FIXTURES "/game/map") {}

    /// Saves "LVLPRGRS" = `level` (absent when 0), "RoadLevel" = `roadLevel` (absent when 0) and
    /// "claim" = `claim`.
    void Save(int level, int roadLevel, int claim = 0) {
        Engine::SettingsStore& prefs = world.Prefs();
        if (level > 0)
            prefs.SetInt("LVLPRGRS", level);
        else
            prefs.DeleteKey("LVLPRGRS");
        if (roadLevel > 0)
            prefs.SetInt("RoadLevel", roadLevel);
        else
            prefs.DeleteKey("RoadLevel");
        prefs.SetInt("claim", claim);
    }
    /// Opens the map the way the game does (the loader first, for the scene indices) and runs its
    /// first frame.
    void OpenMap() {
        ASSERT_TRUE(world.LoadSceneNow(0).empty());
        ASSERT_TRUE(world.LoadSceneNow(1).empty());
        logMark = Engine::Log::Count();
        driver.StepFrame();
    }

    LevelMapInstantiator& Road() { return *LevelMapInstantiator::Instance(); }
    Engine::GameObject& Content() { return *Road().gameObject; }
    Engine::RectTransform& ContentRect() { return *Content().GetComponent<Engine::RectTransform>(); }
    GiftBox& Box() { return *driver.Resolve("Canvas/GiftPanel/GiftBox").GetComponent<GiftBox>(); }
    Engine::GameObject& Panel() { return driver.Resolve("Canvas/GiftPanel"); }
    Engine::Text& CoinLabel() { return *driver.Resolve("Canvas/Coins/Count").GetComponent<Engine::Text>(); }
    int Coins() { return world.Prefs().GetInt("TotalCoins", 0); }

    /// The names of the content's shown rows, in order.
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Content().ChildCount(); ++i)
            if (Content().Child(i)->ActiveSelf()) names.push_back(Content().Child(i)->name);
        return names;
    }
    /// The shown row called `name`.
    Engine::GameObject& Row(const std::string& name) {
        for (std::size_t i = 0; i < Content().ChildCount(); ++i)
            if (Content().Child(i)->ActiveSelf() && Content().Child(i)->name == name) return *Content().Child(i);
        throw std::runtime_error("no row " + name);
    }
    Engine::GameObject& Marker(const std::string& row) { return *Row(row).Child(1); }
    Engine::Text& Number(const std::string& row) { return *Row(row).GetComponentInChildren<Engine::Text>(); }
    std::string MarkerSprite(const std::string& row) {
        const auto& sprite = Marker(row).GetComponent<Engine::Image>()->sprite;
        return sprite ? sprite->assetName : "";
    }
};

}  // namespace Map
