// Writes the generated JSON benchmark documents into a folder:
// table.json, strings.json and doubles.json (about 10 MB each).

#include <cstdio>
#include <string>

#include "../JsonShapes.h"

// Builds the three texts in memory, then writes them in order and stops at the first failure,
// leaving earlier files in place. Exits with 1 for a failed write, 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf(
            "usage: json_shapes FOLDER\nWrites table.json, strings.json and doubles.json.\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: json_shapes FOLDER\n");
        return 2;
    }
    constexpr size_t BYTES = 10'000'000;
    const std::pair<const char*, std::string> shapes[] = {
        {"table.json", jsonshapes::Table(87000)},
        {"strings.json", jsonshapes::Strings(BYTES)},
        {"doubles.json", jsonshapes::Doubles(BYTES)},
    };
    for (const auto& [name, text] : shapes) {
        // The folder must already exist, since fopen creates no directories; "out" gives
        // "out/table.json".
        std::string path = std::string(argv[1]) + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // Buffered bytes may reach the disk only at fclose, so its result counts as a write error
        // too.
        if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
            std::fclose(file) != 0) {
            std::fprintf(stderr, "json_shapes: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
