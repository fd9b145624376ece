// The few values of the program's shell that the file code reads, for the
// file tests and the fuzz targets that link the file code alone, without
// the window.
#include <string>

#include "files/files_outward.h"

std::string ProgramDirectory;
