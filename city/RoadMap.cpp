/*
 * Turns a road map into JSON text and back. Reading rebuilds the points in the order they were
 * written, because links name their targets by position, and checks the links only once the last
 * point is in. Parse errors, missing members and bad links leave FromJson as std::runtime_error,
 * which Load logs and turns into null.
 */
#include "city/RoadMap.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The fewest significant digits that read back as the same float, so a bake is stable text.
sky::Json FloatJson(float value) {
    // Infinity and NaN skip the digit search, in which NaN would never compare equal to itself.
    if (!std::isfinite(value)) return sky::Json(static_cast<double>(value));
    // Tries 6, 7 and 8 digits: 0.1 passes at 6, while 16777216 needs 8, since 6 digits give
    // 16777200.
    for (int digits = 6; digits < 9; ++digits) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
        float back = 0;
        std::from_chars(buf, r.ptr, back);
        if (back == value) return sky::Json(static_cast<double>(value), digits);
    }
    // Nine significant digits tell any two floats apart, so this last case needs no test.
    return sky::Json(static_cast<double>(value), 9);
}

const sky::Json& Member(const sky::Json& object, const char* name) {
    // A value that is not an object counts as lacking the member, so both cases end in the same
    // error.
    const sky::Json* m = object.IsObject() ? object.Find(name) : nullptr;
    if (!m) throw std::runtime_error(std::string("missing \"") + name + "\"");
    return *m;
}

// The shortest text of the largest float reads back a hair above it; clamp so the cast stays defined.
float FloatOf(const sky::Json& j) {
    // The largest float is written as 3.4028235e+38, while its exact value is about
    // 3.40282347e+38.
    const double v = j.AsDouble();
    constexpr double most = std::numeric_limits<float>::max();
    return static_cast<float>(v > most ? most : (v < -most ? -most : v));
}

} // namespace

std::string RoadMap::ToJson() const {
    // FromJson looks up the member names used here, so a rename has to be made in both.
    sky::Json list = sky::Json::MakeArray();
    for (int i = 0; i < Count(); ++i) {
        const RoadMapPoint& p = Item(i);
        sky::Json links = sky::Json::MakeArray();
        for (const RoadMapLink& l : p.links) {
            sky::Json link = sky::Json::MakeObject();
            link.Add("index", l.index);
            link.Add("SpacerLineWidth", FloatJson(l.SpacerLineWidth));
            links.Push(std::move(link));
        }
        sky::Json point = sky::Json::MakeObject();
        point.Add("Point",
                  sky::Json::Array{FloatJson(p.Point.x), FloatJson(p.Point.y), FloatJson(p.Point.z)});
        point.Add("links", std::move(links));
        point.Add("LineCount", p.LineCount);
        point.Add("SpeedLimit", FloatJson(p.SpeedLimit));
        list.Push(std::move(point));
    }
    sky::Json root = sky::Json::MakeObject();
    root.Add("m_Details", std::move(list));
    return root.Dump();
}

std::shared_ptr<RoadMap> RoadMap::FromJson(const std::string& text) {
    auto map = std::make_shared<RoadMap>();
    try {
        const sky::Json root = sky::Json::Parse(text);
        const sky::Json::Array& list = Member(root, "m_Details").AsArray();
        for (const sky::Json& entry : list) {
            RoadMapPoint p;
            const sky::Json::Array& xyz = Member(entry, "Point").AsArray();
            // Checked before indexing, since a shorter array would be read past its end.
            if (xyz.size() != 3) throw std::runtime_error("a point needs three coordinates");
            p.Point = {FloatOf(xyz[0]), FloatOf(xyz[1]), FloatOf(xyz[2])};
            for (const sky::Json& l : Member(entry, "links").AsArray())
                p.links.push_back(
                    {static_cast<int>(Member(l, "index").AsInt()), FloatOf(Member(l, "SpacerLineWidth"))});
            p.LineCount = static_cast<int>(Member(entry, "LineCount").AsInt());
            p.SpeedLimit = FloatOf(Member(entry, "SpeedLimit"));
            // Appended in file order, so the position a point gets here is the index that links
            // use for it.
            map->Add(std::move(p));
        }
    } catch (const sky::JsonError& e) {
        // Gives callers one exception type to expect; the errors thrown above already have it and
        // pass this handler by.
        throw std::runtime_error(e.what());
    }
    // Every link must land inside the list: the queries follow them without checking again.
    for (int i = 0; i < map->Count(); ++i)
        for (const RoadMapLink& l : map->Item(i).links)
            if (l.index < 0 || l.index >= map->Count())
                throw std::runtime_error("point " + std::to_string(i) + " links to " +
                                         std::to_string(l.index) + ", outside the " +
                                         std::to_string(map->Count()) + " points");
    return map;
}

std::shared_ptr<RoadMap> RoadMap::Load(const std::string& assetName) {
    auto text = sky::Assets::LoadText(assetName);
    if (!text) {
        sky::Log::Error("Road map '" + assetName + "' is missing");
        return nullptr;
    }
    try {
        return FromJson(*text);
    } catch (const std::exception& e) {
        // The asset's name is added here because FromJson sees only the text.
        sky::Log::Error("Road map '" + assetName + "' is unreadable: " + e.what());
        return nullptr;
    }
}
