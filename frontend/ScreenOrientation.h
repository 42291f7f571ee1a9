#pragma once
// Which way the screen is held, as the banner strip tracks it.

enum class ScreenOrientation : int { Unknown = 0, Portrait = 1, Landscape = 2 };
