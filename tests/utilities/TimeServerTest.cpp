/*
 * Runs the purchase-time and server-clock code end to end against an HTTP server on the loopback
 * address, then checks settings, packed dates and time spans on their own. A purchase or clock
 * refresh sends a request, the server's handler records its path and token and picks a reply, and
 * Settle waits for the traffic and runs one frame that hands the reply back. The outcome is read
 * from an in-memory preferences store or from the live component, so checks on a reply's effect
 * have to follow Settle. The handler and the tests share the reply settings and the recorded
 * requests.
 */
#include "LoopbackServer.h"

#include "foundation/BaseProfile.h"
#include "foundation/DataMaster.h"
#include "foundation/DateMaster.h"
#include "foundation/DateTime.h"
#include "foundation/TimeServerSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/http/Http.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Configure writes this into the settings and the failure test searches the log for it, so it has
// to be a text no message would hold by chance.
constexpr const char* Token = "0123456789abcdef0123456789abcdef01234567";
constexpr int64_t ServerMs = 1710484200000; // 2024-03-15 06:30 UTC
// That instant packed as a local time: the UTC ticks with bit 63 set.
constexpr const char* ServerPacked = "-8584911226854775808";

// One answer of the server. The defaults describe a good one, so a test sets just what differs.
struct Reply {
    int status = 200;
    std::string body = "{\"code\":0,\"message\":1710484200000}";
    bool hang = false;
};

class TimeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment wins over the configured values, so a variable left in the developer's
        // shell would send the requests elsewhere.
        unsetenv("SKYLINE_TIME_SERVER_URL");
        unsetenv("SKYLINE_TIME_SERVER_TOKEN");
        // A fresh memory store starts without keys and keeps the tests away from real preferences.
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        Configure(server.Url("/getTime_1_0"));
        server.server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Reply r;
            {
                std::lock_guard lock(mutex);
                paths.push_back(req.path);
                tokens.push_back(req.get_header_value("Auth-Token"));
                // The path was pushed first, so request 1 takes index 0. When requests outnumber
                // the replies the last one repeats: request 3 with two replies gives min(3, 2) - 1
                // = 1.
                r = replies.empty() ? reply : replies[std::min(paths.size(), replies.size()) - 1];
            }
            // The hang comes after the lock is released, so a stalled request doesn't hold up the
            // handler of another one. The copy in r also keeps this answer independent of later
            // changes to reply.
            if (r.hang) server.Hang();
            res.status = r.status;
            res.set_content(r.body, "application/json");
        });
    }
    void TearDown() override {
        // Texts, environment variables and the store outlive the fixture and would otherwise carry
        // over into the next test.
        sky::Assets::ClearTexts();
        unsetenv("SKYLINE_TIME_SERVER_URL");
        unsetenv("SKYLINE_TIME_SERVER_TOKEN");
        sky::Prefs::Use(nullptr);
    }

    static void Configure(const std::string& url) {
        // The 0.3 second time-out keeps the hanging case short, as that test has to wait it out.
        sky::Assets::SetText("Config/TimeServer", "{\"Url\":\"" + url + "\",\"AuthToken\":\"" + Token +
                                                      "\",\"ConnectTimeout\":1,\"Timeout\":0.3}");
    }
    // Lets every request finish and delivers the replies.
    void Settle() {
        sky::Http::WaitForIdle();
        // This frame also moves a running server clock on by 0.02 seconds, which the clock test
        // counts in.
        engine.Frame(0.02f);
    }
    DataMaster* MakeDataMaster() { return sky::SceneObject::Create("data")->AddComponent<DataMaster>(); }
    static std::vector<std::string> StoredList() {
        // A list that was never stored reads as an empty one, so tests can compare it directly.
        return BaseProfile::ResolveArray<std::string>(DataMaster::key_array)
            .value_or(std::vector<std::string>{});
    }
    // Reads the raw preference text past the profile's own decoding, to check the stored format
    // itself.
    static std::string Stored(const std::string& key) {
        return sky::Prefs::GetString(BaseProfile::Prefixed(key), "<none>");
    }

    LoopbackServer server;
    sky::Engine engine;
    std::mutex mutex;
    Reply reply;
    std::vector<Reply> replies; // per request in arrival order, when set
    std::vector<std::string> paths, tokens;
};

TEST_F(TimeServerTest, GoodReplyStoresThePackedTimeAndListsTheProperty) {
    auto* data = MakeDataMaster();
    data->SavePurchaseTime("Garage");
    Settle();

    EXPECT_EQ(paths, (std::vector<std::string>{"/getTime_1_0"}));
    EXPECT_EQ(tokens, (std::vector<std::string>{Token}));
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Garage"), ServerPacked);
    EXPECT_EQ(StoredList(), (std::vector<std::string>{"Garage"}));

    // Buying it again refreshes the time without listing it twice; a new DataMaster reads the list.
    data->SavePurchaseTime("Garage");
    Settle();
    EXPECT_EQ(StoredList(), (std::vector<std::string>{"Garage"}));
    EXPECT_EQ(MakeDataMaster()->ListOfProperty(), (std::vector<std::string>{"Garage"}));
}

// Runs seven kinds of bad answer through one DataMaster, each under its own property name, so a
// key stored by mistake points to its case.
TEST_F(TimeServerTest, FailedOrUnreadableRepliesStoreNothingAndNeverLogTheToken) {
    struct Case {
        const char* what;
        Reply reply;
    } cases[] = {
        {"not JSON", {200, "oops", false}},
        {"no message", {200, "{\"code\":1}", false}},
        {"error status without a reply", {500, "Internal Server Error", false}},
        {"hang", {200, "{\"code\":0,\"message\":1710484200000}", true}},
        {"message not a number", {200, "{\"code\":0,\"message\":\"soon\"}", false}},
        {"message beyond the calendar", {200, "{\"code\":0,\"message\":1e30}", false}},
        {"array", {200, "[1710484200000]", false}},
    };
    auto* data = MakeDataMaster();
    sky::LogCapture log;
    for (auto& c : cases) {
        reply = c.reply;
        log.Clear();
        data->SavePurchaseTime(c.what);
        Settle();
        EXPECT_FALSE(BaseProfile::HasKey(c.what)) << c.what;
        EXPECT_TRUE(StoredList().empty()) << c.what;
        // Exactly one warning: the failure has to be reported, but not twice on its way through
        // the layers.
        EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1) << c.what;
        for (auto& e : log.entries())
            EXPECT_EQ(e.text.find(Token), std::string::npos) << e.text;
    }
    // Each case must have reached the server, the hanging one included, since the handler records
    // the path before it stalls. Otherwise the empty store would prove nothing.
    EXPECT_EQ(paths.size(), std::size(cases));
}

TEST_F(TimeServerTest, AnErrorStatusWithAReadableReplyIsReadLikeAnyReply) {
    // Neither the 503 nor the nonzero code matters here: a numeric message in the body is enough
    // for the time to be stored.
    reply = {503, "{\"code\":7,\"message\":1710484200000}", false};
    MakeDataMaster()->SavePurchaseTime("Garage");
    Settle();
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Garage"), ServerPacked);
    EXPECT_EQ(StoredList(), (std::vector<std::string>{"Garage"}));
}

TEST_F(TimeServerTest, TwoPurchasesInFlightEachStoreUnderTheirOwnName) {
    // Both replies are equal because the two requests may arrive in either order.
    replies = {{200, "{\"code\":0,\"message\":1710484200000}", false},
               {200, "{\"code\":0,\"message\":1710484200000}", false}};
    auto* data = MakeDataMaster();
    data->SavePurchaseTime("Shop");
    data->SavePurchaseTime("Hotel");
    Settle();
    // The profile wraps a string in an object with its content and type name, and saved data
    // depends on this exact text.
    EXPECT_EQ(Stored("Shop"),
              "{\"$content\":\"" + std::string(ServerPacked) + "\",\"$type\":\"System.String\"}");
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Hotel"), ServerPacked);
    auto list = StoredList();
    // The list follows the order in which the replies were handled, which isn't fixed, so it is
    // sorted before comparing.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"Hotel", "Shop"}));
}

TEST_F(TimeServerTest, EnvironmentOverridesTheConfiguredAddressAndToken) {
    // An address that the test server doesn't listen on: the request can arrive only if the
    // variable replaces it.
    Configure("http://127.0.0.1:1/unused");
    setenv("SKYLINE_TIME_SERVER_URL", server.Url("/getTime_1_0").c_str(), 1);
    setenv("SKYLINE_TIME_SERVER_TOKEN", "ffffffffffffffffffffffffffffffffffffffff", 1);
    EXPECT_EQ(DataMaster::Url(), server.Url("/getTime_1_0"));
    MakeDataMaster()->SavePurchaseTime("Dock");
    Settle();
    EXPECT_EQ(tokens, (std::vector<std::string>{"ffffffffffffffffffffffffffffffffffffffff"}));
    EXPECT_TRUE(BaseProfile::HasKey("Dock"));
}

TEST_F(TimeServerTest, WithoutAnAddressNothingIsAskedAndTheFaultIsLogged) {
    // The settings are readable but have no Url, so the request is dropped before any traffic.
    sky::Assets::SetText("Config/TimeServer", "{\"AuthToken\":\"abc\"}");
    sky::LogCapture log;
    MakeDataMaster()->SavePurchaseTime("Dock");
    Settle();
    EXPECT_TRUE(paths.empty());
    EXPECT_FALSE(BaseProfile::HasKey("Dock"));
    EXPECT_EQ(log.Count(sky::LogLevel::Error), 1);
}

TEST_F(TimeServerTest, ServerClockRunsOnWithUnscaledTimeAndSurvivesAFailedRefresh) {
    auto* clock = sky::SceneObject::Create("clock")->AddComponent<DateMaster>();
    EXPECT_EQ(DateMaster::Instance(), clock);
    EXPECT_FALSE(clock->DateTimeNow);
    clock->GetTimeNow();
    Settle();
    ASSERT_TRUE(clock->DateTimeNow);
    const DateTime answered = *DateTime::FromUnixMilliseconds(ServerMs);
    // An upper bound, since the clock may or may not take in the frame that delivered the reply.
    EXPECT_LE(*clock->DateTimeNow - answered, TimeSpan::FromSeconds(0.02));

    DateTime before = *clock->DateTimeNow;
    // With the time scale at zero, scaled time stands still, so the 0.25 seconds can come only
    // from unscaled time.
    sky::Time::SetTimeScale(0.0f);
    engine.Frame(0.25f);
    EXPECT_EQ(*clock->DateTimeNow - before, TimeSpan::FromSeconds(0.25));

    reply = {500, "", false};
    before = *clock->DateTimeNow;
    sky::LogCapture log;
    clock->GetTimeNow();
    Settle();
    EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1);
    // The failed refresh leaves the old time in place, and the clock moves on by just the frame
    // inside Settle.
    EXPECT_EQ(*clock->DateTimeNow - before, TimeSpan::FromSeconds(0.02));
}

TEST_F(TimeServerTest, DifferenceAndBalanceOfAPurchasePeriod) {
    auto* clock = sky::SceneObject::Create("clock")->AddComponent<DateMaster>();
    const DateTime bought = *DateTime::FromUnixMilliseconds(ServerMs);
    // Stored as the decimal text of the packed form, the same shape that a purchase leaves behind.
    BaseProfile::StoreValue(std::to_string(bought.ToBinary()), "Shop");

    // Before the server answered, more than the whole period is left.
    auto early = clock->GetBalance("Shop", "1.00:00:00");
    ASSERT_TRUE(early);
    EXPECT_GT(*early, TimeSpan{TimeSpan::TicksPerDay});

    // One hour after the purchase, a period of a day leaves 24 - 1 = 23 hours. A period of 30
    // minutes would leave minus 30 minutes, which is returned as zero. An unreadable period throws
    // instead of counting as nothing left.
    clock->DateTimeNow = bought + TimeSpan{TimeSpan::TicksPerHour};
    EXPECT_EQ(clock->GetDifferenceTime("Shop"), TimeSpan{TimeSpan::TicksPerHour});
    EXPECT_EQ(clock->GetBalance("Shop", "1.00:00:00"), TimeSpan{23 * TimeSpan::TicksPerHour});
    EXPECT_EQ(clock->GetBalance("Shop", "00:30"), TimeSpan{});
    EXPECT_THROW(clock->GetBalance("Shop", "one day"), std::invalid_argument);
}

TEST_F(TimeServerTest, NeverBoughtGivesNothingAndLeavesAnEmptyText) {
    auto* clock = sky::SceneObject::Create("clock")->AddComponent<DateMaster>();
    // Asking is not free of side effects: the lookup stores an empty text under the key, so HasKey
    // alone doesn't tell that something was bought.
    EXPECT_FALSE(clock->GetDifferenceTime("Boat"));
    EXPECT_TRUE(BaseProfile::HasKey("Boat"));
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Boat"), "");
    EXPECT_FALSE(clock->GetBalance("Boat", "1.00:00:00"));
}

TEST_F(TimeServerTest, UnreadableStoredPurchaseTimeCountsAsNone) {
    auto* clock = sky::SceneObject::Create("clock")->AddComponent<DateMaster>();
    clock->DateTimeNow = DateTime::FromUnixMilliseconds(ServerMs);
    // Plain text, digits with a tail, a number too big for 64 bits, tick bits beyond the
    // calendar's last moment, and a leading space.
    for (const char* text : {"garbage", "12x", "99999999999999999999", "4611686018427387903", " -1"}) {
        BaseProfile::StoreValue(std::string(text), "Shop");
        sky::LogCapture log;
        EXPECT_FALSE(clock->GetDifferenceTime("Shop")) << text;
        EXPECT_FALSE(clock->GetBalance("Shop", "1.00:00:00")) << text;
        EXPECT_GE(log.Count(sky::LogLevel::Warning), 1) << text;
    }
}

TEST_F(TimeServerTest, DeleteAllPropertysClearsTheStoreButNotTheLiveList) {
    auto* data = MakeDataMaster();
    data->SavePurchaseTime("Shop");
    data->SavePurchaseTime("Hotel");
    Settle();
    ASSERT_EQ(StoredList().size(), 2u);

    DataMaster::DeleteAllPropertys();
    EXPECT_FALSE(BaseProfile::HasKey("Shop"));
    EXPECT_FALSE(BaseProfile::HasKey("Hotel"));
    EXPECT_TRUE(StoredList().empty());
    // The component keeps its own copy of the list, so it still names both properties after the
    // store is cleared.
    EXPECT_EQ(data->ListOfProperty().size(), 2u);
    DataMaster::DeleteAllPropertys(); // nothing left: no effect
    EXPECT_TRUE(StoredList().empty());
}

// Time-outs the HTTP layer could not count (infinite, absurd, not numbers) keep their defaults, logged.
TEST(TimeServerSettingsTest, TimeOutsOutsideASpanOfSecondsKeepTheirDefaults) {
    // The values are pasted into the JSON as they stand, which is why the text case carries its
    // own quotes. Each is used for both time-outs, hence the two errors expected below.
    for (const char* value : {"1e30", "0", "-3", "\"ten\"", "true"}) {
        SCOPED_TRACE(value);
        sky::LogCapture log;
        TimeServerSettings s = TimeServerSettings::Parse(std::string(R"({"Url":"u","ConnectTimeout":)") +
                                                         value + R"(,"Timeout":)" + value + "}");
        EXPECT_EQ(s.Url, "u");
        EXPECT_EQ(s.ConnectTimeout, TimeServerSettings{}.ConnectTimeout);
        EXPECT_EQ(s.Timeout, TimeServerSettings{}.Timeout);
        EXPECT_EQ(log.Count(sky::LogLevel::Error), 2);
    }
    EXPECT_EQ(TimeServerSettings::Parse(R"({"Timeout":12.5})").Timeout, 12.5f);
}

TEST(DateTimeTest, PackedFormRoundTripsAndRejectsOutOfRangeData) {
    DateTime t = *DateTime::FromUnixMilliseconds(ServerMs);
    EXPECT_EQ(std::to_string(t.ToBinary()), ServerPacked);
    EXPECT_EQ(DateTime::FromBinary(t.ToBinary()), t);
    // The two ends of the range must survive packing, as an off-by-one in the range check would
    // show here first.
    for (DateTime edge : {DateTime::MinValue(), DateTime{DateTime::MaxTicks}})
        EXPECT_EQ(DateTime::FromBinary(edge.ToBinary()), edge);
    // Bit 62 marks the UTC kind and must be masked off before the ticks are read.
    EXPECT_EQ(DateTime::FromBinary(static_cast<int64_t>(0x4000000000000000ull | t.utcTicks)), t); // UTC kind
    // The low 62 bits are all set, which is more than MaxTicks.
    EXPECT_FALSE(DateTime::FromBinary(0x3FFFFFFFFFFFFFFFll));
    EXPECT_FALSE(DateTime::FromUnixMilliseconds(INT64_MAX));
}

TEST(DateTimeTest, TimeSpanParsesTheInvariantForm) {
    // One tick is 100 nanoseconds, so seven decimals of a second are the finest step, and a number
    // without a colon counts days.
    constexpr int64_t H = TimeSpan::TicksPerHour, M = TimeSpan::TicksPerMinute, S = TimeSpan::TicksPerSecond;
    struct Case {
        const char* text;
        int64_t ticks;
    } good[] = {
        {"1.00:00:00", TimeSpan::TicksPerDay},
        {"02:30", 2 * H + 30 * M},
        {"1:02:03.5", H + 2 * M + 3 * S + S / 2},
        {"0:00:00.0000001", 1},
        {" -0:01 ", -M},
        {"3", 3 * TimeSpan::TicksPerDay},
        {"10.23:59:59", 10 * TimeSpan::TicksPerDay + 23 * H + 59 * M + 59 * S},
    };
    for (auto& c : good)
        EXPECT_EQ(TimeSpan::Parse(c.text), TimeSpan{c.ticks}) << c.text;
    // Hours stop at 23 and minutes at 59, an eighth decimal is finer than a tick, and 99999999
    // days overflow the 64-bit tick count.
    for (const char* bad :
         {"", "-", "24:00", "1:60", "abc", "1.2.3", "1:02:03.12345678", "1:02:", "1.", "99999999"})
        EXPECT_FALSE(TimeSpan::Parse(bad)) << bad;
}

} // namespace
