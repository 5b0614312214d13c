#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/level/Singleton.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Map {

class GiftBox;

/// The level map's road: one row per level marker, stacked by the vertical layout group of this
/// object (the scroll area's content), the advance to a new level, the gift box and the play
/// button.
///
/// It registers as the one LevelMapInstantiator through Singleton. On its first frame it compares
/// the saved level ("LVLPRGRS") with the level the road showed last ("RoadLevel"): a new level
/// grows its marker from 1.4 to 2 and scrolls the road to it over 1 s of game time after a 0.4 s
/// pause, once per level reached. The road shows levels 1 to level + 60 up to level 20, and
/// level − 20 to level + 59 above it; gift rows mark the multiples of 10 not yet passed. The
/// content is sized for at most 75 rows (1.5 rows fewer up to level 15). On levels 11, 21, 31, …
/// the gift box opens once per level ("claim"). The play button opens the next level 0.2 s of
/// real time after the tap and asks for the treasure-box advert at the tap. Laying the road out
/// again (the gift box's claim does) replaces the rows built before instead of adding a second set.
///
/// Around those rules the road is drawn as a place: it winds between three columns, each row's
/// stretch of road leading down to the next row's marker, passed levels show `passedSprite`, a
/// picture of `scenery` stands beside some rows, and the rows sit in the content (by the layout's
/// top padding) so that the current one rests in the middle of the road's view; the content's own
/// position stays `firstPos` or `secondPos`.
class LevelMapInstantiator : public ::Singleton<LevelMapInstantiator> {
public:
    /// The most levels the road shows before the current one; also the last level placed by `firstPos`.
    static constexpr int LevelsBefore = 20;
    /// Rows added to the count after the current level's share.
    static constexpr int LevelsAfter = 60;
    /// The most rows the content height covers.
    static constexpr int MaxHeightRows = 75;
    /// Up to this level the content is `ShortenRows` rows shorter.
    static constexpr int ShortenUpToLevel = 15;
    /// Rows of height taken off up to `ShortenUpToLevel`.
    static constexpr float ShortenRows = 1.5f;
    /// Every level that is a multiple of this has a gift row.
    static constexpr int GiftInterval = 10;
    /// Marker scale where the advance animation starts.
    static constexpr float SmallMarkerScale = 1.4f;
    /// Marker scale of the current level at rest.
    static constexpr float CurrentMarkerScale = 2.0f;
    /// Game seconds before the advance animation moves.
    static constexpr double AnimationPause = 0.4;
    /// Game seconds the marker grows and the road scrolls.
    static constexpr double AnimationLength = 1.0;
    /// Canvas units between two of the road's columns: the road winds over three of them.
    static constexpr float WindStep = 160.0f;
    /// Width of a turning stretch of road per canvas unit the road moves aside over it.
    static constexpr float BendWidthPerStep = 1.6f;
    /// Width of a straight stretch of road.
    static constexpr float StraightRoadWidth = 120.0f;
    /// Nearest distance of a scenery picture's centre from the middle of the map, and the most
    /// it lies further out.
    static constexpr float SceneryDistance = 330.0f;
    static constexpr float SceneryJitter = 100.0f;
    /// Real seconds between the play button's tap and the next level opening.
    static constexpr double PlayDelay = 0.2;
    /// Saved-settings key of the level the road showed last.
    static const std::string RoadLevelKey;

    /// At scene start: an object one row high; during the row build: the template of the row being made.
    Engine::Ref<Engine::GameObject> levelImages;
    /// Row of an ordinary level.
    Engine::Ref<Engine::GameObject> normalLevel;
    /// Row of a gift level (a multiple of 10 not yet passed).
    Engine::Ref<Engine::GameObject> giftLevel;
    /// Marker picture of the current level.
    std::shared_ptr<Engine::Sprite> currSprite;
    /// Marker picture of the levels already passed, so they read apart from those still ahead;
    /// without one they keep the ordinary marker.
    std::shared_ptr<Engine::Sprite> passedSprite;
    /// The road between two rows: straight, and turning so that it rises to the right or to the
    /// left towards the row above. Without them each row keeps the road of its template.
    std::shared_ptr<Engine::Sprite> straightRoad;
    std::shared_ptr<Engine::Sprite> roadRisingRight;
    std::shared_ptr<Engine::Sprite> roadRisingLeft;
    /// Pictures standing beside the road (trees, houses, water); each row shows one of them or
    /// none, picked by its level number.
    std::vector<std::shared_ptr<Engine::Sprite>> scenery;
    /// The saved level differs from the one the road showed last.
    bool isNewLevel = false;
    /// Number of rows to build (the stored value plus the first frame's count).
    std::int32_t totalLevelCount = 0;
    /// The current level number.
    std::int32_t level = 0;
    /// Level number of the first row.
    std::int32_t startLevel = 0;
    /// Content position (x, y) showing the current level up to level 20.
    glm::vec3 firstPos{0.0f};
    /// Content position where the advance scroll starts up to level 20.
    glm::vec3 firstPos02{0.0f};
    /// Content position showing the current level above level 20.
    glm::vec3 secondPos{0.0f};
    /// Content position where the advance scroll starts above level 20.
    glm::vec3 secondPos02{0.0f};
    /// The gift box; its parent object is the gift box panel.
    Engine::Ref<GiftBox> _giftBox;
    /// The play button.
    Engine::Ref<Engine::Button> _playButton;
    /// Where the advance scroll starts (a copy of `firstPos02` or `secondPos02`).
    glm::vec3 startPos{0.0f};
    /// Where the advance scroll ends and the road rests (a copy of `firstPos` or `secondPos`).
    glm::vec3 endPos{0.0f};
    /// The map's coin count, written by the gift box.
    Engine::Ref<Engine::Text> coins;

    /// Wires the play button, reads the saved levels, lays out the road and opens the gift box on
    /// its levels.
    void Start() override;

    /// Sizes and places the content, then builds the rows in place of those built before.
    void SetContentHeight();
    /// The rows of the road, first level first.
    const std::vector<Engine::Ref<Engine::GameObject>>& Rows() const { return rows; }
    /// Where the road passes level `k`: canvas units right of the map's middle.
    static float RoadX(std::int32_t k);
    /// The running advance animation (empty or finished when none runs).
    const Engine::RoutineHandle& Animation() const { return animation; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<LevelMapInstantiator>& f) {
        f.Add("levelImages", &LevelMapInstantiator::levelImages)
            .Add("normalLevel", &LevelMapInstantiator::normalLevel)
            .Add("giftLevel", &LevelMapInstantiator::giftLevel)
            .Add("currSprite", &LevelMapInstantiator::currSprite)
            .Add("passedSprite", &LevelMapInstantiator::passedSprite)
            .Add("straightRoad", &LevelMapInstantiator::straightRoad)
            .Add("roadRisingRight", &LevelMapInstantiator::roadRisingRight)
            .Add("roadRisingLeft", &LevelMapInstantiator::roadRisingLeft)
            .Add("scenery", &LevelMapInstantiator::scenery)
            .Add("isNewLevel", &LevelMapInstantiator::isNewLevel)
            .Add("totalLevelCount", &LevelMapInstantiator::totalLevelCount)
            .Add("level", &LevelMapInstantiator::level)
            .Add("startLevel", &LevelMapInstantiator::startLevel)
            .Add("firstPos", &LevelMapInstantiator::firstPos)
            .Add("firstPos02", &LevelMapInstantiator::firstPos02)
            .Add("secondPos", &LevelMapInstantiator::secondPos)
            .Add("secondPos02", &LevelMapInstantiator::secondPos02)
            .Add("_giftBox", &LevelMapInstantiator::_giftBox)
            .Add("_playButton", &LevelMapInstantiator::_playButton)
            .Add("startPos", &LevelMapInstantiator::startPos)
            .Add("endPos", &LevelMapInstantiator::endPos)
            .Add("coins", &LevelMapInstantiator::coins);
    }

private:
    void SetLevelImages();
    void CentreCurrentRow();
    bool Winds() const { return straightRoad && roadRisingRight && roadRisingLeft; }
    void LayRoad(Engine::Transform& row, std::int32_t k, float step);
    void PlaceScenery(Engine::Transform& row, std::int32_t k);
    void RemoveRows();
    void OpenGiftBox();
    void Play();
    Engine::Routine NextLevelAnimation(Engine::Ref<Engine::Transform> oldLevel,
                                       Engine::Ref<Engine::Transform> newLevel);
    void SetAnchoredPosition(const glm::vec3& position);

    std::vector<Engine::Ref<Engine::GameObject>> rows;
    // Distance between two rows' middles, measured when the content is sized.
    float rowStep = 0.0f;
    Engine::RoutineHandle animation;
};

}  // namespace Map
