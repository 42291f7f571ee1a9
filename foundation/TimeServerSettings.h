#pragma once
// Where the server clock asks for the time, and with which access token. Read from the content asset
// "Config/TimeServer"; the environment variables SKYLINE_TIME_SERVER_URL and SKYLINE_TIME_SERVER_TOKEN
// override it. The token is a secret: nothing logs it.

#include <string>

struct TimeServerSettings {
    std::string Url;
    std::string AuthToken;
    float ConnectTimeout = 10.0f; // seconds
    float Timeout = 20.0f;        // seconds for the whole request

    static TimeServerSettings Load();
    // The settings a text of that asset gives (the environment not applied).
    static TimeServerSettings Parse(const std::string& text);
};
