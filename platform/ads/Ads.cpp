/*
 * Simulates an advert service: a load request picks its outcome at once but is answered after a
 * delay, and full-screen adverts share a single on-screen slot. Delayed work waits in a schedule
 * that an engine system drains on the main thread at the end of each frame; that work, and calls
 * such as Show, then post the listener calls to one serial thread. Settings, schedule, slot and
 * counts live in one process-wide Service, whose mutex is released before scheduled work runs
 * because that work locks it again. The watch timer and CloseShown both end in FinishShow, which
 * keeps the reward ahead of the closed notice.
 */
#include "platform/ads/Ads.h"

#include "platform/core/Engine.h"
#include "platform/tasks/SerialThread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>

namespace sky {

// Shared by the handles, the on-screen slot and the posted notifications, so a notification can
// outlive the FullscreenAd it came from.
struct FullscreenAd::State {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::mutex mutex; // guards the listener, which the service's thread reads
    FullscreenAdListener listener;
    std::atomic<bool> destroyed{false};
    bool shown = false;      // main thread
    uint64_t closeEvent = 0; // the scheduled close while on screen
};

struct AdBanner::State {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    std::mutex mutex;
    BannerListener listener;
    std::atomic<bool> destroyed{false};
    // Set by a filled answer; neither a later failed load nor Destroy clears it.
    std::atomic<bool> loaded{false};
    bool visible = true; // main thread
};

namespace {

// One piece of delayed work. The id breaks ties between equal due times and lets a pending close
// be cancelled.
struct Scheduled {
    double due = 0;
    uint64_t id = 0;
    std::function<void()> run; // on the main thread, when due
};

struct Service {
    std::mutex mutex; // guards everything below but the thread
    AdsSettings settings;
    std::mt19937 rng;
    // The seed the generator was last started from; NextOutcome compares it with the settings to
    // notice a change.
    uint32_t seededWith = 0;
    bool seeded = false;
    // Indexed by Slot, as loads and shows are, so a new AdFormat needs all three arrays enlarged.
    std::array<std::deque<AdLoadOutcome>, 3> scripts;
    std::vector<Scheduled> schedule;
    // Starts at 1 so that a closeEvent of 0 can mean that no close is scheduled.
    uint64_t nextId = 1;
    std::shared_ptr<FullscreenAd::State> onScreen;
    std::array<int, 3> loads{}, shows{};
    // Weak, so the list does not keep a banner alive after its owner lets go.
    std::vector<std::weak_ptr<AdBanner>> banners;
    SerialThread thread; // last, so it ends first and no job outlives the rest
};

Service& S() {
    static Service service;
    return service;
}

// Relies on the enumerators running from 0: Banner 0, Interstitial 1, Rewarded 2.
size_t Slot(AdFormat f) {
    return static_cast<size_t>(f);
}

// Delivers due work at the end of each frame of the engine it lives in; the engine's end drops whatever
// its clock still had pending.
class AdsPump final : public EngineSystem {
public:
    ~AdsPump() override {
        auto& s = S();
        {
            // The lock ends with this scope, before WaitIdle: a callback being delivered may call
            // into Ads and need the mutex, and waiting with it held would deadlock.
            std::lock_guard lock(s.mutex);
            s.schedule.clear();
            s.onScreen.reset();
        }
        // Nothing handed over while this engine ran is still being delivered once it has gone.
        s.thread.WaitIdle();
    }
    void EndFrame() override;
};

// Real time of the current engine, or 0 without one. The System call discards its result: it is
// there so that an engine whose clock is used for scheduling also has the pump that delivers the
// work.
double Now() {
    Engine* e = Engine::Current();
    if (!e) return 0.0;
    e->System<AdsPump>();
    return e->time().realtime;
}

// A negative delay counts as none. The returned id is what a caller needs to cancel the work.
uint64_t Schedule(double delay, std::function<void()> run) {
    double due = Now() + std::max(0.0, delay);
    auto& s = S();
    std::lock_guard lock(s.mutex);
    uint64_t id = s.nextId++;
    s.schedule.push_back({due, id, std::move(run)});
    return id;
}

// Runs the due entries one at a time, earliest first and by id among equal times. The schedule is
// searched afresh on each pass because a run may add or remove entries; a new entry still runs in
// this call if it is due by the time read at the start.
void AdsPump::EndFrame() {
    const double now = Engine::Get().time().realtime;
    for (;;) {
        Scheduled next;
        {
            auto& s = S();
            std::lock_guard lock(s.mutex);
            auto it = std::min_element(s.schedule.begin(), s.schedule.end(), [](auto& a, auto& b) {
                return a.due < b.due || (a.due == b.due && a.id < b.id);
            });
            if (it == s.schedule.end() || it->due > now) return;
            // Taken out and erased before it runs, so the run can lock the mutex and change the
            // schedule without an iterator being held across it.
            next = std::move(*it);
            s.schedule.erase(it);
        }
        next.run();
    }
}

void Post(std::function<void()> job) {
    S().thread.Post(std::move(job));
}

// Hands one notification of a full-screen advert to the service's thread.
template <class Fn> void Notify(const std::shared_ptr<FullscreenAd::State>& state, Fn call) {
    // The job holds the state until delivery. The listener is read then, not at posting, so one
    // set in between receives the notice.
    Post([state, call] {
        FullscreenAdListener listener;
        {
            std::lock_guard lock(state->mutex);
            // Copied so that the call runs without the lock; a callback can then call SetListener
            // on its own advert without deadlocking.
            listener = state->listener;
        }
        // Tested at delivery, so Destroy also silences notices that were already queued.
        if (!state->destroyed) call(listener);
    });
}

// Follows the same delivery rules as Notify, for a banner's listener.
template <class Fn> void NotifyBanner(const std::shared_ptr<AdBanner::State>& state, Fn call) {
    Post([state, call] {
        BannerListener listener;
        {
            std::lock_guard lock(state->mutex);
            listener = state->listener;
        }
        if (!state->destroyed) call(listener);
    });
}

// Counts the request, then answers from the format's script while that has entries. A scripted
// answer makes no random draw, so it does not shift the later ones. Otherwise a draw from 0 up to
// 1 decides: with a fill rate of 0.25, a draw of 0.2 is filled and 0.3 is an error. Empty only
// comes from a script.
AdLoadOutcome NextOutcome(AdFormat format) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    ++s.loads[Slot(format)];
    auto& script = s.scripts[Slot(format)];
    if (!script.empty()) {
        AdLoadOutcome o = script.front();
        script.pop_front();
        return o;
    }
    // Checked at each draw, so a changed seed restarts the sequence and an unchanged one continues
    // it.
    if (!s.seeded || s.seededWith != s.settings.seed) {
        s.rng.seed(s.settings.seed);
        s.seededWith = s.settings.seed;
        s.seeded = true;
    }
    float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(s.rng);
    return draw < s.settings.fillRate ? AdLoadOutcome::Filled : AdLoadOutcome::Error;
}

// Returns a copy, so callers work with one consistent set of values after the lock is gone.
AdsSettings Settings() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.settings;
}

const AdError NoFill{3, "No fill."};

// Takes the advert off the screen; a rewarded video watched to the end reports its reward first.
void FinishShow(const std::shared_ptr<FullscreenAd::State>& state, bool watchedToEnd) {
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // Only the advert in the slot can finish. A second close of the same advert stops here, so
        // reward and closed are posted once.
        if (s.onScreen != state) return;
        s.onScreen.reset();
        // Cancels the watch timer when the advert is closed by hand. When the timer itself got
        // here, its entry has already left the schedule and nothing matches.
        std::erase_if(s.schedule, [&](const Scheduled& e) { return e.id == state->closeEvent; });
    }
    state->closeEvent = 0;
    if (state->format == AdFormat::Rewarded && watchedToEnd)
        Notify(state, [](const FullscreenAdListener& l) {
            if (l.rewardEarned) l.rewardEarned(AdReward{"reward", 1});
        });
    Notify(state, [](const FullscreenAdListener& l) {
        if (l.closed) l.closed();
    });
}

void ShowFailed(const std::shared_ptr<FullscreenAd::State>& state, AdError error) {
    Notify(state, [error](const FullscreenAdListener& l) {
        if (l.showFailed) l.showFailed(error);
    });
}

// Succeeds only if the whole text is a finite number: "0.5" passes, while "0.5s", "inf" and an
// empty text fail. The output is written on success only.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Other texts leave the output alone, which lets Override pass a settings field directly.
bool ParseFlag(const std::string& text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- full-screen adverts

void FullscreenAd::Load(AdFormat format, const std::string& unitId, LoadCallback callback) {
    // A banner is no full-screen format, so such a request counts, and takes scripted outcomes, as
    // an interstitial.
    if (format == AdFormat::Banner) format = AdFormat::Interstitial;
    // Decided at the request, not at the answer, so scripted outcomes follow the order of the
    // requests even when their delays differ.
    AdLoadOutcome outcome = NextOutcome(format);
    float delay = Settings().loadDelay;
    Schedule(delay, [format, unitId, outcome, callback = std::move(callback)] {
        std::shared_ptr<FullscreenAd> ad;
        std::optional<AdError> error;
        // Empty takes neither branch, so the callback gets a null advert and no error.
        if (outcome == AdLoadOutcome::Filled) {
            auto state = std::make_shared<State>();
            state->format = format;
            state->unitId = unitId;
            ad = std::make_shared<FullscreenAd>(std::move(state));
        } else if (outcome == AdLoadOutcome::Error) {
            error = NoFill;
        }
        if (callback) Post([callback, ad, error] { callback(ad, error); });
    });
}

AdFormat FullscreenAd::format() const {
    return m_state->format;
}

const std::string& FullscreenAd::unitId() const {
    return m_state->unitId;
}

void FullscreenAd::SetListener(FullscreenAdListener listener) {
    std::lock_guard lock(m_state->mutex);
    m_state->listener = std::move(listener);
}

// Closing does not reset the shown flag, so a used advert can never be shown again.
bool FullscreenAd::CanShow() const {
    return !m_state->destroyed && !m_state->shown;
}

void FullscreenAd::Show() {
    if (!CanShow()) {
        ShowFailed(m_state, {1, "The advert was shown already or is gone."});
        return;
    }
    AdsSettings settings = Settings();
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // Counts attempts that fail below as well; the refusal above is not counted.
        ++s.shows[Slot(m_state->format)];
        if (s.onScreen) {
            ShowFailed(m_state, {2, "Another advert is on the screen."});
            return;
        }
        // Set after the occupied-screen test, so an advert refused there can be shown later, but
        // before the showFails test, which uses the advert up.
        m_state->shown = true;
        if (settings.showFails) {
            ShowFailed(m_state, {4, "The advert could not be shown."});
            return;
        }
        s.onScreen = m_state;
    }
    Notify(m_state, [](const FullscreenAdListener& l) {
        if (l.opened) l.opened();
    });
    Notify(m_state, [](const FullscreenAdListener& l) {
        if (l.impression) l.impression();
    });
    Notify(m_state, [value = AdValue{settings.valueMicros, "USD"}](const FullscreenAdListener& l) {
        if (l.paid) l.paid(value);
    });
    // A negative watch time schedules no close, so the advert stays until CloseShown or Destroy.
    // The watch time is fixed here, whereas watchToEnd is read when the timer runs, so a change
    // during the show still counts.
    if (settings.watchTime >= 0.0f) {
        std::weak_ptr<State> weak = m_state;
        m_state->closeEvent = Schedule(settings.watchTime, [weak] {
            if (auto state = weak.lock()) FinishShow(state, Settings().watchToEnd);
        });
    }
}

// Frees the slot and cancels the timer without posting closed. The flag is set first, so notices
// still in the queue are dropped too.
void FullscreenAd::Destroy() {
    m_state->destroyed = true;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.onScreen == m_state) s.onScreen.reset();
    if (uint64_t id = m_state->closeEvent)
        std::erase_if(s.schedule, [id](const Scheduled& e) { return e.id == id; });
    m_state->closeEvent = 0;
}

bool FullscreenAd::destroyed() const {
    return m_state->destroyed;
}

// ---------------------------------------------------------------- banners

AdSize AdSize::LandscapeAdaptive(int width) {
    // The height is 6% of the width, rounded and kept within 32 to 90: a width of 800 gives 48,
    // 400 gives 24 raised to 32, and 2000 gives 120 cut to 90.
    return {width, std::clamp(static_cast<int>(std::lround(width * 0.06)), 32, 90)};
}

std::shared_ptr<AdBanner> AdBanner::Create(const std::string& unitId, AdSize size, AdPosition position) {
    auto state = std::make_shared<State>();
    state->unitId = unitId;
    state->size = size;
    state->position = position;
    auto banner = std::make_shared<AdBanner>(std::move(state));
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Pruned on each creation, so the list does not grow with banners that no longer exist.
    std::erase_if(s.banners, [](const std::weak_ptr<AdBanner>& b) { return b.expired(); });
    s.banners.push_back(banner);
    return banner;
}

void AdBanner::SetListener(BannerListener listener) {
    std::lock_guard lock(m_state->mutex);
    m_state->listener = std::move(listener);
}

// Outcome and paid value are fixed at the request. The scheduled answer holds the state weakly, so
// a banner dropped or destroyed during the delay gets no notice.
void AdBanner::Load() {
    if (m_state->destroyed) return;
    AdLoadOutcome outcome = NextOutcome(AdFormat::Banner);
    AdsSettings settings = Settings();
    std::weak_ptr<State> weak = m_state;
    Schedule(settings.loadDelay, [weak, outcome, value = settings.valueMicros] {
        auto state = weak.lock();
        if (!state || state->destroyed) return;
        if (outcome == AdLoadOutcome::Filled) {
            state->loaded = true;
            NotifyBanner(state, [](const BannerListener& l) {
                if (l.loaded) l.loaded();
            });
            NotifyBanner(state, [value](const BannerListener& l) {
                if (l.paid) l.paid(AdValue{value, "USD"});
            });
        } else {
            // Error and Empty both land here, so a banner always hears either loaded or
            // loadFailed.
            NotifyBanner(state, [](const BannerListener& l) {
                if (l.loadFailed) l.loadFailed(NoFill);
            });
        }
    });
}

void AdBanner::Show() {
    if (!m_state->destroyed) m_state->visible = true;
}

void AdBanner::Hide() {
    m_state->visible = false;
}

void AdBanner::Destroy() {
    m_state->destroyed = true;
    m_state->visible = false;
}

bool AdBanner::loaded() const {
    return m_state->loaded;
}
bool AdBanner::visible() const {
    return m_state->visible && !m_state->destroyed;
}
bool AdBanner::destroyed() const {
    return m_state->destroyed;
}
AdSize AdBanner::size() const {
    return m_state->size;
}
AdPosition AdBanner::position() const {
    return m_state->position;
}
const std::string& AdBanner::unitId() const {
    return m_state->unitId;
}

// ---------------------------------------------------------------- the service

AdsSettings& Ads::settings() {
    return S().settings;
}

bool Ads::Override(const std::string& name, const std::string& value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    AdsSettings& a = s.settings;
    float f = 0.0f;
    // In these chains the range test comes before the assignment, so a rejected value changes
    // nothing: a fill rate of 1.5 parses but returns false.
    if (name == "fill-rate") return ParseFloat(value, f) && f >= 0.0f && f <= 1.0f && (a.fillRate = f, true);
    if (name == "load-delay") return ParseFloat(value, f) && f >= 0.0f && (a.loadDelay = f, true);
    // Has no lower bound, because a negative watch time is meaningful.
    if (name == "watch-time") return ParseFloat(value, f) && (a.watchTime = f, true);
    if (name == "watch-to-end") return ParseFlag(value, a.watchToEnd);
    if (name == "show-fails") return ParseFlag(value, a.showFails);
    if (name == "seed") {
        char* end = nullptr;
        unsigned long v = std::strtoul(value.c_str(), &end, 10);
        // strtoul accepts "-1" and wraps it to a huge number, so a leading minus is refused by
        // hand. The last test matters where unsigned long is wider than 32 bits.
        if (value.empty() || value[0] == '-' || end != value.c_str() + value.size() || v > UINT32_MAX)
            return false;
        a.seed = static_cast<uint32_t>(v);
        return true;
    }
    return false;
}

// Appends, so repeated calls queue up behind outcomes not used yet.
void Ads::ScriptLoads(AdFormat format, std::vector<AdLoadOutcome> outcomes) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto& script = s.scripts[Slot(format)];
    script.insert(script.end(), outcomes.begin(), outcomes.end());
}

// Returns a new handle onto the same state: it acts on the real advert, but its pointer differs
// from the one the game holds.
std::shared_ptr<FullscreenAd> Ads::shown() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.onScreen ? std::make_shared<FullscreenAd>(s.onScreen) : nullptr;
}

bool Ads::CloseShown(bool watchedToEnd) {
    std::shared_ptr<FullscreenAd::State> state;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // Only the state is copied under the lock, because FinishShow locks the same mutex itself.
        state = s.onScreen;
    }
    if (!state) return false;
    FinishShow(state, watchedToEnd);
    return true;
}

// A click leaves the advert on the screen and its timer running.
bool Ads::ClickShown() {
    std::shared_ptr<FullscreenAd::State> state;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        state = s.onScreen;
    }
    if (!state) return false;
    Notify(state, [](const FullscreenAdListener& l) {
        if (l.clicked) l.clicked();
    });
    return true;
}

int Ads::loadRequests(AdFormat format) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.loads[Slot(format)];
}

int Ads::showCount(AdFormat format) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.shows[Slot(format)];
}

std::vector<std::shared_ptr<AdBanner>> Ads::liveBanners() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<std::shared_ptr<AdBanner>> out;
    for (auto& w : s.banners)
        if (auto b = w.lock(); b && !b->destroyed()) out.push_back(b);
    return out;
}

// Covers jobs already posted. A load still in its delay sits in the schedule and is not waited
// for.
void Ads::WaitIdle() {
    S().thread.WaitIdle();
}

// The id counter keeps running, so a close id left in an old advert cannot match an entry
// scheduled after the reset.
void Ads::Reset() {
    auto& s = S();
    s.thread.WaitIdle();
    std::lock_guard lock(s.mutex);
    s.settings = AdsSettings();
    s.seeded = false;
    for (auto& script : s.scripts)
        script.clear();
    s.schedule.clear();
    s.onScreen.reset();
    s.loads = {};
    s.shows = {};
    s.banners.clear();
}

} // namespace sky
