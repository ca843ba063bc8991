#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fb {

class Scene;
class Texture;

/// One toy of the collection: its scene, its code's namespace, the name on its icon, how to paint
/// the icon and the replay that keeps it busy (for the smoke test and scripts/bench-toys).
struct ToyEntry {
    /// Scene name in the build list (also the level name sent to analytics).
    std::string sceneName;
    /// The C++ namespace the toy's components live in, e.g. "Game_1".
    std::string nameSpace;
    /// The name shown under the icon.
    std::string title;
    std::function<void(Scene&)> build;
    /// Paints the icon's picture (square, RGBA); called once, on a worker thread, when the start
    /// view is made, so it may touch no scene object and no state shared with the main thread.
    std::function<std::shared_ptr<Texture>(int size)> paintIcon;
    /// Replay of five fingers moving every frame, for a --scene run; relative to the source tree.
    std::string busyReplay;
    /// CPU time per frame under the busy replay that scripts/bench-toys holds the toy to, median
    /// and 99th percentile: toys with many loose physics pieces get more than the rest.
    double medianBudgetMs = 1.0, p99BudgetMs = 3.0;
};

/// The toys in start-view order. The program fills it once at start-up from its one table.
class ToyCatalog {
public:
    static void Set(std::vector<ToyEntry> toys) {
        Toys() = std::move(toys);
        Icons().clear();
    }
    static const std::vector<ToyEntry>& All() { return Toys(); }

    /// The toy's icon once the start view has painted it, else null: the house ads show it too
    /// instead of painting it again. Main thread only.
    static std::shared_ptr<Texture> Icon(const std::string& sceneName) {
        auto it = Icons().find(sceneName);
        return it == Icons().end() ? nullptr : it->second;
    }
    /// Keeps a painted icon for Icon (the start view, from its painting job's completion).
    static void KeepIcon(const std::string& sceneName, std::shared_ptr<Texture> icon) {
        if (icon) Icons()[sceneName] = std::move(icon);
    }

private:
    static std::vector<ToyEntry>& Toys() {
        static std::vector<ToyEntry> toys;
        return toys;
    }
    static std::map<std::string, std::shared_ptr<Texture>>& Icons() {
        static std::map<std::string, std::shared_ptr<Texture>> icons;
        return icons;
    }
};

}  // namespace fb
