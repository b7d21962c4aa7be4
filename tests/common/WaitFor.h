#pragma once

#include <functional>

namespace orbel::test {

// Processes events until the condition holds or the deadline passes. Used to
// wait for bytes on a pseudo-terminal, never for a time-out of the program.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Like WaitFor, but sleeps in the event loop until the next event instead of
// polling: for a child process served by this process's simulators, which
// must not wait for a poll to be answered, nor share the cores with one. The
// condition must change only on events (output, exit, bytes on a line).
bool ServeUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

} // namespace orbel::test
