/*
 * Checks how the passenger queue is laid out, filled, shuffled and boarded, and when it leads to a
 * lost game. Each test loads a small level with Load, which runs no frame, so colours and shuffle
 * settings can still be changed before the first Frame starts the walk-in. After that the tests
 * step the clock, tap vehicles and read the manager's visible queue and hidden reserve, which
 * together follow the order of playersInScene. A boarding chain runs while isColormatched is set;
 * a head that matches no parked vehicle leaves a delayed loss check behind.
 */
#include "game/passengers/PlayerManager.h"

#include "engine/random/GlobalRandom.h"
#include "engine/random/SeedSource.h"
#include "engine/routine/RoutineRunner.h"
#include "game/level/EventManager.h"
#include "game/passengers/PlayFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <set>

namespace Lumo::Scripts {
namespace {

// Compares axis by axis, so each coordinate must differ by less than eps; the distance between the
// points may be a little more.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Counts the raises of OnNewVehArrived while it listens.
class ArrivalProbe : public Engine::Component {
public:
    int heard = 0;
    void Heard() { ++heard; }
};

class PlayerManagerTest : public PlayFixture {
protected:
    // This is the manager's live list, which changes as frames run. A test that needs the old
    // order must copy it first.
    std::vector<Engine::Ref<Player>>& Queue() { return Passengers().activePlayerList; }
    std::vector<Engine::Ref<Player>>& Reserve() { return Passengers().totalPlayerList; }
    bool Walking(const Engine::Ref<Player>& p) { return p->anim->GetBool(Player::Walk); }
    // The visible queue followed by the reserve.
    std::vector<Engine::Ref<Player>> Everyone() {
        // A copy, so appending the reserve leaves the manager's own queue alone.
        std::vector<Engine::Ref<Player>> all = Queue();
        all.insert(all.end(), Reserve().begin(), Reserve().end());
        return all;
    }
    // Steps frame by frame until `vehicle` has parked.
    void UntilParked(const std::string& vehicle) {
        // Gives up after 600 frames, five seconds at kFrame. The vehicle is looked for before a
        // frame runs, so one that is already parked costs no time.
        for (int frame = 0; frame < 600; ++frame) {
            for (const auto& v : Parking().parkedVehicles)
                if (v->gameObject->name == vehicle) return;
            Frame();
        }
        // FAIL needs a function that returns void, and it ends this helper, not the test that
        // called it.
        FAIL() << vehicle << " never parked";
    }
    // The seats of `vehicle` that `figures` sit in, -1 for a figure in none of them.
    std::vector<int> SeatsOf(Vehicle& vehicle, const std::vector<Engine::Ref<Player>>& figures) {
        std::vector<int> seats;
        for (const auto& f : figures) {
            int at = -1;
            // A seated passenger hangs under its seat in the scene tree, so its parent tells the
            // seat. Two figures in the first two seats and one still queuing give 0, 1, -1.
            for (std::size_t s = 0; s < vehicle.seats.size(); ++s)
                if (f->transform->Parent() == vehicle.seats[s].Get()) at = static_cast<int>(s);
            seats.push_back(at);
        }
        return seats;
    }
};

TEST_F(PlayerManagerTest, ANewManagerStartsEmptyWithShuffleOnAtHalfIntensity) {
    PlayerManager* manager = world.CreateObject("Queue")->AddComponent<PlayerManager>();
    EXPECT_EQ(PlayerManager::instance.Raw(), manager);
    EXPECT_TRUE(manager->playersInScene.empty());
    EXPECT_TRUE(manager->totalPlayerList.empty());
    EXPECT_TRUE(manager->activePlayerList.empty());
    EXPECT_TRUE(manager->canShuffle);
    EXPECT_FLOAT_EQ(manager->shuffleIntensity, 0.5f);
    EXPECT_FALSE(manager->isColormatched);
    EXPECT_FALSE(manager->PendingLossCheck().IsSet());
    EXPECT_TRUE(manager->allPoints.empty());
    // Reads only the last line of the log, so the warning must be the latest thing written.
    EXPECT_EQ(Engine::Log::Since(Engine::Log::Count() - 1),
              (std::vector<std::string>{
                  "Queue (PlayerManager): spawnPoint and pickPoint must both be set; the queue has no places"}));
}

TEST_F(PlayerManagerTest, TheQueueHasTwentyFourPlacesOnTwoLegsMeetingAtTheCorner) {
    Load("queue");
    const PlayerManager& m = Passengers();
    // The 24 places are the pick point, 12 between it and the corner, the corner itself, 9 more,
    // and the spawn point.
    ASSERT_EQ(m.allPoints.size(), 24u);
    ASSERT_EQ(m.pointsBetweenMidAndPick.size(), 12u);
    ASSERT_EQ(m.pointsBetweenMidAndSpawn.size(), 9u);
    EXPECT_TRUE(Near(m.midPoint, {-14.0f, 0.0f, 24.0f}));
    EXPECT_TRUE(Near(m.allPoints[0], {0.0f, 0.0f, 24.0f}));
    EXPECT_TRUE(Near(m.allPoints[13], m.midPoint));
    EXPECT_TRUE(Near(m.allPoints[23], {-14.0f, 0.0f, 34.0f}));
    // The front leg covers 14 units in 13 equal steps, so place 1 lies near x = -1.08 and place 12
    // near x = -12.92.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(Near(m.allPoints[i], {-14.0f * i / 13.0f, 0.0f, 24.0f})) << i;
        EXPECT_TRUE(Near(m.pointsBetweenMidAndPick[i - 1], m.allPoints[i])) << i;
    }
    // The back leg covers 10 units in 10 steps: place 14 lies at z = 25 and place 22 at z = 33.
    for (int i = 14; i <= 22; ++i) {
        EXPECT_TRUE(Near(m.allPoints[i], {-14.0f, 0.0f, 24.0f + (i - 13)})) << i;
        EXPECT_TRUE(Near(m.pointsBetweenMidAndSpawn[i - 14], m.allPoints[i])) << i;
    }
}

TEST_F(PlayerManagerTest, TwentyFourOrFewerPassengersAreAllShownAndWalkToTheirPlaces) {
    Load("win");
    ASSERT_EQ(Passengers().playersInScene.size(), 8u);
    EXPECT_TRUE(Queue().empty()) << "the walk-in waits for the next frame";
    Frame();
    ASSERT_EQ(Queue().size(), 8u);
    EXPECT_TRUE(Reserve().empty());
    for (const auto& p : Queue()) {
        EXPECT_TRUE(p->gameObject->ActiveInHierarchy());
        EXPECT_TRUE(Walking(p));
    }
    // Waits 1.7 s in all: 0.15 s for each of the seven passengers behind the head, then 0.6 s and
    // a small margin.
    Step(0.15 * 7 + 0.6 + 0.05);
    for (std::size_t i = 0; i < Queue().size(); ++i) {
        EXPECT_TRUE(Near(Queue()[i]->transform->Position(), Passengers().allPoints[i])) << i;
        EXPECT_FALSE(Walking(Queue()[i])) << i;
    }
}

TEST_F(PlayerManagerTest, ThirtyPassengersShowTwentyFourAndBringTheHiddenSixInOnePerBoarding) {
    Load("queue");
    Frame();
    ASSERT_EQ(Queue().size(), 24u);
    ASSERT_EQ(Reserve().size(), 6u);
    // Shown and hidden passengers together keep the scene's order, so the reserve is simply the
    // tail of the queue.
    EXPECT_EQ(Everyone(), Passengers().playersInScene);
    for (const auto& p : Reserve()) {
        EXPECT_FALSE(p->gameObject->ActiveInHierarchy());
        // Hidden passengers wait at the spawn point, which is also the last place.
        EXPECT_TRUE(Near(p->transform->Position(), {-14.0f, 0.0f, 34.0f}));
    }
    // By the same sum as for eight passengers, 24 need 23 * 0.15 + 0.6 = 4.05 s to reach their
    // places.
    Step(4.2);
    // The scene queues its passengers vehicle by vehicle, ten to a bus, so the ten in front have
    // the colour of Bus0.
    TapCar("Bus0");
    UntilParked("Bus0");
    for (int boarded = 1; boarded <= 10; ++boarded) {
        // Noted before the step, since the boarding takes it out of the reserve; an empty
        // reference means that nobody is left to enter.
        const Engine::Ref<Player> entering = Reserve().empty() ? Engine::Ref<Player>() : Reserve().front();
        Step(0.1);
        // After boarding 6 the reserve is empty and the queue still holds 24. From boarding 7 on
        // the queue itself shrinks, down to 20 after the tenth.
        EXPECT_EQ(Reserve().size(), static_cast<std::size_t>(std::max(0, 6 - boarded))) << boarded;
        EXPECT_EQ(Queue().size(), static_cast<std::size_t>(std::min(24, 30 - boarded))) << boarded;
        if (entering) {
            EXPECT_EQ(Queue().back(), entering) << boarded;
            EXPECT_TRUE(entering->gameObject->ActiveInHierarchy()) << boarded;
        }
    }
    EXPECT_EQ(Car("Bus0").playersInSeat, 10);
    // Those who boarded have left playersInScene too, so the two orders still agree.
    EXPECT_EQ(Everyone(), Passengers().playersInScene);
    for (const auto& p : Queue()) EXPECT_TRUE(p->gameObject->ActiveInHierarchy());
}

TEST_F(PlayerManagerTest, PlaceThirteenIsReachedViaTheCornerAndFacesThePickPoint) {
    Load("queue");
    Frame();
    const Engine::Ref<Player> twelve = Queue()[12];
    const Engine::Ref<Player> thirteen = Queue()[13];
    const Engine::Ref<Player> fourteen = Queue()[14];
    const glm::vec3 corner = Passengers().midPoint;
    float twelveClosest = 1e9f;
    float fourteenClosest = 1e9f;
    // 4.2 s are 504 frames. Each one is checked, because a passenger may pass the corner in the
    // middle of its walk.
    for (int frame = 0; frame < 4.2 * 120; ++frame) {
        Frame();
        twelveClosest = std::min(twelveClosest, glm::length(twelve->transform->Position() - corner));
        fourteenClosest = std::min(fourteenClosest, glm::length(fourteen->transform->Position() - corner));
    }
    // Place 12 lies about 1.08 units from the corner, so a distance this small can only come from
    // walking through it.
    EXPECT_LT(twelveClosest, 1e-3f) << "the front leg is walked from the corner";
    EXPECT_TRUE(Near(twelve->transform->Position(), Passengers().allPoints[12]));
    EXPECT_TRUE(Near(thirteen->transform->Position(), corner));
    EXPECT_TRUE(Near(thirteen->transform->EulerAngles(), {0.0f, 90.0f, 0.0f}));
    EXPECT_FALSE(Walking(thirteen));
    // Place 14 is exactly 1 unit from the corner, so this passenger never came nearer than its own
    // place.
    EXPECT_GT(fourteenClosest, 0.99f) << "places of the back leg are walked to straight";
    EXPECT_TRUE(Near(fourteen->transform->Position(), Passengers().allPoints[14]));
    EXPECT_TRUE(Near(fourteen->transform->EulerAngles(), glm::vec3(0.0f)));
}

TEST_F(PlayerManagerTest, TheHeadBoardsTheFirstParkedMatchAndPassesOverAFullOne) {
    Load("boarding");
    // Must come before the first frame. With four seats to a car the queue becomes four Blue,
    // eight Red and four Green.
    Deal({ColorEnum::Blue, ColorEnum::Red, ColorEnum::Red, ColorEnum::Green});
    Step(4.5);
    // Kept as a copy, because boarding removes passengers from the live queue and the seats are
    // checked against the old order.
    const std::vector<Engine::Ref<Player>> queue = Queue();
    TapCar("Car2");
    // The head start makes Car2 park before Car1, which decides who gets the first Reds.
    Step(0.6);
    TapCar("Car1");
    UntilParked("Car1");
    Step(0.3);
    EXPECT_EQ(Car("Car2").playersInSeat + Car("Car1").playersInSeat, 0) << "the Blue head matches neither";
    EXPECT_FALSE(Passengers().isColormatched);

    TapCar("Car0");
    UntilParked("Car0");
    // Twelve passengers board 0.1 s apart, and the eleven gaps between them take 1.1 s.
    Step(1.15);
    std::vector<std::string> parked;
    for (const auto& v : Parking().parkedVehicles) parked.push_back(v->gameObject->name);
    // The parked vehicles are listed in order of arrival, and the search for a match follows that
    // order.
    EXPECT_EQ(parked, (std::vector<std::string>{"Car2", "Car1", "Car0"}));
    const std::vector<Engine::Ref<Player>> blue(queue.begin(), queue.begin() + 4);
    const std::vector<Engine::Ref<Player>> firstReds(queue.begin() + 4, queue.begin() + 8);
    const std::vector<Engine::Ref<Player>> laterReds(queue.begin() + 8, queue.begin() + 12);
    EXPECT_EQ(SeatsOf(Car("Car0"), blue), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SeatsOf(Car("Car2"), firstReds), (std::vector<int>{0, 1, 2, 3})) << "Car2 parked before Car1";
    EXPECT_EQ(SeatsOf(Car("Car1"), laterReds), (std::vector<int>{0, 1, 2, 3})) << "the full Car2 is passed over";
    EXPECT_TRUE(Car("Car2").isFull);
    EXPECT_TRUE(Car("Car1").isFull);
}

TEST_F(PlayerManagerTest, AVehicleParkingDuringAChainRaisesNoEventAndIsServedByTheChain) {
    Load("queue");
    Deal({ColorEnum::Red, ColorEnum::Blue, ColorEnum::Green});
    ArrivalProbe* probe = world.CreateObject("Probe")->AddComponent<ArrivalProbe>();
    EventManager::OnNewVehArrived.Add(probe, &ArrivalProbe::Heard);
    Step(4.2);
    TapCar("Bus0");
    // The gap is short enough for Bus1 to park while the ten passengers of Bus0, about a second's
    // worth, are still boarding.
    Step(0.45);
    TapCar("Bus1");
    UntilParked("Bus0");
    EXPECT_EQ(probe->heard, 1);
    UntilParked("Bus1");
    EXPECT_TRUE(Passengers().isColormatched) << "Bus1 arrived while Bus0 was boarding";
    EXPECT_EQ(Car("Bus1").playersInSeat, 0);
    // Long enough for Bus0 to fill and for the same chain to go on to Bus1.
    Step(1.2);
    // Bus1 got passengers without a second raise, so it was the running chain that found it.
    EXPECT_EQ(probe->heard, 1);
    EXPECT_EQ(Car("Bus0").playersInSeat, 10);
    EXPECT_GT(Car("Bus1").playersInSeat, 0);
    // The event is static and outlives the test, so the probe has to be taken off it again.
    EventManager::OnNewVehArrived.Remove(probe, &ArrivalProbe::Heard);
}

TEST_F(PlayerManagerTest, TheLastBoardingLeavesTheQueueEmptyTheChainIdleAndALossCheckPending) {
    Load("win");
    Deal({ColorEnum::Red, ColorEnum::Blue});
    Step(2.0);
    TapCar("Car0");
    Step(0.6);
    TapCar("Car1");
    Engine::RoutineHandle before;
    // The handle is read before each frame, so at the end it holds the check as it was just before
    // the queue ran empty. The frame limit keeps a stuck queue from looping for ever.
    for (int frame = 0; frame < 600 && !Queue().empty(); ++frame) {
        before = Passengers().PendingLossCheck();
        Frame();
    }
    ASSERT_TRUE(Queue().empty());
    EXPECT_TRUE(Passengers().playersInScene.empty());
    EXPECT_FALSE(Passengers().isColormatched);
    EXPECT_TRUE(Passengers().PendingLossCheck().Running());
    EXPECT_FALSE(Passengers().PendingLossCheck() == before) << "the empty queue started a fresh check";
    // Lets the three-second check run out: an empty queue must not count as a loss.
    Step(3.1);
    EXPECT_FALSE(Rules().gameOver);
}

TEST_F(PlayerManagerTest, TwoUnmatchedChecksASecondApartLeaveOneLossTestThreeSecondsAfterTheSecond) {
    Load("lose");
    Deal({ColorEnum::Red, ColorEnum::Blue});
    Step(2.0);
    // Car1 is Blue and the head of the queue is Red, so its arrival finds no match and starts the
    // first check.
    TapCar("Car1");
    UntilParked("Car1");
    const Engine::RoutineHandle first = Passengers().PendingLossCheck();
    ASSERT_TRUE(first.Running());
    Step(1.0);
    // Asks for a match by hand, with nothing changed, to start the second check one second after
    // the first.
    Passengers().AnyCarColorMatched();
    EXPECT_FALSE(first.Running());
    EXPECT_TRUE(Passengers().PendingLossCheck().Running());
    // This is 3.9 s after the first check, which would have ended the game at 3 s had it still
    // been running.
    Step(2.9);
    EXPECT_FALSE(Rules().gameOver) << "the first check was stopped";
    // Now 3.1 s have passed since the second check, so its loss test has run.
    Step(0.2);
    EXPECT_TRUE(Rules().gameOver);
    EXPECT_EQ(Played("fail"), 1);
}

TEST_F(PlayerManagerTest, ACheckWithNothingParkedChangesNeitherTheChainNorTheLossCheck) {
    Load("boarding");
    Step(0.5);
    // Set by hand to the value it would not have here, so that a check which reset it would be
    // noticed.
    Passengers().isColormatched = true;
    Passengers().AnyCarColorMatched();
    EXPECT_TRUE(Passengers().isColormatched);
    EXPECT_FALSE(Passengers().PendingLossCheck().IsSet());
}

TEST_F(PlayerManagerTest, WithoutShuffleThePassengersQueueVehicleByVehicleInRosterOrder) {
    Load("queue");
    const std::vector<Engine::Ref<Player>> made = Passengers().playersInScene;
    Frame();
    EXPECT_EQ(Everyone(), made);
    std::vector<ColorEnum> expected;
    // Ten seats to a bus: the expected colours are ten of the first vehicle's, then ten of the
    // second's, and so on.
    for (const auto& bus : Roster().vehicles) expected.insert(expected.end(), 10, bus->vehicleColor);
    EXPECT_EQ(Colours(Everyone()), expected);
}

TEST_F(PlayerManagerTest, TheWalkInKeepsThePassengersOfTheFirstFourColoursAheadOfTheOthers) {
    // The shuffle is random, so the rule is tried on ten separate deals, at the full intensity
    // that moves passengers furthest.
    for (int run = 0; run < 10; ++run) {
        Load("seven");
        Passengers().shuffleIntensity = 1.0f;
        std::set<ColorEnum> firstFour;
        for (std::size_t v = 0; v < 4; ++v) firstFour.insert(Roster().vehicles[v]->vehicleColor);
        // Copied before the frame, because the walk-in rewrites the order of playersInScene
        // itself.
        const std::vector<Engine::Ref<Player>> made = Passengers().playersInScene;
        Frame();
        const std::vector<Engine::Ref<Player>> queued = Everyone();
        EXPECT_EQ(queued, Passengers().playersInScene);
        // Compares the passengers without regard to order, which shows that the shuffle neither
        // loses nor doubles one.
        EXPECT_EQ(Members(queued), Members(made));
        ASSERT_EQ(queued.size(), 28u);
        // Four colours with four passengers each fill places 0 to 15; the other twelve passengers
        // follow from place 16.
        for (std::size_t i = 0; i < queued.size(); ++i)
            EXPECT_EQ(firstFour.count(queued[i]->color) == 1, i < 16) << "run " << run << ", place " << i;
    }
}

TEST_F(PlayerManagerTest, AtHalfIntensityEachPartsHeadComesFromTheFirstHalfOfThatPart) {
    // The level's 28 passengers arrive vehicle by vehicle, four of each colour: the front part
    // is the first four colours (16), the back the other three (12). The place at the head of a
    // part swaps with one less than half the part ahead at intensity 0.5, so it holds one of
    // the part's first two colours; at intensity 1 it can hold any of them.
    for (const float intensity : {0.5f, 1.0f}) {
        std::set<std::size_t> frontHeads;
        std::set<std::size_t> backHeads;
        // Sixty seeds are tried so that each possible head turns up at least once; the sets below
        // must match exactly, not just stay within bounds.
        for (int seed = 0; seed < 60; ++seed) {
            Load("seven");
            Passengers().shuffleIntensity = intensity;
            std::vector<ColorEnum> dealt;
            for (const auto& v : Roster().vehicles) dealt.push_back(v->vehicleColor);
            // The colours must all differ, since a passenger is traced back to its vehicle by
            // colour alone.
            ASSERT_EQ(std::set<ColorEnum>(dealt.begin(), dealt.end()).size(), 7u) << "seven colours, one vehicle each";
            // Seeded after the load, so that the numbers drawn while loading do not shift the
            // shuffle.
            Engine::SeedSource::SetSeed(static_cast<std::uint64_t>(seed));
            Frame();
            const std::vector<Engine::Ref<Player>> queued = Everyone();
            ASSERT_EQ(queued.size(), 28u);
            auto vehicleOf = [&](ColorEnum c) {
                return static_cast<std::size_t>(std::find(dealt.begin(), dealt.end(), c) - dealt.begin());
            };
            // Place 0 heads the front part, and place 16 heads the back part.
            frontHeads.insert(vehicleOf(queued[0]->color));
            backHeads.insert(vehicleOf(queued[16]->color));
        }
        if (intensity == 0.5f) {
            // Half of the front 16 is 8, so its head comes from offsets 0 to 7, which are vehicles
            // 0 and 1. Half of the back 12 is 6, and offsets 0 to 5 there belong to vehicles 4 and
            // 5.
            EXPECT_EQ(frontHeads, (std::set<std::size_t>{0, 1}));
            EXPECT_EQ(backHeads, (std::set<std::size_t>{4, 5}));
        } else {
            EXPECT_EQ(frontHeads, (std::set<std::size_t>{0, 1, 2, 3}));
            EXPECT_EQ(backHeads, (std::set<std::size_t>{4, 5, 6}));
        }
    }
}

// The draws the walk-in takes from the global generator for a queue of `colours` at intensity 0,
// and the order it leaves them in (indices into the queue as made).
struct DrawCase {
    std::vector<ColorEnum> colours;
    int draws;
    // Entry i names who ends up in place i, by the index that passenger had before the walk-in.
    std::vector<std::size_t> order;
};

TEST_F(PlayerManagerTest, TheWalkInShuffleDrawsOneNumberPerPlaceButTheLastOfEachPart) {
    const std::vector<ColorEnum> five = {ColorEnum::Red, ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow,
                                         ColorEnum::Orange};
    // A part of n passengers takes n - 1 draws, and an empty part takes none, so the two parts are
    // counted separately.
    const DrawCase cases[] = {
        {{}, 0, {}},
        {{ColorEnum::Red}, 0, {0}},
        {{ColorEnum::Red, ColorEnum::Red}, 1, {0, 1}},
        {five, 3, {0, 1, 2, 3, 4}},  // four in front (3 draws), one behind (none)
        // The second Red joins its colour in front: five in front (4 draws), two behind (1).
        {{ColorEnum::Red, ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow, ColorEnum::Orange, ColorEnum::Pink,
          ColorEnum::Red},
         4 + 1,
         {0, 6, 1, 2, 3, 4, 5}},
    };
    for (const DrawCase& c : cases) {
        Load("seven");
        Passengers().shuffleIntensity = 0.0f;
        auto& list = Passengers().playersInScene;
        // Cuts the level's 28 passengers down to the case's number; this works only before the
        // first frame, when the walk-in has not yet read the list.
        list.resize(c.colours.size());
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->color = c.colours[i];
        const std::vector<Engine::Ref<Player>> before = list;

        Engine::SeedSource::SetSeed(1234);
        std::vector<float> sequence;
        // Records the generator's first 40 numbers. With the same seed set again, the walk-in uses
        // up the start of this very sequence.
        for (int i = 0; i < 40; ++i) sequence.push_back(Engine::GlobalRandom::Value());
        Engine::SeedSource::SetSeed(1234);
        Frame();
        // The next number tells how many were taken: after one draw it equals sequence[1], so its
        // index is the count. A number not found gives 40, which fails as well.
        const float next = Engine::GlobalRandom::Value();
        const auto at = std::find(sequence.begin(), sequence.end(), next);
        EXPECT_EQ(at - sequence.begin(), c.draws) << c.colours.size() << " passengers";
        std::vector<Engine::Ref<Player>> expected;
        for (std::size_t i : c.order) expected.push_back(before[i]);
        EXPECT_EQ(Everyone(), expected) << "intensity 0 only groups the colours";
    }
    // The whole level: 16 passengers of the first four colours and 12 of the others.
    Load("seven");
    Passengers().shuffleIntensity = 0.0f;
    const std::vector<Engine::Ref<Player>> before = Passengers().playersInScene;
    Engine::SeedSource::SetSeed(99);
    std::vector<float> sequence;
    for (int i = 0; i < 40; ++i) sequence.push_back(Engine::GlobalRandom::Value());
    Engine::SeedSource::SetSeed(99);
    Frame();
    // 16 passengers in front take 15 draws and 12 behind take 11, so the next number is at index
    // 26, well within the 40 recorded.
    EXPECT_EQ(std::find(sequence.begin(), sequence.end(), Engine::GlobalRandom::Value()) - sequence.begin(), 15 + 11);
    // The level already comes grouped by colour, so without swaps the order stays as it was.
    EXPECT_EQ(Everyone(), before);
}

TEST_F(PlayerManagerTest, AfterABoardingEachPassengerWalksUpOnePlaceAndTurnsTheWayItWalks) {
    Load("boarding");
    Deal({ColorEnum::Red, ColorEnum::Blue, ColorEnum::Green, ColorEnum::Yellow});
    Passengers().playersInScene[1]->color = ColorEnum::Green;  // the chain stops after one boarding
    Step(4.5);
    const std::vector<Engine::Ref<Player>> queue = Queue();
    TapCar("Car0");
    UntilParked("Car0");
    // One boarding is done and the 16 have become 15, while those left are still on their way.
    Step(0.1);
    ASSERT_EQ(Queue().size(), 15u);
    EXPECT_FALSE(Passengers().isColormatched);
    for (std::size_t i = 1; i < queue.size(); ++i) EXPECT_TRUE(Walking(queue[i])) << i;
    Step(0.1);
    // Index 0 has boarded, so the passenger once at place i must now stand at place i - 1.
    for (std::size_t i = 1; i < queue.size(); ++i) {
        EXPECT_TRUE(Near(queue[i]->transform->Position(), Passengers().allPoints[i - 1])) << i;
        EXPECT_FALSE(Walking(queue[i])) << i;
    }
    Step(0.1);
    // The turn is read a step later than the position, which gives it time to finish.
    EXPECT_TRUE(Near(queue[1]->transform->EulerAngles(), {0.0f, 90.0f, 0.0f}));
    // The one from place 13 leaves the corner along +x and faces 90 degrees. Those from 14 and 15
    // walk down the back leg towards smaller z and face 180.
    EXPECT_TRUE(Near(queue[13]->transform->EulerAngles(), {0.0f, 90.0f, 0.0f}));
    EXPECT_TRUE(Near(queue[14]->transform->EulerAngles(), {0.0f, 180.0f, 0.0f}));
    EXPECT_TRUE(Near(queue[15]->transform->EulerAngles(), {0.0f, 180.0f, 0.0f}));
}

TEST_F(PlayerManagerTest, TheManagerListensForArrivalsOnlyWhileActive) {
    Load("win");
    // Other objects may listen too, so only the change from this count is tested.
    const std::size_t listening = EventManager::OnNewVehArrived.Count();
    Engine::GameObject& holder = *Passengers().gameObject;
    holder.SetActive(false);
    EXPECT_EQ(EventManager::OnNewVehArrived.Count(), listening - 1);
    holder.SetActive(true);
    EXPECT_EQ(EventManager::OnNewVehArrived.Count(), listening);
}

TEST_F(PlayerManagerTest, UpdatePlayerPosMovesTheEntriesFromItsPositionToTheFirstPlaces) {
    Load("queue");
    Step(4.2);
    const std::vector<Engine::Ref<Player>> queue = Queue();
    const Engine::Ref<Player> entering = Reserve().front();
    // Called without a boarding: entry 0 stays in the queue, entry 1 heads for place 0, and one
    // passenger comes in from the reserve. The 24 entries from 1 on just fill the 24 places.
    Passengers().UpdatePlayerPos(1);
    ASSERT_EQ(Queue().size(), 25u);
    EXPECT_EQ(Queue().back(), entering);
    EXPECT_TRUE(entering->gameObject->ActiveInHierarchy());
    EXPECT_EQ(Reserve().size(), 5u);
    for (std::size_t i = 1; i <= 15; ++i)
        EXPECT_TRUE(Near(Queue()[i]->transform->EulerAngles(), {0.0f, 90.0f, 0.0f})) << i;
    EXPECT_TRUE(Near(Queue()[16]->transform->EulerAngles(), glm::vec3(0.0f)));
    Step(0.15);
    // Nobody boarded, so entry 0 and entry 1 now share the first place.
    EXPECT_TRUE(Near(queue[0]->transform->Position(), Passengers().allPoints[0]));
    for (std::size_t i = 1; i < Queue().size(); ++i)
        EXPECT_TRUE(Near(Queue()[i]->transform->Position(), Passengers().allPoints[i - 1])) << i;

    const std::size_t mark = Engine::Log::Count();
    // A negative position is refused with one log line, and nobody is moved or brought in.
    Passengers().UpdatePlayerPos(-1);
    EXPECT_EQ(Queue().size(), 25u);
    EXPECT_EQ(Engine::Log::Since(mark),
              (std::vector<std::string>{
                  "PlayerManager (PlayerManager): UpdatePlayerPos needs a position of 0 or more, got -1"}));

    // From entry 0 the 26 entries outnumber the 24 places: the two past the last stay put.
    Passengers().UpdatePlayerPos(0);
    // This call brought in one more from the reserve, so entries 24 and 25 have no place to go to.
    ASSERT_EQ(Queue().size(), 26u);
    const glm::vec3 pastTheLast[] = {Queue()[24]->transform->Position(), Queue()[25]->transform->Position()};
    // Starts one line later to skip the message about position -1.
    EXPECT_EQ(Engine::Log::Since(mark + 1),
              (std::vector<std::string>{"PlayerManager (PlayerManager): more passengers than places from entry 0; "
                                        "those past the last place stay where they are"}));
    Step(0.15);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_TRUE(Near(Queue()[i]->transform->Position(), Passengers().allPoints[i])) << i;
    EXPECT_TRUE(Near(Queue()[24]->transform->Position(), pastTheLast[0]));
    EXPECT_TRUE(Near(Queue()[25]->transform->Position(), pastTheLast[1]));
}

}  // namespace
}  // namespace Lumo::Scripts
