#pragma once
// Archives made for the tests and the fuzz targets with minizip: the few parts of a workbook
// around a sheet's XML, written to a file, and the sizes an archive states for a part, set to
// what a hostile archive would say.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ZipPart {
    std::string name;
    std::string bytes;
    std::size_t repeat = 1; // the bytes, this many times over
};

// Writes the parts, deflated, into a new archive at path. False where that failed.
bool writeZip(const std::string &path, const std::vector<ZipPart> &parts);

// The parts of an .xlsx workbook of one sheet "Anlage" with that sheet's XML (the children of
// <sheetData>), its shared strings (the <si> elements) and its styles' cellXfs (the <xf>s).
std::vector<ZipPart> xlsxParts(const std::string &sheetData, const std::string &sharedStrings = {},
                               const std::string &cellXfs = "<xf numFmtId=\"0\"/>");

// The parts of an .ods spreadsheet with that body: the table:table elements.
std::vector<ZipPart> odsParts(const std::string &tables);

// Sets the uncompressed size that the archive at path states for its part name, in the local
// and the central header. False where the part is not found.
bool stateSize(const std::string &path, const std::string &name, std::uint32_t size);

} // namespace testing_support
