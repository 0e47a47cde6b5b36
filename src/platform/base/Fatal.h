#pragma once
#include <string_view>

namespace dustup {

// Stops the program with a readable message. Used for broken promises of level data or code
// (an empty reference dereferenced, a missing component used), never for player input.
[[noreturn]] void fatal(std::string_view message);
// A line printed after every fatal message from now on ("the replay of this run: FILE"); empty
// for none.
void setFatalNote(std::string_view note);

// The readable name of a C++ type, without the namespace: "PlayerMove", "Rigidbody".
template <class T>
constexpr std::string_view typeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    std::string_view name = p.substr(start, end - start);
    if (auto ns = name.rfind("::"); ns != std::string_view::npos) name = name.substr(ns + 2);
    return name;
}

}  // namespace dustup
