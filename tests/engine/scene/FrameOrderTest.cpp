/*
 * Holds the table of frame slots against three other sources: the numbered list in docs/engine.md,
 * the table's own sort order and lookup, and the systems installed in the test program.
 * DocumentedPhases parses the document and PhaseName spells the table's enum the same way, so both
 * sides become maps from phase name to system names and can be compared whole.
 */
#include "engine/scene/FrameOrder.h"

#include "engine/scene/SystemRegistry.h"
#include "engine/scene/World.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

using Engine::FrameOrder;
using Engine::FramePhase;
using Engine::FrameSlot;
using ::testing::ElementsAre;

const std::string kEngineDoc = LUMO_SOURCE_ASSETS "/../docs/engine.md";

// The frame list of docs/engine.md: for each "N. <Phase>-phase systems:" item, the system names
// it gives in backticks, in the order written.
std::map<std::string, std::vector<std::string>> DocumentedPhases() {
    std::ifstream in(kEngineDoc);
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::size_t from = doc.find("## The frame");
    const std::size_t to = doc.find("\n## ", from + 1);
    // If no further heading follows, to is npos; npos - from still exceeds the text that is left,
    // so substr runs to the end.
    const std::string section = doc.substr(from, to - from);
    std::map<std::string, std::vector<std::string>> phases;
    // The lookahead leaves the line break before the next number unconsumed, because the next
    // match needs it for its own start. [\s\S] lets a body span several lines, which a dot would
    // not.
    const std::regex item(R"((?:^|\n)\d+\. (\w+)-phase systems:([\s\S]*?)(?=\n\d+\. |\n\n|$))");
    const std::regex name("`(\\w+)`");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), item); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[2];
        // Indexing creates the phase even if its item names no system, so an empty item shows up
        // as a difference from the table.
        auto& names = phases[(*it)[1]];
        for (auto n = std::sregex_iterator(body.begin(), body.end(), name); n != std::sregex_iterator(); ++n)
            names.push_back((*n)[1]);
    }
    return phases;
}

std::string PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Contacts:
            return "Contacts";
    }
    // Reached by a value without a case above. The document pattern takes word characters for a
    // phase, so "?" can match no documented name.
    return "?";
}

TEST(FrameOrderTest, TheEngineDocsListEverySystemInTheTablesPhaseAndOrder) {
    std::map<std::string, std::vector<std::string>> table;
    for (const FrameSlot& slot : FrameOrder::Slots()) table[PhaseName(slot.phase)].push_back(slot.system);
    const auto documented = DocumentedPhases();
    ASSERT_FALSE(documented.empty()) << kEngineDoc << " has no frame list";
    // The order of systems inside a phase counts here; the order of the phases does not, since
    // both maps sort by key.
    EXPECT_EQ(documented, table);
}

TEST(FrameOrderTest, SlotsRunByPhaseThenOrderAndEachSystemHasOne) {
    const auto& slots = FrameOrder::Slots();
    // Strict order between neighbours is enough to prove the whole table sorted, with no two
    // systems in the same place.
    for (std::size_t i = 1; i < slots.size(); ++i) {
        const FrameSlot& a = slots[i - 1];
        const FrameSlot& b = slots[i];
        EXPECT_TRUE(a.phase < b.phase || (a.phase == b.phase && a.order < b.order))
            << a.system << " and " << b.system << " share a place or stand out of order";
        // Compares addresses: Find must return the table's own slot, so a name listed twice would
        // fail for one of its two slots.
        EXPECT_EQ(FrameOrder::Find(b.system), &b);
    }
    EXPECT_EQ(FrameOrder::Find("NoSuchSystem"), nullptr);
}

TEST(FrameOrderTest, InstalledSystemsComeInFrameOrderAndAnUnknownOneIsRefused) {
    // This program installs the engine's systems only (tests/engine/SuiteSetup.cpp).
    EXPECT_THAT(Engine::SystemRegistry::Installed(),
                ElementsAre("PointerInput", "UiSystem", "RoutineRunner", "Tweens", "ParticleEffectSystem", "Physics",
                            "Audio", "UiLayoutSystem"));
    EXPECT_THROW(Engine::SystemRegistry::Install("Gearbox", [](Engine::World&) { return nullptr; }), std::logic_error);
}

}  // namespace
