// roadbake: bakes the city's authored lane nodes into its two road map assets. The build runs it into
// its baked-assets folder; the same nodes always give the same bytes.
//
//   roadbake <output folder>

#include "city/Node.h"
#include "city/RoadMap.h"
#include "city/RoadMapPreprocessor.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

sky::SceneObject* Child(sky::SceneObject* parent, const std::string& name) {
    for (sky::SceneObject* c : parent->children())
        if (c->name() == name) return c;
    throw std::runtime_error("the city builder made no \"" + name + "\" container");
}

// Written beside the target and moved over it, so a failed bake never leaves half a map behind.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("can't write " + temp.string());
    }
    fs::rename(temp, path);
}

int Bake(const fs::path& folder) {
    content::RegisterAll();
    sky::Engine engine;
    sky::SceneObject* root = sky::SceneObject::Create("RoadNodes");
    content::BuildRoadNodes(root);
    auto* baker = root->AddComponent<RoadMapPreprocessor>();
    const struct {
        const char* container;
        const char* asset;
    } maps[] = {{content::CityRoadMaps::VehicleNodes, content::CityRoadMaps::Vehicles},
                {content::CityRoadMaps::PedestrianNodes, content::CityRoadMaps::Pedestrians}};
    for (const auto& m : maps) {
        std::vector<Node*> nodes = Child(root, m.container)->GetComponentsInChildren<Node>(true);
        RoadMapPreprocessor::CureNodes(nodes);
        RoadMap map;
        for (RoadMapPoint& p : baker->PrebuildRoadPoints(nodes))
            map.Add(std::move(p));
        WriteFile(folder / (std::string(m.asset) + ".json"), map.ToJson());
        std::printf("roadbake: %s: %d points from %zu nodes\n", m.asset, map.Count(), nodes.size());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: roadbake <output folder>\n");
        return 2;
    }
    sky::Log::SetEcho(true, false);
    try {
        return Bake(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roadbake: %s\n", e.what());
        return 1;
    }
}
