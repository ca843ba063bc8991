#include "app/data/DataAPIController.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

namespace fb {

int MethodExpension::FromKey(const std::string& text) {
    size_t first = text.find('_');
    if (first == std::string::npos) return 0;
    size_t second = text.find('_', first + 1);
    std::string piece = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    int value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return value;
}

void DataSystemScript::Save(const RecordBase& record, const std::string& fileName) {
    WriteFileAtomic(Platform::DataDir() + "/" + fileName, record.Serialize());
}

bool DataSystemScript::Load(RecordBase& record, const std::string& fileName) {
    std::ifstream in(Platform::DataDir() + "/" + fileName);
    if (!in) {
        Log::Error("Save file not found");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    record.Deserialize(ss.str());
    return true;
}

}  // namespace fb
