/*
 * Runs each press and checks only the error text added since the previous one, so a complaint is
 * charged to a single step.
 */
#include "tests/support/press_sweep.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

void PressEach(const std::vector<SweepPress>& presses, const std::function<bool()>& alive,
               const std::function<std::string()>& errors) {
    size_t seen = errors().size();
    for (const SweepPress& step : presses) {
        SCOPED_TRACE("after " + step.what);
        step.press();
        const std::string all = errors();
        // The min keeps substr from throwing should the text ever be shorter than before.
        EXPECT_EQ(GtkComplaints(all.substr(std::min(seen, all.size()))), "") << "complaints after " << step.what;
        seen = all.size();
        if (!alive()) {
            ADD_FAILURE() << "the program ended at " << step.what << "; its standard error:\n" << all;
            return;
        }
        // An ASSERT inside a press leaves only that function, so the sweep has to stop here
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
}
