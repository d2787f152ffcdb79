#pragma once
// Where the farewell screen's [Q] sends the user. The one place the address is kept; it goes to
// the command interpreter between double quotes, so it must hold none of its own.

#include <string_view>

namespace tolvandrick {

constexpr std::string_view kUpdatePage = "https://tolvandrick.example/update";

}  // namespace tolvandrick
