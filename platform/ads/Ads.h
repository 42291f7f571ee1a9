#pragma once
// The advertising service as the game reaches it: a banner strip, interstitials and rewarded videos. This
// is a stand-in with a device service's shape: requests are made on the main thread, and every answer and
// notification (loaded, load failed, opened, closed, show failed, impression, click, paid, reward earned)
// arrives later on the service's own thread. Its timing runs on the engine's real time, advanced at the end
// of each frame, so tests drive it with the manual clock; its fill rate, delays and failures are settings,
// and the default serves every request.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sky {

enum class AdFormat { Banner, Interstitial, Rewarded };

struct AdError {
    int code = 0;
    std::string message;
};

// What an advert earned when it was seen.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

// How one load request is answered: with an advert, with an error, or with neither (a broken answer that
// real services give now and then).
enum class AdLoadOutcome { Filled, Error, Empty };

// Notifications of one full-screen advert; each runs on the service's thread.
struct FullscreenAdListener {
    std::function<void()> opened, closed, impression, clicked;
    std::function<void(const AdError&)> showFailed;
    std::function<void(const AdValue&)> paid;
    std::function<void(const AdReward&)> rewardEarned; // rewarded videos only
};

// A loaded interstitial or rewarded video. It can be shown once.
class FullscreenAd {
public:
    struct State;
    using LoadCallback = std::function<void(std::shared_ptr<FullscreenAd> ad, std::optional<AdError> error)>;

    // Requests an advert (Interstitial or Rewarded) for an ad unit. The answer comes on the service's
    // thread after the load delay.
    static void Load(AdFormat format, const std::string& unitId, LoadCallback callback);

    AdFormat format() const;
    const std::string& unitId() const;
    // Replaces the notifications; safe while notifications are being delivered.
    void SetListener(FullscreenAdListener listener);
    // Loaded, not shown yet and not destroyed.
    bool CanShow() const;
    // Puts the advert on the screen: opened, impression and paid follow, and closed once the viewer is done
    // (after the watch time, or `Ads::CloseShown`); a rewarded video watched to the end reports its reward
    // just before closed. An advert that cannot show, or another one already on screen, gives show failed.
    void Show();
    // Drops the advert; nothing more is delivered for it.
    void Destroy();
    bool destroyed() const;

    explicit FullscreenAd(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    std::shared_ptr<State> m_state;
};

// A banner's size in density-independent points.
struct AdSize {
    int width = 0;
    int height = 0;
    // The banner height the service picks for a landscape screen of the given width.
    static AdSize LandscapeAdaptive(int width);
};

enum class AdPosition { Top, Bottom };

struct BannerListener {
    std::function<void()> loaded, opened, closed;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdValue&)> paid;
};

// A banner view: created visible, filled by Load.
class AdBanner {
public:
    struct State;

    static std::shared_ptr<AdBanner> Create(const std::string& unitId, AdSize size, AdPosition position);

    void SetListener(BannerListener listener);
    void Load();
    void Show();
    void Hide();
    void Destroy();
    bool loaded() const;
    bool visible() const;
    bool destroyed() const;
    AdSize size() const;
    AdPosition position() const;
    const std::string& unitId() const;

    explicit AdBanner(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    std::shared_ptr<State> m_state;
};

struct AdsSettings {
    float fillRate = 1.0f;  // share of loads answered with an advert; the rest get a "No fill." error
    float loadDelay = 0.5f; // real seconds from a load request to its answer
    float watchTime = 5.0f; // real seconds a shown full-screen advert stays up; negative: until closed
    bool watchToEnd = true; // the viewer watches rewarded videos to the end when they close by themselves
    bool showFails = false; // every show attempt fails
    int64_t valueMicros = 1500;
    uint32_t seed = 1; // of the fill-rate draws
};

class Ads {
public:
    // Main thread only.
    static AdsSettings& settings();
    // Sets one value by its setting name: "fill-rate", "load-delay", "watch-time", "watch-to-end",
    // "show-fails", "seed". False for an unknown name or a value that doesn't parse (nothing changes).
    static bool Override(const std::string& name, const std::string& value);
    // The next loads of `format` answer these outcomes in order, before the fill rate decides again.
    static void ScriptLoads(AdFormat format, std::vector<AdLoadOutcome> outcomes);

    // The viewer. The full-screen advert on the screen, or none.
    static std::shared_ptr<FullscreenAd> shown();
    // Closes the advert on screen now, a rewarded video with its reward when `watchedToEnd`; false when
    // none is up.
    static bool CloseShown(bool watchedToEnd);
    static bool ClickShown();

    static int loadRequests(AdFormat format);
    static int showCount(AdFormat format);
    // Banner views created and not destroyed.
    static std::vector<std::shared_ptr<AdBanner>> liveBanners();

    // Blocks until every notification handed to the service's thread so far has been delivered.
    static void WaitIdle();
    // Default settings, no scripts, nothing pending or on screen, counts at zero (tests).
    static void Reset();
};

} // namespace sky
