/*
 * Reports every commit as successful, so the base class empties its queue.
 */
#include "platform/store/MemorySettingsStore.h"

namespace rs {

MemorySettingsStore::~MemorySettingsStore() = default;

bool MemorySettingsStore::Persist(const PendingChanges&) { return true; }

} // namespace rs
