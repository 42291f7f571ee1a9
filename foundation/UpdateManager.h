#pragma once
// Demonstration of one central per-frame update instead of an update hook on every unit: units register
// in a shared container and one manager moves them all.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <optional>
#include <vector>

namespace sky {
class Transform;
}
class SimpleUnit;

// An asset: its list exists only while the asset is enabled.
class UpdateContainer {
public:
    void OnEnable();
    // Drops the list and logs "ddd".
    void OnDisable();

    // Adds a unit once; nothing while disabled.
    void Add(SimpleUnit* unit);
    void Remove(SimpleUnit* unit);

    bool Enabled() const { return units.has_value(); }
    // The registered units (empty while disabled).
    const std::vector<sky::Ref<SimpleUnit>>& Units() const;

private:
    std::optional<std::vector<sky::Ref<SimpleUnit>>> units;
};

class SimpleUnit : public sky::Component {
public:
    static constexpr float Speed = 10.0f;

    std::shared_ptr<UpdateContainer> container;
    sky::Vector3 velocity{0.0f};
    bool UpdateMe = false;

    void Awake() override;
    void OnEnable() override { UpdateMe = true; }
    void OnDisable() override { UpdateMe = false; }
    void OnDestroy() override;
};

class UpdateManager : public sky::Component {
public:
    std::shared_ptr<UpdateContainer> container;

    void Update() override;
};

// A unit as plain data.
struct SimpleStruct {
    sky::Transform* transform = nullptr;
    sky::Vector3 velocity{0.0f};
};
