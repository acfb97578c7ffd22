#pragma once
// The level catalogue and the player's progress: every layout from the "Level"
// table, the current and highest unlocked level, the stars per level, and the
// running level's countdown the stars come from.

#include <map>
#include <memory>
#include <vector>

#include "client/BaseModule.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelInfoData.h"

namespace game {

class LevelModule : public BaseModule {
public:
    static constexpr float LEVEL_TIME = 90.0f;
    static constexpr float STARS_3_TIME = 70.0f;
    static constexpr float STARS_2_TIME = 50.0f;
    static constexpr float STARS_1_TIME = 20.0f;
    // Seconds added for each bottle completed.
    static constexpr float PER_ADD_TIME = 20.0f;

    // Module
    void OnAdded(Client& host) override;
    // Loads the catalogue and restores progress from the save document's "ModLevel".
    // A row that cannot be used is logged and left out, and the game runs on: a
    // second row with an ID already read, or a layout that breaks the board's rules
    // (so no board is ever built from it).
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    // Every start resumes at the newest unlocked level.
    void Ready() override;
    std::string ToJsonKey() const override { return "ModLevel"; }
    JPtr<JObject> ToJsonValue() const override;

    // Catalogue
    // The layout with that ID, or null.
    const LevelData* GetLevelData(int Level) const;
    // Progress of every level, in level order.
    std::vector<const LevelInfoData*> GetLevelInfos() const;
    // Stars the remaining time is worth: 3 above 70 s, 2 above 50 s, 1 above 20 s.
    int GetStars() const;
    // A level number brought into 1 … MaxLevel (1 when the catalogue is empty).
    int ClampLevel(int level) const;
    // The level play builds for `level`: itself when its layout was accepted,
    // else the next playable one above it (so play always gets past a refused
    // level), else the last one below; 0 when no level can be played.
    int PlayableLevel(int level) const;

    // Countdown: called once per frame with the frame time, through the frame tick
    // the module adds to its host.
    void Update(float deltaTime);

    // Stored in the encrypted preferences, read and written on every access.
    int NowLevel() const;
    void SetNowLevel(int level);
    int UnlockedLevel() const;
    void SetUnlockedLevel(int level);

    // The highest level with a playable layout; refused layouts do not count.
    int MaxLevel = 0;
    // Levels set up since the last interstitial advert; not saved.
    int PlayNum = 0;
    float LeftOverTime = 0.0f;
    bool IsLevelStart = false;
    std::map<int, LevelData> dicLevelDatas;
    std::map<int, LevelInfoData> dicLevelInfo;

private:
    void LoadTable(const JsonLiteDB& db);
    void Restore(const JPtr<JObject>& json);
};

}  // namespace game
