#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace rs {

// The coin store of the home screen: four packs paid for watched rewarded videos. Packs 1 and 4
// pay after one video, packs 2 and 3 after five and ten, with the progress on their labels. It
// sits on the store panel, so the labels are brought up to date each time the panel shows.
class Store final : public Behaviour {
public:
    Ref<Text> coinsText;
    Ref<Text> reward1Text;
    Ref<Text> reward2Text;
    Ref<Text> reward3Text;
    Ref<GameObject> storePanel;
    int v2Count = 0;
    int v3Count = 0;
    int currentReward = 0;   // the pack whose video is playing, 1 to 4; 0 before any request
    int v1Target = 1;
    int v2Target = 5;
    int v3Target = 10;

    static constexpr int pack1Coins = 1000;
    static constexpr int pack2Coins = 2000;
    static constexpr int pack3Coins = 10000;
    static constexpr int pack4Coins = 1000;

    void RewardCoinPack1();
    void RewardCoinPack2();
    void RewardCoinPack3();
    void RewardCoinPack4();
    void ShowRewardedAd();
    // A video for `currentReward` was watched to the end.
    void RewardUser();
    void OpenStore();
    void CloseStore();

    void Awake() override;
    void OnEnable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Request(int pack);
    void ShowLabels();
    void ShowCoins();
    void Pay(int coins);
    // One more video towards a pack of `target` videos; pays `coins` when the target is met.
    void Count(int& counter, int target, int coins, const Ref<Text>& label, const char* key, const char* field);
    static int Restored(const char* key, int target);
};

} // namespace rs
