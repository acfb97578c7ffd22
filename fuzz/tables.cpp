// Fuzzes loading the table store: any text either fails the load with a
// JsonException or gives tables whose every cell can be read.

#include <cstdint>
#include <string_view>

#include "framework/tables/JsonLiteDB.h"

using namespace yondo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonLiteDB db;
    try {
        db.Load(text);
    } catch (const JsonException&) {
        return 0;
    }
    for (const std::string& name : db.GetTableNames()) {
        auto table = db[name];
        if (!table) __builtin_trap();
        auto reader = table->GetReader();
        while (reader.Read()) {
            for (const std::string& colume : table->Columes()) {
                JPtr<JToken> cell = reader[colume];
                if (cell) cell->OptString();
            }
            (void)reader.ToString();
        }
        (void)table->GetValue(-1, 0);
        (void)table->GetValue(table->RowsCount(), 0);
        if (!table->Columes().empty()) {
            try {
                table->IndexBy(table->Columes()[0]);
            } catch (const JsonException&) {
            }
        }
    }
    return 0;
}
