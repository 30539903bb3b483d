// SPDX-License-Identifier: MIT
// quorvane-cli: the codes of a whole text, and the characters of a code, from
// the window's code table.
#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CodeTable.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "lookup/QueryCode.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: quorvane-cli [--table FILE] code [--all] [--four] [--first] [--json] [--unique] [TEXT...]\n"
    "       quorvane-cli [--table FILE] find [--chars] PATTERN...\n"
    "       quorvane-cli --help | --version\n";

constexpr std::string_view kHelp =
    "\n"
    "The four-corner codes (四角号码) of the code table MB.ini beside the program.\n"
    "\n"
    "Commands:\n"
    "  code [TEXT...]     the code of each character of the texts (or of standard\n"
    "                     input): the character, a tab, its code; empty where the\n"
    "                     table lacks it (exit status 1)\n"
    "  find PATTERN...    the characters whose code matches: 1 to 5 digits, ? for\n"
    "                     any one digit, a shorter code matching as a prefix\n"
    "                     (4744 finds 47447, as 4744.7 does)\n"
    "\n"
    "Options:\n"
    "  --table FILE       the code table FILE instead of MB.ini beside the program\n"
    "  --all              code: blanks and line breaks too\n"
    "  --four             code: four digits, the fifth left off\n"
    "  --first            code: the first of several codes\n"
    "  --json             code: one JSON object a line\n"
    "  --unique           code: each character once, in order of first appearance\n"
    "  --chars            find: the characters alone, on one line\n"
    "  --help             this help\n"
    "  --version          the version\n";

int UsageError(std::string_view what) {
    cli::WriteError("quorvane-cli: " + std::string(what));
    cli::WriteError(kUsage.substr(0, kUsage.size() - 1));
    return cli::kUsage;
}

int OutputFailed(const cli::OutputError& error) {
    cli::WriteError(std::string("quorvane-cli: standard output: ") + error.what());
    return cli::kIoError;
}

int Print(std::string_view text) {
    try {
        cli::Output out;
        out.Add(text);
        out.Flush();
        return 0;
    } catch (const cli::OutputError& error) {
        return OutputFailed(error);
    }
}

int Run(std::span<const std::string> args) {
    std::string command, table;
    bool chars = false;
    cli::CodeOptions options;
    const std::pair<std::string_view, bool*> codeOptions[] = {{"--all", &options.all},
                                                              {"--four", &options.four},
                                                              {"--first", &options.first},
                                                              {"--json", &options.json},
                                                              {"--unique", &options.unique}};
    std::vector<std::string> operands;
    // Options may stand before or after the command; "--" ends them.
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg == "-" || !arg.starts_with("-")) {
            if (command.empty())
                command = arg;
            else
                operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help") {
            return Print(std::string(kUsage) + std::string(kHelp));
        } else if (arg == "--version") {
            return Print("quorvane-cli " QUORVANE_VERSION "\n");
        } else if (arg == "--table" || arg.starts_with("--table=")) {
            if (arg == "--table" && i + 1 == args.size()) return UsageError("--table needs a FILE");
            table = arg == "--table" ? args[++i] : arg.substr(8);
            if (table.empty()) return UsageError("--table needs a FILE");
        } else if (const auto option = std::find_if(std::begin(codeOptions), std::end(codeOptions),
                                                    [&](const auto& o) { return o.first == arg; });
                   option != std::end(codeOptions)) {
            *option->second = true;
        } else if (arg == "--chars") {
            chars = true;
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    const bool codeOption =
        std::any_of(std::begin(codeOptions), std::end(codeOptions), [](const auto& o) { return *o.second; });
    std::vector<std::string> patterns;
    if (command.empty()) return UsageError("no command given");
    if (command == "code") {
        if (chars) return UsageError("--chars is an option of find");
    } else if (command == "find") {
        if (codeOption) return UsageError("--all, --four, --first, --json and --unique are options of code");
        if (operands.empty()) return UsageError("find needs a PATTERN");
        for (const auto& operand : operands) {
            const auto places = cli::PatternPlaces(operand);
            if (!places) return UsageError("not a code pattern: " + operand);
            patterns.push_back(*places);
        }
    } else {
        return UsageError("unknown command " + command);
    }

    try {
        // The table named as given, whatever the locale: UTF-8.
        const std::filesystem::path file =
            !table.empty() ? std::filesystem::path(std::u8string(table.begin(), table.end()))
                           : lookup::CodeTablePath();
        const cli::CodeTable codes(file);
        cli::Output out;
        const int status = command == "code" ? cli::Code(codes, options, operands, out)
                                             : cli::Find(codes, chars, patterns, out);
        out.Flush();
        return status;
    } catch (const cli::TableError& error) {
        cli::WriteError(std::string("quorvane-cli: ") + error.what());
        return cli::kNoInput;
    } catch (const cli::OutputError& error) {
        return OutputFailed(error);
    }
}

}  // namespace

#ifdef _WIN32
// Built with -municode: the arguments come as Windows has them, UTF-16.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(cli::Utf8FromWide(argv[i]));
    return Run(args);
}
#else
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Run(args);
}
#endif
