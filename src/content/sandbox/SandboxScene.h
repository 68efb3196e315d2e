#pragma once

namespace rs {

// A small developer scene for the engine: a spinner, a counting routine, a hidden panel it
// reveals, and a button. Automation tests and tools run against it.
void BuildSandboxScene();

} // namespace rs
