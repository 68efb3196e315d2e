/*
 * Answers a component's questions about its object by forwarding them through gameObject_. That
 * pointer starts out null, so these calls are valid only once the component is attached.
 */
#include "platform/core/Component.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace rs {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::Reflect(FieldVisitor& visitor) {
    visitor.ReadOnly("gameObject", Ref<GameObject>(gameObject_));
}

} // namespace rs
