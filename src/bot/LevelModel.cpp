/*
 * Builds the model by running the reader's steps in a fixed order, with the vehicle count settled
 * by the roster before any exit is traced.
 */
#include "bot/LevelModel.h"

#include "bot/LevelModelReader.h"

namespace Lumo::Bot {

int LevelModel::SeatTotal() const {
    int total = 0;
    for (const auto& v : vehicles) total += v.seats;
    return total;
}

bool LevelModel::FromWorld(Engine::World& world, LevelModel& model, std::string& error) {
    LevelModelReader reader(world, model);
    // A failed roster leaves the model without vehicles, so the later steps are skipped.
    if (!reader.ReadRoster(error)) return false;
    reader.ReadGarages();
    reader.ReadRestPoses();
    reader.ReadStillColliders();
    for (std::size_t i = 0; i < model.vehicles.size(); ++i) reader.TraceExit(i);
    reader.FindRestOverlaps();
    reader.FindReleaseClashes();
    return true;
}

}  // namespace Lumo::Bot
