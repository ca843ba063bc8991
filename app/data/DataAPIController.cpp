/*
 * Moves whole records between memory and files in the data folder, and parses numbers out of
 * underscore keys. Load leaves the record untouched when it returns false.
 */
#include "app/data/DataAPIController.h"

#include <charconv>

#include "engine/platform/Platform.h"
#include "engine/store/StoredFile.h"

namespace fb {

int MethodExpension::FromKey(const std::string& text) {
    size_t first = text.find('_');
    if (first == std::string::npos) return 0;
    size_t second = text.find('_', first + 1);
    // Only the text between the first two underscores counts: "K_5_7" gives "5".
    std::string piece = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    int value = 0;
    // from_chars reads the leading digits and leaves value at 0 when there are none or the number
    // does not fit an int.
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return value;
}

void DataSystemScript::Save(const RecordBase& record, const std::string& fileName) {
    WriteStoredFile(Platform::DataDir() + "/" + fileName, record.Serialize(), kMaxFileBytes);
}

bool DataSystemScript::Load(RecordBase& record, const std::string& fileName) {
    std::string path = Platform::DataDir() + "/" + fileName;
    StoredText stored = ReadStoredFile(path, kMaxFileBytes);
    if (stored.state == StoredState::Missing) {
        Log::Error("Save file not found");
        return false;
    }
    if (stored.state == StoredState::Unreadable) {
        Log::Error("The save file " + path + " is unreadable (" + stored.why + ").");
        return false;
    }
    record.Deserialize(stored.text);
    return true;
}

}  // namespace fb
