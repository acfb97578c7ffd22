// jsoncat: reads JSON text on stdin and prints it back in the game's own text
// form, compact by default or pretty with --pretty. Exits 1 with the reader's
// message on stderr when the text is not JSON.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "ToolArgs.h"
#include "framework/json/Json.h"

namespace {

constexpr size_t BLOCK = 1 << 16;

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: jsoncat [--pretty] < in.json\n"
                 "Prints the JSON text on stdin in the game's compact form, or pretty\n"
                 "(one tab per level) with --pretty.\n");
}

// The whole of stdin, read in blocks (into room made once when stdin is a
// file of known size).
bool ReadAll(std::string& text) {
    struct stat info;
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        text.reserve(static_cast<size_t>(info.st_size) + 1);
    char block[BLOCK];
    for (;;) {
        size_t n = std::fread(block, 1, sizeof(block), stdin);
        text.append(block, n);
        if (n < sizeof(block)) return !std::ferror(stdin);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool pretty = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pretty") == 0) {
            pretty = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        } else {
            return tools::BadUsage("jsoncat", std::string("unknown argument \"") + argv[i] + "\"");
        }
    }
    std::string text;
    if (!ReadAll(text)) {
        std::fprintf(stderr, "jsoncat: cannot read stdin: %s\n", std::strerror(errno));
        return 1;
    }
    try {
        yondo::JPtr<yondo::JToken> root = yondo::JToken::Parse(text);
        if (!root) {
            std::fprintf(stderr, "Input doesn't evaluate to proper JSON text\n");
            return 1;
        }
        // The tree holds its own copies of the strings: the text can go
        // before the output is made, and the output goes out block by block.
        std::string().swap(text);
        yondo::JsonWriter writer;
        writer.SetPrettyPrint(pretty);
        writer.SetValidate(false);
        writer.SetSink(
            [](std::string_view block) { std::fwrite(block.data(), 1, block.size(), stdout); },
            BLOCK);
        root->Write(writer);
        writer.Flush();
        std::fputc('\n', stdout);
        // The process ends here: the tree is left for the system to take
        // back with the rest of the memory instead of being taken apart node
        // by node (it stays reachable, so leak checkers do not count it).
        static yondo::JToken* left = root.Detach();
        (void)left;
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "jsoncat: cannot write stdout: %s\n", std::strerror(errno));
            return 1;
        }
        return 0;
    } catch (const yondo::JsonException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
