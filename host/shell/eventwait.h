#pragma once
// Running the event loop until a flag is set: a function's window in the workspace does not hold
// the call that opened it, and the command-line modes wait for it here.

namespace quinel {

// Runs events until `done` is true, looking at it every `everyMs` milliseconds; returns at once
// when it is true already.
void RunEventsUntil(const bool& done, int everyMs);

} // namespace quinel
