/*
 * Exercises records that list their fields once in VisitFields and are written to JSON, read from
 * it, and reached by field name. Reading is forgiving: a value that can't be used becomes zero,
 * while text that can't be parsed gives a failure result and an all-zero record. The tests also
 * pin the nesting limit of ParseJsonText and the paths that FromJson reports for unusable values.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonText.h"
#include "engine/json/Record.h"
#include "engine/json/RecordJson.h"

namespace fb {
namespace {

// The record passes its own type to its base, which lets the base call the VisitFields template.
// Each call there pairs a JSON key with a reference to the member, and the order of the calls is
// the order of the keys in the output.
struct Inner : Record<Inner> {
    int32_t count = 0;
    std::string label;
    template <class V>
    void VisitFields(V&& v) {
        v("count", count);
        v("label", label);
    }
};

struct Outer : Record<Outer> {
    bool flag = false;
    double level = 0;
    // Allocated from the start, so the tests can reach through inner without a null check.
    std::shared_ptr<Inner> inner = std::make_shared<Inner>();
    template <class V>
    void VisitFields(V&& v) {
        // The key differs from the member's name and sorts last alphabetically, so output with
        // sorted keys would put inner first and fail the order test.
        v("zflag", flag);
        v("level", level);
        v("inner", inner);
    }
};

TEST(RecordTest, KeysComeOutInDeclarationOrder) {
    Outer o;
    o.flag = true;
    o.level = 1.0;
    o.inner->count = 3;
    o.inner->label = "hi";
    EXPECT_EQ(o.Serialize(), R"({"zflag":true,"level":1.0,"inner":{"count":3,"label":"hi"}})");
}

TEST(RecordTest, MissingWrongTypedAndUnknownKeysReadAsZero) {
    bool ok = false;
    // Wrong types don't make the parse fail: ok stays true, and 4.5 becomes 0 rather than being
    // cut to 4.
    auto o = Outer::Parse(R"({"zflag":"yes","level":2.5,"extra":1,"inner":{"count":4.5,"label":7}})", &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(o->flag);
    EXPECT_DOUBLE_EQ(o->level, 2.5);
    EXPECT_EQ(o->inner->count, 0);
    EXPECT_EQ(o->inner->label, "");
    // Integers that do not fit 32 bits read as zero, from either side and as unsigned JSON numbers.
    for (const char* count : {"9999999999", "-2147483649", "18446744073709551615", "4294967295"}) {
        // A bare cast to 32 bits would turn 4294967295 into -1, so the range has to be checked
        // before narrowing.
        auto big = Outer::Parse(std::string(R"({"inner":{"count":)") + count + "}}");
        EXPECT_EQ(big->inner->count, 0) << count;
    }
    EXPECT_EQ(Outer::Parse(R"({"inner":{"count":-2147483648}})")->inner->count, INT32_MIN);
    auto broken = Outer::Parse("{nope", &ok);
    EXPECT_FALSE(ok);
    ASSERT_NE(broken->inner, nullptr);  // never a null nested record
}

TEST(RecordTest, SerializedTextReadsBackIntoAnEqualRecord) {
    Outer o;
    o.flag = true;
    o.level = -0.5;
    o.inner->count = -7;
    o.inner->label = "a \"quoted\" label";
    Outer back;
    EXPECT_TRUE(back.Deserialize(o.Serialize()));
    // Comparing the serialized text covers the fields of both levels at once.
    EXPECT_EQ(back.Serialize(), o.Serialize());
    // A failed read overwrites the record too: flag was true from the read before.
    EXPECT_FALSE(back.Deserialize("[1, 2]"));  // not an object: all zero
    EXPECT_FALSE(back.flag);
    EXPECT_EQ(back.inner->label, "");
}

TEST(RecordTest, FieldsByNameWithExactTypes) {
    Outer o;
    std::any v;
    EXPECT_TRUE(o.SetField("level", 3.0));
    EXPECT_FALSE(o.SetField("level", 3));  // an int is not the field's double
    EXPECT_FALSE(o.SetField("nope", 3.0));
    ASSERT_TRUE(o.GetField("level", v));
    EXPECT_DOUBLE_EQ(std::any_cast<double>(v), 3.0);
    EXPECT_EQ(o.ChildRecord("inner"), o.inner.get());
    EXPECT_EQ(o.ChildRecord("level"), nullptr);
}

// Wraps the number 1 in the given brackets: two levels of "[" and "]" give "[[1]]".
std::string Nested(int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Tests the limit itself and one level beyond it. The expected message spells out 32, so it must
// change along with kMaxJsonDepth.
TEST(JsonTextTest, DocumentsNestedPastTheLimitAreUnreadable) {
    struct Case {
        std::string text;
        bool readable;
        const char* why;
    } cases[] = {
        {Nested(kMaxJsonDepth, "[", "]"), true, ""},
        {Nested(kMaxJsonDepth + 1, "[", "]"), false, "nested deeper than 32 levels"},
        {Nested(kMaxJsonDepth, "{\"a\":", "}"), true, ""},
        {"{\"info\":" + Nested(80000, "{\"a\":", "}") + "}", false, "nested deeper than 32 levels"},
        {Nested(80000, "[", "]"), false, "nested deeper than 32 levels"},
        {"{\"a\": [1, 2", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto j = ParseJsonText(c.text, &why);
        EXPECT_EQ(!j.is_discarded(), c.readable) << c.text.substr(0, 40);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 40);
    }
}

TEST(RecordTest, ADeeplyNestedTextReadsAsAllZero) {
    Outer o;
    o.level = 4.0;
    // The level of 2.0 comes before the part that is too deep, yet it is not kept: the result is
    // 0, neither 2 nor the old 4.
    EXPECT_FALSE(o.Deserialize("{\"level\":2.0,\"inner\":" + Nested(80000, "{\"count\":", "}") + "}"));
    EXPECT_DOUBLE_EQ(o.level, 0.0);
    EXPECT_EQ(o.inner->count, 0);
}

// Nested fields are named with a slash, as in inner/count. A null counts as unusable, a whole
// number is fine for a double, and a non-object in place of a record is reported once, without its
// fields.
TEST(RecordTest, ValuesThatCannotBeReadAreNamedByPath) {
    struct Case {
        const char* text;
        std::vector<std::string> mistyped;
    } cases[] = {
        {R"({"zflag":true,"level":1,"inner":{"count":2,"label":"x"}})", {}},
        {R"({"zflag":"no","inner":{"count":4.5,"label":7}})", {"zflag", "inner/count", "inner/label"}},
        {R"({"level":null,"inner":{"count":9999999999}})", {"level", "inner/count"}},
        {R"({"inner":5})", {"inner"}},
        {R"({"other":"x"})", {}},  // unknown keys are ignored, missing ones are fine
    };
    for (const Case& c : cases) {
        Outer o;
        std::vector<std::string> mistyped;
        FromJson(o, nlohmann::json::parse(c.text), &mistyped);
        EXPECT_EQ(mistyped, c.mistyped) << c.text;
    }
}

}  // namespace
}  // namespace fb
