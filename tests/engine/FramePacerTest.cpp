#include <gtest/gtest.h>

#include <vector>

#include "engine/time/FramePacer.h"

namespace engine {
namespace {

// A loop kept to 10 frames a second (0.1 s), driven with made-up times: each
// step says when the loop got round to starting its next frame, and how long
// it is then told to wait.
TEST(FramePacer, KeepsTheRateWithoutBurstsOrDrift) {
    struct Step {
        double arrives;  // when the loop asks
        double wait;     // what it is told
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"early frames wait for their turn", {{0.0, 0}, {0.03, 0.07}, {0.15, 0.05}, {0.3, 0}}},
        // Waking late by 0.02 s does not push every later frame back: the next is
        // still due at 0.2.
        {"a late wake is made up", {{0.0, 0}, {0.12, 0}, {0.15, 0.05}}},
        // More than a frame behind: no run of frames to catch up, the count starts again.
        {"a long stall starts again", {{0.0, 0}, {0.5, 0}, {0.51, 0.09}}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(0.1);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_NEAR(pacer.WaitBefore(s.arrives), s.wait, 1e-9) << c.what << ", step " << i;
            pacer.FrameStarted(s.arrives + s.wait);
        }
    }
}

TEST(FramePacer, ADisplayThatWaitedPacesTheNextFrame) {
    FramePacer pacer(0.1);
    pacer.FrameStarted(0.0);
    // The present blocked until the display's refresh at 0.1: no second wait
    // on top of it, which would halve the rate.
    pacer.DisplayWaited(0.1);
    EXPECT_EQ(pacer.WaitBefore(0.1), 0);
    pacer.FrameStarted(0.1);
    // A frame with nothing to present waits as usual.
    EXPECT_NEAR(pacer.WaitBefore(0.12), 0.08, 1e-9);
}

}  // namespace
}  // namespace engine
