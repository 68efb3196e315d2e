#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace rs {

Object::Object() {
    if (!freeSlots_.empty()) {
        slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot_ = uint32_t(table_.size());
        table_.push_back({});
    }
    Entry& e = table_[slot_];
    e.object = this;
    generation_ = e.generation;
}

Object::~Object() {
    Entry& e = table_[slot_];
    e.object = nullptr;
    // Zero is never a live generation, so default handles never match.
    if (++e.generation == 0) e.generation = 1;
    freeSlots_.push_back(slot_);
}

std::string_view Object::TypeName() const {
    // Demangled once per type; the names are what logs and the inspector show.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_info& info = typeid(*this);
    auto it = names.find(info);
    if (it != names.end()) return it->second;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : info.name();
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return names.emplace(info, std::move(name)).first->second;
}

} // namespace rs
