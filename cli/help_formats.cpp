/*
 * Renders the help catalogue from CliHelp() as terminal text, as a roff man page and as a Markdown
 * section. Every form splits text with Words, fills lines with Wrap and prefixes them with Joined.
 * Backquoted literals are stripped on the terminal, set in bold in roff and kept as code in
 * Markdown. Roff output escapes backslashes and minus signs and guards lines that would begin with
 * a control character. Markdown output keeps words that would read as markup off the start of a
 * line.
 */
#include "cli/help_formats.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// Widths per output form. Wrapped lines stay within them unless a single word is longer.
constexpr std::size_t kTerminalWidth = 79;
constexpr std::size_t kMarkdownWidth = 76;  // as the rest of the README
constexpr std::size_t kRoffWidth = 78;
constexpr std::size_t kWidestTermColumn = 26;  // a longer term has its meaning on the next line
constexpr std::size_t kTermGap = 2;
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kProgramArguments = "COMMAND [OPTIONS]";
constexpr std::string_view kVersionOption = "--version";
constexpr std::size_t kExampleIndent = 4;

using Lines = std::vector<std::string>;
using Terms = std::vector<std::pair<std::string, std::string>>;

// The words of `text` between spaces; with `keepGroups`, a bracketed group
// of a synopsis ("[--port N]") is one word, so that no line breaks it.
std::vector<std::string_view> Words(std::string_view text, bool keepGroups = false) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  int depth = 0;
  // The scan runs one past the end with an assumed space so the last word is flushed. Runs of
  // spaces give no empty words. For example, "a [--port N] b" with keepGroups gives "a", "[--port
  // N]" and "b".
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ' ';
    if (keepGroups && c == '[') ++depth;
    if (keepGroups && c == ']') --depth;
    if (c != ' ' || depth > 0) continue;
    if (at > start) words.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return words;
}

// Words in lines of at most `width` (a longer word stands alone).  A word
// that `mayStartLine` refuses stays at the end of the line before it, where
// it cannot be read as markup.
Lines Wrap(const std::vector<std::string_view>& words, std::size_t width,
           bool (*mayStartLine)(std::string_view) = nullptr) {
  Lines lines;
  for (const std::string_view word : words) {
    // A word joins the line when line, space and word fit. At width 10, "abc" plus "defgh" is
    // 3+1+5 = 9, which fits.
    const bool fits = !lines.empty() && lines.back().size() + 1 + word.size() <= width;
    // A refused word is appended to the previous line even past the width. The first word always
    // opens a line.
    if (lines.empty() || (!fits && (!mayStartLine || mayStartLine(word)))) {
      lines.emplace_back(word);
    } else {
      lines.back() += ' ';
      lines.back() += word;
    }
  }
  return lines;
}

// Each line after its prefix: `first` before the first line, `rest` before the others.
std::string Joined(const Lines& lines, std::string_view first, std::string_view rest) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line ends in a newline, so empty input gives an empty string.
    out += i == 0 ? first : rest;
    out += lines[i] + '\n';
  }
  return out;
}

std::string UsageText(const CommandHelp& command) {
  std::string text = std::string(command.name);
  // With no arguments, no trailing space is added.
  if (!command.arguments.empty()) text += ' ' + std::string(command.arguments);
  return text;
}

std::string ExitSentence(const CommandHelp& command) {
  std::string text = "Exit status:";
  for (std::size_t i = 0; i < command.exits.size(); ++i) {
    // For example, exits 0 "done" and 2 "bad usage" give "Exit status: 0 done; 2 bad usage.".
    text += (i == 0 ? " " : "; ") + std::to_string(command.exits[i].code) + ' ' + std::string(command.exits[i].meaning);
  }
  return text + '.';
}

// --- Terminal ---

// Literals are plain on a terminal.
std::string Plain(std::string_view text) {
  std::string out;
  // Every backquote is removed, and nothing else changes.
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '`'; });
  return out;
}

std::string Paragraphs(const std::vector<std::string_view>& paragraphs) {
  std::string out;
  for (const std::string_view paragraph : paragraphs) {
    // The leading newline, after the previous text's own newline, leaves a blank line before each
    // paragraph.
    out += '\n';
    out += Joined(Wrap(Words(Plain(paragraph)), kTerminalWidth), "", "");
  }
  return out;
}

// Terms in a column, their meanings beside them.
std::string TermList(const Terms& terms) {
  std::size_t widest = 0;
  for (const auto& term : terms) widest = std::max(widest, term.first.size());
  // Meanings start at the indent plus the widest term plus the two-space gap, capped at 26. For
  // example, a widest term of 10 gives 2+10+2 = 14.
  const std::size_t column = std::min(kIndent.size() + widest + kTermGap, kWidestTermColumn);
  const std::string hanging(column, ' ');
  std::string out;
  for (const auto& [term, meaning] : terms) {
    std::string first = std::string(kIndent) + term;
    // A term too long to keep the gap before the column puts its meaning on the next line,
    // indented to the column.
    if (first.size() + kTermGap <= column) {
      first.append(column - first.size(), ' ');
    } else {
      first += '\n';
      first += hanging;
    }
    // Meanings wrap to the width left after the column, so every line stays within the terminal
    // width.
    out += Joined(Wrap(Words(Plain(meaning)), kTerminalWidth - column), first, hanging);
  }
  return out;
}

// --- Man page ---

std::string RoffEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      // roff's \e prints a backslash, so a literal backslash is not read as an escape.
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";  // a minus that can be typed back, as options are
    } else {
      out += c;
    }
  }
  return out;
}

// Literals in bold.
std::string RoffText(std::string_view text) {
  std::string out;
  bool literal = false;
  for (std::size_t at = 0; at < text.size();) {
    // Each backquote toggles bold. Text up to the next backquote is escaped, then \fB or \fR
    // follows. For example, "use `-x` now" becomes "use \fB\-x\fR now".
    const std::size_t mark = std::min(text.find('`', at), text.size());
    out += RoffEscaped(text.substr(at, mark - at));
    if (mark < text.size()) {
      out += literal ? "\\fR" : "\\fB";
      literal = !literal;
    }
    // Without another backquote, mark is the size, so this ends the loop.
    at = mark + 1;
  }
  return out;
}

// Source lines; one that would begin with a control character is kept as text.
std::string RoffLines(const std::string& roff) {
  std::string out;
  // Wrap never yields an empty line, since Words yields no empty words, so front() always has a
  // character.
  for (const std::string& line : Wrap(Words(roff), kRoffWidth)) {
    // A line starting with . or ' would be read as a request, so the zero-width \& is put before
    // it.
    out += (line.front() == '.' || line.front() == '\'' ? "\\&" : "") + line + '\n';
  }
  return out;
}

// Words to type in bold, the ones to replace (FILE, N) in italics; no line
// breaks a bracketed group.
std::string RoffSynopsis(std::string_view text) {
  constexpr std::string_view kPunctuation = " []|";
  std::string out;
  int depth = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (kPunctuation.find(text[at]) != std::string_view::npos) {
      depth += text[at] == '[' ? 1 : text[at] == ']' ? -1 : 0;
      out += text[at] == ' ' && depth > 0 ? "\\ " : std::string(1, text[at]);
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find_first_of(kPunctuation, at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // A word starting with an uppercase letter is a placeholder and goes in italics; any other
    // goes in bold. For example, "--port N" gives bold \-\-port and italic N.
    out += (std::isupper(static_cast<unsigned char>(word.front())) ? "\\fI" : "\\fB") + RoffEscaped(word) + "\\fR";
    at = end;
  }
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// Paragraphs, each after a break but the first of a section.
std::string RoffParagraphs(const std::vector<std::string_view>& paragraphs) {
  std::string out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    // The section heading already starts a paragraph, so .PP goes only between paragraphs.
    if (i != 0) out += ".PP\n";
    out += RoffLines(RoffText(paragraphs[i]));
  }
  return out;
}

// --- Markdown ---

// A word that would open a list, a heading, a quote or a table at the start of a line.
bool MayStartMarkdownLine(std::string_view word) {
  // Words opening with -, +, *, #, >, | or = could start a list, a heading, a quote or a table.
  if (std::string_view("-+*#>|=").find(word.front()) != std::string_view::npos) return false;
  // An ordered-list marker, meaning digits and then one final . or ), is refused too. So "12." and
  // "3)" are refused, while "12.5" and "v1." are allowed.
  const std::size_t digits = word.find_first_not_of("0123456789");
  return !(digits > 0 && digits != std::string_view::npos && digits + 1 == word.size() &&
           (word.back() == '.' || word.back() == ')'));
}

std::string MarkdownParagraph(std::string_view text) {
  // A leading newline separates the paragraph from what precedes it by a blank line.
  return '\n' + Joined(Wrap(Words(text), kMarkdownWidth, MayStartMarkdownLine), "", "");
}

std::string MarkdownTerms(const std::vector<HelpTerm>& terms) {
  std::string out = "\n";
  for (const HelpTerm& term : terms) {
    // Each term becomes the item "- `term`: text". Continuation lines are indented by two spaces,
    // and the wrap width is two narrower so they still fit.
    const std::string item = "`" + std::string(term.term) + "`: " + std::string(term.text);
    out += Joined(Wrap(Words(item), kMarkdownWidth - kIndent.size(), MayStartMarkdownLine), "- ", kIndent);
  }
  return out;
}

std::string ShellBlock(const std::vector<std::string>& lines) {
  // Lines go into the fence as they are, without wrapping or escaping.
  std::string out = "\n```sh\n";
  for (const std::string& line : lines) out += line + '\n';
  return out + "```\n";
}

}  // namespace

std::string UsageLine(const CommandHelp& command) { return std::string(CliHelp().name) + ' ' + UsageText(command); }

std::string TerminalHelp() {
  const ProgramHelp& help = CliHelp();
  const std::string name(help.name);
  // The width of "usage: " lines the following usage forms up under the first.
  const std::string indent(std::string_view("usage: ").size(), ' ');
  std::string out = "usage: " + name + ' ' + std::string(kProgramArguments) + '\n';
  // The help command's line appears only when the catalogue has that command.
  if (const CommandHelp* helpCommand = FindCommandHelp("help")) out += indent + UsageLine(*helpCommand) + '\n';
  out += indent + name + ' ' + std::string(kVersionOption) + '\n';
  out += Paragraphs(help.paragraphs);
  Terms commands;
  for (const CommandHelp& command : help.commands) commands.emplace_back(command.name, command.summary);
  return out + "\nCommands:\n" + TermList(commands);
}

std::string TerminalHelp(const CommandHelp& command) {
  const std::string first = "usage: " + std::string(CliHelp().name) + ' ' + std::string(command.name) + ' ';
  // Arguments wrap with bracketed groups kept whole. Continuation lines are indented to where the
  // arguments began.
  std::string out = Joined(Wrap(Words(command.arguments, true), kTerminalWidth - first.size()), first,
                           std::string(first.size(), ' '));
  out += Paragraphs(command.paragraphs);
  if (!command.options.empty()) {
    Terms options;
    for (const HelpTerm& option : command.options) options.emplace_back(option.term, option.text);
    out += "\nOptions:\n" + TermList(options);
  }
  Terms exits;
  // Exit codes are listed as terms, so they align like options.
  for (const ExitStatus& exit : command.exits) exits.emplace_back(std::to_string(exit.code), exit.meaning);
  return out + "\nExit status:\n" + TermList(exits);
}

std::string ManPage(std::string_view version) {
  const ProgramHelp& help = CliHelp();
  // Each command, and --version, gets its own .SY/.YS synopsis block headed by the escaped program
  // name.
  const std::string synopsis = ".SY " + RoffEscaped(help.name) + '\n';
  // The title line has the uppercased name, section 1, the page date, and the package with the
  // given version.
  std::string out = ".TH " + Upper(help.name) + " 1 \"" + std::string(help.pageDate) + "\" \"" +
                    std::string(help.package) + ' ' + std::string(version) + "\" \"User Commands\"\n";
  out += ".nh\n.ad l\n";  // paths and options are not to be hyphenated or stretched
  out += ".SH NAME\n" + RoffEscaped(help.name) + " \\- " + RoffText(help.purpose) + '\n';
  out += ".SH SYNOPSIS\n";
  for (const CommandHelp& command : help.commands) out += synopsis + RoffSynopsis(UsageText(command)) + "\n.YS\n";
  out += synopsis + RoffSynopsis(kVersionOption) + "\n.YS\n";
  out += ".SH DESCRIPTION\n" + RoffParagraphs(help.paragraphs);
  out += ".SH COMMANDS\n";
  for (const CommandHelp& command : help.commands) {
    out += ".SS " + std::string(command.name) + '\n' + RoffParagraphs(command.paragraphs);
    for (const HelpTerm& option : command.options) {
      // Each option is a .TP tag set like a synopsis, with its text below.
      out += ".TP\n" + RoffSynopsis(option.term) + '\n' + RoffLines(RoffText(option.text));
    }
    out += ".PP\n" + RoffLines(RoffText(ExitSentence(command)));
  }
  for (const HelpSection& section : help.sections) {
    out += ".SH " + Upper(section.title) + '\n' + RoffParagraphs(section.paragraphs);
    for (const HelpTerm& term : section.terms) {
      // Section terms are bold as a whole, with no italic placeholders.
      out += ".TP\n\\fB" + RoffEscaped(term.term) + "\\fR\n" + RoffLines(RoffText(term.text));
    }
    if (!section.example.empty()) {
      // Examples are indented by 4 in no-fill mode, and \& keeps any line from being read as a
      // request.
      out += ".PP\n.RS " + std::to_string(kExampleIndent) + "\n.nf\n";
      for (const std::string_view line : section.example) out += "\\&" + RoffEscaped(line) + '\n';
      out += ".fi\n.RE\n";
    }
  }
  // The related page is cited in section 1.
  return out + ".SH SEE ALSO\n.BR " + std::string(help.relatedPage) + " (1)\n";
}

std::string MarkdownSection() {
  const ProgramHelp& help = CliHelp();
  // The section is headed with ##, and each command and extra section with ###.
  std::string out = "## " + std::string(help.title) + '\n';
  for (const std::string_view paragraph : help.paragraphs) out += MarkdownParagraph(paragraph);
  std::vector<std::string> synopses;
  for (const CommandHelp& command : help.commands) synopses.push_back(UsageLine(command));
  // The synopses list every command's usage line and then --version, in one sh block.
  synopses.push_back(std::string(help.name) + ' ' + std::string(kVersionOption));
  out += ShellBlock(synopses);
  for (const CommandHelp& command : help.commands) {
    out += "\n### `" + std::string(help.name) + ' ' + std::string(command.name) + "`\n";
    for (const std::string_view paragraph : command.paragraphs) out += MarkdownParagraph(paragraph);
    if (!command.options.empty()) out += MarkdownTerms(command.options);
    out += MarkdownParagraph(ExitSentence(command));
  }
  for (const HelpSection& section : help.sections) {
    out += "\n### " + std::string(section.title) + '\n';
    for (const std::string_view paragraph : section.paragraphs) out += MarkdownParagraph(paragraph);
    if (!section.terms.empty()) out += MarkdownTerms(section.terms);
    // Example lines go into an sh block unchanged.
    if (!section.example.empty()) out += ShellBlock({section.example.begin(), section.example.end()});
  }
  return out;
}
