// Builds a GL ES shader program from its two sources. A shader that does not compile or a program
// that does not link throws std::runtime_error with GL's log, named by `what`.
#pragma once

namespace pm {

unsigned buildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace pm
