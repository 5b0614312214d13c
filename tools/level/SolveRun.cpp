/*
 * Solves a series of deals and sums them up. For each seed a session is opened and its dealt
 * colours are read, the solver searches from the start state under a time limit, and the result
 * goes to the progress stream, the callback and, if asked, a replay in a second session. Opening
 * or modelling errors end the whole run, while a failed replay is only recorded. The geometry
 * model is taken once, from the first session, and reused for every later deal.
 */
#include "SolveRun.h"

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "bot/PlanReplay.h"
#include "bot/PlayState.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace Lumo::Tools {

namespace {

const char* OutcomeName(Bot::SolveOutcome outcome) {
    switch (outcome) {
        case Bot::SolveOutcome::Win:
            return "win";
        case Bot::SolveOutcome::NoWin:
            return "no win";
        case Bot::SolveOutcome::Unknown:
            break;
    }
    return "unknown";
}

// The text is cut to the buffer size, so a huge value loses its tail instead of overrunning.
std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// A fresh run of the level for `seed`, with its queue filled; false with `error` otherwise.
bool OpenDeal(const SolveSettings& settings, std::uint64_t seed, std::unique_ptr<Bot::LevelSession>& session,
              Bot::Deal& deal, std::string& error) {
    // The session belongs to the caller even when a later step fails, and only the first load
    // error is passed on.
    session = std::make_unique<Bot::LevelSession>(settings.assetsDir, settings.file, seed);
    if (!session->LoadErrors().empty()) {
        error = session->LoadErrors().front();
        return false;
    }
    // The queue has to be filled before the deal is read, because the deal includes the
    // passengers' colours.
    if (!session->WaitForQueue()) {
        error = settings.file + ": the passengers never walked in (is the PlayerManager wired?)";
        return false;
    }
    deal.seed = seed;
    if (!Bot::Deal::FromWorld(deal, error)) {
        error = settings.file + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

bool SolveRun::Run(const SolveSettings& settings, std::ostream& progress, SolveSummary& summary, std::string& error) {
    // Clears results of an earlier run. After an early false return the summary holds the deals
    // finished so far, with the fractions and the mean still 0.
    summary = SolveSummary{};
    Bot::LevelModel model;
    std::size_t taps = 0;
    int wins = 0;
    int unknown = 0;
    for (int k = 0; k < settings.deals; ++k) {
        const std::uint64_t seed = settings.firstSeed + static_cast<std::uint64_t>(k);
        std::unique_ptr<Bot::LevelSession> session;
        Bot::Deal deal;
        if (!OpenDeal(settings, seed, session, deal, error)) return false;
        // The geometry is the same in every run; the first one gives the model.
        if (k == 0 && !Bot::LevelModel::FromWorld(session->World(), model, error)) {
            error = settings.file + ": " + error;
            return false;
        }
        const auto start = std::chrono::steady_clock::now();
        // The clock starts after the session is open, so loading does not eat into the search
        // budget.
        const auto deadline = start + std::chrono::duration<double, std::milli>(settings.budgetMs);
        Bot::SolveLimits limits;
        limits.stop = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
        const Bot::SolveResult result = Bot::Solver::Solve(model, deal, Bot::PlayState::Start(model), limits);
        DealOutcome outcome;
        outcome.seed = seed;
        outcome.outcome = result.outcome;
        outcome.plan = result.plan;
        outcome.nodes = result.nodes;
        outcome.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (result.outcome == Bot::SolveOutcome::Win) {
            ++wins;
            taps += result.plan.size();
            // The index k is also the position in summary.deals, since each finished pass appends
            // one entry. The comparison is strict, so a tie keeps the earlier deal: wins of 40, 90
            // and 90 steps give 1.
            if (summary.hardest < 0 || result.nodes > summary.deals[static_cast<std::size_t>(summary.hardest)].nodes)
                summary.hardest = k;
        } else if (result.outcome == Bot::SolveOutcome::Unknown) {
            ++unknown;
        }
        progress << "deal " << (k + 1) << "/" << settings.deals << " seed " << seed << ": "
                 << OutcomeName(result.outcome);
        if (result.outcome == Bot::SolveOutcome::Win) progress << " in " << result.plan.size() << " taps";
        progress << " (" << result.nodes << " steps, " << Fixed(outcome.milliseconds, 1) << " ms)" << std::endl;
        // Must stay ahead of the session reset and of the move of outcome below, as the callback
        // is given both live.
        if (settings.onDeal) settings.onDeal(model, deal, outcome);

        if (settings.replay && result.outcome == Bot::SolveOutcome::Win) {
            // A second run from the same seed must deal the same colours, and it plays the win.
            // Level scenes share the game's class-wide registrations, so one run at a time.
            session.reset();
            std::unique_ptr<Bot::LevelSession> twin;
            Bot::Deal again;
            // Kept apart from error, so a replay that goes wrong does not stop the remaining
            // deals.
            std::string failure;
            if (OpenDeal(settings, seed, twin, again, failure)) {
                // The plan was found for the first deal's colours, so it is not played on a deal
                // that differs.
                if (again.colours != deal.colours || again.passengers != deal.passengers)
                    failure = "the replay dealt other colours than the solved run";
                else
                    Bot::PlanReplay::Play(twin->Driver(), result.plan, failure);
            }
            // Opening, comparing and playing all report through this one text; empty means the
            // replay passed.
            if (failure.empty()) {
                progress << "  replay of seed " << seed << ": win panel shown" << std::endl;
            } else {
                summary.replayFailures.push_back("seed " + std::to_string(seed) + ": " + failure);
                progress << "  replay of seed " << seed << " failed: " << failure << std::endl;
            }
        }
        summary.deals.push_back(std::move(outcome));
    }
    // Avoids dividing by zero. With 20 deals, 13 wins and 2 unknown the fractions are 0.65 and
    // 0.10, and the remaining 0.25 were proved to have no win.
    if (settings.deals > 0) {
        summary.winnable = static_cast<double>(wins) / settings.deals;
        summary.unknown = static_cast<double>(unknown) / settings.deals;
    }
    // Only wins add to taps: plans of 10, 12 and 17 taps give 39 / 3 = 13.
    summary.meanTaps = wins ? static_cast<double>(taps) / wins : 0.0;
    return true;
}

// Builds one line from the summary alone. The seed range comes from the first and last entries,
// which relies on the deals being in seed order, and is left out when there are none.
std::string SolveRun::Report(const SolveSettings& settings, const SolveSummary& summary) {
    std::string line = settings.file + ": " + std::to_string(summary.deals.size()) + " deals";
    if (!summary.deals.empty())
        line += " (seeds " + std::to_string(summary.deals.front().seed) + "-" +
                std::to_string(summary.deals.back().seed) + ")";
    line += ": winnable " + Fixed(summary.winnable, 3) + ", unknown " + Fixed(summary.unknown, 3) +
            ", mean taps of a win " + Fixed(summary.meanTaps, 1) + ", hardest deal ";
    if (summary.hardest < 0) {
        line += "none (no deal is winnable)";
    } else {
        const DealOutcome& d = summary.deals[static_cast<std::size_t>(summary.hardest)];
        line += "seed " + std::to_string(d.seed) + " (" + std::to_string(d.nodes) + " search steps)";
    }
    std::string lost;
    // Lists only deals the solver settled as having no win; those that ran out of budget show up
    // in the unknown fraction instead. Seeds 3 and 9 become "3 9".
    for (const DealOutcome& d : summary.deals)
        if (d.outcome == Bot::SolveOutcome::NoWin) lost += (lost.empty() ? "" : " ") + std::to_string(d.seed);
    if (!lost.empty()) line += "; unwinnable seeds: " + lost;
    return line;
}

}  // namespace Lumo::Tools
