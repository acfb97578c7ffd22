#pragma once
// The JSON documents the JSON benchmarks measure, generated from fixed seeds
// so every run and every machine sees the same bytes:
//   table    the data document's shape: a large "Level" table of integer rows
//            whose last cell is a string holding a JSON array of bottles, and
//            small style, sign-in and wheel tables;
//   strings  objects of long texts with escapes, accented, Chinese and emoji
//            characters (both raw UTF-8 and \u escapes);
//   doubles  rows of doubles written with 17 significant digits, most within
//            a float's range, some beyond it.
// The shipped assets/Data.json is the fourth shape.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace jsonshapes {

// Rows of ints and a string cell that holds a JSON array of bottles, like the
// level catalogue; the style tables have short names and prices.
inline std::string Table(int levels) {
    std::mt19937 rng(20240607);
    std::string out =
        "{\"Level\":{\"Columes\":[\"ID\",\"Level\",\"BottleCount\",\"Row\",\"Column\","
        "\"LevelInfo\"],"
        "\"Values\":[";
    for (int id = 1; id <= levels; ++id) {
        int colours = 3 + static_cast<int>(rng() % 12);
        int bottles = colours + 2;
        std::string info = "[";
        for (int b = 0; b < colours; ++b) {
            if (b) info += ",";
            info += "[";
            for (int k = 0; k < 4; ++k) {
                if (k) info += ",";
                info += std::to_string(1 + rng() % colours);
            }
            info += "]";
        }
        info += "]";
        if (id > 1) out += ",";
        out += "[" + std::to_string(id) + "," + std::to_string(id) + "," + std::to_string(bottles) +
               "," + std::to_string(bottles > 10 ? 3 : 2) + "," +
               std::to_string(bottles > 10 ? 6 : 5) + ",\"" + info + "\"]";
    }
    out += "]}";
    const char* styles[] = {"BallStyle_ID", "BuretStyle_ID", "WallPaperStyle_ID"};
    for (const char* table : styles) {
        out += std::string(",\"") + table +
               "\":{\"Columes\":[\"ID\",\"Name\",\"Price\",\"IsVip\"],\"Values\":[";
        for (int id = 1; id <= 40; ++id) {
            if (id > 1) out += ",";
            out += "[" + std::to_string(id) + ",\"Style " + std::to_string(id) + "\"," +
                   std::to_string(id * 500) + "," + (id % 7 == 0 ? "true" : "false") + "]";
        }
        out += "]}";
    }
    out += ",\"Sign_ID\":{\"Columes\":[\"ID\",\"Day\",\"Coin\"],\"Values\":[";
    for (int d = 1; d <= 7; ++d)
        out += (d > 1 ? ",[" : "[") + std::to_string(d) + "," + std::to_string(d) + ",100]";
    out += "]},\"Wheel_ID\":{\"Columes\":[\"ID\",\"Type\",\"Number\",\"Weight\"],\"Values\":[";
    for (int w = 1; w <= 6; ++w) out += (w > 1 ? ",[" : "[") + std::to_string(w) + ",1,50,0.25]";
    out += "]}}";
    return out;
}

// Long texts: words of ASCII, accented Latin, Chinese and emoji, with quotes,
// backslashes, line feeds, tabs and \u escapes between them.
inline std::string Strings(size_t targetBytes) {
    std::mt19937 rng(20240608);
    const char* pieces[] = {
        "the ",
        "tube ",
        "sort ",
        "puzzle ",
        "level ",
        "caf\xC3\xA9 ",
        "na\xC3\xAFve ",
        "\xC3\xBC"
        "ber ",
        "\xE7\x90\x83 ",
        "\xE7\x93\xB6\xE5\xAD\x90 ",
        "\xE5\xA4\xA7\xE5\xB8\x88 ",
        "\xF0\x9F\x8E\x89 ",
        "\\n",
        "\\t",
        "\\\"quoted\\\" ",
        "back\\\\slash ",
        "\\u00e9",
        "\\u4E2D\\u6587 ",
        "\\ud83d\\ude00",
        "a/b ",
    };
    constexpr size_t PIECES = sizeof(pieces) / sizeof(pieces[0]);
    std::string out = "[";
    for (int n = 0; out.size() < targetBytes; ++n) {
        if (n) out += ",";
        out += "{\"id\":" + std::to_string(n) + ",\"title\":\"";
        for (int w = 0; w < 6; ++w) out += pieces[rng() % PIECES];
        out += "\",\"text\":\"";
        size_t words = 200 + rng() % 600;
        for (size_t w = 0; w < words; ++w) {
            // Plain words most of the time, as in real text.
            unsigned r = rng() % 100;
            out += pieces[r < 60 ? r % 5 : rng() % PIECES];
        }
        out += "\"}";
    }
    out += "]";
    return out;
}

// Rows of eight doubles: uniform fractions, scaled measures, large and tiny
// magnitudes, and one in twenty past a float's range.
inline std::string Doubles(size_t targetBytes) {
    std::mt19937_64 rng(20240609);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string out = "[";
    char buffer[40];
    for (int row = 0; out.size() < targetBytes; ++row) {
        out += row ? ",[" : "[";
        for (int k = 0; k < 8; ++k) {
            double v = unit(rng);
            switch (rng() % 20) {
                case 0:
                    v *= 1e300;
                    break;
                case 1:
                    v = -v * 1e-20;
                    break;
                case 2:
                case 3:
                    v = (v - 0.5) * 1e9;
                    break;
                case 4:
                case 5:
                case 6:
                    v = std::round(v * 10000) / 100;
                    break;
                default:
                    v = (v - 0.5) * 200;
                    break;
            }
            std::snprintf(buffer, sizeof(buffer), "%.17g", v);
            if (k) out += ",";
            out += buffer;
        }
        out += "]";
    }
    out += "]";
    return out;
}

}  // namespace jsonshapes
