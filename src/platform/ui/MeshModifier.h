#pragma once

#include <vector>

#include "platform/ui/UIVertex.h"

namespace rs {

// A component on a label's object that changes the label's vertices after every rebuild (a
// colour gradient, a shadow). Four vertices per glyph: bottom-left, top-left, top-right,
// bottom-right. Call Text::SetVerticesDirty when the effect's own settings change.
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

} // namespace rs
