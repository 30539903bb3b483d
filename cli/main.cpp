// SPDX-License-Identifier: MIT
// quorvane-cli: the codes of a whole text, and the characters of a code, from
// the window's code table.
#include <getopt.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "lookup/CodeTable.h"
#include "lookup/QueryCode.h"
#include "platform/system/Utf.h"

namespace {

// Printed in full by help, and on standard error without its last line break after each usage
// error.
constexpr std::string_view kUsageText =
    "Usage: quorvane-cli [-t FILE] code [-a4ujd1] [--han] [-e ENCODING] [-f FILE]... [TEXT...]\n"
    "       quorvane-cli [-t FILE] find [-cjd41] PATTERN...\n"
    "       quorvane-cli -h | --help | help | -V | --version\n";

// Follows kUsageText in the output of -h, --help and help.
constexpr std::string_view kHelp =
    "\n"
    "The four-corner codes (四角号码) of the code table MB.ini beside the program.\n"
    "\n"
    "Commands:\n"
    "  code [TEXT...]     the code of each character of the texts, then of the\n"
    "                     files, or of standard input when there are neither: the\n"
    "                     character, a tab, its codes; empty where the table lacks\n"
    "                     it (exit status 1 where it is an ideograph)\n"
    "  find PATTERN...    the characters whose code matches: 1 to 5 digits, ? for\n"
    "                     any one digit, a shorter code matching as a prefix\n"
    "                     (4744 finds 47447, as 4744.7 does); a code of four\n"
    "                     digits matches five places on its four, marked partial\n"
    "  help               this help\n"
    "\n"
    "Options:\n"
    "  -t, --table FILE   the code table FILE instead of MB.ini beside the program\n"
    "  -f, --file FILE    code: the text of FILE (- is standard input); repeatable\n"
    "  -e, --encoding ENC code: the files' encoding, utf-8, gb18030, utf-16le or\n"
    "                     utf-16be (default: a byte order mark's, else UTF-8 where\n"
    "                     the first block is valid UTF-8, else GB 18030)\n"
    "  -a, --all          code: blanks and line breaks too\n"
    "      --han          code: ideographs alone\n"
    "  -4, --four         four digits, the fifth left off\n"
    "  -1, --first        the first of several codes\n"
    "  -d, --dotted       the fifth digit after a point, as written: 4744.7\n"
    "  -j, --json         one JSON object a line: {\"char\":\"好\",\"codes\":[\"47447\"]}\n"
    "  -u, --unique       code: each character once, in order of first appearance\n"
    "  -c, --chars        find: the characters alone, on one line\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n"
    "\n"
    "Exit status: 0; 1 an ideograph the table lacks, or find matched nothing;\n"
    "64 usage; 65 a text not valid in its encoding, or a table without [haoma];\n"
    "66 a table or file that cannot be read; 74 output that cannot be written.\n";

// The options that set one of the flags of cli::Options.
constexpr std::pair<int, bool cli::Options::*> kFlags[] = {
    {'a', &cli::Options::all},    {'H', &cli::Options::han},    {'4', &cli::Options::four},
    {'1', &cli::Options::first},  {'d', &cli::Options::dotted}, {'j', &cli::Options::json},
    {'u', &cli::Options::unique}, {'c', &cli::Options::chars},
};

// Writes the reason, then the usage text, to standard error. The usage text's final line break is
// cut because WriteError adds one of its own.
int UsageError(std::string_view what) {
    cli::WriteError("quorvane-cli: " + std::string(what));
    cli::WriteError(kUsageText.substr(0, kUsageText.size() - 1));
    return cli::kUsageError;
}

int OutputFailed(const cli::OutputError& error) {
    cli::WriteError(std::string("quorvane-cli: standard output: ") + error.what());
    return cli::kIoError;
}

// Used for help and version: one text through a fresh Output, flushed at once, so a write failure
// still ends with status 74.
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

int Run(std::vector<std::string> args) {
    // getopt_long needs a C-style argv: a program name first, pointers into the strings of `args`,
    // which stay alive for the whole of Run, and a null at the end. The null is not counted in the
    // argument count passed to getopt_long.
    std::vector<char*> argv{const_cast<char*>("quorvane-cli")};
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const option longOptions[] = {{"table", required_argument, nullptr, 't'},
                                  {"file", required_argument, nullptr, 'f'},
                                  {"encoding", required_argument, nullptr, 'e'},
                                  {"all", no_argument, nullptr, 'a'},
                                  {"han", no_argument, nullptr, 'H'},
                                  {"four", no_argument, nullptr, '4'},
                                  {"first", no_argument, nullptr, '1'},
                                  {"dotted", no_argument, nullptr, 'd'},
                                  {"json", no_argument, nullptr, 'j'},
                                  {"unique", no_argument, nullptr, 'u'},
                                  {"chars", no_argument, nullptr, 'c'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};
    cli::Options options;
    std::string table;
    std::vector<std::string> files;
    bool codeOption = false;
    // getopt_long prints no messages of its own. Errors come back as '?', or as ':' for a missing
    // argument because the option string begins with a colon.
    opterr = 0;
    // Options may stand before or after the command; "--" ends them.
    for (int c; (c = getopt_long(static_cast<int>(argv.size() - 1), argv.data(), ":t:f:e:a41djuchV",
                                 longOptions, nullptr)) != -1;) {
        // Options may come before the command, so whether one of code's own options (-f, -e, -a,
        // --han as 'H', -u) was seen is only noted here. It is checked once the command is known.
        codeOption =
            codeOption || std::string_view("feaHu").find(static_cast<char>(c)) != std::string_view::npos;
        switch (c) {
            case 't':
                table = optarg;
                if (table.empty()) return UsageError("--table needs a FILE");
                break;
            case 'f':
                files.push_back(optarg);
                break;
            case 'e': {
                const std::string_view names[] = {"utf-8", "gb18030", "utf-16le", "utf-16be"};
                std::string name(optarg);
                // Encoding names are taken in any ASCII case, so UTF-8 and utf-8 both match.
                for (char& x : name)
                    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
                const auto known = std::find(std::begin(names), std::end(names), name);
                if (known == std::end(names)) return UsageError("unknown encoding " + std::string(optarg));
                // The names stand in the order of the Encoding enumerators after Detect, so an
                // index plus one gives the enumerator: "gb18030", index 1, becomes 2, Gb18030.
                options.encoding = static_cast<cli::Encoding>(known - std::begin(names) + 1);
                break;
            }
            case 'h':
                return Print(std::string(kUsageText) + std::string(kHelp));
            case 'V':
                return Print("quorvane-cli " QUORVANE_VERSION "\n");
            case ':':
                // Only -t, -f and -e take an argument, and optopt names the one that lacked it.
                return UsageError(optopt == 'e'
                                      ? "--encoding needs an ENCODING"
                                      : std::string(optopt == 't' ? "--table" : "--file") + " needs a FILE");
            default:
                // The remaining flags each set their bool in Options through kFlags' member
                // pointer. --han has no short letter, only 'H' as the value its long option
                // returns.
                if (const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                                   [&](const auto& f) { return f.first == c; });
                    flag != std::end(kFlags)) {
                    options.*flag->second = true;
                    break;
                }
                // For an unknown short option optopt holds its letter, so -x gives "unknown option
                // -x". For an unknown long option optopt is 0 and the word itself is the argument
                // just passed, such as --bogus.
                return UsageError("unknown option " + (optopt ? std::string{'-', static_cast<char>(optopt)}
                                                              : std::string(argv[optind - 1])));
        }
    }
    // getopt_long has moved every operand behind the options, so the operands run from optind to
    // just before the closing null.
    const std::span<char*> operands(argv.begin() + optind, argv.end() - 1);
    if (operands.empty()) return UsageError("no command given");
    const std::string command = operands.front();
    const std::vector<std::string> rest(operands.begin() + 1, operands.end());
    if (command == "help") return Print(std::string(kUsageText) + std::string(kHelp));
    std::vector<lookup::CodePattern> patterns;
    if (command == "code") {
        // The shared options (-4, -1, -d, -j) serve both commands, while --chars serves find
        // alone.
        if (options.chars) return UsageError("--chars is an option of find");
    } else if (command == "find") {
        if (codeOption) return UsageError("-f, -e, -a, --han and -u are options of code");
        if (rest.empty()) return UsageError("find needs a PATTERN");
        for (const auto& operand : rest) {
            // Every pattern is parsed before the table is read, so a bad pattern is a usage error
            // whatever the table.
            const auto pattern = lookup::CodePattern::Parse(operand);
            if (!pattern) return UsageError("not a code pattern: " + operand);
            patterns.push_back(*pattern);
        }
    } else {
        return UsageError("unknown command " + command);
    }

    // The table is opened only once the command line has been accepted, so usage errors never
    // depend on the table.
    try {
        // The table named as given, whatever the locale: UTF-8.
        const lookup::CodeTable codes(!table.empty()
                                          ? std::filesystem::path(std::u8string(table.begin(), table.end()))
                                          : lookup::CodeTablePath());
        cli::Output out;
        const int status = command == "code" ? cli::Code(codes, options, rest, files, out)
                                             : cli::Find(codes, options, patterns, out);
        // Whatever is still buffered is written here. A failure while writing it is caught below
        // like any other output error.
        out.Flush();
        return status;
    } catch (const lookup::TableError& error) {
        cli::WriteError(std::string("quorvane-cli: ") + error.what());
        // A table without the [haoma] section is a data error (65). Any other table failure,
        // unreadable or too large for memory, is 66.
        return error.kind == lookup::TableError::Kind::NotCodeTable ? cli::kDataError : cli::kNoInput;
    } catch (const cli::OutputError& error) {
        return OutputFailed(error);
    }
}

}  // namespace

#ifdef _WIN32
// Built with -municode: the arguments come as Windows has them, UTF-16.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    // Each UTF-16 argument is turned into UTF-8, so Run sees the same text as on Linux.
    for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8FromWide(argv[i]));
    return Run(std::move(args));
}
#else
int main(int argc, char** argv) {
    // The program's own name is dropped, since Run puts its own in front for getopt_long.
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
