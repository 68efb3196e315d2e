#pragma once

namespace rs {

// Fixed thresholds for the C allocator, set once at the top of main before any thread starts.
// glibc otherwise raises both after the first large block is freed (a decoded clip, a GL
// texture's storage) and then keeps megabytes of freed memory for the rest of the run.
void SetAllocatorPolicy();

} // namespace rs
