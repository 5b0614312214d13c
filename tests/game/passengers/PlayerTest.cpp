/*
 * Plays loaded levels and checks how a single passenger figure changes colour, walks in the queue
 * and takes a seat. The colour and walking tests place their own figure and call its methods
 * directly, running the walks as coroutines on the passenger manager. The boarding tests deal a
 * whole queue, tap a car and watch the figure leave two lists at different moments: playersInScene
 * at once, activePlayerList a tenth of a second later. Timings build on each other within a test,
 * so changing one step shifts every check after it.
 */
#include "game/passengers/Player.h"

#include "engine/assets/AssetStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/Text.h"
#include "game/level/MaterialHolder.h"
#include "game/passengers/PlayFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace Lumo::Scripts {
namespace {

const int kSit = Engine::Animator::StringToHash("Sit");

// Compares component by component, so each axis may be off by up to eps; moves and Euler angles
// carry rounding errors that exact equality would reject.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class PlayerTest : public PlayFixture {
protected:
    // A fresh figure from the level's passenger template, standing at `at`.
    Player& Figure(const glm::vec3& at) {
        Engine::GameObject* figure = world.Instantiate(*world.Assets().Template("Stickman"));
        figure->transform.SetPosition(at);
        return *figure->GetComponent<Player>();
    }
    bool Walking(Player& p) { return p.anim->GetBool(Player::Walk); }
    std::string Label() { return world.Find("PassengerLabel")->GetComponent<Engine::Text>()->GetText(); }
};

TEST_F(PlayerTest, ARecolouredFigureKeepsTheNewColourAndCarriesBothNamesOldestFirst) {
    Load("win");
    Player& figure = Figure(glm::vec3(0.0f));
    EXPECT_EQ(figure.anim.Raw(), figure.animGo->GetComponent<Engine::Animator>());
    figure.ChangeColor(ColorEnum::Red);
    figure.ChangeColor(ColorEnum::Blue);
    EXPECT_EQ(figure.color, ColorEnum::Blue);
    // Each recolouring appends its colour to the object's name instead of replacing the last one:
    // Stickman, StickmanRed, StickmanRedBlue.
    EXPECT_EQ(figure.gameObject->name, "StickmanRedBlue");
    EXPECT_EQ(figure.meshRenderer->material->name, "Stickman_Blue");
}

TEST_F(PlayerTest, AColourItsHolderLacksIsReportedAndLeavesTheFigureItsLook) {
    Load("win");
    Player& figure = Figure(glm::vec3(0.0f));
    figure.ChangeColor(ColorEnum::Red);
    std::string error;
    auto redOnly = world.Assets().Inline<MaterialHolder>(
        nlohmann::json{{"materialsList", {{{"name", "Stickman_Red"}, {"color", "#FF0000"}}}}}, &error);
    ASSERT_NE(redOnly, nullptr) << error;
    redOnly->InitializeMaterialDictionary();
    Roster().stickmanMaterialHolder = redOnly;
    // Marked after the first recolouring and the holder swap, so the log comparison covers only
    // what the Pink request writes.
    const std::size_t mark = Engine::Log::Count();
    figure.ChangeColor(ColorEnum::Pink);
    // The colour field takes the new value even though the material lookup fails, so from here the
    // field and the visible material disagree.
    EXPECT_EQ(figure.color, ColorEnum::Pink);
    ASSERT_NE(figure.meshRenderer->material, nullptr);
    EXPECT_EQ(figure.meshRenderer->material->name, "Stickman_Red");
    EXPECT_EQ(Engine::Log::Since(mark), (std::vector<std::string>{"Material Not Found With the color Pink"}));
}

TEST_F(PlayerTest, TheCornerWalkTurnsToThePickPointAndStopsWalkingSixTenthsAfterItsDelay) {
    Load("win");
    Frame();
    Player& figure = Figure({-14.0f, 0.0f, 34.0f});
    const glm::vec3 corner(-14.0f, 0.0f, 24.0f);
    figure.SetFlag(Player::Walk, true);
    Engine::StartCoroutine(Passengers(), figure.MoveToSlot1(corner, Passengers().pickPoint, corner, 0.5f));
    Step(0.5);
    EXPECT_TRUE(Near(figure.transform->Position(), {-14.0f, 0.0f, 34.0f})) << "the walk waits for its delay";
    // The extra frame is needed because a move gets its first update one frame after the delay
    // ends; without it the figure would stop just short of the corner.
    Step(0.3 + kFrame);
    EXPECT_TRUE(Near(figure.transform->Position(), corner));
    EXPECT_TRUE(Near(figure.transform->EulerAngles(), {0.0f, 90.0f, 0.0f}));
    // Arriving does not end the walk animation. The flag clears 0.6 s after the 0.5 s delay, so it
    // is still set here at about 0.8 s and gone after the next 0.3 s.
    EXPECT_TRUE(Walking(figure));
    Step(0.3);
    EXPECT_TRUE(Near(figure.transform->Position(), corner));
    EXPECT_FALSE(Walking(figure));
}

TEST_F(PlayerTest, AZeroDelayStillEndsTheFirstStepAndTheStraightWalkKeepsItsFacing) {
    Load("win");
    Frame();
    Player& figure = Figure({-14.0f, 0.0f, 34.0f});
    figure.SetFlag(Player::Walk, true);
    const glm::vec3 place(-14.0f, 0.0f, 30.0f);
    const Engine::RoutineHandle walk = Engine::StartCoroutine(Passengers(), figure.MoveToSlot2(place, 0.0f));
    // Even with no delay the coroutine yields once: it is running right after the start and
    // finished one frame later, while the move it launched carries on without it.
    EXPECT_TRUE(walk.Running());
    Frame();
    EXPECT_FALSE(walk.Running());
    EXPECT_TRUE(Near(figure.transform->Position(), {-14.0f, 0.0f, 34.0f})) << "the move is first updated a frame later";
    Step(0.3);
    EXPECT_TRUE(Near(figure.transform->Position(), place));
    EXPECT_TRUE(Near(figure.transform->EulerAngles(), glm::vec3(0.0f)));
    EXPECT_FALSE(Walking(figure));
}

TEST_F(PlayerTest, ABoardingClaimsItsSeatAtOnceAndMovesTheQueueUpATenthOfASecondLater) {
    Load("boarding");
    Deal({ColorEnum::Red, ColorEnum::Blue, ColorEnum::Green, ColorEnum::Yellow});
    Step(4.5);  // every passenger stands in the queue
    Vehicle& car = Car("Car0");
    TapCar("Car0");
    while (Parking().parkedVehicles.empty()) Frame();

    // The frame of the arrival: the head has claimed the first seat and left playersInScene.
    Engine::Ref<Player> first = Passengers().activePlayerList.front();
    EXPECT_EQ(first->transform->Parent(), car.seats[0].Get());
    EXPECT_EQ(car.playersInSeat, 1);
    EXPECT_TRUE(Walking(*first));
    EXPECT_EQ(std::count(Passengers().playersInScene.begin(), Passengers().playersInScene.end(), first), 0);
    // The two lists differ by one on purpose during this tenth of a second: 15 still in
    // playersInScene, 16 in activePlayerList. The label follows the second, so it reads 16.
    EXPECT_EQ(Passengers().playersInScene.size(), 15u);
    EXPECT_EQ(Passengers().activePlayerList.size(), 16u);
    EXPECT_EQ(Label(), "16");
    EXPECT_EQ(Played("sort"), 0);

    // In this one step the first passenger leaves activePlayerList, the label and sound follow,
    // and the new head already claims its own seat.
    Step(0.1);
    EXPECT_EQ(Label(), "15");
    EXPECT_EQ(Played("sort"), 1);
    EXPECT_NE(Passengers().activePlayerList.front(), first);
    EXPECT_EQ(Passengers().activePlayerList.size(), 15u);
    // The next boarding of the same vehicle takes the next seat without a child.
    EXPECT_EQ(Passengers().activePlayerList.front()->transform->Parent(), car.seats[1].Get());

    Step(0.7);
    // Sitting down does not clear Walk; both animator flags are set at the end.
    EXPECT_TRUE(Walking(*first));
    EXPECT_TRUE(first->anim->GetBool(kSit));
    EXPECT_TRUE(Near(first->transform->localPosition, {0.0f, -0.34f, 0.2f}));
    EXPECT_TRUE(Near(first->transform->localScale, glm::vec3(0.8f)));
    EXPECT_TRUE(Near(first->transform->LocalEulerAngles(), glm::vec3(0.0f)));
}

TEST_F(PlayerTest, ASeatThatCameWithAChildIsNeverHandedOutAndItsPassengerStaysAtTheHead) {
    Load("boarding");
    Deal({ColorEnum::Red, ColorEnum::Blue, ColorEnum::Green, ColorEnum::Yellow});
    Vehicle& car = Car("Car0");
    // Starts at 1 so that only seat 0 stays free; a seat counts as taken as soon as its transform
    // has a child, whatever that child is.
    for (std::size_t s = 1; s < car.seats.size(); ++s) world.CreateObject("Parcel", car.seats[s].Get());
    Step(4.5);
    TapCar("Car0");
    Step(1.5);
    // One free seat: the first passenger boards, the second finds none and keeps its place.
    EXPECT_EQ(car.playersInSeat, 1);
    EXPECT_FALSE(car.isFull);
    EXPECT_EQ(Passengers().activePlayerList.size(), 15u);
    // Both lists hold 15 here, unlike during a successful boarding, because the refused passenger
    // is still in each of them and heads both.
    EXPECT_EQ(Passengers().playersInScene.size(), 15u);
    EXPECT_EQ(Passengers().playersInScene.front(), Passengers().activePlayerList.front());
    EXPECT_FALSE(Passengers().isColormatched);
    const auto lines = Lines();
    // The message must appear once for the whole run, not once per frame while the head keeps
    // waiting.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("has no seat without a child") != std::string::npos; }),
        1);
}

}  // namespace
}  // namespace Lumo::Scripts
