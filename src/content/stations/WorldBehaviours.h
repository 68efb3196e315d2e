#pragma once

namespace rs {

struct ComplexWorld;

// The complex's small moving decorations: floating coin rings over the fuel canopy and the
// makeover booth, a turning tyre sign on each tyre shop roof, and the fuel bay's (idle) handler.
void BuildWorldBehaviours(ComplexWorld& w);

} // namespace rs
