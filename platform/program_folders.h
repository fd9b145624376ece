// Where the running program lies and where it was started, as paths in the
// game's form (UTF-8, "/" between names), for a backend that finds them
// without a toolkit. platform/folders.cpp defines them, and its Windows
// variant.
#pragma once

#include <string>

// The executable's full path; empty when the system cannot tell.
std::string RunningProgramFile();
// The process's current directory, without a trailing "/".
std::string WorkingFolder();
