/*
 * Checks how BaseProfile turns typed values into JSON text in the preferences store and back. Put
 * and Text from the fixture write and read raw text under the same prefixed keys, so tests can
 * plant damaged data and see the exact stored form. A value is an object with $content and $type;
 * an array is one such value per index plus a length under its own key. The reading methods differ
 * in what they do when nothing usable is stored: ResolveValue stores and returns the default,
 * ResolveValueWitoutDefault returns an empty value, and GetValue throws.
 */
#include "ProfileFixture.h"

#include "character/PlayerInfoManager.h"
#include "foundation/LevelsProfile.h"
#include "platform/core/Log.h"

#include <cmath>
#include <limits>

TEST_F(ProfileTest, StoresUnderThePrefixAndFlushesEveryStore) {
    BaseProfile::StoreValue(int32_t{5}, "Coins");
    EXPECT_EQ(Text("Coins"), R"({"$content":5,"$type":"System.Int32"})");
    EXPECT_TRUE(BaseProfile::HasKey("Coins"));
    // The bare name must not exist in the store, since BaseProfile adds its prefix to each key it
    // is given.
    EXPECT_FALSE(sky::Prefs::HasKey("Coins"));
    EXPECT_EQ(store->flushCount(), 1);

    // The two volumes are stored as different types although both are set from a float: sound as a
    // double, music as a single. The texts pin this down, so a setter that changed its type would
    // be noticed.
    BaseProfile::SetSoundVolume(0.5f);
    EXPECT_EQ(Text("SoundVolume"), R"({"$content":0.5,"$type":"System.Double"})");
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.5f);
    BaseProfile::SetMusicVolume(1.0f);
    EXPECT_EQ(Text("MusicVolume"), R"({"$content":1.0,"$type":"System.Single"})");

    BaseProfile::ClearValue("Coins");
    EXPECT_FALSE(BaseProfile::HasKey("Coins"));
}

// The defaults are chosen to differ from the expected results, so a conversion that failed and
// fell back would show. Floats become integers by rounding halves to the even neighbour: 2.5 gives
// 2, 3.5 gives 4 and -2.5 gives -2. Blanks around a number in a string are ignored, and a true
// bool reads as 1 or as the text True.
TEST_F(ProfileTest, ReadsConvertBetweenPlainKinds) {
    Put("I3", R"({"$content":3,"$type":"System.Int32"})");
    Put("F25", R"({"$content":2.5,"$type":"System.Single"})");
    Put("F35", R"({"$content":3.5,"$type":"System.Single"})");
    Put("Fm25", R"({"$content":-2.5,"$type":"System.Double"})");
    Put("I0", R"({"$content":0,"$type":"System.Int32"})");
    Put("B", R"({"$content":true,"$type":"System.Boolean"})");
    Put("S12", R"({"$content":" 12 ","$type":"System.String"})");
    Put("L", R"({"$content":7,"$type":"System.Int64"})");

    EXPECT_EQ(BaseProfile::ResolveValue<float>("I3", -1.0f), 3.0f);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("F25", -1), 2);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("F35", -1), 4);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Fm25", -1), -2);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("B", -1), 1);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("S12", -1), 12);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("L", -1), 7);
    EXPECT_EQ(BaseProfile::ResolveValue<bool>("F25", false), true);
    EXPECT_EQ(BaseProfile::ResolveValue<std::string>("B", ""), "True");

    // A stored 0 is a usable false and must not be mistaken for a missing value, which would
    // return the default true. The text stays an Int32: converting on read does not rewrite the
    // entry in the requested type.
    int flushes = store->flushCount();
    EXPECT_FALSE(BaseProfile::ResolveValue<bool>("I0", true));
    EXPECT_EQ(Text("I0"), R"({"$content":0,"$type":"System.Int32"})");
    EXPECT_EQ(store->flushCount(), flushes); // a good read writes nothing
}

// Covers a missing key, broken JSON, a JSON null, a type name the reader does not know, an object
// of another class and a string that is no number. In all six the default is returned and also
// written over the old text, so the next read finds a good value.
TEST_F(ProfileTest, ResolveValueStoresItsDefaultWhenNothingUsableIsStored) {
    Put("Malformed", "{\"$content\":");
    Put("Null", "null");
    Put("Unknown", R"({"$content":1,"$type":"System.IO.File"})");
    Put("OtherClass", R"({"_starsCount":1,"_isAvailable":true,"$type":"LevelInfo"})");
    Put("NotANumber", R"({"$content":"abc","$type":"System.String"})");
    for (const char* key : {"Missing", "Malformed", "Null", "Unknown", "OtherClass", "NotANumber"}) {
        // A new capture for each key keeps the warning count for Unknown free of messages from the
        // other keys.
        sky::LogCapture log;
        EXPECT_EQ(BaseProfile::ResolveValue<int32_t>(key, 7), 7) << key;
        EXPECT_EQ(Text(key), R"({"$content":7,"$type":"System.Int32"})") << key;
        if (std::string(key) == "Unknown") {
            EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1);
        }
    }
}

// Broken text and a missing key both give zero and one log line with the full prefixed key. A
// stored null counts as a readable empty value and is not logged.
TEST_F(ProfileTest, ResolveValueWitoutDefaultYieldsEmptyValuesAndLogsUnreadableText) {
    Put("Malformed", "{");
    Put("Null", "null");
    sky::LogCapture log;
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<int32_t>("Malformed"), 0);
    EXPECT_TRUE(
        log.Contains(sky::LogLevel::Info, "BaseProfile: Error loading value with key = v1_3_Malformed"));
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<float>("Missing"), 0.0f);
    EXPECT_TRUE(log.Contains("BaseProfile: Error loading value with key = v1_3_Missing"));
    log.Clear();
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<bool>("Null"), false);
    EXPECT_FALSE(BaseProfile::ResolveValueWitoutDefault<std::any>("Null").has_value());
    EXPECT_TRUE(log.entries().empty());
    // This is the difference from ResolveValue: reading a missing key here leaves it missing.
    EXPECT_FALSE(BaseProfile::HasKey("Missing")); // nothing stored
}

// Callers can tell the failures apart by exception type: nothing usable stored, text that is no
// number, or a number that does not fit.
TEST_F(ProfileTest, GetValueThrowsWhenNothingUsableIsStored) {
    Put("Malformed", "[");
    Put("Null", "null");
    Put("Text", R"({"$content":"abc","$type":"System.String"})");
    for (const char* key : {"Missing", "Malformed", "Null"})
        EXPECT_THROW(BaseProfile::GetValue<int32_t>(key), BaseProfile::NullValueStoredExeption) << key;
    EXPECT_THROW(BaseProfile::GetValue<int32_t>("Text"), std::invalid_argument);
    // 2 to the power 40 is 1099511627776, far above the int32 maximum of 2147483647. The read must
    // throw and not return the low 32 bits.
    BaseProfile::StoreValue(int64_t{1} << 40, "Big");
    EXPECT_EQ(BaseProfile::GetValue<int64_t>("Big"), int64_t{1} << 40);
    EXPECT_THROW(BaseProfile::GetValue<int32_t>("Big"), std::out_of_range);
    // Asking for std::any skips the conversion, so the same entry that fails as an integer comes
    // back as its stored string.
    EXPECT_EQ(std::any_cast<std::string>(BaseProfile::GetValue<std::any>("Text")), "abc");
}

TEST_F(ProfileTest, ArraysKeepTheirLengthAndElements) {
    BaseProfile::StoreArray<int32_t>({1, 2, 3}, "A");
    EXPECT_EQ(Text("ALength"), R"({"$content":3,"$type":"System.Int32"})");
    EXPECT_EQ(Text("A2"), R"({"$content":3,"$type":"System.Int32"})");
    // Storing a shorter array writes its element and the new length but does not erase indexes 1
    // and 2. The length alone decides what is read.
    BaseProfile::StoreArray<int32_t>({9}, "A");
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("A"), (std::vector<int32_t>{9}));
    EXPECT_TRUE(BaseProfile::HasKey("A1")); // the stale tail stays, never read again
    EXPECT_TRUE(BaseProfile::HasKey("A2"));

    // An array that was never stored yields no value, and the read itself writes a length of 0. A
    // stored empty array gives the same result, so callers cannot tell the two apart.
    EXPECT_FALSE(BaseProfile::ResolveArray<bool>("Never"));
    EXPECT_EQ(Text("NeverLength"), R"({"$content":0,"$type":"System.Int32"})");
    BaseProfile::StoreArray<float>({}, "Empty");
    EXPECT_FALSE(BaseProfile::ResolveArray<float>("Empty"));

    // Appending works on an array that does not exist yet: x goes to index 0 and y, after the
    // length has become 1, to index 1.
    BaseProfile::StoreLastElementOfArray(std::string("x"), "S");
    BaseProfile::StoreLastElementOfArray(std::string("y"), "S");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("S"), (std::vector<std::string>{"x", "y"}));

    // Clearing removes the elements but keeps the length key with 0, and it writes that key even
    // for an array that was never stored.
    BaseProfile::ClearArray("S");
    EXPECT_FALSE(BaseProfile::HasKey("S0"));
    EXPECT_FALSE(BaseProfile::HasKey("S1"));
    EXPECT_EQ(Text("SLength"), R"({"$content":0,"$type":"System.Int32"})");
    BaseProfile::ClearArray("Unstored");
    EXPECT_EQ(Text("UnstoredLength"), R"({"$content":0,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, AMissingElementReadsEmptyAndIsLoggedOnce) {
    BaseProfile::StoreArray<int32_t>({4, 5, 6}, "E");
    BaseProfile::ClearValue("E1");
    sky::LogCapture log;
    // The gap is filled with an empty value so that 6 keeps its index 2; skipping it would shift
    // later elements.
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("E"), (std::vector<int32_t>{4, 0, 6}));
    EXPECT_EQ(log.Count(sky::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("BaseProfile: Error loading value with key = v1_3_E1"));
}

// A damaged length is cut to the elements that are stored before anything is reserved or walked.
TEST_F(ProfileTest, AStoredArrayLengthPastItsElementsIsCutAndLogged) {
    const std::string huge = R"({"$content":2000000000,"$type":"System.Int32"})";
    struct Case {
        const char* what;
        int32_t lengthValue;
        std::vector<int> stored; // indexes of stored elements ("e" + index)
        size_t expected;
    };
    // The usable length is the highest stored index plus one, so indexes 0 and 2 still give 3,
    // with an empty value at 1. A single element at 1999999999 would give two billion by that
    // rule, and there kMaxArrayLength sets the limit. A length of 4 over three elements shows that
    // small excesses are cut as well.
    const Case cases[] = {
        {"huge length, three elements", 2000000000, {0, 1, 2}, 3},
        {"huge length, a gap inside", 2000000000, {0, 2}, 3},
        {"huge length, no element", 2000000000, {}, 0},
        {"one past the last element", 4, {0, 1, 2}, 3},
        {"one element far out", 2000000000, {1999999999}, BaseProfile::kMaxArrayLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Elements left from the previous case would count as stored and raise the expected
        // length.
        sky::Prefs::DeleteAll();
        const std::string length = OrvaneSerializier::JSONSerialize(c.lengthValue);
        Put("HLength", length);
        for (int i : c.stored)
            Put("H" + std::to_string(i), OrvaneSerializier::JSONSerialize("e" + std::to_string(i)));
        sky::LogCapture log;
        auto values = BaseProfile::ResolveArray<std::string>("H");
        // With no elements the result is an empty optional, which is compared as size 0.
        EXPECT_EQ(values ? values->size() : 0u, c.expected);
        EXPECT_TRUE(
            log.Contains(sky::LogLevel::Warning,
                         fmt::format("BaseProfile: the length {0} of the array v1_3_H goes past its stored "
                                     "elements; {1} are read",
                                     c.lengthValue, c.expected)));
        // Only indexes 0 and 2 are compared, because index 1 is missing in the case with the gap.
        if (c.expected == 3) {
            EXPECT_EQ((*values)[0], "e0");
            EXPECT_EQ((*values)[2], "e2");
        }
        EXPECT_EQ(Text("HLength"), length); // reading leaves the store as it was
    }

    // Appending and clearing go by the elements that exist too.
    sky::Prefs::DeleteAll();
    Put("HLength", huge);
    Put("H0", OrvaneSerializier::JSONSerialize("a"));
    Put("H1", OrvaneSerializier::JSONSerialize("b"));
    // The new element must land at index 2, right after the stored ones. Going by the damaged
    // length would put it at index 2000000000, out of reach of later reads.
    BaseProfile::StoreLastElementOfArray(std::string("c"), "H");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("H"), (std::vector<std::string>{"a", "b", "c"}));
    BaseProfile::ClearArray("H");
    EXPECT_FALSE(BaseProfile::HasKey("H2"));
    EXPECT_EQ(Text("HLength"), R"({"$content":0,"$type":"System.Int32"})");
    // The damaged length now stands without any element, and clearing still has to bring it back
    // to 0.
    Put("HLength", huge);
    BaseProfile::ClearArray("H");
    EXPECT_EQ(Text("HLength"), R"({"$content":0,"$type":"System.Int32"})");
}

// Infinities and NaN are written in the form the reader takes back, never lost to the caller's default.
TEST_F(ProfileTest, NonFiniteFloatsRoundTrip) {
    const float inf = std::numeric_limits<float>::infinity();
    // The defaults of 1 differ from each tested value, so a value lost on the way would show. NaN
    // needs isnan, because it compares unequal even to itself.
    for (float v : {inf, -inf, std::nanf("")}) {
        SCOPED_TRACE(v);
        BaseProfile::StoreValue(v, "F");
        BaseProfile::StoreValue(static_cast<double>(v), "D");
        float f = BaseProfile::ResolveValue<float>("F", 1.0f);
        double d = BaseProfile::ResolveValue<double>("D", 1.0);
        EXPECT_TRUE(std::isnan(v) ? std::isnan(f) : f == v);
        EXPECT_TRUE(std::isnan(v) ? std::isnan(d) : d == v);
    }
    // A single past the float range reads as infinity and survives being written back.
    Put("Big", R"({"$content":1E+39,"$type":"System.Single"})");
    float big = BaseProfile::ResolveValue<float>("Big", 1.0f);
    EXPECT_EQ(big, inf);
    BaseProfile::StoreValue(big, "Big");
    EXPECT_EQ(Text("Big"), R"({"$content":"Infinity","$type":"System.Single"})");
    EXPECT_EQ(BaseProfile::GetValue<float>("Big"), inf);
}

// A level record is split over two entries whose keys contain the level number, so levels cannot
// overwrite each other. The key spelling isAvaiable is part of the stored format: changing it
// would cut off existing profiles from their values.
TEST_F(ProfileTest, LevelRecordsUseTheirOwnKeys) {
    LevelInfo info;
    info.SetStarsCount(3);
    info.SetIsAvailable(true);
    LevelsProfile::SetLevelInfo(2, info);
    EXPECT_EQ(Text("LevelInfo_2_LevelInfo.isAvaiable"), R"({"$content":true,"$type":"System.Boolean"})");
    EXPECT_EQ(Text("LevelInfo_2_LevelInfo.StarsCount"), R"({"$content":3,"$type":"System.Int32"})");
    LevelInfo back = LevelsProfile::GetLevelInfo(2);
    EXPECT_EQ(back.StarsCount(), 3);
    EXPECT_TRUE(back.IsAvailable());
    // Level 3 was never stored, so it must read as no stars and unavailable, without picking up
    // values from level 2.
    LevelInfo other = LevelsProfile::GetLevelInfo(3);
    EXPECT_EQ(other.StarsCount(), 0);
    EXPECT_FALSE(other.IsAvailable());
    EXPECT_EQ(LevelsProfile::GetLevelId(3, LevelsProfile::LevelInfo_StarsCount),
              "LevelInfo_3_LevelInfo.StarsCount");
}

// Cleared keys get the value 1 and kept keys 2, so a kept key that was reset or overwritten shows
// as a wrong number and not just as present. The lists differ in fine points: BoughtItemsKeys0
// goes while BoughtItemsValues0 stays, and spent money stays while the current money goes.
TEST_F(ProfileTest, NewGameResetKeepsExactlyWhatItKeeps) {
    const char* cleared[] = {"none",
                             "Health",
                             "SpecialStat3",
                             "SuperKick",
                             "PlasmaBlades",
                             "Fists",
                             "QwestStatus",
                             "QwestArrow",
                             "SkipTraining",
                             "Loadout",
                             "MainVehicle",
                             "MoneyPlayerInfo",
                             "LvLPlayerInfo",
                             "BoughtItemsKeys0",
                             "GemsBoughtItemsKeys0",
                             "PlayerRelationsValues0",
                             "PlayerRelationsFactions0"};
    const char* kept[] = {"QualityLevel",
                          "FarClipPlane",
                          "SoundVolume",
                          "MusicVolume",
                          "PerformanceDetected",
                          "MaxCountVehicles",
                          "PPConfirmed",
                          "AdsEnabled",
                          "AutoAim",
                          "Collections",
                          "LevelInfo_1_LevelInfo.StarsCount",
                          "TotalSpentMoneyPlayerInfo",
                          "BoughtItemsValues0"};
    for (const char* key : cleared)
        BaseProfile::StoreValue(int32_t{1}, key);
    for (const char* key : kept)
        BaseProfile::StoreValue(int32_t{2}, key);
    // With a length of 1 each of these counts as an array with one element, whose element 0 the
    // reset then has to remove.
    for (const char* arr :
         {"BoughtItemsKeys", "GemsBoughtItemsKeys", "PlayerRelationsValues", "PlayerRelationsFactions"})
        BaseProfile::StoreValue(int32_t{1}, std::string(arr) + "Length");
    // The gem balance itself is not stored here, so the 12 expected in GemsPlayerInfo can only
    // come from this total.
    BaseProfile::StoreValue(int32_t{12}, "AllReceivedGemsPlayerInfo");
    sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);

    BaseProfile::ClearBaseProfileWithoutSystemSettings();

    for (const char* key : cleared)
        EXPECT_FALSE(BaseProfile::HasKey(key)) << key;
    for (const char* key : kept)
        EXPECT_EQ(BaseProfile::GetValue<int32_t>(key), 2) << key;
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("GemsPlayerInfo"), 12); // as many gems as ever received
    // GetValue throws on a missing key, so this also proves that the length is still stored, as 0,
    // after the array is cleared.
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("BoughtItemsKeysLength"), 0);
    EXPECT_EQ(sky::Prefs::GetInt("PrivacyPolicyAcceptedKey"), 1);
    EXPECT_FALSE(BaseProfile::SkipTraining());
}

// Unlike the reset for a new game, this also removes entries outside the profile prefix, including
// the given consent, and settings such as PerformanceDetected.
TEST_F(ProfileTest, ClearProfileWipesEveryKey) {
    BaseProfile::StoreValue(true, "PerformanceDetected");
    sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
    BaseProfile::ClearProfile();
    EXPECT_TRUE(store->Keys().empty());
}
