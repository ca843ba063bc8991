/*
 * Keeps one process-wide registry of template builders and loads small text files from under the
 * asset folder. Templates must be registered before Instantiate can find them, and its error line
 * names a path that is missing. The text loaders share one size-limited reader and take paths
 * relative to the asset folder.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#ifndef FB_ASSET_DIR
#define FB_ASSET_DIR "assets"
#endif

namespace fb {

namespace {
struct State {
    std::map<std::string, Resources::TemplateBuilder> templates;
    std::string assetDir = FB_ASSET_DIR;
};
State& S() {
    // A function-local static is built on first use, so code that registers templates during
    // static initialisation finds it ready.
    static State s;
    return s;
}
// Text files larger than this are not resources of ours; refuse them rather than read them.
constexpr uintmax_t kMaxTextBytes = 4 * 1024 * 1024;
bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::error_code ec;
    // A failed size query leaves ec set and is refused too; a file of exactly 4194304 bytes still
    // passes.
    if (std::filesystem::file_size(p, ec) > kMaxTextBytes || ec) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

// Registering the same path again replaces the earlier builder.
void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) { S().templates[path] = std::move(builder); }
bool Resources::HasTemplate(const std::string& path) { return S().templates.count(path) != 0; }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto it = S().templates.find(path);
    if (it == S().templates.end()) {
        Log::Error("Resources: no template registered at '" + path + "'; register it with Resources::RegisterTemplate.");
        return nullptr;
    }
    ObjectLifecycle::Batch batch;  // the builder sets editor values before anything wakes
    return &it->second(parent);
}

void Resources::SetAssetDir(std::string dir) { S().assetDir = std::move(dir); }
const std::string& Resources::AssetDir() { return S().assetDir; }

std::vector<TextAsset> Resources::LoadAllText(const std::string& folder) {
    std::vector<TextAsset> out;
    std::filesystem::path dir = std::filesystem::path(S().assetDir) / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    // Only the folder itself is listed, not its subfolders, and the extension test is
    // case-sensitive.
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        auto ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".json" && ext != ".txt")) continue;
        TextAsset a{entry.path().stem().string(), {}};
        if (ReadFile(entry.path(), a.text))
            out.push_back(std::move(a));
        else
            Log::Warning("Resources: skipped " + entry.path().string() + " (unreadable or too large).");
    }
    // Directory order is unspecified, so sorting gives callers a repeatable order by name.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return out;
}

bool Resources::LoadText(const std::string& path, TextAsset& out) {
    for (const char* ext : {".json", ".txt"}) {
        // The extension is appended, not replaced, so "a.b" becomes "a.b.json" and keeps the name
        // "a.b". An unreadable .json falls through to .txt.
        std::filesystem::path p = std::filesystem::path(S().assetDir) / (path + ext);
        if (ReadFile(p, out.text)) {
            out.name = p.stem().string();
            return true;
        }
    }
    return false;
}

// Forgets the templates only; the asset folder stays as set.
void Resources::Reset() { S().templates.clear(); }

}  // namespace fb
