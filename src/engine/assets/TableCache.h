#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace Engine {

/// Folder tables (a sprite folder's AtlasTable, a sound folder's SoundPackage) read once while
/// their file stays the same: every asset of the folder loaded without its own file consults its
/// folder's table, and parsing it for each one cost the browser's start-up a tenth of a second.
///
/// `Table` has `static std::string TableFile(const std::string& folder)` and
/// `bool Read(const std::string& folder, std::string& error)`, which leaves the table empty when it
/// fails. A file of another size or write time than when it was read (a test's folder written
/// anew) is read again.
template <class Table>
class TableCache {
public:
    /// The result of reading a folder's table.
    struct Entry {
        Table table;
        /// Whether the folder has a table that could be read.
        bool read = false;
        /// Why it could not be read; empty when it has none.
        std::string error;
    };

    /// The table of `folder`, read now or kept from an earlier call.
    const Entry& Get(const std::string& folder) {
        const std::string file = Table::TableFile(folder);
        std::error_code failed;
        Stamp stamp;
        stamp.size = std::filesystem::file_size(file, failed);
        if (!failed) stamp.written = std::filesystem::last_write_time(file, failed);
        Kept& kept = folders[folder];
        if (!kept.filled || kept.stamp.size != stamp.size || kept.stamp.written != stamp.written) {
            kept.entry = Entry{};
            kept.entry.read = kept.entry.table.Read(folder, kept.entry.error);
            kept.stamp = stamp;
            kept.filled = true;
        }
        return kept.entry;
    }

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
    };
    struct Kept {
        Entry entry;
        Stamp stamp;
        bool filled = false;
    };
    std::map<std::string, Kept> folders;
};

}  // namespace Engine
