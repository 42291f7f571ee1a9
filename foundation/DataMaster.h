#pragma once
// The server clock's purchase records: asks the time server for the time and stores it as the purchase
// time of a property, and keeps the list of properties that have one.

#include "foundation/DateTime.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DataMaster : public sky::Component {
public:
    static constexpr const char* key_array = "SavedPropertyArray";

    // The registered instance; when none is, the first one in the scene (nothing when there is none).
    static DataMaster* Instance();
    // The time server's address (configuration).
    static std::string Url();

    // Asks the server for the time and stores it under the property's name. Each request keeps its
    // own name, so two purchases in flight store under their own names.
    void SavePurchaseTime(const std::string& propertyname);
    // 1970-01-01 00:00 UTC plus the milliseconds (rounded to whole ones); nothing outside the calendar.
    static std::optional<DateTime> UnixTimeStampToDateTime(double unixTimeStamp);
    // Deletes every stored purchase time and the list; a live DataMaster's list is left as it is.
    static void DeleteAllPropertys();

    // One time-server request: GET with the access token, then `onTime` with the server's time. A
    // failure, a time-out or an unreadable reply ends it with nothing passed on (logged).
    static sky::Routine RequestServerTime(std::function<void(const DateTime&)> onTime);

    const std::vector<std::string>& ListOfProperty() const { return _listOfProperty; }

    void Awake() override;
    void OnDestroy() override;

private:
    void StorePurchaseTime(const std::string& propertyname, const DateTime& time);

    static SceneInstance<DataMaster> _instance;
    std::vector<std::string> _listOfProperty;
    std::string _propertyName; // the latest request's property
};
