// The save document at start-up: whatever the main file and its backup hold,
// loading never crashes, always gives an object, never loses the bytes of an
// unreadable main file (it is moved aside, intact), never touches the backup,
// and picks main, then backup, then a new game exactly as their texts allow.
// Whatever it gives, saved again, loads back equal from the main file.
//
// Input: byte 0 = flags (1 main file present, 2 backup present, 4 main is a
// folder, 8 backup is a folder); the rest is the main text, then a NUL, then the
// backup text.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "client/CacheFile.h"
#include "client/SaveDocument.h"
#include "engine/core/Log.h"
#include "framework/json/Json.h"

using namespace game;
using yondo::JObject;
using yondo::JPtr;
namespace fs = std::filesystem;

namespace {

using fuzzsupport::Check;

constexpr std::string_view kFile = "SaveData";

struct Setup {
    Setup() {
        fuzzsupport::QuietLog();
        // A memory-backed folder: every save flushes to disk, which would be most of the run.
        fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        root = base / ("tubesort-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(root);
        CacheFile::SetRootDir(root);
    }
    ~Setup() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

void Put(std::string_view name, std::string_view bytes, bool asFolder) {
    fs::path path = CacheFile::FullPath(name);
    if (asFolder) {
        fs::create_directories(path / "inside");
        return;
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// The object the loader must take from this text, or empty (the loader's own reading,
// a byte order mark dropped, is the reference).
JPtr<JObject> Expected(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    try {
        return JObject::Parse(text);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The same tree, numbers equal to the precision the writer keeps (it writes
// fewer digits than a double holds, and reads short numbers back as floats).
bool Same(const yondo::JToken& a, const yondo::JToken& b) {
    if (a.Type() != b.Type()) return false;
    if (a.IsNumber()) {
        const double x = a.AsDouble(), y = b.AsDouble();
        return x == y || std::fabs(x - y) <= 1e-6 * std::max(std::fabs(x), std::fabs(y));
    }
    if (a.IsObject()) {
        const auto& am = a.AsObject()->Members();
        const auto& bm = b.AsObject()->Members();
        if (am.size() != bm.size()) return false;
        for (std::size_t i = 0; i < am.size(); ++i)
            if (am[i].key != bm[i].key || !Same(*am[i].value, *bm[i].value)) return false;
        return true;
    }
    if (a.IsArray()) {
        if (a.Count() != b.Count()) return false;
        for (int i = 0; i < a.Count(); ++i)
            if (!Same(*a.AsArray()->At(i), *b.AsArray()->At(i))) return false;
        return true;
    }
    return a.ToString() == b.ToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t nul = rest.find('\0');
    std::string_view mainText = rest.substr(0, nul);
    std::string_view backupText = nul == std::string_view::npos ? "" : rest.substr(nul + 1);

    CacheFile::Clear();
    const bool mainFile = (flags & 1) && !(flags & 4);
    const bool backupFile = (flags & 2) && !(flags & 8);
    if (flags & (1 | 4)) Put(kFile, mainText, flags & 4);
    if (flags & (2 | 8)) Put(CacheFile::BackupName(kFile), backupText, flags & 8);

    SaveDocument loaded;
    try {
        loaded = SaveDocument::Load(kFile);
    } catch (const std::exception&) {
        // A folder where a file belongs cannot be read; the host reports that.
        Check(flags & (4 | 8));
        return 0;
    }
    Check(static_cast<bool>(loaded.document));

    JPtr<JObject> fromMain = mainFile ? Expected(mainText) : nullptr;
    JPtr<JObject> fromBackup = backupFile ? Expected(backupText) : nullptr;
    if (fromMain) {
        Check(loaded.source == SaveDocument::Source::Main);
        Check(loaded.document->ToString() == fromMain->ToString());
        Check(loaded.movedTo.empty());
    } else if (fromBackup) {
        Check(loaded.source == SaveDocument::Source::Backup);
        Check(loaded.document->ToString() == fromBackup->ToString());
    } else {
        Check(loaded.source == SaveDocument::Source::Empty);
        Check(loaded.document->Count() == 0);
    }
    if (mainFile && !fromMain) {
        // Moved aside whole; start-up never deletes what it cannot read.
        Check(loaded.movedTo.starts_with(std::string(kFile) + ".bad-"));
        Check(!CacheFile::IsFileExist(kFile));
        auto aside = CacheFile::Read(loaded.movedTo);
        Check(aside && (*aside == mainText || "\xEF\xBB\xBF" + *aside == mainText));
    }
    if (backupFile) {
        auto backup = CacheFile::Read(CacheFile::BackupName(kFile));
        Check(backup && (*backup == backupText || "\xEF\xBB\xBF" + *backup == backupText));
    }

    // Saved and read again, the document comes back from the main file unchanged.
    if (flags & (4 | 8)) return 0;
    CacheFile::Save(kFile, loaded.document->ToString());
    SaveDocument again = SaveDocument::Load(kFile);
    Check(again.source == SaveDocument::Source::Main);
    Check(Same(*again.document, *loaded.document));
    // From then on the text is stable: what is read is written back unchanged.
    CacheFile::Save(kFile, again.document->ToString());
    SaveDocument third = SaveDocument::Load(kFile);
    Check(third.source == SaveDocument::Source::Main);
    Check(third.document->ToString() == again.document->ToString());
    return 0;
}
