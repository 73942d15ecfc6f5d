// Classes known by name: the program registers its classes at start, in a fixed order, so that
// an object can be made anew from its class name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct RegisteredType {
    std::string name;
    // Makes a new default object of the class; empty for records that are never made by name.
    std::function<std::shared_ptr<void>()> create;
};

void RegisterType(std::string name, std::function<std::shared_ptr<void>()> create = {});
// Null when no class of that name is registered.
const RegisteredType* FindType(std::string_view name);
const std::vector<RegisteredType>& RegisteredTypes();
