// Lays SVG pictures out on a grid and writes one PNG, rasterised by SDL2_image
// exactly as the window back end does, so what the sheet shows is what the game
// will draw.
//
//   contact_sheet OUT.png CELL COLUMNS FILE.svg...
//
// Each picture is scaled down (never up) to fit its CELL x CELL box and centred
// in it. Cells sit on a checkerboard so transparent edges and soft shadows show.
// The tool prints one line per cell ("index name WxH") and exits non-zero when a
// file does not load or draws nothing at all, which makes it double as a check
// that every SVG parses into something visible.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ToolArgs.h"

namespace {

constexpr int kGap = 6;

void FillChecker(SDL_Surface* sheet) {
    const int tile = 16;
    for (int y = 0; y < sheet->h; y += tile) {
        for (int x = 0; x < sheet->w; x += tile) {
            bool dark = ((x / tile) + (y / tile)) % 2 == 0;
            SDL_Rect r{x, y, tile, tile};
            SDL_FillRect(sheet, &r,
                         dark ? SDL_MapRGB(sheet->format, 150, 150, 160)
                              : SDL_MapRGB(sheet->format, 190, 190, 200));
        }
    }
}

bool HasVisiblePixel(SDL_Surface* picture) {
    SDL_LockSurface(picture);
    bool visible = false;
    for (int y = 0; y < picture->h && !visible; ++y) {
        const Uint8* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < picture->w; ++x) {
            if (row[x * 4 + 3] != 0) {  // RGBA32: alpha is the fourth byte
                visible = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(picture);
    return visible;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(
            "usage: contact_sheet OUT.png CELL COLUMNS FILE.svg...\n"
            "  lays the pictures out on a grid of CELL x CELL pixel boxes (8 to 2048),\n"
            "  COLUMNS wide (1 to 256), prints a line per picture and exits 1 when one\n"
            "  does not load or draws nothing\n",
            stdout);
        return 0;
    }
    if (argc < 5) return tools::BadUsage("contact_sheet", "needs OUT.png CELL COLUMNS FILE.svg...");
    const std::string out = argv[1];
    const auto cellValue = tools::ParseWhole(std::string_view(argv[2]), 8, 2048);
    if (!cellValue) {
        return tools::BadUsage("contact_sheet", std::string("CELL needs a whole number from 8 to "
                                                            "2048, not \"") +
                                                    argv[2] + "\"");
    }
    const auto columnsValue = tools::ParseWhole(std::string_view(argv[3]), 1, 256);
    if (!columnsValue) {
        return tools::BadUsage("contact_sheet", std::string("COLUMNS needs a whole number from 1 "
                                                            "to 256, not \"") +
                                                    argv[3] + "\"");
    }
    const int cell = *cellValue;
    const int columns = *columnsValue;
    std::vector<std::string> files(argv + 4, argv + argc);
    const int count = static_cast<int>(files.size());
    const int rows = (count + columns - 1) / columns;

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, columns * (cell + kGap) + kGap, rows * (cell + kGap) + kGap, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
        return 1;
    }
    FillChecker(sheet);

    int failures = 0;
    for (int i = 0; i < count; ++i) {
        SDL_Surface* loaded = IMG_Load(files[i].c_str());
        if (!loaded) {
            std::fprintf(stderr, "contact_sheet: cannot load %s: %s\n", files[i].c_str(),
                         IMG_GetError());
            ++failures;
            continue;
        }
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        std::printf("%d %s %dx%d\n", i, BaseName(files[i]).c_str(), loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        if (!HasVisiblePixel(picture)) {
            std::fprintf(stderr, "contact_sheet: %s draws nothing\n", files[i].c_str());
            ++failures;
        }
        double scale = std::min(1.0, std::min(static_cast<double>(cell) / picture->w,
                                              static_cast<double>(cell) / picture->h));
        int w = static_cast<int>(picture->w * scale);
        int h = static_cast<int>(picture->h * scale);
        int cx = kGap + (i % columns) * (cell + kGap);
        int cy = kGap + (i / columns) * (cell + kGap);
        SDL_Rect dst{cx + (cell - w) / 2, cy + (cell - h) / 2, w, h};
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        if (scale < 1.0) {
            SDL_BlitScaled(picture, nullptr, sheet, &dst);
        } else {
            SDL_BlitSurface(picture, nullptr, sheet, &dst);
        }
        SDL_FreeSurface(picture);
    }

    if (IMG_SavePNG(sheet, out.c_str()) != 0) {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        ++failures;
    }
    SDL_FreeSurface(sheet);
    return failures == 0 ? 0 : 1;
}
