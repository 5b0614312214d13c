/*
 * Checks contact events and ray casts through a real world. The contact tests load a fixture
 * scene, move objects by writing their transforms and step a frame, after which the probes have
 * noted in the static Heard() list who heard whom; the order of the entries is part of what is
 * checked. The ray tests build their own boxes and query the physics system without stepping a
 * frame, so the answers must come from the current transforms.
 */
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double Frame = 1.0 / 120.0;

// Every contact any probe hears, as "Receiver<-Other", in call order.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Writes the entry before it throws, so a failing probe still shows that it was called.
class ContactProbe : public Engine::Component {
public:
    bool fail = false;
    void OnTriggerEnter(Engine::Collider& other) override {
        Heard().push_back(gameObject->name + "<-" + other.gameObject->name);
        if (fail) throw std::runtime_error("probe broke");
    }
};

class ContactsTest : public ::testing::Test {
protected:
    // The probe must be registered before the scene that uses it loads. Heard() is static, so
    // entries of an earlier test are dropped here.
    void SetUp() override {
        Engine::ComponentRegistry::Register<ContactProbe>("ContactProbe");
        Engine::Log::SetEcho(false);
        Heard().clear();
        ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/physics/contacts.json").empty());
        mover = world.Find("Mover");
        wall = world.Find("Wall");
        ASSERT_TRUE(mover && wall);
    }
    void Step() { world.Process(Frame); }
    Engine::Physics& physics() { return world.System<Engine::Physics>(); }

    Engine::World world;
    // Both pointers refer to objects held by the world above and are looked up again for each
    // test.
    Engine::GameObject* mover = nullptr;
    Engine::GameObject* wall = nullptr;
};

TEST_F(ContactsTest, OverlapStartCallsBothSidesOnce) {
    Step();
    EXPECT_TRUE(Heard().empty()) << "nothing touches yet";
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    // The wall joined first (scene order), so its components hear first.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Mover", "Mover<-Wall"}));
    EXPECT_TRUE(
        physics().InContact(*mover->GetComponent<Engine::BoxCollider>(), *wall->GetComponent<Engine::BoxCollider>()));
    // Still overlapping, only moved: neither this frame nor the next may add a call.
    mover->transform.localPosition = {-0.2f, 0, 0};
    Step();
    Step();
    EXPECT_EQ(Heard().size(), 2u) << "a lasting overlap is one contact";
}

TEST_F(ContactsTest, TwoStaticCollidersNeverStartAContact) {
    // StaticA and StaticB already overlap in the scene, as the next test shows, but neither has a
    // Rigidbody.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(physics().ContactCount(), 0u);
}

TEST_F(ContactsTest, ARigidbodyAddedLaterMakesAStandingOverlapAContact) {
    Step();
    // Nothing moves here. The new Rigidbody alone makes the pair count, so pairs at rest must be
    // looked at again too.
    world.Find("StaticB")->AddComponent<Engine::Rigidbody>();
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"StaticA<-StaticB", "StaticB<-StaticA"}));
}

TEST_F(ContactsTest, ACloneHasContactsOfItsOwn) {
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    Heard().clear();
    // The copy appears where the mover stands, so it meets both the wall and the mover. Its name
    // is set before the step because the probes read names when they are called.
    world.Instantiate(*mover)->name = "Copy";
    Step();
    // Pairs in joining order: the wall joined first, the mover second, the copy last.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Copy", "Copy<-Wall", "Mover<-Copy", "Copy<-Mover"}));
}

TEST_F(ContactsTest, SeparatingAndMeetingAgainStartsANewContact) {
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    mover->transform.localPosition = {-3, 0, 0};
    Step();
    EXPECT_EQ(physics().ContactCount(), 0u);
    mover->transform.localPosition = {0.5f, 0, 0};
    Step();
    // Two calls for each of the two meetings; parting adds none.
    EXPECT_EQ(Heard().size(), 4u);
}

TEST_F(ContactsTest, SwitchingOffEndsTheContactSilentlyAndOnAgainStartsANewOne) {
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    Heard().clear();
    auto* collider = mover->GetComponent<Engine::BoxCollider>();
    // The contact is gone after the next step, and no probe is told. Switching the collider on
    // again counts as a new meeting although nothing has moved.
    collider->enabled = false;
    Step();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(physics().ContactCount(), 0u);
    collider->enabled = true;
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Mover", "Mover<-Wall"}));
}

TEST_F(ContactsTest, HidingEndsTheContactEvenWhenShownAgainInTheSameFrame) {
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    Heard().clear();
    mover->SetActive(false);
    // Hiding ends the contact inside SetActive, before any step. If it waited for the step, hiding
    // and showing within one frame would go unnoticed and the new calls below would be missing.
    EXPECT_EQ(physics().ContactCount(), 0u);
    mover->SetActive(true);
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Mover", "Mover<-Wall"}));
}

TEST_F(ContactsTest, AHiddenColliderTakesNoPart) {
    wall->SetActive(false);
    mover->transform.localPosition = {0, 0, 0};
    Step();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(ContactsTest, AFailingHookIsLoggedAndTheOtherSideStillHears) {
    // The wall hears first, so its exception comes before the mover's call and could cut it off.
    wall->GetComponent<ContactProbe>()->fail = true;
    // Remembers the count so that Since returns just the lines of this step.
    const std::size_t mark = Engine::Log::Count();
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Mover", "Mover<-Wall"}));
    const auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Wall"), std::string::npos);
    EXPECT_NE(lines[0].find("OnTriggerEnter"), std::string::npos);
    EXPECT_NE(lines[0].find("probe broke"), std::string::npos);
}

// Hides the other object when it hears a contact.
class HideOther : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override { other.gameObject->SetActive(false); }
};

TEST_F(ContactsTest, ASideHiddenByTheFirstCallHearsNothing) {
    // The wall is called first and hides the mover, so the mover's own call has to be dropped:
    // whether a side is active must be checked just before it is told.
    wall->AddComponent<HideOther>();
    mover->transform.localPosition = {-0.5f, 0, 0};
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Mover"}));
}

TEST_F(ContactsTest, TurnedBoxesMeetOnlyWhereTheyReallyOverlap) {
    // Turned 45°, the mover's corner reaches out 0.71 from its centre instead of 0.5.
    mover->transform.SetEulerAngles({0, 45, 0});
    // The turned corner reaches -1.25 + 0.71 = -0.54 here and -1.1 + 0.71 = -0.39 below. An
    // unturned box at -1.1 would reach only -0.6, so the second contact depends on the turn.
    mover->transform.localPosition = {-1.25f, 0, 0};
    Step();
    EXPECT_TRUE(Heard().empty());
    mover->transform.localPosition = {-1.1f, 0, 0};
    Step();
    EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(ContactsTest, ScaleAndCentreMoveTheBox) {
    auto* collider = mover->GetComponent<Engine::BoxCollider>();
    mover->transform.localPosition = {-3, 0, 0};
    // The box centre is now at -3 + 1.5 = -1.5 and its right face at -1.0.
    collider->center = {1.5f, 0, 0};
    Step();
    EXPECT_TRUE(Heard().empty()) << "the box reaches -1.0 on its right";
    // Scale stretches the centre offset as well as the size: 1.5 * 2 = 3, and the half width grows
    // to 1.
    mover->transform.localScale = {2, 1, 1};
    Step();
    // Centre now at -3 + 3 = 0 in world space.
    EXPECT_EQ(Heard().size(), 2u);
}

// --- ray casts ---

class RaycastTest : public ::testing::Test {
protected:
    // Gives the object a box collider of the given size, a unit cube by default. No frame is
    // stepped, so a ray cast must see the collider as soon as it is added.
    Engine::GameObject* Add(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        Engine::GameObject* o = world.CreateObject(name);
        o->transform.localPosition = position;
        o->AddComponent<Engine::BoxCollider>()->size = size;
        return o;
    }
    Engine::World world;
};

TEST_F(RaycastTest, SkipsTheOriginsOwnColliderAndReturnsTheNearestHit) {
    // The ray starts inside this box, which reaches 2 units forward, and must not hit it. Far is
    // created before Near, so picking the first box made would give the wrong answer.
    Engine::GameObject* self = Add("Self", {0, 0, 0}, {2, 1, 4});
    Add("Far", {0, 0, 12});
    Engine::GameObject* near = Add("Near", {0, 0, 6});
    Engine::RaycastHit hit;
    ASSERT_TRUE(world.System<Engine::Physics>().Raycast(self->transform.Position(), self->transform.Forward(), hit));
    EXPECT_EQ(hit.collider->gameObject, near);
    EXPECT_EQ(hit.transform, &near->transform);
    // The near face is at 6 - 0.5 = 5.5.
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 5.5f)), 0.0f, 1e-5f);

    // The direction has length 2, yet distances stay in world units: Far is hit at 12 - 0.5 =
    // 11.5, not at half of that. The hits come sorted by distance, not by creation.
    auto all = world.System<Engine::Physics>().RaycastAll({0, 0, 0}, {0, 0, 2});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject->name, "Near");
    EXPECT_EQ(all[1].collider->gameObject->name, "Far");
    EXPECT_FLOAT_EQ(all[1].distance, 11.5f);
}

TEST_F(RaycastTest, SeesOnlyLiveCollidersWithinTheLength) {
    Engine::GameObject* near = Add("Near", {0, 0, 6});
    Engine::GameObject* far = Add("Far", {0, 0, 12});
    Engine::Physics& physics = world.System<Engine::Physics>();
    Engine::RaycastHit hit;
    // The near face is at 5.5, so a length of 5 falls short and a length of exactly 5.5 still
    // hits.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 5.0f));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 5.5f));
    // With its collider off, Near lets the ray through to Far.
    near->GetComponent<Engine::BoxCollider>()->enabled = false;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject, far);
    far->SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction hits nothing";
}

TEST_F(RaycastTest, SeesMovesMadeEarlierInTheFrame) {
    Engine::GameObject* box = Add("Box", {5, 0, 6});
    Engine::RaycastHit hit;
    EXPECT_FALSE(world.System<Engine::Physics>().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // No frame runs between the move and the cast, so a box position stored at the last step would
    // miss.
    box->transform.localPosition = {0, 0, 6};
    EXPECT_TRUE(world.System<Engine::Physics>().Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, HitsATurnedBoxOnItsCorner) {
    Engine::GameObject* box = Add("Box", {0, 0, 10}, {2, 2, 2});
    box->transform.SetEulerAngles({0, 45, 0});
    Engine::RaycastHit hit;
    ASSERT_TRUE(world.System<Engine::Physics>().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The box is turned edge-on to the ray, so its edge stands sqrt(2) in front of the centre
    // instead of 1.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);
}

TEST_F(RaycastTest, ClosestPointFollowsTheTransform) {
    Engine::GameObject* box = Add("Box", {10, 0, 0}, {1, 1, 1});
    // A unit box scaled by (4, 2, 2) spans x from 8 to 12 and y from -1 to 1. The point (0, 5, 0)
    // is clamped to (8, 1, 0).
    box->transform.localScale = {4, 2, 2};
    auto* collider = box->GetComponent<Engine::BoxCollider>();
    const glm::vec3 inside(11, 0.5f, 0);
    EXPECT_EQ(collider->ClosestPoint(inside), inside);
    const glm::vec3 p = collider->ClosestPoint({0, 5, 0});
    EXPECT_NEAR(glm::length(p - glm::vec3(8, 1, 0)), 0.0f, 1e-5f);
}

}  // namespace
