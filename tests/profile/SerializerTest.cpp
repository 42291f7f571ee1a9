/*
 * Pins the tagged JSON that OrvaneSerializier writes and how it reads that text back, either as a
 * named C++ type or as a std::any chosen by the "$type" tag. Plain values, enums and lists are
 * wrapped in "$content", while objects and maps carry their members beside the tag. Values that
 * cannot be built come back empty with a warning, but text that is not JSON throws. The local
 * enums and struct are made known through template specializations, which have to precede their
 * first use.
 */
#include "foundation/LevelsProfile.h"
#include "foundation/OrvaneSerializier.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

enum class Mood : int { Calm = 0, Angry = 1 };
// The members are single bits, so 3 is Read and Write together.
enum class Access : int { None = 0, Read = 1, Write = 2 };

struct Pair {
    int32_t a = 0;
    std::string b;
};

} // namespace

// A specialization cannot be declared inside the unnamed namespace, which is why that namespace
// closes above and these stand at global scope.
template <> struct sky::EnumMembers<Mood> {
    static constexpr std::pair<Mood, std::string_view> list[] = {{Mood::Calm, "Calm"},
                                                                 {Mood::Angry, "Angry"}};
};
// This text becomes the "$type" tag. It is independent of the C++ name, and changing it would stop
// stored texts from matching.
template <> struct EnumDescription<Mood> { static constexpr const char* Name = "Game.Npc+Mood"; };
template <> struct sky::EnumMembers<Access> {
    static constexpr std::pair<Access, std::string_view> list[] = {
        {Access::None, "None"}, {Access::Read, "Read"}, {Access::Write, "Write"}};
};
template <> struct EnumDescription<Access> {
    static constexpr const char* Name = "Game.Access";
    // Lets a value without a name of its own be written as its parts: 3 becomes "Read,Write".
    static constexpr bool Flags = true;
};
template <> struct ObjectDescription<Pair> {
    static constexpr const char* Name = "Game.Pair";
    // The strings are the JSON keys, each tied to the struct member it fills.
    static void Fields(FieldList<Pair>& f) {
        f.Add("a", &Pair::a);
        f.Add("b", &Pair::b);
    }
};

TEST(SerializerTest, WritesTheTaggedTextOfEveryKind) {
    LevelInfo level;
    level._starsCount = 2;
    level._isAvailable = true;
    // Pairs of written and expected text. Whole floating-point numbers keep ".0", 0.1f is written
    // as the short 0.1 rather than its longer exact value, and large numbers use the form 1E+20.
    // An empty std::any and nullptr both become a bare null with no tag.
    const std::pair<std::string, std::string> cases[] = {
        {OrvaneSerializier::JSONSerialize(int32_t{5}), R"({"$content":5,"$type":"System.Int32"})"},
        {OrvaneSerializier::JSONSerialize(int64_t{5}), R"({"$content":5,"$type":"System.Int64"})"},
        {OrvaneSerializier::JSONSerialize(true), R"({"$content":true,"$type":"System.Boolean"})"},
        {OrvaneSerializier::JSONSerialize(0.5f), R"({"$content":0.5,"$type":"System.Single"})"},
        {OrvaneSerializier::JSONSerialize(1.0f), R"({"$content":1.0,"$type":"System.Single"})"},
        {OrvaneSerializier::JSONSerialize(0.1f), R"({"$content":0.1,"$type":"System.Single"})"},
        {OrvaneSerializier::JSONSerialize(1.0), R"({"$content":1.0,"$type":"System.Double"})"},
        {OrvaneSerializier::JSONSerialize(0.1), R"({"$content":0.1,"$type":"System.Double"})"},
        {OrvaneSerializier::JSONSerialize(1e20f), R"({"$content":1E+20,"$type":"System.Single"})"},
        {OrvaneSerializier::JSONSerialize("abc"), R"({"$content":"abc","$type":"System.String"})"},
        {OrvaneSerializier::JSONSerialize("a\"b\n"), R"({"$content":"a\"b\n","$type":"System.String"})"},
        {OrvaneSerializier::JSONSerialize(Mood::Angry), R"({"$content":"Angry","$type":"Game.Npc+Mood"})"},
        {OrvaneSerializier::JSONSerialize(static_cast<Access>(3)),
         R"({"$content":"Read,Write","$type":"Game.Access"})"},
        {OrvaneSerializier::JSONSerialize(level),
         R"({"_starsCount":2,"_isAvailable":true,"$type":"LevelInfo"})"},
        {OrvaneSerializier::JSONSerialize(std::vector<int32_t>{1, 2}),
         R"({"$content":[1,2],"$type":"System.Int32[]"})"},
        {OrvaneSerializier::JSONSerialize(std::any{}), "null"},
        {OrvaneSerializier::JSONSerialize(nullptr), "null"},
    };
    for (auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(SerializerTest, ReadsBackWhatItWrote) {
    Pair p{7, "x"};
    auto back = OrvaneSerializier::JSONDeserialize<Pair>(OrvaneSerializier::JSONSerialize(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->a, 7);
    EXPECT_EQ(back->b, "x");

    // No type is asked for here, so the "System.Single" tag alone decides that a float, not a
    // double, comes back.
    std::any general = OrvaneSerializier::JSONDeserialize(OrvaneSerializier::JSONSerialize(0.1f));
    ASSERT_EQ(general.type(), typeid(float));
    EXPECT_EQ(std::any_cast<float>(general), 0.1f);
    // Flag members read joined with or without a space after the comma.
    for (const char* text : {R"({"$content":"Write,Read","$type":"Game.Access"})",
                             R"({"$content":"Read, Write","$type":"Game.Access"})"})
        EXPECT_EQ(OrvaneSerializier::JSONDeserialize<Access>(text), static_cast<Access>(3)) << text;

    // Members are matched by name, in any order, and untagged texts read as the asked type.
    auto swapped = OrvaneSerializier::JSONDeserialize<Pair>(R"({"b":"y","$type":"Game.Pair","a":3})");
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->a, 3);
    // The text has no "b"; a missing member does not make the read fail.
    EXPECT_EQ(OrvaneSerializier::JSONDeserialize<Pair>(R"({"a":4})")->a, 4);
}

TEST(SerializerTest, GeneralValuesKeepTheirOrderAndTags) {
    GeneralMap map;
    // "z" goes in before "a" so that a map sorting its keys would be caught.
    map.entries.emplace_back("z", std::any(int32_t{1}));
    map.entries.emplace_back(
        "a", std::any(std::vector<std::any>{std::any(std::string("Range")), std::any(60.0f)}));
    std::string text = OrvaneSerializier::JSONSerialize(map);
    // List elements each carry their own tag inside the tagged list, and the map's own tag comes
    // after its entries.
    EXPECT_EQ(text,
              R"({"z":{"$content":1,"$type":"System.Int32"},"a":{"$content":[{"$content":"Range","$type":)"
              R"("System.String"},{"$content":60.0,"$type":"System.Single"}],"$type":"System.Object[]"},)"
              R"("$type":"System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]"})");
    auto back = OrvaneSerializier::JSONDeserialize<GeneralMap>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), 2u);
    EXPECT_EQ(back->entries[0].first, "z");
    auto& list = std::any_cast<const std::vector<std::any>&>(*back->Find("a"));
    // The cast throws unless the element is exactly a float, so this also checks that tags inside
    // a list are honoured.
    EXPECT_EQ(std::any_cast<float>(list[1]), 60.0f);

    // Untagged JSON reads as plain general values.
    std::any plain = OrvaneSerializier::JSONDeserialize(R"({"k":[1,2.5,"s",true,null]})");
    auto& m = std::any_cast<const GeneralMap&>(plain);
    auto& items = std::any_cast<const std::vector<std::any>&>(*m.Find("k"));
    // Without tags, whole numbers become int64_t, fractions double, and null an empty std::any.
    EXPECT_EQ(std::any_cast<int64_t>(items[0]), 1);
    EXPECT_EQ(std::any_cast<double>(items[1]), 2.5);
    EXPECT_FALSE(items[4].has_value());
}

TEST(SerializerTest, ReferencesResolveToTheTaggedObject) {
    auto v = OrvaneSerializier::JSONDeserialize<std::vector<Pair>>(
        R"({"$content":[{"$id":"1","a":5,"b":"q","$type":"Game.Pair"},{"$ref":"1"}],"$type":"Game.Pair[]"})");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 2u);
    // The second element is only a "$ref", yet it ends up with the same values as the first, which
    // defined "$id" 1.
    EXPECT_EQ((*v)[1].a, 5);
    EXPECT_EQ((*v)[1].b, "q");
}

// A "$ref" copies what it points at, so each level of an object referring twice to the one before doubles
// the value; past a fixed multiple of the text the value is refused instead of exhausting memory.
TEST(SerializerTest, ReferencesCannotGrowAValueFarPastItsText) {
    // Builds a list of levels + 1 objects in which object i refers twice to object i - 1. Written
    // out in full, object i contains 2^i copies of object 0, so 24 levels would mean 16,777,216
    // copies in the last object alone.
    auto nested = [](int levels) {
        std::string text =
            R"({"$id":"0","$type":"System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]"})";
        std::string items = "[" + text;
        for (int i = 1; i <= levels; ++i)
            items += R"(,{"$id":")" + std::to_string(i) + R"(","a":{"$ref":")" + std::to_string(i - 1) +
                     R"("},"b":{"$ref":")" + std::to_string(i - 1) + R"("}})";
        return items + "]";
    };
    sky::LogCapture log;
    EXPECT_FALSE(OrvaneSerializier::JSONDeserialize(nested(24)).has_value());
    EXPECT_TRUE(log.Contains(sky::LogLevel::Warning,
                             "OrvaneSerializier: cannot read the value: its \"$ref\"s "
                             "make it more than 16 times as large as its text"));
    // A few levels stay within the bound and read whole.
    std::any shallow = OrvaneSerializier::JSONDeserialize(nested(3));
    ASSERT_TRUE(shallow.has_value());
    auto& items = std::any_cast<const std::vector<std::any>&>(shallow);
    // Object 0 plus three levels. Expanded they hold 1, 3, 7 and 15 objects, 26 in all.
    ASSERT_EQ(items.size(), 4u);
    auto& top = std::any_cast<const GeneralMap&>(items[3]);
    // Follows "b" from level 3 to level 2, whose "a" must in turn hold level 1; this shows that
    // nested references were filled in as well.
    auto& below = std::any_cast<const GeneralMap&>(*top.Find("b"));
    EXPECT_NE(below.Find("a"), nullptr);
}

TEST(SerializerTest, RefusesWhatItCannotBuildAndSaysSo) {
    // An untyped read finds the type by its tag, so Pair must be registered for the second text to
    // fail on its member rather than on an unknown type.
    OrvaneSerializier::RegisterType<Pair>();
    const char* bad[] = {
        R"({"$content":1,"$type":"System.Diagnostics.Process"})", // unregistered type
        R"({"a":"not a number","$type":"Game.Pair"})",            // a member that does not fit
        R"({"$content":"Furious","$type":"Game.Npc+Mood"})",      // no such member
        R"({"$content":5000000000,"$type":"System.Int32"})",      // out of range
        R"({"$ref":"9"})",                                        // dangling reference
        R"({"$type":"System.Int32"})",                            // no content
    };
    // Needed for the same reason by the "Furious" text.
    OrvaneSerializier::RegisterType<Mood>();
    for (const char* text : bad) {
        // A new capture for each text, so the count below is one warning per refusal and not a
        // running total.
        sky::LogCapture log;
        EXPECT_FALSE(OrvaneSerializier::JSONDeserialize(text).has_value()) << text;
        EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1) << text;
    }
    // A well-built value of another type is nothing for a typed read, not a half-built one.
    sky::LogCapture log;
    EXPECT_FALSE(OrvaneSerializier::JSONDeserialize<Pair>(R"({"$content":5,"$type":"System.Int32"})"));
    EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1);
}

TEST(SerializerTest, MalformedTextThrowsTheParserError) {
    try {
        OrvaneSerializier::JSONDeserialize("");
        // Reached only if the call above did not throw.
        FAIL();
    } catch (const sky::JsonError& e) {
        EXPECT_STREQ(e.what(), "No input");
    }
    EXPECT_THROW(OrvaneSerializier::JSONDeserialize("{\"$content\":"), sky::JsonError);
    // Very deep nesting must end in the same error as other malformed text, not in a stack
    // overflow.
    EXPECT_THROW(OrvaneSerializier::JSONDeserialize(std::string(100000, '[')), sky::JsonError);
    // A bare null is valid JSON, so it gives an empty value instead of throwing.
    EXPECT_FALSE(OrvaneSerializier::JSONDeserialize("null").has_value());
}
