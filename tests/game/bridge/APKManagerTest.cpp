/*
 * Checks that activating the compliance panel shows the buttons and age icon that suit the
 * configured store. Tests write the platform, age type and flag into the shared AutoTester, switch
 * the panel off and on, and read the result from the scene objects as a bit mask and a sprite
 * name. Others call the manager directly with a mask, or click the buttons and look at the
 * requests recorded by the publisher services. Log marks taken beforehand isolate the lines of one
 * activation.
 */
#include "game/bridge/APKManager.h"

#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/bridge/AutoTester.h"
#include "services/PublisherServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using AdEvent::AgeType;
using PublicComponentCenter::GamePlatform;

const std::string kScene = LUMO_TEST_FIXTURES "/game/bridge/scenes/compliance.json";

class APKManagerTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::SimDriver driver{world};

    void SetUp() override {
        // Loading returns a list of errors, so an empty list means success. The frame after it
        // lets the scene start up before a test touches the panel.
        ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
        driver.StepFrame();
    }
    Engine::GameObject& Object(const std::string& path) { return driver.Resolve(path); }
    APKManager& Manager() { return *Object("Canvas/Panel").GetComponent<APKManager>(); }
    /// Shows the panel for the store `platform`, after showing every element with the scene's age icon.
    void ShowFor(GamePlatform platform, AgeType ageType, bool isRongYao) {
        // The panel applies its rule when it is enabled, so it is switched off first and on again
        // only after the configuration is written. Setting an already active panel active would
        // not start a new activation.
        Object("Canvas/Panel").SetActive(false);
        // With everything shown beforehand, an element found hidden later was hidden by the panel
        // and is not left over from an earlier case.
        for (const char* name : {"Privacy", "Service", "More", "Clean", "Age"})
            Object(std::string("Canvas/Panel/") + name).SetActive(true);
        // Puts back a sprite that no rule assigns in these tests, so an icon the panel left alone
        // can be told from one it set.
        AgeIcon().sprite = world.Assets().Get<Engine::Sprite>("sprite/age_scene");
        AutoTester& config = *AutoTester::Instance();
        config.platform = platform;
        config.ageType = ageType;
        config.isRongYao = isRongYao;
        Object("Canvas/Panel").SetActive(true);
    }
    /// Which of privacy, service, more and clean are shown, as a mask.
    int Shown() {
        // Privacy is 8, service 4, more 2 and clean 1, so 9 means privacy and clean, and 14 means
        // the three without clean. ActiveSelf reads the element's own flag, whatever the state of
        // its parents.
        int mask = 0;
        if (Object("Canvas/Panel/Privacy").ActiveSelf()) mask |= 8;
        if (Object("Canvas/Panel/Service").ActiveSelf()) mask |= 4;
        if (Object("Canvas/Panel/More").ActiveSelf()) mask |= 2;
        if (Object("Canvas/Panel/Clean").ActiveSelf()) mask |= 1;
        return mask;
    }
    Engine::Image& AgeIcon() { return *Object("Canvas/Panel/Age").GetComponent<Engine::Image>(); }
    /// "hidden", or the shown icon's sprite.
    std::string Age() {
        if (!Object("Canvas/Panel/Age").ActiveSelf()) return "hidden";
        // An icon may be shown without a sprite, which is reported as "none" rather than read
        // through an empty reference.
        return AgeIcon().sprite ? AgeIcon().sprite->assetName : "none";
    }
    std::vector<std::string> Requests() {
        std::vector<std::string> kinds;
        for (const auto& r : PublicComponentCenter::PublisherServices::Of(world).Ad().Requests())
            kinds.push_back(r.kind);
        return kinds;
    }
};

TEST_F(APKManagerTest, EachStoreShowsItsButtonsAndAgeIcon) {
    struct Case {
        GamePlatform platform;
        AgeType ageType;
        bool isRongYao;
        int mask;
        const char* age;
    };
    // For Hw the isRongYao flag takes clean away, 9 becoming 8, and the age icon stays hidden
    // whatever the age type. Oppo and Vivo keep their masks with the flag on or off and choose the
    // icon by age type, hiding it for None.
    const Case cases[] = {
        {GamePlatform::Hw, AgeType::Sixteen, false, 9, "hidden"},
        {GamePlatform::Hw, AgeType::Twelve, true, 8, "hidden"},
        {GamePlatform::Oppo, AgeType::Sixteen, false, 14, "sprite/age_16"},
        {GamePlatform::Oppo, AgeType::Twelve, true, 14, "sprite/age_12"},
        {GamePlatform::Oppo, AgeType::None, false, 14, "hidden"},
        {GamePlatform::Vivo, AgeType::None, false, 12, "hidden"},
        {GamePlatform::Vivo, AgeType::Twelve, true, 12, "sprite/age_12"},
        {GamePlatform::Xm, AgeType::Sixteen, true, 8, "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + " age " +
                     std::to_string(static_cast<int>(c.ageType)) + (c.isRongYao ? " RongYao" : ""));
        ShowFor(c.platform, c.ageType, c.isRongYao);
        EXPECT_EQ(Shown(), c.mask);
        EXPECT_EQ(Age(), c.age);
    }
}

TEST_F(APKManagerTest, AStoreWithoutARuleKeepsThePanelAndSaysSo) {
    // The last value has no name in the enumeration, so the message falls back to its number.
    const std::pair<GamePlatform, const char*> cases[] = {
        {GamePlatform::Google, "不支持自动设置的平台 :Google"},
        {GamePlatform::HwOverseas, "不支持自动设置的平台 :HwOverseas"},
        {GamePlatform::W4399, "不支持自动设置的平台 :W4399"},
        {static_cast<GamePlatform>(99), "不支持自动设置的平台 :99"},
    };
    for (auto [platform, line] : cases) {
        SCOPED_TRACE(line);
        // Taken before the activation, so the comparison below also fails if the panel logs a
        // second line.
        const std::size_t mark = Engine::Log::Count();
        ShowFor(platform, AgeType::Sixteen, false);
        // 15 is the four buttons together: with the scene's own icon still in place, the panel has
        // changed nothing.
        EXPECT_EQ(Shown(), 15);
        EXPECT_EQ(Age(), "sprite/age_scene");
        EXPECT_EQ(Engine::Log::Since(mark), std::vector<std::string>{line});
    }
}

TEST_F(APKManagerTest, SetFollowsTheMaskBitByBit) {
    // Going through the masks in order makes one call both show and hide: from 7 to 8, three
    // buttons disappear as privacy returns.
    for (int b = 0; b < 16; ++b) {
        Manager().Set(b, AgeType::Twelve);
        EXPECT_EQ(Shown(), b);
        EXPECT_EQ(Age(), "sprite/age_12");
    }
    // 0x1F is 16 + 15, and the extra 16 is ignored.
    Manager().Set(0x1F, AgeType::None);
    EXPECT_EQ(Shown(), 15) << "bits above 3 play no part";
}

TEST_F(APKManagerTest, AnAgeTypeOutsideTheEnumerationIsAnErrorAfterTheButtonsAreSet) {
    // Starts from a known state that differs from the next call in its mask, so a change made
    // before the error is visible.
    Manager().Set(15, AgeType::Sixteen);
    try {
        // The buttons are set first and the age type is examined afterwards, so mask 6, service
        // and more, is in force although the call throws.
        Manager().Set(6, static_cast<AgeType>(7));
        FAIL() << "no error raised";
    } catch (const std::out_of_range& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("ageType"), std::string::npos) << what;
        EXPECT_NE(what.find('7'), std::string::npos) << what;
    }
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(Age(), "sprite/age_16") << "the icon is left as it was";
}

TEST_F(APKManagerTest, TheEngineLogsTheOutOfRangeAgeTypeOfAnActivationAndGoesOn) {
    const std::size_t mark = Engine::Log::Count();
    // Here the exception is raised inside OnEnable, where the engine catches it and logs it with
    // the object's path and component. The buttons already have Vivo's mask of 12.
    ShowFor(GamePlatform::Vivo, static_cast<AgeType>(5), false);
    EXPECT_EQ(Shown(), 12);
    const auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("Error in Canvas/Panel (APKManager) OnEnable: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("ageType: 5"), std::string::npos) << lines[0];
    driver.StepFrame();
    EXPECT_TRUE(Object("Canvas/Panel").ActiveInHierarchy());
}

TEST_F(APKManagerTest, TheFourButtonsOpenTheirPages) {
    ShowFor(GamePlatform::Hw, AgeType::None, false);
    // The Hw rule shows only privacy and clean, and a hidden button cannot be clicked, so the
    // other two are shown by hand.
    Object("Canvas/Panel/Service").SetActive(true);
    Object("Canvas/Panel/More").SetActive(true);
    driver.StepFrame();  // the first frame wires the buttons
    for (const char* name : {"Privacy", "Service", "More", "Clean"}) {
        const nlohmann::json reply = driver.Run(std::string("click Canvas/Panel/") + name);
        ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        // The stand-in page covers the screen until it is closed.
        ASSERT_TRUE(driver.Run("ad close")["ok"].get<bool>()) << name;
    }
    EXPECT_EQ(Requests(), (std::vector<std::string>{"privacy", "service", "more", "clean"}));
    // Calling the methods directly adds one request apiece to the four from the clicks, which
    // gives the 8 expected below.
    Manager().Privacy();
    Manager().Service();
    Manager().More();
    Manager().CleanPackage();
    EXPECT_EQ(Requests().size(), 8u);
    for (const auto& r : PublicComponentCenter::PublisherServices::Of(world).Ad().Requests())
        EXPECT_TRUE(r.args.empty());
}

}  // namespace
