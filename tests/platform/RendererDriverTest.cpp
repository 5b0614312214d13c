// The renderer's first frame as the GL driver at hand draws it: readied ahead in pieces
// (Renderer::Prepare, as the browser's start does) or not, it is the same picture.

#include "engine/scene/World.h"
#include "platform/GameApp.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct FirstFrame {
    std::vector<std::uint8_t> pixels;
    /// Prepare's pieces before it was done.
    int pieces = 0;
};

/// The first frame of `scene` (in the render fixture) after one update, drawn as expanded copies
/// or instances, readied ahead or not.
FirstFrame Draw(const std::string& scene, bool expand, bool prepared) {
    Engine::GameOptions options;
    options.common.assetsDir = LUMO_TEST_FIXTURES "/render";
    options.common.sceneFile = LUMO_TEST_FIXTURES "/render/scenes/" + scene;
    options.common.seed = 7;
    options.offscreen = true;
    options.width = 270;
    options.height = 480;
    options.expandInstances = expand;
    Engine::GameApp app(options);
    std::string error;
    FirstFrame frame;
    if (!app.Start(error)) {
        ADD_FAILURE() << error;
        return frame;
    }
    Engine::World& world = app.GetWorld();
    Engine::Renderer& renderer = app.GetRenderer();
    world.Process(1.0 / 60.0);
    const glm::ivec2 size = app.Window().DrawableSize();
    if (prepared)
        while (renderer.Prepare(world, size)) ++frame.pieces;
    renderer.Render(world, size);
    frame.pixels = renderer.Capture();
    return frame;
}

TEST(RendererDriverTest, AFirstFrameReadiedAheadIsTheSamePicture) {
    struct Case {
        const char* scene;
        bool expand;
    };
    // The fixture has shapes, shadows, a label, a sprite picture and text; the crowd many copies.
    const Case cases[] = {{"fixture.json", false}, {"fixture.json", true}, {"crowd.json", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.expand ? ", expanded copies" : ", instances"));
        const FirstFrame plain = Draw(c.scene, c.expand, false);
        const FirstFrame prepared = Draw(c.scene, c.expand, true);
        ASSERT_FALSE(plain.pixels.empty());
        EXPECT_TRUE(prepared.pixels == plain.pixels) << "the readied frame's pixels differ";
        EXPECT_GE(prepared.pieces, 1);
    }
}

TEST(RendererDriverTest, ExpandedCopiesHaveTheirBuffersReadiedInPiecesOfTheirOwn) {
    const FirstFrame instances = Draw("fixture.json", false, true);
    const FirstFrame copies = Draw("fixture.json", true, true);
    // A piece for each thing the fixture draws: a plane, a box, a rounded box, a capsule, a
    // sphere and the shadows.
    EXPECT_EQ(copies.pieces - instances.pieces, 6);
}

}  // namespace
