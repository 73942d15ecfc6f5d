// Classes known by name, in registration order.
#include "base/type_registry.h"

namespace {
std::vector<RegisteredType>& Types() {
    static std::vector<RegisteredType> types;
    return types;
}
} // namespace

// A repeated name keeps its place in the order; only its maker is replaced.
void RegisterType(std::string name, std::function<std::shared_ptr<void>()> create) {
    for (auto& type : Types())
        if (type.name == name) {
            type.create = std::move(create);
            return;
        }
    Types().push_back({std::move(name), std::move(create)});
}

// The pointer stays valid only until a new name is added, since push_back may move the records.
const RegisteredType* FindType(std::string_view name) {
    for (const auto& type : Types())
        if (type.name == name)
            return &type;
    return nullptr;
}

const std::vector<RegisteredType>& RegisteredTypes() {
    return Types();
}
