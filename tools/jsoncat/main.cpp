// jsoncat: reads JSON text on stdin and prints it back in the game's own text
// form, compact by default or pretty with --pretty. Exits 1 with the reader's
// message on stderr when the text is not JSON.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "framework/json/Json.h"

int main(int argc, char** argv) {
    bool pretty = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pretty") == 0) {
            pretty = true;
        } else {
            std::fprintf(stderr, "usage: jsoncat [--pretty] < in.json\n");
            return 2;
        }
    }
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    try {
        yondo::JPtr<yondo::JToken> root = yondo::JToken::Parse(text);
        if (!root) {
            std::fprintf(stderr, "Input doesn't evaluate to proper JSON text\n");
            return 1;
        }
        std::string out = pretty ? root->ToFormatString() : root->ToString();
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    } catch (const yondo::JsonException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
