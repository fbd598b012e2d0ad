// The options several commands take, each read one way: --port, --language,
// --decimal and --separator.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include "text/language.h"

enum class SharedOption { port, language, decimal, separator };
inline constexpr std::size_t kSharedOptionCount = 4;

enum class OptionRead {
  other,    // not one of the shared options this command takes
  taken,    // read into its field
  refused,  // one of them, with a value it does not take
};

class SharedOptions {
 public:
  // `taken`: the shared options of this command; any other is `other`.
  explicit SharedOptions(std::initializer_list<SharedOption> taken);

  // `option value` read into its field when this command takes `option`.
  OptionRead Take(const std::string& option, const std::string& value);

  std::optional<int> port;  // kFirstComPort to kLastComPort
  std::optional<Language> language;
  std::optional<int> decimal;    // `.` 0, `,` 1
  std::optional<int> separator;  // `,` 0, `;` 1

 private:
  std::array<bool, kSharedOptionCount> takes_{};  // by SharedOption
};

// The usage error for a --port value out of range.
std::string PortRangeProblem();

// A comma cannot be both the decimal mark and the list separator: says so
// and gives the usage error's exit status, or 0 where they differ.
int CommaTwiceError(int decimal, int separator);
