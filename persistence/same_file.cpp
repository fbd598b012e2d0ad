#include "persistence/same_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40;  // as many as the system follows in one path

// The absolute path a name leads to, through its links (a link to
// nowhere yet included: writing through it makes the file it names).
fs::path WhereItLeads(const fs::path& path) {
  std::error_code error;
  fs::path file = fs::absolute(path, error);
  for (int links = 0; links < kMostLinks && fs::is_symlink(fs::symlink_status(file, error)); ++links) {
    const fs::path named = fs::read_symlink(file, error);
    if (error) break;
    file = file.parent_path() / named;  // a relative link counts from its own folder; an absolute one replaces
  }
  return fs::weakly_canonical(file, error).lexically_normal();
}

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return WhereItLeads(a) == WhereItLeads(b);
}
