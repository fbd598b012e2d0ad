/*
 * Reads the options that several commands share. A command builds SharedOptions from the options
 * it takes, and Take then matches the name. It returns other for an option the command does not
 * take, refused when the value fails its parser, and taken after storing the parsed value. Giving
 * an option twice keeps the last value.
 */
#include "cli/options.h"

#include <iostream>

#include "base/com_ports.h"
#include "base/decimal.h"

namespace {

constexpr int kUsageError = 2;

// The value's index among `choices`, or nothing.
std::optional<int> Choice(const std::string& value, std::initializer_list<const char*> choices) {
  int index = 0;
  for (const char* choice : choices) {
    if (value == choice) return index;
    ++index;
  }
  return std::nullopt;
}

std::optional<Language> LanguageChoice(const std::string& value) {
  if (value == "ja") return Language::japanese;
  if (value == "en") return Language::english;
  return std::nullopt;
}

std::optional<int> Port(const std::string& value) {
  const std::optional<int> number = ParseDecimal(value);
  // Both ends of the port range are allowed.
  if (!number || *number < kFirstComPort || *number > kLastComPort) return std::nullopt;
  return number;
}

}  // namespace

SharedOptions::SharedOptions(std::initializer_list<SharedOption> taken) {
  // takes_ is indexed by the enum's value; options not listed stay false.
  for (const SharedOption option : taken) takes_[static_cast<std::size_t>(option)] = true;
}

OptionRead SharedOptions::Take(const std::string& option, const std::string& value) {
  auto read = [&]<typename T>(SharedOption which, std::optional<T>& field, std::optional<T> parsed) {
    // The takes_ check comes first, so an option this command does not take is other even when its
    // value would fail to parse.
    if (!takes_[static_cast<std::size_t>(which)]) return OptionRead::other;
    if (!parsed) return OptionRead::refused;
    field = parsed;
    return OptionRead::taken;
  };
  if (option == "--port") return read(SharedOption::port, port, Port(value));
  if (option == "--language") return read(SharedOption::language, language, LanguageChoice(value));
  if (option == "--decimal") return read(SharedOption::decimal, decimal, Choice(value, {".", ","}));
  if (option == "--separator") return read(SharedOption::separator, separator, Choice(value, {",", ";"}));
  return OptionRead::other;
}

std::string PortRangeProblem() {
  return "--port takes a number from " + std::to_string(kFirstComPort) + " to " + std::to_string(kLastComPort);
}

int CommaTwiceError(int decimal, int separator) {
  // Only decimal ',' (1) with separator ',' (0) clashes; the other three pairs return 0.
  if (decimal != 1 || separator != 0) return 0;
  std::cerr << "rv7300s-cli: a comma cannot be both the decimal mark and the separator\n";
  return kUsageError;
}
