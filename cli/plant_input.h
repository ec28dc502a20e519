#pragma once
// The plant file read once for a form that names its digest: copied into a temporary file as
// it is read, its SHA-256 taken on the way. The plan then judges the copy, so the digest is
// that of exactly the bytes judged, and standard input ('-') is read only once.
//
//   cli::DigestedInput input("anlage.csv");
//   if (input.openError() != 0) ...    the input could not be opened (errno)
//   if (input.readError() != 0) ...    reading it failed (errno)
//   if (!input.copyProblem().empty()) ...  writing the copy failed, or the file is too large
//   plan::PlantFile file(input.copyPath(), separator);   input.sha256(): 64 hex digits

#include <memory>
#include <string>

namespace files {
class TemporaryCopy;
} // namespace files

namespace cli {

class DigestedInput {
public:
    explicit DigestedInput(const std::string &name);
    ~DigestedInput();
    DigestedInput(const DigestedInput &) = delete;
    DigestedInput &operator=(const DigestedInput &) = delete;

    int openError() const { return m_openError; }
    int readError() const { return m_readError; }
    // Where writing the copy failed, why (the system's reason, or the limit passed); empty
    // otherwise.
    const std::string &copyProblem() const { return m_copyProblem; }
    // The copy, removed when this object goes.
    const std::string &copyPath() const { return m_copyPath; }
    // The SHA-256 of the bytes read, in lower-case hexadecimal.
    const std::string &sha256() const { return m_sha256; }

private:
    std::unique_ptr<files::TemporaryCopy> m_copy;
    std::string m_copyPath;
    std::string m_sha256;
    int m_openError = 0;
    int m_readError = 0;
    std::string m_copyProblem;
};

} // namespace cli
