#pragma once
// Reading the parts of a zip archive (an .xlsx or .ods spreadsheet) with minizip, one part at a
// time, in blocks, within limits that keep a hostile archive from costing more than its parts
// are allowed to unpack to: at most kMaxArchiveEntries entries, and at most kMaxUnpackedBytes
// unpacked from all the parts read together. A part whose stated size passes what is left is
// refused before it is unpacked; one that states less than it holds is stopped where it passes.
//
//   files::ZipArchive zip(fd);
//   if (!zip.problem().empty()) ...                "not a zip archive"
//   std::string xml;
//   if (!zip.readPart("xl/workbook.xml", xml)) ... zip.problem()

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace files {

inline constexpr std::size_t kMaxArchiveEntries = 10000;
inline constexpr std::uint64_t kMaxUnpackedBytes = 256ull << 20;

// The bytes of one XML part, a block at a time: an archive's current part, or a file that is
// the part itself (a flat spreadsheet).
class PartInput {
public:
    virtual ~PartInput() = default;
    // The next block; 0 at the part's end, or where it failed (problem() set).
    virtual std::size_t readBlock(char *data, std::size_t size) = 0;
    // Why the part could not be read; empty while all is well.
    virtual const std::string &problem() const = 0;
};

class ZipArchive final : public PartInput {
public:
    // Opens the archive on a file descriptor that can seek; the caller keeps it open and
    // closes it after the archive.
    explicit ZipArchive(int fd);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Why the archive, or the last part, could not be read; empty while all is well.
    const std::string &problem() const override { return m_problem; }
    // Whether that problem is damage: no archive, a part missing, cut or of a wrong checksum.
    bool damaged() const { return m_damaged; }

    bool has(const std::string &name);

    // Makes the part current for readBlock. False, with problem(), where it is missing or
    // too large.
    bool open(const std::string &name);
    // The next block of the current part; 0 at its end, or where it failed (problem() set).
    std::size_t readBlock(char *data, std::size_t size) override;
    // The whole of a part, which must exist and be at most limit bytes.
    bool readPart(const std::string &name, std::string &bytes, std::size_t limit);

private:
    void close();
    bool fail(std::string problem);
    bool damage(std::string problem); // fail, as damage

    void *m_zip = nullptr; // unzFile
    void *m_stream = nullptr;
    bool m_open = false;
    std::string m_name; // the current part
    std::uint64_t m_unpacked = 0;
    std::string m_problem;
    bool m_damaged = false;
};

} // namespace files
