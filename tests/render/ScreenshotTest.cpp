// Runs the game binary offscreen on the render fixture and checks the captured picture's pixels
// where the fixture's objects must appear.

#include "engine/camera/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

const std::string kAssets = LUMO_TEST_FIXTURES "/render";
const std::string kScene = LUMO_TEST_FIXTURES "/render/scenes/fixture.json";

// The channels are ints rather than bytes, so sums and differences in the tests can't wrap.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

/// A file name in the test's temporary folder of this process only (ctest runs tests side by side).
std::string TempFile(const std::string& name) {
    return testing::TempDir() + "lumopark-" + std::to_string(getpid()) + "-" + name;
}

/// Runs lumopark with `args`; returns its exit status and fills `output` with stdout and stderr.
int RunGame(const std::string& args, std::string& output) {
    const std::string log = TempFile("run.txt");
    // The offscreen and dummy drivers let the game run without a display or sound device. The
    // paths are quoted because a shell splits the command; args must bring its own quotes.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"") + LUMO_GAME_BINARY +
                                "\" " + args + " > \"" + log + "\" 2>&1";
    // The call waits for the game to end, so the log is complete when it is read.
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    output = s.str();
    // An exit status exists only after a normal exit. A game ended by a signal gives -1, which
    // matches none of the statuses the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Picture {
public:
    bool Load(const std::string& file) {
        int channels = 0;
        // The final 3 asks for RGB whatever the file holds, so the pixel arithmetic can rely on
        // three bytes per pixel; channels merely receives the file's own count.
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        // The vector takes its own copy, which is why the decoder's buffer can be freed straight
        // after.
        pixels.assign(data, data + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    /// The pixel at screen pixel `p` (bottom-left origin, as the engine counts).
    Rgb At(glm::vec2 p) const {
        int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        // Rows are stored from the top, so y is turned over: in a picture 960 high, y = 0 reads
        // row 959. A point outside the picture is clamped and reads the nearest border pixel, so a
        // misplaced point gives a wrong colour rather than a bad index.
        int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const unsigned char* c = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return {c[0], c[1], c[2]};
    }
    /// Share of the pixels in a screen rectangle for which `test` holds.
    template <typename F>
    double Share(glm::vec2 lo, glm::vec2 hi, F test) const {
        int hits = 0, all = 0;
        // Bounds are cut to whole pixels, with the upper ones left out, and pixels are sampled at
        // their centres.
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x, ++all)
                if (test(At({x + 0.5f, y + 0.5f}))) ++hits;
        // An empty rectangle gives 0 instead of dividing by zero.
        return all ? static_cast<double>(hits) / all : 0.0;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

/// Captures the fixture once for every test here; the fixture's world tells where things are.
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shot = TempFile("fixture.png");
        // A picture left over under the same name could otherwise be taken for the result of a run
        // that wrote none.
        std::filesystem::remove(shot);
        status = RunGame("--assets \"" + kAssets + "\" --scene-file \"" + kScene + "\" --offscreen --size " +
                             std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --at 0.25 --screenshot \"" +
                             shot + "\"",
                         output);
    }

    void SetUp() override {
        // The suite's run is judged here, so each test fails with the game's output when the
        // capture failed, before any pixel is read.
        ASSERT_EQ(status, 0) << output;
        ASSERT_TRUE(picture.Load(shot)) << "no picture at " << shot;
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
        // This second copy of the scene draws nothing; it supplies the camera and the canvas
        // rectangles from which the pixel positions are worked out. It must get the same scene and
        // screen size as the game.
        world = std::make_unique<Engine::World>(Engine::WorldOptions{kAssets, ""});
        ASSERT_TRUE(world->LoadSceneFileNow(kScene).empty());
        world->System<Engine::PointerInput>().SetScreenSize(Size());
    }

    static glm::vec2 Size() { return {static_cast<float>(kWidth), static_cast<float>(kHeight)}; }
    glm::vec2 ScreenOf(glm::vec3 worldPoint) const {
        return glm::vec2(Engine::Camera::Main(*world)->WorldToScreenPoint(worldPoint, Size()));
    }
    /// Screen rectangle (bottom-left origin) of a canvas object.
    std::pair<glm::vec2, glm::vec2> ScreenRect(const std::string& path) const {
        Engine::Rect r = world->Find(path)->GetComponent<Engine::RectTransform>()->WorldRect();
        glm::vec2 a = Engine::UiSystem::CanvasToScreen(r.min, Size());
        glm::vec2 b = Engine::UiSystem::CanvasToScreen(r.max, Size());
        // The conversion may swap which corner is lower, so the two are sorted again for Share,
        // which needs lo below hi.
        return {glm::min(a, b), glm::max(a, b)};
    }

    // These are static because the suite's set-up runs without a test object and its one capture
    // serves several tests. The status starts at -1, so it can't pass for a finished run.
    static inline std::string shot, output;
    static inline int status = -1;
    Picture picture;
    std::unique_ptr<Engine::World> world;
};

TEST_F(ScreenshotTest, VehiclesShowTheirMaterialColoursWhereTheyStand) {
    Rgb red = picture.At(ScreenOf({-2.5f, 1.0f, 2.0f}));
    // The limits are wide since lighting changes the exact shade; they only tell the material's
    // hue apart.
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 90);
    EXPECT_LT(red.b, 90);
    Rgb blue = picture.At(ScreenOf({2.5f, 1.0f, 2.0f}));
    EXPECT_GT(blue.b, 150);
    EXPECT_LT(blue.r, 100);
}

TEST_F(ScreenshotTest, TheFigureShowsItsBodyAndHead) {
    Rgb body = picture.At(ScreenOf({0.0f, 0.55f, -2.0f}));
    EXPECT_GT(body.g, 120);
    EXPECT_LT(body.r, 100);
    EXPECT_LT(body.b, 120);
    Rgb head = picture.At(ScreenOf({0.0f, 1.35f, -2.0f}));
    EXPECT_GT(head.r, 180);
    EXPECT_GT(head.g, 140);
}

TEST_F(ScreenshotTest, GroundBesideAVehicleLiesInItsShadow) {
    // The point lies on the ground 0.95 to the side of the red vehicle's sampled point, while the
    // second is well away from the vehicles.
    Rgb beside = picture.At(ScreenOf({-1.55f, 0.0f, 2.0f}));
    Rgb open = picture.At(ScreenOf({-5.5f, 0.0f, -4.0f}));
    // The sum covers three channels, so a margin of 24 means more than 8 darker per channel on
    // average.
    EXPECT_LT(beside.Sum() + 24, open.Sum()) << "beside " << beside.Sum() << ", open ground " << open.Sum();
}

TEST_F(ScreenshotTest, TheChineseCaptionIsWrittenOnItsRoundedPanel) {
    auto [lo, hi] = ScreenRect("Canvas/CaptionPanel");
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto panel = [](Rgb c) {
        // The panel's colour is (30, 42, 58), and a channel may be off by up to 11.
        return std::abs(c.r - 0x1E) < 12 && std::abs(c.g - 0x2A) < 12 && std::abs(c.b - 0x3A) < 12;
    };
    double text = picture.Share(lo, hi, white);
    // The lower limit proves that glyphs were drawn; the upper one rejects a panel that came out
    // mostly white.
    EXPECT_GT(text, 0.03);
    EXPECT_LT(text, 0.5);
    EXPECT_GT(picture.Share(lo, hi, panel), 0.4);
    // The corner lies outside the rounding; the middle of the left edge inside it.
    EXPECT_FALSE(panel(picture.At(lo + glm::vec2(1.5f, 1.5f))));
    // This point is about as close to the edge as the corner point, so together they show a
    // rounded corner and not a rectangle in the wrong place.
    EXPECT_TRUE(panel(picture.At({lo.x + 2.0f, (lo.y + hi.y) * 0.5f})));
}

TEST_F(ScreenshotTest, TheButtonIsANineSlicedTintedSpriteWithItsLabel) {
    auto [lo, hi] = ScreenRect("Canvas/Button");
    const float midY = (lo.y + hi.y) * 0.5f;
    // At 8 percent of the width the point is past the rim but still short of the label.
    Rgb fill = picture.At({lo.x + (hi.x - lo.x) * 0.08f, midY});
    EXPECT_GT(fill.r, 230);
    EXPECT_GT(fill.g, 170);
    EXPECT_LT(fill.b, 90);
    // The sprite's grey rim, tinted, runs along the edge; its transparent corner shows the ground.
    Rgb rim = picture.At({lo.x + 1.0f, midY});
    EXPECT_LT(rim.Sum() + 40, fill.Sum());
    Rgb ground = picture.At(ScreenOf({-5.5f, 0.0f, -4.0f}));
    Rgb corner = picture.At(lo + glm::vec2(0.5f, 0.5f));
    // The corner is compared with open ground elsewhere; 60 over three channels leaves about 20
    // per channel for differences in lighting.
    EXPECT_LT(std::abs(corner.Sum() - ground.Sum()), 60);
    auto dark = [](Rgb c) { return c.Sum() < 250; };
    EXPECT_GT(picture.Share(lo, hi, dark), 0.02) << "the label's dark glyphs";
}

TEST_F(ScreenshotTest, TheWorldLabelStandsAboveItsVehicle) {
    // This is 1.2 above the point where the blue vehicle's colour is sampled.
    glm::vec2 at = ScreenOf({2.5f, 2.2f, 2.0f});
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    // The window is 100 by 50 pixels, so more than 250 of its 5000 pixels must be white.
    EXPECT_GT(picture.Share(at - glm::vec2(50.0f, 25.0f), at + glm::vec2(50.0f, 25.0f), white), 0.05);
}

TEST(ScreenshotRunTest, DesktopGlAndExpandedInstancesDrawTheSamePicture) {
    struct Case {
        const char* option;
        /// Share of the channel values allowed to differ by more than 8 from the ES picture.
        double differing;
    };
    // Expanded copies run the same programs over the same triangles in the same order.
    const Case cases[] = {{"--gl-core", 0.01}, {"--expand-instances", 0.0}};
    const std::string es = TempFile("es.png");
    std::string output;
    // The string ends with the screenshot option, so the file name has to come next and further
    // options after it.
    const std::string common =
        "--assets \"" + kAssets + "\" --scene-file \"" + kScene + "\" --offscreen --size 270x480 --at 0 --screenshot ";
    ASSERT_EQ(RunGame(common + "\"" + es + "\"", output), 0) << output;
    Picture a;
    ASSERT_TRUE(a.Load(es));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string other = TempFile("other.png");
        ASSERT_EQ(RunGame(common + "\"" + other + "\" " + c.option, output), 0) << output;
        Picture b;
        ASSERT_TRUE(b.Load(other));
        // The loop below indexes both pictures by the size of the first, so the sizes must agree
        // before it.
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (std::abs(a.pixels[i] - b.pixels[i]) > 8) ++differing;
        // At 270x480 there are 388,800 channel values. A share of 0.01 lets 3,888 of them differ
        // noticeably; a share of 0 allows none.
        EXPECT_LE(static_cast<double>(differing), c.differing * static_cast<double>(a.pixels.size()));
    }
}

TEST(ScreenshotRunTest, BadArgumentsAndMissingFontsAreReportedClearly) {
    std::string output;
    // Status 2 marks arguments that are refused, while the missing font below ends with status 1.
    EXPECT_EQ(RunGame("--size 12by7", output), 2);
    EXPECT_NE(output.find("--size needs WIDTHxHEIGHT"), std::string::npos) << output;
    EXPECT_EQ(RunGame("--offscreen --screenshot x.png", output), 2);
    EXPECT_NE(output.find("--screenshot needs --at"), std::string::npos) << output;
    EXPECT_EQ(RunGame("--offscreen --at 0 --font /nonexistent/font.ttf --scene-file \"" + kScene + "\"", output), 1);
    EXPECT_NE(output.find("/nonexistent/font.ttf"), std::string::npos) << output;
}

TEST(ScreenshotRunTest, AScriptRunsBeforeTheCapture) {
    const std::string script = TempFile("script.txt"), shot = TempFile("scripted.png");
    // The temporary stream is closed at the end of the statement, so the script is fully written
    // before the game starts.
    std::ofstream(script) << "# let half a second pass before play goes on\nstep 0.5\n";
    std::string output;
    const std::string common = "--assets \"" + kAssets + "\" --scene-file \"" + kScene +
                               "\" --offscreen --size 270x480 --at 0.1 --screenshot \"" + shot + "\" ";
    // The script's 0.5 s plus one frame of 1/120 s makes 0.5083 s, the time expected in the output
    // although 0.1 was asked for.
    EXPECT_EQ(RunGame(common + "--script \"" + script + "\"", output), 0) << output;
    // The capture comes on the first frame after the script, which already passed 0.1 s.
    EXPECT_NE(output.find("at 0.508"), std::string::npos) << output;
    // Opening the file again replaces the first script. The bad command is on its second line, and
    // the message must name the file and that line.
    std::ofstream(script) << "step 0.1\nnosuchcommand 3\n";
    EXPECT_EQ(RunGame(common + "--script \"" + script + "\"", output), 1);
    EXPECT_NE(output.find(script + ":2:"), std::string::npos) << output;
    EXPECT_EQ(RunGame(common + "--script /no/such/script.txt", output), 1);
    EXPECT_NE(output.find("cannot read the script"), std::string::npos) << output;
}

}  // namespace
