#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// Base of everything a scene reference can name (game objects and components). Each live object
// holds a slot in a generation-checked table, so a handle to a destroyed object reads as empty
// instead of dangling.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // Stable for the object's life, unique across the run.
    uint64_t instanceId() const { return (uint64_t(generation_) << 32) | slot_; }

    // Set once Destroy() was asked for; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    // The class name without namespace, e.g. "Transform", "GameManager".
    std::string_view TypeName() const;

    // Resolves a handle; nullptr when the object is gone or the handle was never set.
    static Object* Lookup(uint32_t slot, uint32_t generation) {
        if (slot >= table_.size()) return nullptr;
        const Entry& e = table_[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    static std::size_t LiveCount() { return table_.size() - freeSlots_.size(); }

protected:
    Object();

private:
    friend class World;
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static inline std::vector<Entry> table_;
    static inline std::vector<uint32_t> freeSlots_;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool destroyRequested_ = false;
};

} // namespace rs
