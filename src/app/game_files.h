// Where the program finds the files it ships with (the Java host's jar, the demo scenario): in an
// installed prefix, <prefix>/share/patrolmech beside the program's bin/; run from its build tree,
// the folder the program itself is in. No path is compiled in, so an installed tree can be moved.
#pragma once

#include <filesystem>
#include <string>

namespace pm {

// The shipped file `name` for a program at `program`; empty when neither place has it.
std::filesystem::path gameFile(const std::filesystem::path& program, const std::string& name);
// The same for this running program (/proc/self/exe).
std::filesystem::path gameFile(const std::string& name);

}  // namespace pm
