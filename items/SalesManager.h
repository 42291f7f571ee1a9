#pragma once
// The daily sales: once a local calendar day, two random wares the player doesn't own are offered at 10, 20
// or 30 % off; the draw and its day are stored, so a restart on the same day brings the same sales back.

#include "foundation/OrvaneSerializier.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Item ID → discount in percent, in the order drawn; stored as one profile value.
struct SalesTable {
    std::vector<std::pair<int32_t, int32_t>> entries;

    const int32_t* Find(int32_t id) const;
    bool operator==(const SalesTable&) const = default;
};

template <> struct serialization::Codec<SalesTable> {
    static std::string Name() {
        return "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Int32]]";
    }
    static constexpr bool WritesObject = true;
    static sky::Json Write(const SalesTable& t);
    static SalesTable Read(const sky::Json& j, ReadContext& ctx);
};

class SalesManager : public sky::Component {
public:
    static constexpr const char* lastSalesUpdateKey = "SalesUpdateTime";
    static constexpr const char* currentSalesKey = "CurrentSales";

    bool DebugLog = false;
    std::vector<std::string> SalesText; // labels of 10, 20 and 30 % off
    int SalesCount = 2;
    std::vector<int> SalesValues{10, 20, 30};
    int64_t lastSalesUpdateTime = 0; // file time of local midnight of the day of the last draw
    bool inited = false;

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static SalesManager* Instance();

    // Once: reads the day of the last draw, then draws or restores today's sales.
    void Init();
    void UpdateSales();
    // The item's discount in percent; 0 when it is not on sale.
    static float GetSale(int itemID);
    // The discount (0 when none) and its label ("" for a discount without one).
    int GetSale(int itemID, std::string& saleText) const;
    static const SalesTable& CurrentSales() { return currentSales; }

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<SalesManager> instance;
    static inline SalesTable currentSales;
};
