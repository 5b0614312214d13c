#pragma once

#include "engine/driver/LaunchOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// The game binary's own command-line options, on top of the common ones (LaunchOptions).
///
/// `--offscreen` draws into a hidden window with fixed 1/120 s frames (use with
/// SDL_VIDEODRIVER=offscreen on a machine without a display); `--screenshot FILE.png` writes the
/// frame drawn at game time `--at SECONDS` and exits; `--at` alone exits at that time;
/// `--size WxH` sets the window size in points; `--script FILE` runs lumopark-sim commands
/// before play goes on; `--stats` prints frame times, draw calls and triangles once a second;
/// `--font FILE` picks the font; `--gl-core` skips the OpenGL ES attempt; `--samples N` forces
/// N samples per pixel (1, 2, 4 or 8) instead of the renderer's choice (4 on a GPU, 1 on a
/// software rasteriser); `--expand-instances` draws as the renderer does on SwiftShader (the
/// browser without a GPU): shapes and shadows as expanded copies instead of instanced, pictures
/// from their nearest mipmap level, the ground under everything as the clear colour.
class GameOptions {
public:
    /// The common options (assets, prefs, seed, scene file).
    LaunchOptions common;
    /// Hidden window, fixed time steps, no sound device.
    bool offscreen = false;
    /// Where to write the capture; empty for none.
    std::string screenshot;
    /// Game time at which to capture and exit.
    std::optional<double> at;
    /// Window width and height in points.
    int width = 540;
    int height = 960;
    /// Driver script run before play goes on; empty for none.
    std::string script;
    /// Print frame statistics once a second.
    bool stats = false;
    /// Font file; empty to search the system.
    std::string font;
    /// Ask for desktop GL 3.3 core at once.
    bool glCore = false;
    /// Draw as on SwiftShader whatever the renderer (Renderer::SetExpandInstances).
    bool expandInstances = false;
    /// Samples per pixel forced by --samples; empty for the renderer's choice.
    std::optional<int> samples;
    /// Problems with the arguments, one line each.
    std::vector<std::string> errors;

    /// Parses argv (the common options included).
    static GameOptions Parse(int argc, char** argv);
    /// The usage text.
    static const char* Usage();
};

}  // namespace Engine
