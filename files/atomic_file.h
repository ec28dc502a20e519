#pragma once
// A file written whole or not at all.
//
// The bytes go to a new temporary file beside the target and take the target's place only when
// commit() has written, synced and closed them all: a failure at any step (a full disk, a
// quota, the file size limit) leaves an earlier file byte for byte as it was, and no temporary
// file behind. An existing target keeps its permission bits; a target that is a symbolic link
// is written through, so the file it names is replaced and the link stays. A target that is
// no regular file (a device such as /dev/stdout, a pipe) has nothing to keep and is written
// directly. A file one may not write is refused, as writing it in place would be. The name is
// bytes, exactly as the user gave it. SIGINT, SIGTERM or SIGHUP while it is written removes the
// temporary file too (files/interrupted_files.h).
//
//   files::AtomicFile file("plan.pdf");
//   file.write(bytes);               // to ".plan.pdf.XXXXXX" in the same folder
//   if (!file.commit()) ... std::strerror(file.error())
//   // destroyed without a commit: the temporary file is removed, plan.pdf is untouched

#include <string>
#include <string_view>

#include "files/output.h"

namespace files {

class AtomicFile final : public Output {
public:
    // Creates the temporary file. Where that fails, error() tells why and every write fails.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool write(std::string_view bytes) override;
    int error() const override { return m_error != 0 ? m_error : m_out.error(); }

    // Syncs and closes the temporary file and renames it over the target. False, with error()
    // set and the temporary file removed, where any step or any earlier write failed.
    bool commit();

    // The name as given.
    const std::string &path() const { return m_path; }

    // The name of the file being written, for a library that writes a file by its name only:
    // the temporary file (which such a library truncates and fills; commit() then syncs and
    // renames it), or a target that is no regular file itself. Empty where the file could not
    // be made.
    const std::string &writtenName() const { return m_direct ? m_target : m_temporary; }

private:
    void discard();

    std::string m_path;
    std::string m_temporary; // empty once committed or discarded
    int m_watch = -1;        // its slot among the names an interrupt removes
    std::string m_target;    // the file to replace: the path, or what its links name
    FdOutput m_out{-1};
    int m_error = 0;
    bool m_direct = false; // a device or a pipe, written as it is
};

} // namespace files
