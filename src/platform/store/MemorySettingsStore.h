#pragma once

#include "platform/store/SettingsStore.h"

namespace rs {

// Settings that live only as long as the object: for unit tests and as the fallback when no
// file can be written. Commits always succeed and go nowhere.
class MemorySettingsStore final : public SettingsStore {
public:
    MemorySettingsStore() = default;
    ~MemorySettingsStore() override;

protected:
    bool Persist(const PendingChanges& changes) override;
};

} // namespace rs
