// A sweep through a program's commands: every menu command and every button
// of every dialog pressed once, in the order of a table. After each press
// the program must still run and its standard error must have gained no
// toolkit complaint (GtkComplaints), so that a fault is named by the press
// that caused it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SweepPress {
    std::string what;              // "File > Print > Setup...", named as the user sees it
    std::function<void()> press;   // presses it, and waits for the state it leads to
};

// Runs the presses in order. alive() tells whether the program still runs,
// errors() gives its whole standard error so far. Stops at the first press
// after which the program is gone.
void PressEach(const std::vector<SweepPress>& presses, const std::function<bool()>& alive,
               const std::function<std::string()>& errors);
