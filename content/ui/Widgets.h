#pragma once
// The interface's shared widgets: the tooltip, the tutorial overlay, the waiting spinner, the colour-effect
// shaders, and the rows, icons and buttons the shop, reward and progression screens are made of.

#include "platform/core/SceneObject.h"

#include <string>

class BuyButtonView;
class ClickableReverse;
class UIDescriptor;
class VipLevelView;

namespace content {

// Templates: a reward, offer or credits row (`BonusInfoPrimitive`), an item icon (`GameItemView`) and an
// item info stat row (`StatView`).
inline constexpr const char* BonusInfoRowTemplate = "BonusInfoPrimitive";
inline constexpr const char* GameItemViewTemplate = "GameItemView";
inline constexpr const char* StatViewTemplate = "StatView";

// Shaders of the grey-out and shine effects.
inline constexpr const char* BlackWhiteShader = "UI/BlackWhite";
inline constexpr const char* ShineShader = "UI/Shine";

// The shared tooltip under `canvas`, its frame hidden.
UIDescriptor* BuildTooltip(sky::SceneObject* canvas);
// The tutorial overlay over the whole of `canvas`, hidden until a tutorial shows it; taps go through it to
// the elements of that canvas beneath.
ClickableReverse* BuildTutorialOverlay(sky::SceneObject* canvas);
// A looping spinner in `panel`.
void AddSpinner(sky::SceneObject* panel);
// The shop's buy button (icon, price, currency, stack).
BuyButtonView* BuildBuyButton(const std::string& name, sky::SceneObject* parent);
// A level card of the progression screens.
VipLevelView* BuildLevelCard(const std::string& name, sky::SceneObject* parent);

} // namespace content
