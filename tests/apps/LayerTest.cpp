// Holds the include lines of the source tree to the layer table in README.md ("Layers").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fb {
namespace {

namespace fs = std::filesystem;

/// Source path from the root ("toys/slime/Slime.h") to its text.
using Tree = std::map<std::string, std::string>;

// These top folders are both the roots of the scan and the test for what counts as ours: Resolve
// treats an include whose first path part is listed here as a source path, even when no such file
// was read.
const char* const kScanned[] = {"engine", "kits", "sdk", "core", "app", "ui", "ads", "shell", "toys", "apps"};

/// "folder -> may include ...": a file may include its own folder and the folders listed.
/// "toys/*" stands for any one toy, whose own folder is that toy only.
struct Arrow {
    std::string folder;
    // A lone "*" here lets the folder include any source path. An empty list is a valid row and
    // leaves the folder with itself alone.
    std::vector<std::string> mayInclude;
};
/// "<pattern>... only in place...": those headers only in these folders (ending in /) or files.
struct OnlyIn {
    std::vector<std::string> patterns;
    // The ending slash matters: "engine/backends/" covers the files below it, while a place
    // without the slash must equal a file's path exactly.
    std::vector<std::string> places;
};
/// "<pattern>... never through headers of folder...": no header there reaches those headers.
struct NeverThrough {
    std::vector<std::string> patterns;
    std::vector<std::string> folders;
};
// The parsed rules, one list for each of the three row forms. Checker keeps a reference to it, so
// the table must outlive the Checker.
struct LayerTable {
    std::vector<Arrow> arrows;
    std::vector<OnlyIn> onlyIn;
    std::vector<NeverThrough> neverThrough;
};

// Splits on runs of white space, so extra blanks never give an empty word. A blank line gives an
// empty list, which ParseTable uses to skip it.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

/// '*' matches any run of characters, '/' included.
bool Glob(const char* p, const char* s) {
    // The pattern must cover the whole name: once it is used up, leftover characters in the name
    // mean no match.
    if (*p == '\0') return *s == '\0';
    if (*p == '*') return Glob(p + 1, s) || (*s && Glob(p, s + 1));
    // At the end of the name *s is zero while *p is not, so the comparison fails before either
    // pointer moves on.
    return *s == *p && Glob(p + 1, s + 1);
}

/// Header patterns written as <name>; false when a word is not one.
bool Patterns(const std::string& text, std::vector<std::string>& out) {
    for (const std::string& w : Words(text)) {
        // The length test refuses "<>", which has no name inside. Words before the bad one are
        // already in out by then, so a caller must drop the rule when this returns false.
        if (w.size() < 3 || w.front() != '<' || w.back() != '>') return false;
        out.push_back(w.substr(1, w.size() - 2));
    }
    // A row with no header before its mark is refused as well.
    return !out.empty();
}

/// The lines of the ```layers block of the README.
LayerTable ParseTable(const std::string& readme, std::vector<std::string>& errors) {
    // The two worded marks have a space at each end, so they match as separate words between other
    // text.
    const std::string open = "```layers\n", arrowMark = "->", onlyMark = " only in ",
                      neverMark = " never through headers of ";
    LayerTable t;
    size_t start = readme.find(open);
    // When the opening fence is missing, end takes the same npos as start, so the one test below
    // covers a missing opening and a missing closing fence.
    size_t end = start == std::string::npos ? start : readme.find("```", start + open.size());
    if (end == std::string::npos) {
        errors.push_back("README.md: no ```layers block");
        return t;
    }
    std::istringstream in(readme.substr(start + open.size(), end - start - open.size()));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and # lines are skipped, so the number in an error is the line's
        // real place in the block, with 1 for the line after the opening fence.
        ++n;
        // The blank test comes first, so line[0] is read just from a line that has text. A # marks
        // a comment in the first column alone.
        if (Words(line).empty() || line[0] == '#') continue;
        const std::string where = "README.md layers block, line " + std::to_string(n) + ": ";
        // The marks are tried in this order, and the first one found decides the form of the row.
        // A bad row adds an error and parsing goes on, so one run can report several.
        size_t arrow = line.find(arrowMark), only = line.find(onlyMark), never = line.find(neverMark);
        if (arrow != std::string::npos) {
            // "core -> engine" gives the folder "core" and the list {"engine"}. Nothing after the
            // arrow is accepted, but zero or two words before it are an error.
            auto folder = Words(line.substr(0, arrow));
            if (folder.size() != 1)
                errors.push_back(where + "one folder before ->");
            else
                t.arrows.push_back({folder[0], Words(line.substr(arrow + arrowMark.size()))});
        } else if (only != std::string::npos) {
            OnlyIn r{{}, Words(line.substr(only + onlyMark.size()))};
            if (!Patterns(line.substr(0, only), r.patterns) || r.places.empty())
                errors.push_back(where + "<header>..." + onlyMark + "place...");
            else
                t.onlyIn.push_back(r);
        } else if (never != std::string::npos) {
            // Read like the row above, but the words after the mark are folders without an ending
            // slash, since CheckNeverThrough adds the slash itself.
            NeverThrough r{{}, Words(line.substr(never + neverMark.size()))};
            if (!Patterns(line.substr(0, never), r.patterns) || r.folders.empty())
                errors.push_back(where + "<header>..." + neverMark + "folder...");
            else
                t.neverThrough.push_back(r);
        } else {
            errors.push_back(where + "not a rule: " + line);
        }
    }
    return t;
}

struct Include {
    // Counted from 1, for the "path:line" at the head of a message.
    int line;
    // True for <name>. Such an include is never looked up beside the including file.
    bool angle;
    std::string name;
};

std::vector<Include> Includes(const std::string& text) {
    // Anchored at the start of the line, so an include behind // does not match. Blanks are
    // allowed around the #. The first group holds the opening sign and the second the bare name.
    // The regex is static because building it for each file would be slow.
    static const std::regex re(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        std::smatch m;
        if (std::regex_search(line, m, re)) out.push_back({n, m[1] == "<", m[2]});
    }
    return out;
}

// Decides which files a "never through headers" row judges; the scan uses it as well to choose
// what to read.
bool IsHeader(const std::string& path) {
    auto ext = fs::path(path).extension();
    return ext == ".h" || ext == ".hpp" || ext == ".inl";
}

class Checker {
public:
    Checker(const LayerTable& table, const Tree& tree) : t_(table) {
        // The include lines are taken out once here, and the tree's text is not needed afterwards.
        // A file without includes still gets an entry, so Resolve can find it as a neighbour.
        for (const auto& [path, text] : tree) includes_[path] = Includes(text);
    }

    std::vector<std::string> Violations() {
        // Cleared here, and the counts below are local, so a second call gives the same list
        // instead of adding to the first.
        out_.clear();
        CheckTable();
        std::map<std::pair<size_t, size_t>, int> used;  // (rule, place) -> matching includes
        for (const auto& [path, incs] : includes_) {
            for (const Include& inc : incs) {
                std::string at = path + ":" + std::to_string(inc.line) + ": ";
                // A path of ours is judged by the arrow rows, and a system or third-party header
                // by the "only in" rows. No include line goes through both.
                std::optional<std::string> target = Resolve(path, inc);
                if (target)
                    CheckArrow(at, path, *target);
                else
                    CheckOnlyIn(at, path, inc, used);
            }
        }
        for (size_t r = 0; r < t_.onlyIn.size(); ++r)
            for (size_t p = 0; p < t_.onlyIn[r].places.size(); ++p)
                if (!used[{r, p}])
                    out_.push_back("README.md layers block: " + t_.onlyIn[r].places[p] + " includes none of " +
                                   Joined(t_.onlyIn[r].patterns, "<", ">") + " any more; drop it from the rule");
        for (const NeverThrough& rule : t_.neverThrough) CheckNeverThrough(rule);
        return out_;
    }

private:
    /// The arrow row that owns a path and the folder that counts as the path's own.
    struct Owner {
        const Arrow* arrow = nullptr;
        std::string own;
    };

    Owner OwnerOf(const std::string& path) const {
        Owner best;
        for (const Arrow& a : t_.arrows) {
            bool wildcard = a.folder.size() > 2 && a.folder.compare(a.folder.size() - 2, 2, "/*") == 0;
            std::string own = a.folder;
            if (wildcard) {
                std::string parent = a.folder.substr(0, a.folder.size() - 1);
                // For "toys/pop_it/Poppop.h" the search starts after "toys/" and finds the slash
                // behind "pop_it", which makes "toys/pop_it" the own folder. A file directly in
                // toys/ has no such slash, so the wildcard row does not own it.
                size_t slash = path.find('/', parent.size());
                if (!StartsWith(path, parent) || slash == std::string::npos) continue;
                own = path.substr(0, slash);
            } else if (!StartsWith(path, own + "/")) {
                continue;
            }
            // The deepest folder wins; a named row (toys/kit) over the wildcard row (toys/*).
            if (!best.arrow || own.size() > best.own.size() || (own.size() == best.own.size() && !wildcard))
                best = {&a, own};
        }
        return best;
    }

    /// Our file an include names (from the root, or next to the includer), or none for a
    /// system or third-party header.
    std::optional<std::string> Resolve(const std::string& includer, const Include& inc) const {
        // A name without a slash is taken whole, since find then gives npos.
        const std::string top = inc.name.substr(0, inc.name.find('/'));
        for (const char* s : kScanned)
            if (top == s) return fs::path(inc.name).lexically_normal().generic_string();
        if (inc.angle) return std::nullopt;
        // From toys/push_pop/Bubble.cpp, "../pop_it/Poppop.h" becomes "toys/pop_it/Poppop.h", so a
        // relative path cannot hide an include of another toy. A name that fits no scanned file is
        // handled as an outside header.
        std::string near = (fs::path(includer).parent_path() / inc.name).lexically_normal().generic_string();
        if (includes_.count(near)) return near;
        return std::nullopt;
    }

    void CheckTable() {
        for (const Arrow& a : t_.arrows)
            for (const std::string& to : a.mayInclude)
                if (to != "*" && !OwnerOf(to + "/x").arrow)
                    out_.push_back("README.md layers block: " + a.folder + " -> " + to + ": no row owns " + to);
    }

    void CheckArrow(const std::string& at, const std::string& path, const std::string& target) {
        Owner from = OwnerOf(path);
        if (!from.arrow) {
            out_.push_back(at + "no row of the README layers block owns this file");
            return;
        }
        // The slash keeps a folder from matching a longer name, such as "toys/pop" against
        // "toys/pop_it/Poppop.h".
        if (StartsWith(target, from.own + "/")) return;
        for (const std::string& to : from.arrow->mayInclude)
            if (to == "*" || StartsWith(target, to + "/")) return;
        // Reached when the include is already known to break the row. The target's owner just
        // selects the wording, so that one toy including another gets its own message.
        Owner to = OwnerOf(target);
        const auto& allowed = from.arrow->mayInclude;
        std::string why = from.arrow->folder == "toys/*" && to.arrow && to.arrow->folder == "toys/*"
                              ? "a toy never includes another toy (" + to.own + ")"
                              : from.arrow->folder + " may include only its own folder" +
                                    (allowed.empty() ? "" : " and " + Joined(allowed, "", ""));
        out_.push_back(at + "includes \"" + target + "\": " + why);
    }

    static bool InPlace(const std::string& path, const std::string& place) {
        // place must not be empty, because back() needs a character. The places come from Words,
        // which gives no empty words.
        return place.back() == '/' ? StartsWith(path, place) : path == place;
    }

    void CheckOnlyIn(const std::string& at, const std::string& path, const Include& inc,
                     std::map<std::pair<size_t, size_t>, int>& used) {
        for (size_t r = 0; r < t_.onlyIn.size(); ++r) {
            const OnlyIn& rule = t_.onlyIn[r];
            if (!Matches(rule.patterns, inc.name)) continue;
            bool allowed = false;
            for (size_t p = 0; p < rule.places.size(); ++p)
                if (InPlace(path, rule.places[p])) {
                    ++used[{r, p}];
                    allowed = true;
                }
            if (!allowed)
                out_.push_back(at + "includes <" + inc.name + ">, which only " + Joined(rule.places, "", "") +
                               " may include; go through an engine interface instead");
        }
    }

    /// The include chain from a file to a line that includes a matching header, if any.
    std::optional<std::string> Reaches(const std::string& path, const std::vector<std::string>& patterns,
                                       std::set<std::string>& seen) const {
        auto file = includes_.find(path);
        // A file outside the tree ends the walk. A file seen before does too, which stops include
        // cycles and saves repeated work: an earlier visit found no chain there, or is still under
        // way further up.
        if (file == includes_.end() || !seen.insert(path).second) return std::nullopt;
        for (const Include& inc : file->second) {
            std::string at = path + ":" + std::to_string(inc.line);
            if (auto target = Resolve(path, inc)) {
                // The chain is put together on the way back, each file adding its own "path:line"
                // in front. The walk is depth first and stops at the first match, so the chain
                // need not be the shortest.
                if (auto rest = Reaches(*target, patterns, seen)) return at + " -> " + *rest;
            } else if (Matches(patterns, inc.name)) {
                return at + " <" + inc.name + ">";
            }
        }
        return std::nullopt;
    }

    void CheckNeverThrough(const NeverThrough& rule) {
        for (const auto& [path, incs] : includes_) {
            if (!IsHeader(path)) continue;
            bool covered = false;
            // Headers outside the named folders are not judged themselves, but Reaches still walks
            // through them, so a covered header is caught for what they include.
            for (const std::string& f : rule.folders) covered = covered || StartsWith(path, f + "/");
            if (!covered) continue;
            // Fresh for each header. A shared set would cut the walk short at files an earlier
            // header had visited, and that header's chain would go unreported.
            std::set<std::string> seen;
            if (auto chain = Reaches(path, rule.patterns, seen))
                out_.push_back(path + ": a header of " + Joined(rule.folders, "", "") + " reaches " +
                               Joined(rule.patterns, "<", ">") + " (" + *chain +
                               "); move that include into a .cpp file or behind a forward declaration");
        }
    }

    static bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
        for (const std::string& p : patterns)
            if (Glob(p.c_str(), name.c_str())) return true;
        return false;
    }

    static std::string Joined(const std::vector<std::string>& words, const char* pre, const char* post) {
        std::string s;
        for (const std::string& w : words) s += (s.empty() ? "" : " ") + (pre + w + post);
        return s;
    }

    // Held by reference, not copied.
    const LayerTable& t_;
    // Sorted by path, so messages come in the same order on each run.
    std::map<std::string, std::vector<Include>> includes_;
    std::vector<std::string> out_;
};

std::string ReadAll(const fs::path& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text,
    // which for the README ends in the "no ```layers block" error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kRoot = FB_SOURCE_DIR;

LayerTable ReadmeTable() {
    std::vector<std::string> errors;
    LayerTable t = ParseTable(ReadAll(kRoot / "README.md"), errors);
    // ADD_FAILURE does not stop the test, so each bad row is listed and the rows that did parse
    // are still used.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return t;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

TEST(LayerTest, EveryIncludeOfTheTreeKeepsTheReadmeTable) {
    LayerTable table = ReadmeTable();
    // Without arrow rows no file has an owner, and the real cause would drown in one message per
    // include of ours.
    ASSERT_FALSE(table.arrows.empty());
    Tree tree;
    for (const char* top : kScanned) {
        // The directory iterator throws on a folder that does not exist, so an absent one is
        // skipped.
        if (!fs::exists(kRoot / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
            auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".cc" || IsHeader(e.path().string())))
                tree[fs::relative(e.path(), kRoot).generic_string()] = ReadAll(e.path());
        }
    }
    // A wrong root would leave no include lines to judge, so a file known to exist must have been
    // found first.
    ASSERT_TRUE(tree.count("engine/physics/PhysicsWorld.cpp")) << "the scan found no tree under " << kRoot;
    auto v = Checker(table, tree).Violations();
    EXPECT_TRUE(v.empty()) << v.size() << " include lines break the layer table in README.md:" << Listed(v);
}

// The README's own table over a small tree that keeps it, with one planted include per case.
TEST(LayerTest, ThePlantedIncludeOfEachCaseIsCaught) {
    // The outside headers here keep the places of the "only in" rows in use; without them those
    // places would be reported as stale. Some included files, such as shell/boot/Boot.h, are
    // absent because their paths are enough.
    const Tree clean = {
        {"engine/backends/sdl/Window.cpp", "#include <SDL2/SDL.h>\n"},
        {"engine/backends/gl/Gl.cpp", "#include <GL/glcorearb.h>\n"},
        {"engine/physics/PhysicsWorld.cpp", "#include <btBulletDynamicsCommon.h>\n#include <LinearMath/btScalar.h>\n"},
        {"engine/json/Record.h", "#include <string>\n"},
        {"engine/json/Record.cpp", "#include \"engine/json/Record.h\"\n#include <nlohmann/json.hpp>\n"},
        {"ui/views/ViewMgr.h", "#include \"engine/json/Record.h\"\n"},
        {"ads/AdMgr.h", "#include \"app/data/Data.h\"\n"},
        {"app/data/Data.h", "#include \"core/Singleton.h\"\n"},
        {"app/settings/GameSettingMgr.h", "#include \"app/data/Data.h\"\n"},
        {"core/Singleton.h", "#include \"engine/json/Record.h\"\n"},
        {"toys/kit/Pick.h", "#include \"engine/json/Record.h\"\n"},
        {"toys/pop_it/Poppop.h", "#include \"toys/kit/Pick.h\"\n"},
        {"toys/push_pop/Bubble.cpp",
         "#include \"toys/push_pop/Bubble.h\"\n#include \"Bubble.h\"\n#include \"toys/kit/Pick.h\"\n"
         "#include \"app/settings/GameSettingMgr.h\"\n#include \"core/Singleton.h\"\n"},
        {"toys/push_pop/Bubble.h", "#include <vector>\n#include \"engine/math/Json.h\"\n"},
        {"engine/math/Json.h", "#include <string>\n"},
        {"shell/boot/Boot.cpp", "#include \"ui/views/ViewMgr.h\"\n#include \"ads/AdMgr.h\"\n"},
        {"apps/fidgetbox/main.cpp", "#include \"toys/pop_it/Poppop.h\"\n#include \"shell/boot/Boot.h\"\n"},
    };
    struct Case {
        const char* file;
        const char* line;
        const char* caught;  // part of the message; empty: allowed
    };
    const Case cases[] = {
        {"engine/scene/Scene.cpp", "#include \"ui/views/ViewMgr.h\"",
         "includes \"ui/views/ViewMgr.h\": engine may include only its own folder"},
        {"toys/push_pop/Bubble.cpp", "#include <SDL2/SDL.h>", "includes <SDL2/SDL.h>, which only engine/backends/"},
        {"toys/push_pop/Bubble.cpp", "#include \"toys/pop_it/Poppop.h\"",
         "a toy never includes another toy (toys/pop_it)"},
        {"toys/push_pop/Bubble.cpp", "#include \"../pop_it/Poppop.h\"",
         "a toy never includes another toy (toys/pop_it)"},
        {"toys/push_pop/Bubble.cpp", "#include \"app/data/Data.h\"", "toys/* may include only"},
        {"toys/kit/Pick.cpp", "#include \"toys/push_pop/Bubble.h\"", "toys/kit may include only"},
        {"ui/views/View.cpp", "#include \"shell/boot/Boot.h\"", "ui may include only"},
        {"ads/AdMgr.cpp", "#include \"ui/views/ViewMgr.h\"", "ads may include only"},
        {"app/data/Data.cpp", "#include \"ads/AdMgr.h\"", "app may include only"},
        {"shell/home/Home.cpp", "#include \"toys/kit/Pick.h\"", "shell may include only"},
        {"sdk/ads/Ad.cpp", "#include \"core/Singleton.h\"", "sdk may include only"},
        {"ui/views/ViewMgr.cpp", "#include <GLES3/gl3.h>", "includes <GLES3/gl3.h>, which only engine/backends/"},
        {"engine/render/Renderer.cpp", "#include <GL/gl.h>", "includes <GL/gl.h>, which only engine/backends/"},
        {"engine/physics/Collider.cpp", "#include <BulletCollision/btShape.h>",
         "which only engine/physics/PhysicsWorld.cpp"},
        {"engine/physics/Collider.cpp", "#include <bullet/btBulletDynamicsCommon.h>",
         "which only engine/physics/PhysicsWorld.cpp"},
        {"engine/math/Json.h", "#include <nlohmann/json.hpp>",
         "toys/push_pop/Bubble.h: a header of core app ui ads shell toys reaches <nlohmann/*> "
         "(toys/push_pop/Bubble.h:2 -> engine/math/Json.h:2 <nlohmann/json.hpp>)"},
        {"app/settings/GameSettingMgr.h", "#include <nlohmann/json_fwd.hpp>",
         "app/settings/GameSettingMgr.h: a header of"},
        {"ui/views/ViewMgr.cpp", "#include <nlohmann/json.hpp>", ""},
        {"ui/views/ViewMgr.cpp", "#include \"ads/AdMgr.h\"", ""},
        {"toys/push_pop/Bubble.cpp", "#include \"kits/hull/Hull.h\"", ""},
        {"apps/fidgetbox/Table.cpp", "#include \"toys/push_pop/Bubble.h\"", ""},
        {"engine/backends/gl/Context.cpp", "#include <SDL2/SDL_video.h>", ""},
    };
    LayerTable table = ReadmeTable();
    auto none = Checker(table, clean).Violations();
    // Checked first, since the cases below count messages and rely on the clean tree giving none.
    ASSERT_TRUE(none.empty()) << "the clean tree breaks the table:" << Listed(none);
    for (const Case& c : cases) {
        Tree planted = clean;
        planted[c.file] += std::string(c.line) + "\n";
        auto v = Checker(table, planted).Violations();
        if (!*c.caught) {
            EXPECT_TRUE(v.empty()) << c.file << ": " << c.line << Listed(v);
            continue;
        }
        // Exactly one message shows that the plant broke one rule and set off no other. The
        // assertion also guards the read of v[0].
        ASSERT_EQ(v.size(), 1u) << c.file << ": " << c.line << Listed(v);
        EXPECT_NE(v[0].find(c.caught), std::string::npos) << v[0];
    }

    // A place that no longer includes what its rule allows is reported, so the table stays true.
    Tree healed = clean;
    // The file keeps its path but loses its physics headers, so no include breaks a rule and the
    // one message left is about the unused place.
    healed["engine/physics/PhysicsWorld.cpp"] = "#include <vector>\n";
    auto stale = Checker(table, healed).Violations();
    ASSERT_EQ(stale.size(), 1u) << Listed(stale);
    EXPECT_NE(stale[0].find("engine/physics/PhysicsWorld.cpp includes none of <bullet/*>"), std::string::npos) << stale[0];
}

}  // namespace
}  // namespace fb
