/*
 * Reads parts of a zip archive from an open file descriptor through minizip. File functions over
 * pread(2) keep the read position in FdStream rather than in the descriptor. The constructor reads
 * the archive's directory. Then open() selects a part, readBlock() pulls its unpacked bytes until
 * it returns 0, and the part is closed so that its checksum is compared. Limits apply to the
 * number of entries, to the bytes unpacked from all parts together, and, in readPart(), to each
 * part. Only the first problem is kept. m_damaged tells whether that problem is damage to the
 * archive rather than a limit being passed.
 */
#include "files/zip_archive.h"

#include <cerrno>
#include <cstring>

#include <minizip/unzip.h>
#include <unistd.h>

namespace files {

namespace {

// minizip's file functions over a file descriptor that can seek, read with pread(2).
struct FdStream {
    int fd;
    // The read position, since pread(2) takes an offset and leaves the descriptor's own offset
    // alone.
    ZPOS64_T position = 0;
    int error = 0;
};

voidpf ZCALLBACK openStream(voidpf opaque, const void *, int)
{
    // The FdStream given as the functions' opaque value is the stream, so the empty file name
    // passed to unzOpen2_64 is never used.
    return opaque;
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *s = static_cast<FdStream *>(stream);
    uLong done = 0;
    // The loop reads until the request is filled, retries reads interrupted by a signal, and stops
    // early at end of file or on an error, which it records for errorStream.
    while (done < size) {
        const ssize_t got = ::pread(s->fd, static_cast<char *>(buffer) + done, size - done,
                                    static_cast<off_t>(s->position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            s->error = errno;
        if (got <= 0)
            break;
        done += static_cast<uLong>(got);
        s->position += static_cast<ZPOS64_T>(got);
    }
    return done;
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void *, uLong)
{
    // The archive is only read, so nothing is ever written.
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream)
{
    return static_cast<FdStream *>(stream)->position;
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *s = static_cast<FdStream *>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = s->position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        // A seek from the end measures the file anew. Moving the descriptor's offset here does not
        // affect the pread(2) calls.
        const off_t end = ::lseek(s->fd, 0, SEEK_END);
        if (end < 0)
            return -1;
        base = static_cast<ZPOS64_T>(end);
    }
    s->position = base + offset;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf)
{
    // The descriptor is not closed here: it stays with whoever passed it in.
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf stream)
{
    return static_cast<FdStream *>(stream)->error;
}

std::string mebibytes(std::uint64_t bytes)
{
    // Whole mebibytes, rounded down: 3,145,727 bytes shows as "2 MiB".
    return std::to_string(bytes >> 20) + " MiB";
}

} // namespace

ZipArchive::ZipArchive(int fd)
{
    // The stream lives on the heap because minizip calls the file functions with it until
    // unzClose, and the destructor deletes it only after that.
    auto *stream = new FdStream{fd};
    m_stream = stream;
    zlib_filefunc64_def functions{openStream, readStream,  writeStream, tellStream,
                                  seekStream, closeStream, errorStream, stream};
    m_zip = ::unzOpen2_64("", &functions);
    if (m_zip == nullptr) {
        m_problem = "a damaged zip archive, or one cut short: its directory cannot be read";
        m_damaged = true;
        return;
    }
    unz_global_info64 info;
    if (::unzGetGlobalInfo64(m_zip, &info) != UNZ_OK) {
        m_problem = "a damaged zip archive, or one cut short: its directory cannot be read";
        m_damaged = true;
    } else if (info.number_entry > kMaxArchiveEntries)
        m_problem = "its archive holds " + std::to_string(info.number_entry) +
                    " entries, more than the " + std::to_string(kMaxArchiveEntries) +
                    " a spreadsheet may have";
}

ZipArchive::~ZipArchive()
{
    close();
    if (m_zip != nullptr)
        ::unzClose(m_zip);
    // Deleted after unzClose, which may still use the stream.
    delete static_cast<FdStream *>(m_stream);
}

bool ZipArchive::fail(std::string problem)
{
    if (m_problem.empty())
        m_problem = std::move(problem);
    close();
    return false;
}

bool ZipArchive::damage(std::string problem)
{
    // The flag is set only when this damage is the first problem, or stays set if it already was,
    // so it always describes the problem that is reported.
    m_damaged = m_damaged || m_problem.empty();
    return fail(std::move(problem));
}

bool ZipArchive::has(const std::string &name)
{
    // A part must not be open, since locating an entry moves minizip's current entry off it. The 1
    // asks for names compared case-sensitively.
    return m_zip != nullptr && m_problem.empty() && !m_open &&
           ::unzLocateFile(m_zip, name.c_str(), 1) == UNZ_OK;
}

bool ZipArchive::open(const std::string &name)
{
    close();
    if (!m_problem.empty())
        return false;
    if (::unzLocateFile(m_zip, name.c_str(), 1) != UNZ_OK)
        return damage("its archive has no part " + name);
    unz_file_info64 info;
    if (::unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return damage("its archive is damaged at " + name);
    // The check subtracts from the limit rather than adding to m_unpacked, which cannot overflow
    // because readBlock() fails as soon as m_unpacked passes the limit. For example, were the
    // limit 100 MiB with 90 MiB already unpacked, a part stating 11 MiB is refused.
    if (info.uncompressed_size > kMaxUnpackedBytes - m_unpacked)
        return fail(name + " unpacks to more than " + mebibytes(kMaxUnpackedBytes) +
                    ", the most a plant file's parts may unpack to");
    if (::unzOpenCurrentFile(m_zip) != UNZ_OK)
        return damage("its archive cannot unpack " + name);
    m_open = true;
    m_name = name;
    return true;
}

std::size_t ZipArchive::readBlock(char *data, std::size_t size)
{
    if (!m_open)
        return 0;
    const int got = ::unzReadCurrentFile(m_zip, data, static_cast<unsigned>(size));
    if (got < 0) {
        damage("its archive is damaged in " + m_name);
        return 0;
    }
    if (got == 0) {
        // The end of the part: its checksum is looked at as it closes.
        const int closed = ::unzCloseCurrentFile(m_zip);
        m_open = false;
        if (closed != UNZ_OK)
            damage("its archive is damaged in " + m_name + " (its checksum does not match)");
        return 0;
    }
    m_unpacked += static_cast<std::uint64_t>(got);
    // The stated size may be wrong, so the bytes actually unpacked are counted against the limit
    // as well.
    if (m_unpacked > kMaxUnpackedBytes) {
        fail(m_name + " unpacks to more than its archive says, past " +
             mebibytes(kMaxUnpackedBytes) + ", the most a plant file's parts may unpack to");
        return 0;
    }
    return static_cast<std::size_t>(got);
}

bool ZipArchive::readPart(const std::string &name, std::string &bytes, std::size_t limit)
{
    bytes.clear();
    if (!open(name))
        return false;
    // A 64 KiB block on the stack.
    char block[1 << 16];
    while (const std::size_t got = readBlock(block, sizeof block)) {
        if (bytes.size() + got > limit)
            return fail(name + " is larger than " + mebibytes(limit) + ", the most it may be");
        bytes.append(block, got);
    }
    // readBlock() returns 0 both at the end of the part and on a failure, so the result comes from
    // m_problem.
    return m_problem.empty();
}

void ZipArchive::close()
{
    if (m_open && m_zip != nullptr)
        ::unzCloseCurrentFile(m_zip);
    m_open = false;
}

} // namespace files
