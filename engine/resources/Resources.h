#pragma once
#include <functional>
#include <string>
#include <vector>

namespace fb {

class GameObject;
class Transform;

/// A text resource: its name (file name without extension) and contents.
struct TextAsset {
    std::string name;
    std::string text;
};

/// Templates by path ("View/StartView") are registered builders; text resources live in the
/// assets folder, one folder per resource path.
class Resources {
public:
    using TemplateBuilder = std::function<GameObject&(Transform* parent)>;
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    /// Builds the template at path under parent; null (and an error line) when unknown.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    /// Folder that holds the shipped data files.
    static void SetAssetDir(std::string dir);
    static const std::string& AssetDir();
    /// Every .json or .txt file under assets/<folder>, sorted by name.
    static std::vector<TextAsset> LoadAllText(const std::string& folder);
    /// One text file under assets (path without extension); false when missing.
    static bool LoadText(const std::string& path, TextAsset& out);
    static void Reset();
};

}  // namespace fb
