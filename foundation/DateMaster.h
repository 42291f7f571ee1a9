#pragma once
// The server's current time, fetched on request and run on with unscaled time (so it goes on while the
// game is paused), and how much of a property's income period has passed.

#include "foundation/DateTime.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <optional>
#include <string>

class DateMaster : public sky::Component {
public:
    // The registered instance; when none is, the first one in the scene (nothing when there is none).
    static DateMaster* Instance();

    // Absent until the server first answered.
    std::optional<DateTime> DateTimeNow;

    // Asks the server for the time; its answer replaces DateTimeNow.
    void GetTimeNow();
    // Now minus the property's stored purchase time (an absent DateTimeNow counts as the earliest date).
    // Nothing when no purchase time is stored (an empty text is stored then) or it doesn't read back.
    std::optional<TimeSpan> GetDifferenceTime(const std::string& propertyname);
    // The part of `period` ([d.]hh:mm[:ss[.fffffff]]) still to run, zero once it has passed; nothing
    // without a purchase time. Throws std::invalid_argument for a period that isn't a time span.
    std::optional<TimeSpan> GetBalance(const std::string& namproperty, const std::string& period);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static SceneInstance<DateMaster> _instance;
};
