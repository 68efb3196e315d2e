#pragma once

#include <string>
#include <vector>

namespace rs {

class FieldVisitor;

// One row of the text table: a key and its text in every language, in Languages order.
struct LocalizationItem {
    std::string key;
    std::vector<std::string> values;

    void Reflect(FieldVisitor& visitor);
};

} // namespace rs
