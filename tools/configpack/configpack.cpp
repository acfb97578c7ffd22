// configpack SOURCE.json KEYFILE OUTPUT
//
// Packs the game's readable configuration into the asset the client loads: the
// source must be one JSON object; its compact text is encrypted with DES-CBC and
// PKCS#7 padding under the pair in KEYFILE (the "ConfigKey" format: key=..., iv=...)
// and written as Base64. OUTPUT is only rewritten when its text changes, so an
// unchanged configuration does not make the build redo later steps.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ToolArgs.h"
#include "framework/json/JCollection.h"
#include "framework/json/JsonException.h"
#include "framework/security/AESKey.h"
#include "framework/security/DESUtil.h"

namespace {

std::optional<std::string> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "configpack: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(
            "usage: configpack SOURCE.json KEYFILE OUTPUT\n"
            "  encrypts the configuration object in SOURCE.json with the DES pair in\n"
            "  KEYFILE (key=..., iv=...) and writes it as Base64 to OUTPUT, which is\n"
            "  only rewritten when its text changes\n",
            stdout);
        return 0;
    }
    if (argc != 4) {
        return tools::BadUsage("configpack", "needs SOURCE.json KEYFILE OUTPUT, got " +
                                                 std::to_string(argc - 1) + " arguments");
    }
    const char* sourcePath = argv[1];
    const char* keyPath = argv[2];
    const char* outPath = argv[3];

    auto source = ReadAll(sourcePath);
    if (!source) return Fail(std::string("cannot read ") + sourcePath);
    yondo::JPtr<yondo::JObject> config;
    try {
        config = yondo::JObject::Parse(*source);
    } catch (const yondo::JsonException& e) {
        return Fail(std::string(sourcePath) + ": " + e.what());
    }
    if (!config) return Fail(std::string(sourcePath) + ": the root must be a JSON object");

    auto keyText = ReadAll(keyPath);
    if (!keyText) return Fail(std::string("cannot read ") + keyPath);
    yondo::KeyParseResult key = yondo::AESKey::Parse(*keyText, yondo::KeyCipher::DES);
    if (!key.pair) return Fail(std::string(keyPath) + ": " + key.error);

    auto packed = yondo::DESUtil::Encrypt(config->ToString(), key.pair->key, key.pair->iv);
    if (!packed) return Fail("encryption failed");
    std::string text = *packed + "\n";

    if (auto old = ReadAll(outPath); old && *old == text) return 0;
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return Fail(std::string("cannot write ") + outPath);
    return 0;
}
