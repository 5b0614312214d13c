// lumopark-level: the level designer's tool. Checks level scenes, deals their colours into the
// file, draws them with the game's renderer, tells how often a random deal can be won, and
// measures how hard a level plays.

#include "ColourWriter.h"
#include "DifficultyRun.h"
#include "GameRenderer.h"
#include "LevelValidator.h"
#include "SolveRun.h"
#include "bot/BotSetup.h"
#include "bot/LevelSession.h"
#include "engine/log/Log.h"
#include "engine/serial/SceneLoader.h"
#include "engine/store/AtomicFile.h"
#include "game/level/LevelDesignCommands.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/Vehicle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Lumo;

// Goes to the error stream along with exit status 2, which marks a command line that cannot be
// used; failures of the work itself give 1.
const char* const kUsage =
    "usage: lumopark-level validate FILE... [--assets DIR]\n"
    "       lumopark-level deal FILE [--assets DIR] [--seed S]\n"
    "       lumopark-level changecolor FILE [--assets DIR] [--seed S]\n"
    "       lumopark-level render FILE --out PNG [--assets DIR] [--at SECONDS] [--size WxH] [--seed S]\n"
    "       lumopark-level solve FILE [--deals N] [--seed S] [--budget-ms M] [--replay] [--assets DIR]\n"
    "       lumopark-level difficulty FILE... [--deals N] [--seed S] [--csv OUT] [--sample K] [--no-traps]\n"
    "                                 [--budget-ms M] [--assets DIR]\n";

// Holds the options of all commands together. An empty optional means the option was not given and
// leaves the choice of a default to the command that reads it.
struct Arguments {
    std::string command;
    std::vector<std::string> files;
    std::optional<std::string> assets;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> out;
    std::optional<std::string> at;
    std::optional<std::string> size;
    int deals = 20;
    double budgetMs = 2000.0;
    bool replay = false;
    std::optional<std::string> csv;
    int sample = 2;
    bool traps = true;
    std::vector<std::string> errors;
};

// Accepts a whole string that is a number of at least 0. Trailing text fails, as in "5s", where
// only one character is used. value can change even when the result is false: "-3" is stored
// before it is refused.
bool ParseNumber(const std::string& text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && value >= 0.0;
    } catch (const std::exception&) {
        return false;
    }
}

// Goes on after a mistake so that one run reports all the complaints. The other fields may hold
// leftovers of a refused option, so errors must be looked at before anything else is used.
Arguments Parse(int argc, char** argv) {
    Arguments a;
    if (argc < 2) {
        a.errors.push_back("no command");
        return a;
    }
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, which keeps the loop from reading the value
        // as a file name. The next word is taken as it is, even when it looks like an option.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                a.errors.push_back(std::string(name) + " needs a value");
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--assets") {
            a.assets = value("--assets");
        } else if (arg == "--seed") {
            if (auto v = value("--seed")) {
                try {
                    std::size_t used = 0;
                    a.seed = std::stoull(*v, &used);
                    // std::stoull accepts a leading minus and wraps the value round, so "-1" has
                    // to be refused by its first character. used catches trailing text such as
                    // "12x".
                    if (used != v->size() || (*v)[0] == '-') throw std::invalid_argument(*v);
                } catch (const std::exception&) {
                    a.errors.push_back("--seed needs a non-negative integer, got \"" + *v + "\"");
                }
            }
        } else if (arg == "--out") {
            a.out = value("--out");
        } else if (arg == "--at") {
            a.at = value("--at");
        } else if (arg == "--size") {
            a.size = value("--size");
        } else if (arg == "--deals") {
            double n = 0;
            // A fraction differs from its own integer part: 2.5 is compared with 2 and refused. A
            // missing value leaves n at 0, but the error recorded with it stops the program before
            // deals is used.
            if (auto v = value("--deals"); v && !(ParseNumber(*v, n) && n >= 1 && n == static_cast<int>(n)))
                a.errors.push_back("--deals needs a whole number of at least 1, got \"" + *v + "\"");
            a.deals = static_cast<int>(n);
        } else if (arg == "--budget-ms") {
            // ParseNumber lets 0 through, so the budget needs its own test against it.
            if (auto v = value("--budget-ms"); v && !(ParseNumber(*v, a.budgetMs) && a.budgetMs > 0))
                a.errors.push_back("--budget-ms needs a positive number, got \"" + *v + "\"");
        } else if (arg == "--replay") {
            a.replay = true;
        } else if (arg == "--csv") {
            a.csv = value("--csv");
        } else if (arg == "--sample") {
            double n = 0;
            // Unlike --deals, this option accepts 0.
            if (auto v = value("--sample"); v && !(ParseNumber(*v, n) && n == static_cast<int>(n)))
                a.errors.push_back("--sample needs a whole number, got \"" + *v + "\"");
            a.sample = static_cast<int>(n);
        } else if (arg == "--no-traps") {
            a.traps = false;
        } else if (arg.rfind("--", 0) == 0) {
            // Reached only after the known options were tried, so a misspelt option is not taken
            // for a file.
            a.errors.push_back("unknown option \"" + arg + "\"");
        } else {
            a.files.push_back(arg);
        }
    }
    if (a.files.empty()) a.errors.push_back("no FILE given");
    // The other commands look only at the first file and would silently pass over the rest.
    if (a.command != "validate" && a.command != "difficulty" && a.files.size() > 1)
        a.errors.push_back(a.command + " takes one FILE");
    return a;
}

// The assets folder of a scene file: the nearest folder above it with a scene list.
std::string AssetsFor(const Arguments& a, const std::string& file) {
    if (a.assets) return *a.assets;
    std::error_code ec;
    // Climbs from the scene's own folder. For /g/assets/scenes/1.json it tries /g/assets/scenes,
    // then /g/assets, where scenes/list.json can match. The file system root is not tried, and
    // without a match the built-in folder is used.
    for (fs::path dir = fs::absolute(file, ec).parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path())
        if (fs::exists(dir / "scenes" / "list.json", ec)) return dir.string();
    return LUMO_SOURCE_ASSETS;
}

// Binary mode keeps line ends as they are on disk, so text offsets match the file's bytes. When
// the file cannot be opened, text stays untouched.
bool ReadText(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Replaces `file` with `text` atomically, keeping its mode and any link to it, so a failed write
// leaves the level whole.
bool WriteText(const std::string& file, const std::string& text, std::string& error) {
    // The writer answers with an error text, and an empty one means success, so error is also
    // cleared by a good write.
    error = Engine::AtomicFile::Write(file, text);
    return error.empty();
}

// Checks all the files even after one has failed. Problems go to standard output because they are
// this command's result; a single faulty file is enough for status 1.
int Validate(const Arguments& a) {
    int status = 0;
    for (const std::string& file : a.files) {
        const std::vector<std::string> problems = Tools::LevelValidator::Check(file, AssetsFor(a, file));
        for (const std::string& p : problems) std::cout << p << "\n";
        if (problems.empty())
            std::cout << file << ": ok\n";
        else
            status = 1;
    }
    return status;
}

// Serves both deal and changecolor. It loads the level into a session, recolours the roster there
// through the design command, and hands the resulting colours with the text read at the start to
// ColourWriter. The file is written last, so a failure in an earlier step leaves it as it was.
int Deal(const Arguments& a) {
    const std::string& file = a.files.front();
    std::string text;
    if (!ReadText(file, text)) {
        std::cerr << "lumopark-level: cannot read " << file << "\n";
        return 1;
    }
    Bot::LevelSession session(AssetsFor(a, file), file, a.seed);
    if (!session.LoadErrors().empty()) {
        for (const auto& e : session.LoadErrors()) std::cerr << e << "\n";
        return 1;
    }
    const auto& roster = Scripts::VehicleController::instance;
    if (!roster.Alive()) {
        std::cerr << file << ": the scene has no woken VehicleController, so there is nothing to deal\n";
        return 1;
    }
    // The game leaves a broken roster's bad entries out; a deal written into the file would hide them.
    if (!roster->rosterProblems.empty()) {
        for (const std::string& problem : roster->rosterProblems)
            std::cerr << file << ": " << roster->gameObject->Path() << ": " << problem << "\n";
        return 1;
    }
    std::string title = Scripts::LevelDesignCommands::RandomTitle;
    if (a.command == "changecolor") {
        // The roster dealt afresh when it woke; the rotation starts from the colours in the file.
        title = Scripts::LevelDesignCommands::ChangeColorTitle;
        Engine::SceneLoader loader(session.World());
        Engine::SceneLoader::Result stored = loader.LoadFile(file);
        const std::vector<Scripts::Vehicle*> saved = Tools::ColourWriter::RosterOf(stored.roots);
        // Colours are paired by position, which makes sense only for lists of equal length. When
        // the lengths differ nothing is copied, and the rotation starts from the colours the
        // roster has now.
        if (saved.size() == roster->vehicles.size())
            for (std::size_t i = 0; i < saved.size(); ++i) roster->vehicles[i]->ChangeColor(saved[i]->vehicleColor);
    }
    // Must come after the stored colours are put back, since the command works on what the
    // vehicles wear at this moment. A non-empty answer is the reason it refused.
    const std::string refused = Scripts::LevelDesignCommands::Run(session.World(), title);
    if (!refused.empty()) {
        std::cerr << file << ": " << refused << "\n";
        return 1;
    }
    std::vector<ColorEnum> colours;
    // Collected in roster order and only after the command has run, so the list holds the new
    // colours.
    for (const auto& v : roster->vehicles) colours.push_back(v->vehicleColor);
    std::string written;
    std::string error;
    // The second step runs only when the first produced a text, so a failed rewrite never reaches
    // the file. Both steps report through the same error.
    if (!Tools::ColourWriter::Write(session.World(), file, text, colours, written, error) ||
        !WriteText(file, written, error)) {
        std::cerr << file << ": " << error << "\n";
        return 1;
    }
    for (const auto& v : roster->vehicles)
        std::cout << file << ": " << v->gameObject->Path() << ": " << ColorName(v->vehicleColor) << "\n";
    return 0;
}

// Returns 2 when --out is missing and 1 when the picture could not be made. self is the path this
// tool was started with, from which the game binary may be found.
int Render(const Arguments& a, const char* self) {
    if (!a.out) {
        std::cerr << "lumopark-level: render needs --out PNG\n" << kUsage;
        return 2;
    }
    const std::string binary = Tools::GameRenderer::FindBinary(self);
    if (binary.empty()) {
        std::cerr << "lumopark-level: the game binary lumopark was not found (build the target \"lumopark\", or "
                     "set LUMOPARK_BINARY to its path)\n";
        return 1;
    }
    const std::string& file = a.files.front();
    // --at and --size are passed on as typed, with 4 and 540x960 standing in when they are absent;
    // this tool does not check their form.
    std::vector<std::string> args = {
        "--offscreen",      "--assets", AssetsFor(a, file),        "--scene-file", file, "--screenshot", *a.out, "--at",
        a.at.value_or("4"), "--size",   a.size.value_or("540x960")};
    if (a.seed) args.insert(args.end(), {"--seed", std::to_string(*a.seed)});
    // The game writes its settings too; a preview keeps the designer's own progress out of it.
    const fs::path prefs =
        fs::temp_directory_path() / ("lumopark-level-render-" + std::to_string(::getpid()) + ".json");
    args.insert(args.end(), {"--prefs", prefs.string()});
    std::string error;
    const int status = Tools::GameRenderer::Run(binary, args, error);
    std::error_code ec;
    // Done before the status is examined, so a failed run does not leave the settings file behind.
    // The error code keeps a failed removal from throwing, and its value is ignored.
    fs::remove(prefs, ec);
    // An empty error means the game ran and chose a non-zero status; otherwise error tells why it
    // did not start or finish.
    if (status != 0) {
        std::cerr << "lumopark-level: "
                  << (error.empty() ? binary + " exited with status " + std::to_string(status) : error) << "\n";
        return 1;
    }
    // A zero status alone is not taken as proof that the picture exists.
    if (!fs::exists(*a.out, ec)) {
        std::cerr << "lumopark-level: " << binary << " wrote no picture to " << *a.out << "\n";
        return 1;
    }
    std::cout << *a.out << "\n";
    return 0;
}

int Solve(const Arguments& a) {
    Tools::SolveSettings settings;
    settings.file = a.files.front();
    settings.assetsDir = AssetsFor(a, settings.file);
    settings.deals = a.deals;
    // Without --seed the first seed is fixed at 1 and not drawn at random.
    settings.firstSeed = a.seed.value_or(1);
    settings.budgetMs = a.budgetMs;
    settings.replay = a.replay;
    Tools::SolveSummary summary;
    std::string error;
    // Progress goes to the error stream, which leaves standard output to the report, so that it
    // can be piped or saved by itself.
    if (!Tools::SolveRun::Run(settings, std::cerr, summary, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << Tools::SolveRun::Report(settings, summary) << "\n";
    for (const std::string& f : summary.replayFailures) std::cout << settings.file << ": replay failed: " << f << "\n";
    // A deal that fails its replay turns the command into a failure even though the report was
    // printed.
    return summary.replayFailures.empty() ? 0 : 1;
}

// Measures the files one after another and gathers one table for all of them. A file that cannot
// be measured is reported and gets no row; the rest still run, and status remembers the failure.
int Difficulty(const Arguments& a) {
    std::string table = Tools::DifficultyRun::CsvHeader() + "\n";
    int status = 0;
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        Tools::DifficultySettings settings;
        settings.solve.file = a.files[i];
        settings.solve.assetsDir = AssetsFor(a, settings.solve.file);
        settings.solve.deals = a.deals;
        settings.solve.firstSeed = a.seed.value_or(1);
        settings.solve.budgetMs = a.budgetMs;
        settings.sample = a.sample;
        settings.traps = a.traps;
        std::cerr << "level " << (i + 1) << "/" << a.files.size() << ": " << settings.solve.file << std::endl;
        Tools::DifficultySummary summary;
        std::string error;
        if (!Tools::DifficultyRun::Run(settings, std::cerr, summary, error)) {
            std::cerr << error << "\n";
            status = 1;
            continue;
        }
        // endl flushes here, so that each finished level shows at once even when the output goes
        // to a pipe.
        std::cout << Tools::DifficultyRun::Report(settings, summary) << std::endl;
        for (const std::string& f : summary.replayFailures)
            std::cout << settings.solve.file << ": model and game disagree: " << f << "\n";
        // A disagreement makes the command fail, yet the level still gets its row below.
        if (!summary.replayFailures.empty()) status = 1;
        table += Tools::DifficultyRun::CsvRow(settings, summary) + "\n";
    }
    std::string error;
    // Written once, after the last level, so an interrupted run leaves no table. If no level could
    // be measured, it holds only the header.
    if (a.csv && !WriteText(*a.csv, table, error)) {
        std::cerr << "lumopark-level: " << error << "\n";
        return 1;
    }
    return status;
}

}  // namespace

// Reports command line mistakes before the engine is set up. The command's name is not among the
// things Parse checks, so an unknown one is noticed only after the last comparison; given without
// a file, it is answered with the missing FILE first.
int main(int argc, char** argv) {
    const Arguments a = Parse(argc, argv);
    if (!a.errors.empty()) {
        for (const auto& e : a.errors) std::cerr << "lumopark-level: " << e << "\n";
        std::cerr << kUsage;
        return 2;
    }
    Engine::Log::SetEcho(false);
    Lumo::Bot::SetUpBotProgram();
    if (a.command == "validate") return Validate(a);
    if (a.command == "deal" || a.command == "changecolor") return Deal(a);
    if (a.command == "render") return Render(a, argv[0]);
    if (a.command == "solve") return Solve(a);
    if (a.command == "difficulty") return Difficulty(a);
    std::cerr << "lumopark-level: unknown command \"" << a.command << "\"\n" << kUsage;
    return 2;
}
