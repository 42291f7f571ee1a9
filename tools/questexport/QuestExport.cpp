// questexport: writes the first city's quest asset from its authoring tree, one quest per line.
//
//   questexport <file>     (the asset is content/data/Quests/FirstCity.json)

#include "content/Content.h"
#include "content/quests/CityQuests.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "quests/GameEventManager.h"
#include "quests/QwestMaker.h"
#include "tools/AssetFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int Export(const fs::path& path) {
    content::RegisterAll();
    sky::Engine engine;
    // The game scene's quest manager, without its asset: the tree is only read.
    sky::SceneObject* root = sky::SceneObject::Create("Quests");
    root->SetActive(false);
    GameEventManager* manager = content::AddQuests(root);
    manager->SerializedQwests.clear();
    root->SetActive(true);
    auto graph = manager->GetComponentInChildren<QwestMaker>()->Rebuild();
    if (!graph) return 1;
    const sky::Json list = sky::Json::Parse(GameEventManager::WriteQwests(graph->value));
    std::string text = "[\n";
    for (size_t i = 0; i < list.AsArray().size(); ++i)
        text += list.AsArray()[i].Dump() + (i + 1 < list.AsArray().size() ? ",\n" : "\n");
    text += "]\n";
    tools::WriteAssetFile(path, text);
    std::printf("questexport: %s: %zu quests\n", path.c_str(), graph->value.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: questexport <file>\n");
        return 2;
    }
    try {
        return Export(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "questexport: %s\n", e.what());
        return 1;
    }
}
