#include "platform/web/WebApp.h"

#include "engine/assets/AssetStore.h"
#include "engine/driver/LaunchOptions.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "platform/web/LocalStorageBackend.h"
#include "platform/web/OpenAlAudioOutput.h"
#include "platform/web/PageProbe.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInputBridge.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <emscripten/emscripten.h>
#include <iterator>

namespace Engine {

namespace {

double Now() { return emscripten_get_now() / 1000.0; }

// clang-format off
EM_JS(void, lumo_show_step, (int step, int steps), {
    if (typeof window.lumoShowStep === "function") window.lumoShowStep(step, steps);
});
// clang-format on

// clang-format off
EM_JS(void, lumo_show_notice, (const char* which), {
    if (typeof window.lumoShowNotice === "function") window.lumoShowNotice(UTF8ToString(which));
});
// clang-format on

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

WebApp::WebApp(WebOptions o) : options(std::move(o)), start(StartSequence(), renderer, world) { PlanStart(); }

WebApp::~WebApp() {
    // The world's sound output and the renderer's GL objects go before the context.
    probe.reset();
    input.reset();
    world.reset();
    renderer.reset();
    canvas.reset();
}

bool WebApp::Tick(double nowSeconds, std::string& error) {
    if (Starting()) return RunStep(error);
    if (canvas->Lost()) {
        if (renderer) {
            // Deleting on a lost context does nothing; the old objects' names go with the renderer.
            renderer.reset();
            lumo_show_notice("lost");
        }
        ticked = false;
        return true;
    }
    // A new renderer, or a canvas of another size, has to draw the picture again.
    bool redraw = false;
    if (canvas->TakeRestored()) {
        if (!start.RebuildRenderer(error)) return false;
        ++rebuilds;
        lumo_show_notice("");
        redraw = true;
    }
    if (!ticked) pacer.Start(nowSeconds);
    if (canvas->Fit()) {
        input->UpdateScreenSize();
        redraw = true;
    }
    // While the world is quiet nothing is drawn and the canvas keeps its last picture.
    if (ticked && !redraw && nowSeconds < pacer.DueAt() && world->QuietFor() > 0.0) return true;
    ticked = true;
    Frame(pacer.Step(nowSeconds));
    // The browser's animation frames keep the pace.
    pacer.Done(nowSeconds, world->QuietFor(), 0.0);
    return true;
}

int WebApp::Samples() const { return renderer ? renderer->Samples() : 0; }

bool WebApp::ExpandsInstances() const { return renderer && renderer->ExpandsInstances(); }

void WebApp::PlanStart() {
    auto gameStep = [this](GameStart::Step step) {
        plan.push_back({GameStart::NameOf(step), [this, step](std::string& error) { return start.Run(step, error); }});
    };
    gameStep(GameStart::Step::Surface);
    auto rendererPart = [this](int part) {
        plan.push_back({std::string("renderer: ") + Renderer::InitPartName(part),
                        [this, part](std::string& error) { return start.BuildRenderer(part, error); }});
    };
    // The GPU process compiles and links the programs while the world and its templates are
    // built; asking for the link results any sooner would wait for it.
    for (int part = 0; part < Renderer::kInitParts - 1; ++part) rendererPart(part);
    static const char* const worldParts[] = {"world", "world: systems"};
    static_assert(std::size(worldParts) == GameStart::kWorldParts);
    for (int part = 0; part < GameStart::kWorldParts; ++part)
        plan.push_back({worldParts[part], [this, part](std::string&) {
                            start.BuildWorld(part);
                            return true;
                        }});
    plan.push_back({"templates listed", [this](std::string&) {
                        PlanTemplates();
                        return true;
                    }});
    rendererPart(Renderer::kInitParts - 1);
    gameStep(GameStart::Step::Sound);
    gameStep(GameStart::Step::Scene);
    // The scene's objects start in their first update, whose end (the level the first scene
    // asks for, loaded in parts) comes in steps of its own; the first frame's lists, pictures and
    // glyphs are made in steps of their own, so that frame then only draws.
    plan.push_back({"first update", [this](std::string&) {
                        world->BeginFrame(1.0 / 60.0);
                        EndFirstUpdatePart();
                        return true;
                    }});
    // The first frame's own update, with the step the pacer gives a first frame, so that the steps
    // ahead ready the very picture the first frame then only draws.
    plan.push_back({"first frame's update", [this](std::string&) {
                        world->Process(FramePacer::kFirstStep);
                        return true;
                    }});
    plan.push_back(FrameAhead());
}

void WebApp::EndFirstUpdatePart() {
    if (world->EndFramePart())
        PlanNext({{"first update's end", [this](std::string&) {
                       EndFirstUpdatePart();
                       return true;
                   }}});
}

WebApp::PlannedStep WebApp::FrameAhead() {
    return {"first frame ahead", [this](std::string&) {
                if (canvas->Fit()) input->UpdateScreenSize();
                if (renderer->Prepare(*world, canvas->DrawableSize())) PlanNext({FrameAhead()});
                return true;
            }};
}

void WebApp::PlanNext(const std::vector<PlannedStep>& ahead) {
    plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(steps.size()) + 1, ahead.begin(), ahead.end());
}

void WebApp::PlanTemplates() {
    // Right after the world step: file templates are built once for the whole run, so
    // the first scene's load then finds them built. A broken one is reported by the scene that
    // uses it, as it would be without this.
    // Each file is read in a step and built in the next: a large one takes both.
    std::vector<PlannedStep> ahead;
    for (const std::string& file : world->Assets().TemplateFiles()) {
        ahead.push_back({"template file " + file, [this, file](std::string&) {
                             world->Assets().ReadTemplate(file);
                             return true;
                         }});
        ahead.push_back({"template " + file, [this, file](std::string&) {
                             world->Assets().Template(file);
                             return true;
                         }});
    }
    PlanNext(ahead);
}

bool WebApp::RunStep(std::string& error) {
    const std::size_t index = steps.size();
    // A copy: the step may add steps to the plan.
    const PlannedStep step = plan[index];
    const double t0 = Now();
    const bool ok = step.run(error);
    steps.push_back({step.name, (Now() - t0) * 1000.0});
    // The first frame is the last step the bar shows.
    lumo_show_step(static_cast<int>(index) + 1, static_cast<int>(plan.size()) + 1);
    return ok;
}

GameStart::Steps WebApp::StartSequence() {
    GameStart::Steps s;
    s.font = kFontFile;
    s.openSurface = [this](GlDialect& dialect, std::string& error) {
        canvas = std::make_unique<WebCanvas>();
        dialect = GlDialect::Es30;
        if (!canvas->Open(error)) return false;
        Log::Write("lumopark: drawing with " + canvas->Description());
        return true;
    };
    s.glLoader = &WebCanvas::GetProcAddress;
    s.surfaceName = [this] { return canvas->Description(); };
    s.driverName = [this] { return canvas->GpuName(); };
    s.drawToWindow = true;
    s.seed = options.seed;
    s.world = WorldOptions{kAssetsDir, ""};
    s.attach = [this](World& w) {
        w.Prefs().Open(std::make_unique<LocalStorageBackend>());
        input = std::make_unique<WebInputBridge>(*canvas, w.System<PointerInput>());
        input->UpdateScreenSize();
        probe = std::make_unique<PageProbe>(*this);
    };
    s.openSound = [](std::string& error) { return OpenAlAudioOutput::Open(error); };
    s.sceneFile = options.sceneFile;
    return s;
}

void WebApp::Frame(double dt) {
    if (!renderer || !world || Starting()) return;
    if (canvas->Fit()) input->UpdateScreenSize();
    const double t0 = Now();
    // The first frame's update was a start-up step.
    if (announced) world->Process(dt);
    const double t1 = Now();
    const FrameStats stats = renderer->Render(*world, canvas->DrawableSize());
    const double t2 = Now();
    if (times.Add(dt, t1 - t0, t2 - t1, stats.drawCalls, stats.triangles) && options.stats) {
        std::printf("%s\n", times.Line().c_str());
        std::fflush(stdout);
    }
    if (!announced) {
        announced = true;
        steps.push_back({"first frame", (Now() - t0) * 1000.0});
        probe->AnnounceReady();
    }
}

}  // namespace Engine
