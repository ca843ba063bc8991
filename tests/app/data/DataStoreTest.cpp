/*
 * Exercises the saved player document from its first creation through loading, writing and
 * recovery. Each test goes through the fixture's managers: MakeManagers loads whatever text sits
 * under the DataPlayer key, the data controller and model read or change the records, and Stored()
 * gives back the saved text for comparison. A test that needs particular saved text must therefore
 * set the key before it makes the managers. DataTrigger observers and the log are the other two
 * places where results are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ShellFixture.h"

namespace fb {
namespace {

using DataStoreTest = test::ShellTest;

// The adjacent literals join into one text that is compared character for character, so key order,
// the absence of spaces and the spelling 1.0 for musicnumber all count. A new or reordered stored
// field needs the same change here.
const char* kFirstRun =
    R"({"info":{"isfirstplay":true,"removead":false,"vibrate":true,"sound":true,"israte":false,"musicnumber":1.0,)"
    R"("seasonumber":0},"appinfor":{"version_name":"1.0.0","version_code":"1","admob_show_banner":"1",)"
    R"("admob_show_inter":"1","admob_show_native":"0","admob_show_reward":"0","inter_start":"0","inter_delay":"30",)"
    R"("admob_banner":"house/banner/main","admob_inter":"house/interstitial/main","admob_native":"house/native/main",)"
    R"("admob_reward":"house/reward/main","admob_account":"fidgetbox-house","product":"android_fidgetbox",)"
    R"("update_mode":"0","update_tile":"New Version Available","update_message":"not-have",)"
    R"("update_action":"Update Now!","update_link":"not-have"}})";

// The callback copies the saved text at the moment it runs. Since storedAtCallback starts empty,
// the comparison fails both when the callback comes before the save and when it never comes.
TEST_F(DataStoreTest, FirstRunStoresTheFirstRunDocumentBeforeCallingBack) {
    MakeManagers(false);
    std::string storedAtCallback;
    data->InitData([&] { storedAtCallback = Stored(); });
    EXPECT_EQ(storedAtCallback, kFirstRun);
    auto info = data->GetPlayerInfo();
    EXPECT_TRUE(info->sound && info->vibrate && info->isfirstplay);
    EXPECT_FALSE(data->IsRemoveAds());
    EXPECT_EQ(data->GetAppInfo()->inter_delay, "30");
}

TEST_F(DataStoreTest, StoredDocumentsLoadForgivingly) {
    Prefs::SetString("DataPlayer", R"({"info":{"sound":true,"vibrate":true,"seasonumber":4,"junk":1},"other":{}})");
    MakeManagers();
    auto info = data->GetPlayerInfo();
    EXPECT_TRUE(info->sound);
    EXPECT_FALSE(info->removead);  // missing key: zero value
    EXPECT_EQ(info->seasonumber, 4);
    EXPECT_EQ(data->GetAppInfo()->inter_delay, "");  // missing record: all fields empty
    data->UpdateInfo(info);
    EXPECT_EQ(Stored().find("junk"), std::string::npos);  // extra keys go on the next save
    EXPECT_EQ(Stored().find("other"), std::string::npos);
}

// Each wrong value falls back on its own and its neighbours still load: in the first row vibrate
// reads false while seasonumber stays 3. A fraction does not fit an integer field, so 2.5 reads as
// 0, but the whole number 1 is accepted for musicnumber as 1.0. Absent keys, such as sound in
// these rows, are not reported.
TEST_F(DataStoreTest, ValuesOfTheWrongTypeReadAsZeroWithOneWarningNamingThem) {
    struct Case {
        const char* stored;
        const char* paths;  // empty: no warning
        bool vibrate;
        int32_t seasonumber;
        double musicnumber;
    } cases[] = {
        {R"({"info":{"vibrate":"no","seasonumber":3,"musicnumber":0.5}})", "info/vibrate", false, 3, 0.5},
        {R"({"info":{"vibrate":true,"musicnumber":"1","seasonumber":2.5},"appinfor":{"inter_delay":30}})",
         "info/musicnumber, info/seasonumber, appinfor/inter_delay", true, 0, 0.0},
        {R"({"info":{"vibrate":true,"seasonumber":3,"musicnumber":1}})", "", true, 3, 1.0},
    };
    for (const Case& c : cases) {
        Prefs::SetString("DataPlayer", c.stored);
        // Clearing before the managers load the text keeps an earlier row's warning out of this
        // row's counts.
        Log::Clear();
        MakeManagers();
        auto info = data->GetPlayerInfo();
        EXPECT_EQ(info->vibrate, c.vibrate) << c.stored;
        EXPECT_EQ(info->seasonumber, c.seasonumber) << c.stored;
        EXPECT_DOUBLE_EQ(info->musicnumber, c.musicnumber) << c.stored;
        EXPECT_EQ(Log::Count(LogLevel::Error), 0) << c.stored;
        // Two bad values or three still give a single warning, with the paths joined by commas in
        // its text.
        EXPECT_EQ(Log::Count(LogLevel::Warning), *c.paths ? 1 : 0) << c.stored;
        if (*c.paths) {
            EXPECT_EQ(Log::Count("The stored player data has values of the wrong type at " + std::string(c.paths) +
                                 "; they read as false, 0 or empty text."),
                      1)
                << c.stored;
        }
    }
}

// One write to a leaf runs in a fixed order: the caller's callback, the observers of the parent
// path, the observers of the leaf, then the save. Observers already see the new value in the
// record they are handed, while the saved text is still the old one.
TEST_F(DataStoreTest, WritesNotifyRootFirstAfterTheCallbackAndBeforeTheSave) {
    MakeManagers();
    std::vector<std::string> order;
    std::string before = Stored();
    DataTrigger::RegisterValueChange("info", this, [&](const std::any& v) {
        // The cast must name the exact type held: the parent path delivers a shared pointer to the
        // record and the leaf a plain bool. Another type would throw std::bad_any_cast.
        auto rec = std::any_cast<std::shared_ptr<PlayerInfo>>(v);
        order.push_back(std::string("info removead=") + (rec->removead ? "1" : "0"));
        EXPECT_EQ(Stored(), before);
    });
    DataTrigger::RegisterValueChange("info/removead", this, [&](const std::any& v) {
        order.push_back(std::string("leaf ") + (std::any_cast<bool>(v) ? "1" : "0"));
    });
    EXPECT_TRUE(model->UpdateData("info/removead", true, [&] { order.push_back("callback"); }));
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "info removead=1", "leaf 1"}));
    EXPECT_NE(Stored().find("\"removead\":true"), std::string::npos);
}

TEST_F(DataStoreTest, RegistrationsCountAndUnregisterRemovesThemAll) {
    MakeManagers();
    int calls = 0;
    // Only the address of this variable matters; it is the key under which both registrations are
    // filed and later removed.
    int owner = 0;
    DataTrigger::RegisterValueChange("info", &owner, [&](const std::any&) { ++calls; });
    DataTrigger::RegisterValueChange("info", &owner, [&](const std::any&) { ++calls; });
    data->UpdateInfo(data->GetPlayerInfo());  // nothing changed: still notifies and stores
    EXPECT_EQ(calls, 2);
    DataTrigger::UnRegisterValueChange("info", &owner);
    data->UpdateInfo(data->GetPlayerInfo());
    EXPECT_EQ(calls, 2);
}

// Comparing the shared pointers shows that both reads return the same object, not equal copies. A
// change made through one is seen at once through the other, but reaches the saved text only with
// UpdateInfo.
TEST_F(DataStoreTest, ReadsShareTheStoredRecordUntilTheNextWrite) {
    MakeManagers();
    auto a = data->GetPlayerInfo();
    auto b = data->GetPlayerInfo();
    EXPECT_EQ(a, b);
    a->seasonumber = 9;
    EXPECT_EQ(b->seasonumber, 9);
    EXPECT_EQ(Stored().find("\"seasonumber\":9"), std::string::npos);
    data->UpdateInfo(a);
    EXPECT_NE(Stored().find("\"seasonumber\":9"), std::string::npos);
}

TEST_F(DataStoreTest, BadPathsAndTypesChangeNothing) {
    MakeManagers();
    int calls = 0;
    DataTrigger::RegisterValueChange("info", this, [&](const std::any&) { ++calls; });
    std::string before = Stored();
    // The first two rows name a field and a record that do not exist. The last two name real
    // fields with a value of another type: std::any does not convert, so an int does not pass for
    // a bool, nor the double 2.0 for an integer.
    struct Case { const char* path; std::any value; } cases[] = {
        {"info/nosuchfield", true}, {"nosuch/removead", true}, {"info/removead", 3}, {"info/seasonumber", 2.0}};
    // The callback and the observer share one counter, so zero afterwards proves that a refused
    // write ran neither.
    for (auto& c : cases) EXPECT_FALSE(model->UpdateData(c.path, c.value, [&] { ++calls; })) << c.path;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(model->ReadData<bool>("info/nothing"));
}

TEST_F(DataStoreTest, UnreadableStoredTextIsKeptAsideAndFirstRunValuesServe) {
    // 80,000 levels under "info" once overflowed the stack while the document was read.
    std::string deep = R"({"info":)";
    // The outer object and these 80,000 make 80,001 open braces, which the next line closes
    // exactly. The text is thus valid JSON and is turned down for its depth, not for its syntax.
    for (int i = 0; i < 80000; ++i) deep += R"({"a":)";
    deep += "1" + std::string(80001, '}');
    // The texts fail at different stages: not JSON, not an object, an info that is not an object,
    // no info at all, and too deep.
    for (const std::string& bad :
         {std::string("{not json"), std::string("[1,2]"), std::string(R"({"info":5})"), std::string("{}"), deep}) {
        Prefs::SetString("DataPlayer", bad);
        Log::Clear();
        MakeManagers();
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << bad.substr(0, 20);
        EXPECT_EQ(Stored(), kFirstRun) << bad.substr(0, 20);
        bool kept = false;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("DataPlayer.bad-", 0) == 0) {
                std::ifstream in(e.path());
                std::string text((std::istreambuf_iterator<char>(in)), {});
                // The copy set aside must equal the rejected text in full; a file with the right
                // name alone is not enough.
                kept = kept || text == bad;
                // Removed so that the next round finds only the copy made for its own text.
                std::filesystem::remove(e.path());
            }
        EXPECT_TRUE(kept) << bad.substr(0, 20);
        EXPECT_TRUE(settings->IsSoundOn());
    }
}

// A tail that is not a number gives 0 instead of throwing.
TEST(KeyHelpersTest, ToKeyAndFromKey) {
    EXPECT_EQ(MethodExpension::ToKey(5), "K_5");
    EXPECT_EQ(MethodExpension::FromKey("K_17"), 17);
    EXPECT_EQ(MethodExpension::FromKey("K_x"), 0);
}

}  // namespace
}  // namespace fb
