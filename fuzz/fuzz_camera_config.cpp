// The camera tuning text: any text either applies or is refused whole, the configuration keeps working
// (mode switches, blends, reads of every key) either way, and what it writes it reads.

#include "FuzzSupport.h"
#include "camera/ThirdPersonConfig.h"
#include "platform/core/Assets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::Assets::SetText("Config/ThirdPersonConfig", fuzz::Text(data, size));
    ThirdPersonConfig config;
    config.LoadDefault();
    std::vector<std::string> modes;
    for (auto& [name, params] : config.Params)
        modes.push_back(name);
    for (const std::string& mode : modes) {
        config.SetCameraMode(mode);
        config.Update(0.1f);
        for (auto& [key, param] : config.Params.front().second) {
            (void)config.GetFloat(mode, key);
            (void)config.GetString(mode, key);
            if (param->Type() == ConfigValue::Range) (void)config.GetFloat(key);
        }
    }
    // What the configuration writes is a tuning text it reads.
    sky::Assets::ClearTexts();
    ThirdPersonConfig again;
    again.LoadDefault();
    const std::string written = config.SerializeText();
    fuzz::Check(again.DeserializeText(written), "a written tuning text is refused", written);
    sky::Assets::ClearTexts();
    return 0;
}
