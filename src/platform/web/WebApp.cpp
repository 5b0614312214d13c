#include "platform/web/WebApp.h"

#include "engine/driver/LaunchOptions.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "platform/GameStart.h"
#include "platform/web/LocalStorageBackend.h"
#include "platform/web/OpenAlAudioOutput.h"
#include "platform/web/PageProbe.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInputBridge.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <emscripten/emscripten.h>

namespace Engine {

namespace {

double Now() { return emscripten_get_now() / 1000.0; }

}  // namespace

WebOptions WebOptions::Parse(int argc, char** argv) {
    WebOptions o;
    LaunchOptions common = LaunchOptions::Parse(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--prefs" || arg == "--assets")
            o.errors.push_back(arg +
                               " has no use in the browser, which keeps its settings in local storage and its "
                               "assets in the page's files");
    }
    o.seed = common.seed;
    o.sceneFile = common.sceneFile;
    o.stats = common.TakeFlag("--stats");
    // The page turns ?key=value into --key value, so a value belongs to the option before it.
    const std::vector<std::string>& rest = common.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::string problem = "unknown option \"" + rest[i] + "\"";
        if (rest[i].rfind("--", 0) == 0 && i + 1 < rest.size() && rest[i + 1].rfind("--", 0) != 0)
            problem += " (with \"" + rest[++i] + "\")";
        o.errors.push_back(problem);
    }
    o.errors.insert(o.errors.begin(), common.errors.begin(), common.errors.end());
    return o;
}

WebApp::WebApp(WebOptions o) : options(std::move(o)) {}

WebApp::~WebApp() {
    // The world's sound output and the renderer's GL objects go before the context.
    probe.reset();
    input.reset();
    world.reset();
    renderer.reset();
    canvas.reset();
}

bool WebApp::Start(std::string& error) {
    GameStart::Steps steps;
    steps.font = kFontFile;
    steps.openSurface = [this](GlDialect& dialect, std::string& why) {
        canvas = std::make_unique<WebCanvas>();
        dialect = GlDialect::Es30;
        return canvas->Open(why);
    };
    steps.glLoader = &WebCanvas::GetProcAddress;
    steps.surfaceName = [this] { return canvas->Description(); };
    steps.seed = options.seed;
    steps.world = WorldOptions{kAssetsDir, ""};
    steps.attach = [this](World& w) {
        Log::Write("lumopark: drawing with " + canvas->Description());
        w.Prefs().Open(std::make_unique<LocalStorageBackend>());
        input = std::make_unique<WebInputBridge>(*canvas, w.System<PointerInput>());
        input->UpdateScreenSize();
        probe = std::make_unique<PageProbe>(*this);
    };
    steps.openSound = [](std::string& why) { return OpenAlAudioOutput::Open(why); };
    steps.sceneFile = options.sceneFile;
    return GameStart::Run(steps, renderer, world, error);
}

void WebApp::Tick(double nowSeconds) {
    const double dt = lastTick ? std::clamp(nowSeconds - *lastTick, 0.0, kMaxStep) : 1.0 / 60.0;
    lastTick = nowSeconds;
    Frame(dt);
}

void WebApp::Frame(double dt) {
    if (canvas->Lost()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (canvas->Fit()) input->UpdateScreenSize();
    const double t0 = Now();
    world->Process(dt);
    const double t1 = Now();
    const FrameStats stats = renderer->Render(*world, canvas->DrawableSize());
    const double t2 = Now();
    if (times.Add(dt, t1 - t0, t2 - t1, stats.drawCalls, stats.triangles) && options.stats) {
        std::printf("%s\n", times.Line().c_str());
        std::fflush(stdout);
    }
    if (!announced) {
        announced = true;
        probe->AnnounceReady();
    }
}

}  // namespace Engine
