# Writes the size and SHA-256 of the printing module into a header that the
# program is built with, so that it loads only the module of its own build.
# Run as: cmake -DMODULE=<file> -DOUTPUT=<header> -P print_module_digest.cmake
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" digest)
set(text "// Made at build time from the printing module; do not edit.\n#pragma once\n#define POOLSHEETS_PRINT_MODULE_SIZE ${size}\n#define POOLSHEETS_PRINT_MODULE_SHA256 \"${digest}\"\n")
# Rewritten only when it changes, so an unchanged module rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
