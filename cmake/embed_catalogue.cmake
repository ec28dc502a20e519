# Writes a shipped catalogue into a C++ source, so that the programs find it without an
# install: its bytes as an array (whatever they hold), and where the install puts the file.
#   cmake -DINPUT=plan/cables.csv -DOUTPUT=cables.cpp -DINSTALLED=/usr/share/mbusplan/cables.csv
#         -P cmake/embed_catalogue.cmake
# NAME (default ShippedCatalogue) names the two symbols: k<NAME> and kInstalled<NAME>Path, so
# that each catalogue gets its own pair.
if(NOT DEFINED NAME)
    set(NAME ShippedCatalogue)
endif()
if(NAME STREQUAL "ShippedCatalogue")
    set(path_symbol kInstalledCataloguePath)
else()
    set(path_symbol kInstalled${NAME}Path)
endif()
get_filename_component(input_name "${INPUT}" NAME)
file(READ "${INPUT}" hex HEX)
# Sixteen bytes a line, each as a character literal.
set(byte "[0-9a-f][0-9a-f]")
string(REPEAT "${byte}" 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " hex "${hex}")
string(REGEX REPLACE "(${byte})" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Written by cmake/embed_catalogue.cmake from plan/${input_name}: edit that file, not this one.
#include <string_view>

namespace plan::detail {

extern const std::string_view k${NAME};
extern const std::string_view ${path_symbol};

namespace {
constexpr char kBytes[] = {
    ${bytes}'\\0'};
} // namespace

const std::string_view k${NAME}(kBytes, sizeof kBytes - 1);
const std::string_view ${path_symbol} = \"${INSTALLED}\";

} // namespace plan::detail
")
