#pragma once

#include <functional>

namespace orbel::test {

// Processes events until the condition holds or the deadline passes. Used to
// wait for bytes on a pseudo-terminal, never for a time-out of the program.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace orbel::test
