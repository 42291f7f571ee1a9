#pragma once
// A short dialog of a quest: the replicas that are typed out one after another, each a speaker's name and
// a text. Quests hand dialogs over as JSON text.

#include "foundation/OrvaneSerializier.h"

#include <string>
#include <vector>

namespace Game::DialogSystem {

class Dialog {
public:
    class DialogReplica {
    public:
        std::string Actor;
        std::string Replica;
    };

    // The queue holds at most one dialog of a name.
    std::string DialogName;
    // Marks a dialog for the authoring tools; no effect in play.
    bool SaveDialog = false;
    std::vector<DialogReplica> Replics;
};

} // namespace Game::DialogSystem

template <> struct ObjectDescription<Game::DialogSystem::Dialog::DialogReplica> {
    static constexpr const char* Name = "Game.DialogSystem.Dialog+DialogReplica";
    static void Fields(FieldList<Game::DialogSystem::Dialog::DialogReplica>& f) {
        using R = Game::DialogSystem::Dialog::DialogReplica;
        f.Add("Actor", &R::Actor);
        f.Add("Replica", &R::Replica);
    }
};

template <> struct ObjectDescription<Game::DialogSystem::Dialog> {
    static constexpr const char* Name = "Game.DialogSystem.Dialog";
    static void Fields(FieldList<Game::DialogSystem::Dialog>& f) {
        using D = Game::DialogSystem::Dialog;
        f.Add("DialogName", &D::DialogName);
        f.Add("SaveDialog", &D::SaveDialog);
        f.Add("Replics", &D::Replics);
    }
};
