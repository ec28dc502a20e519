/*
 * Builds zip archives for tests. writeZip streams each part's bytes, repeated, into a deflated
 * entry through minizip. xlsxParts and odsParts wrap caller-supplied XML in the few package parts
 * a workbook needs, ready for writeZip. stateSize then patches an archive writeZip produced,
 * overwriting the uncompressed size its headers state for one part.
 */
#include "tests/support/zip_maker.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

#include <minizip/zip.h>

namespace testing_support {

bool writeZip(const std::string &path, const std::vector<ZipPart> &parts)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    // Once a step fails, ok short-circuits every later open, write and close, but the loop still
    // runs to the end.
    bool ok = true;
    for (const ZipPart &part : parts) {
        ok = ok && zipOpenNewFileInZip64(zip, part.name.c_str(), nullptr, nullptr, 0, nullptr, 0,
                                         nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        // Writing the same bytes repeat times makes large parts from short strings: 1000 bytes
        // with repeat 1000 give a 1,000,000-byte entry. A repeat of zero leaves the entry empty.
        for (std::size_t i = 0; ok && i < part.repeat; ++i)
            ok = zipWriteInFileInZip(zip, part.bytes.data(),
                                     static_cast<unsigned>(part.bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first in the expression, so the archive is closed even when an earlier step
    // failed; either failure makes the result false.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::vector<ZipPart> xlsxParts(const std::string &sheetData, const std::string &sharedStrings,
                               const std::string &cellXfs)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    // The sheet's r:id rId1 in workbook.xml resolves through xl/_rels/workbook.xml.rels to
    // worksheets/sheet1.xml. The package relationship at _rels/.rels leads to workbook.xml.
    std::vector<ZipPart> parts{
        {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                            rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"Anlage\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
             rel +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" "
             "Type=\"" +
             rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"},
        {"xl/styles.xml",
         "<styleSheet xmlns=\"" + main + "\"><cellXfs>" + cellXfs + "</cellXfs></styleSheet>"}};
    return parts;
}

std::vector<ZipPart> odsParts(const std::string &tables)
{
    // The mimetype part is listed first, so writeZip stores it as the archive's first entry.
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml",
             "<office:document-content "
             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:"
             "1.0\"><office:body><office:spreadsheet>" +
                 tables + "</office:spreadsheet></office:body></office:document-content>"}};
}

bool stateSize(const std::string &path, const std::string &name, std::uint32_t size)
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        // The whole archive is read into memory. A file that cannot be opened gives no bytes, no
        // header matches, and the result is false.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Writes the size little-endian over four bytes: 0x01020304 becomes 04 03 02 01.
    const auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i) & 0xFF);
    };
    bool found = false;
    // Local headers: the size at 22, the name at 30; central ones: the size at 24, the name at 46.
    struct Header {
        std::string signature;
        std::size_t sizeAt, nameAt;
    };
    const Header headers[] = {{std::string("PK\x03\x04", 4), 22, 30},
                              {std::string("PK\x01\x02", 4), 24, 46}};
    for (const Header &header : headers) {
        for (std::size_t at = bytes.find(header.signature); at != std::string::npos;
             at = bytes.find(header.signature, at + 1)) {
            // Only name.size() bytes are compared at the name's offset, and every matching header
            // is patched. That covers both the local and the central copy of one part.
            if (bytes.compare(at + header.nameAt, name.size(), name) == 0) {
                put(at + header.sizeAt);
                found = true;
            }
        }
    }
    // The file is written back whole, changed or not.
    std::ofstream(path, std::ios::binary) << bytes;
    return found;
}

} // namespace testing_support
