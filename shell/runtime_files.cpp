/*
 * Finds the runtime files: in the program's own folder when it holds a Pictures folder, otherwise
 * in share/rv7300s beside that folder.
 */
#include "shell/runtime_files.h"

#include "persistence/settings_folder.h"

std::filesystem::path RuntimeFolder() {
  std::filesystem::path program = ProgramFolder();
  std::error_code error;
  if (std::filesystem::is_directory(program / "Pictures", error)) return program;
  return program.parent_path() / "share" / "rv7300s";
}
