/*
 * Paces frames: Start once, then Step and Done in turn for each frame.
 */
#include "engine/driver/FramePacer.h"

#include <algorithm>

namespace Engine {

void FramePacer::Start(double now) {
    last = paced = due = now;
    quiet = 0.0;
    started = false;
}

double FramePacer::Step(double now) {
    const double step = started ? std::clamp(now - last, 0.0, quiet + kMaxStep) : kFirstStep;
    started = true;
    last = now;
    // After a sleep the pace starts over from this frame.
    if (quiet > 0.0) paced = now;
    return step;
}

void FramePacer::Done(double now, double quietSpan, double interval) {
    quiet = std::max(quietSpan, 0.0);
    // With an interval of 0.1, a pace of 1.0 and a frame ending at 1.5, this gives max(1.1, 1.45)
    // = 1.45.
    paced = interval > 0.0 ? std::max(paced + interval, now - 0.5 * interval) : now;
    due = std::max(paced, last + quiet);
}

}  // namespace Engine
