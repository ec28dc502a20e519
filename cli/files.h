#pragma once
// Files the commands write: named by the user's bytes, written whole or not at all, and drawn
// by Qt's writers where they are charts and PDFs.

#include <functional>
#include <string>

class QIODevice;

namespace cli {

// Writes the file whole with Qt's writer draw (draw/write_file.h), under a cli::Drawing the
// caller has made; a failure is reported as "mbuscalc: cannot write FILE: <reason>" and leaves
// an earlier file as it was. Returns the exit status.
int writeDrawnFile(const std::string &path, const std::function<bool(QIODevice &)> &draw);

// The suffix of a file name after its last '.', in lower case; empty where it has none.
//   suffixOf("Zähler-Plan.PDF") -> "pdf",  suffixOf("./plan") -> ""
std::string suffixOf(const std::string &name);

} // namespace cli
