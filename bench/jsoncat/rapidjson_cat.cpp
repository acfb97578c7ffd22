// The reference for the jsoncat measurements: the same work with RapidJSON.
// Reads stdin in blocks (into room made once for a file, as jsoncat does), parses it to a DOM
// (copying strings, as our reader does), writes the compact text with non-ASCII characters as \u
// escapes (the text form our writer produces) and prints it in blocks.

#include <rapidjson/document.h>
#include <rapidjson/encodings.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>
#include <cstdio>
#include <string>

#include <sys/stat.h>

int main() {
    std::string text;
    struct stat info;
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        text.reserve(static_cast<size_t>(info.st_size) + 1);
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof(block), stdin)) > 0;) text.append(block, n);
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        std::fprintf(stderr, "parse error at %zu\n", document.GetErrorOffset());
        return 1;
    }
    std::string().swap(text);
    char buffer[1 << 16];
    rapidjson::FileWriteStream out(stdout, buffer, sizeof(buffer));
    rapidjson::Writer<rapidjson::FileWriteStream, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(
        out);
    document.Accept(writer);
    out.Put('\n');
    out.Flush();
    return 0;
}
