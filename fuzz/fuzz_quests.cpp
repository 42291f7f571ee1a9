// The quest asset reader: any text reads as a graph of quests or fails with a DeserializeError (never
// anything else); a graph read writes a text that reads back into a graph that writes the same text.

#include "FuzzSupport.h"
#include "quests/Dialog.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::string reason;
    (void)Game::DialogSystem::Dialog::Check(text, reason);

    serialization::ObjectGraph<std::vector<Qwest*>> graph;
    try {
        graph = GameEventManager::ReadQwests(text, "fuzz");
    } catch (const serialization::DeserializeError&) {
        return 0;
    }
    const std::string written = GameEventManager::WriteQwests(graph.value);
    serialization::ObjectGraph<std::vector<Qwest*>> again;
    try {
        again = GameEventManager::ReadQwests(written, "written");
    } catch (const serialization::DeserializeError& e) {
        // A shared object is written in full where the writer meets it first, which may nest it deeper
        // than the reader takes; anything else is a fault of the writer.
        fuzz::Check(std::string(e.what()).find("JSON nesting is too deep") != std::string::npos,
                    "a written quest list does not read back", written + "\n" + e.what());
        return 0;
    }
    fuzz::Check(again.objects->Count() == graph.objects->Count(), "a written quest list lost objects", written);
    fuzz::Check(GameEventManager::WriteQwests(again.value) == written, "a quest list read back writes otherwise",
                written);
    return 0;
}
