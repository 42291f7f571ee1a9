#pragma once
// Ratios of the current screen against the reference screen the interface was laid out for.

class ScreenUtils {
public:
    static constexpr int EthalonWidth = 1920;
    static constexpr int EthalonHeight = 1080;

    // (height + width) / 3000: 1 on the reference screen.
    static float ScaleRatio();
    // Dots per inch / 160, or 1 when the screen reports no density.
    static float DpxRatio();
};
