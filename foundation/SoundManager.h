#pragma once
// Sound settings of the whole game (one per process). For now only the in-game sound mute that the pause
// switches; the volumes, the other mutes and their change events belong here too.

class SoundManager {
public:
    static SoundManager& instance();

    bool GameSoundMuted() const { return _gameSoundMuted; }
    void SetGameSoundMuted(bool muted) { _gameSoundMuted = muted; }

private:
    SoundManager() = default;
    bool _gameSoundMuted = false;
};
