/*
 * Builds the coin store dialog around a Store controller: a balance chip, four pack tiles and a
 * close button. The widgets come first, then the controller is added inside a BuildScope and given
 * its texts, and last the buttons are wired to it. Each watch button asks the controller for its
 * pack's reward. Closing also refreshes the coin labels of the screens underneath, which would
 * otherwise still show the balance from before the store opened.
 */
#include "content/home/StorePanel.h"

#include <array>
#include <string>

#include "content/home/OnClick.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "game/menus/MenuPanels.h"
#include "game/menus/Store.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

namespace {

// The parts of a tile that are needed after it is built; the rest is fixed decoration.
struct PackTile {
    Text* progress = nullptr;
    Button* watch = nullptr;
};

PackTile BuildTile(Transform* card, int pack, int coins, float x) {
    Image* tile = Box("Pack" + std::to_string(pack), card, at::centre, {x, -30.0f}, {200.0f, 330.0f}, palette::chip);
    Transform* t = tile->transform();
    Box("Icon", t, at::top, {0.0f, -16.0f}, {64.0f, 64.0f}, palette::coin)->sprite = hud::art::Coin();
    Label("Amount", t, at::top, {0.0f, -86.0f}, {190.0f, 48.0f}, std::to_string(coins), 40, TextAlignment::MiddleCenter,
          palette::coin);
    Localise(Label("Caption", t, at::top, {0.0f, -130.0f}, {190.0f, 30.0f}, "COINS", 24), "home.coins");
    Localise(Label("VideosCaption", t, at::top, {0.0f, -168.0f}, {190.0f, 26.0f}, "VIDEOS", 20,
                   TextAlignment::MiddleCenter, palette::muted),
             "store.videos");
    PackTile out;
    out.progress = Label("Progress", t, at::top, {0.0f, -196.0f}, {190.0f, 34.0f}, "0 / 1", 28);
    out.watch = MakeButton("WatchButton", t, at::bottom, {0.0f, 16.0f}, {184.0f, 64.0f}, palette::video, "WATCH VIDEO",
                           20);
    // The caption starts at size 20 and may shrink to 14, which leaves room for longer
    // translations on a button 184 wide.
    Text* caption = out.watch->GetComponentInChildren<Text>();
    caption->bestFit = true;
    caption->minFontSize = 14;
    Localise(caption, "hud.watchVideo");
    return out;
}

} // namespace

StorePanel BuildStorePanel(Transform* canvas, std::vector<Text*> balanceLabels) {
    StorePanel out;
    out.panel = Dialog("StorePanel", canvas, {900.0f, 500.0f}, "COIN STORE");
    Transform* card = CardOf(out.panel);
    Localise(card->Find("Title")->GetComponent<Text>(), "home.coinStore");

    Image* chip = Box("CoinsBox", card, at::topLeft, {24.0f, -20.0f}, {220.0f, 60.0f}, palette::track);
    Box("Icon", chip->transform(), at::left, {12.0f, 0.0f}, {40.0f, 40.0f}, palette::coin)->sprite = hud::art::Coin();
    Text* coins = Label("Coins", chip->transform(), at::left, {64.0f, 0.0f}, {148.0f, 50.0f}, "0", 32,
                        TextAlignment::MiddleLeft, palette::coin);
    coins->bestFit = true;
    Button* close = MakeButton("CloseButton", card, at::topRight, {-10.0f, -10.0f}, {64.0f, 64.0f}, palette::stop, "X", 34);
    close->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;

    // The amounts shown are the Store's own constants, so a tile cannot advertise a figure other
    // than the constant it is built from.
    const std::array<int, 4> packCoins = {Store::pack1Coins, Store::pack2Coins, Store::pack3Coins, Store::pack4Coins};
    std::array<PackTile, 4> tiles;
    // Tiles are 215 apart and 200 wide, leaving gaps of 15. Their centres are -322.5, -107.5,
    // 107.5 and 322.5, symmetric about the middle of the card. Index 0 is named Pack1.
    for (int i = 0; i < 4; ++i) tiles[i] = BuildTile(card, i + 1, packCoins[i], -322.5f + 215.0f * float(i));

    BuildScope build;   // the store restores its counters with every reference in place
    Store* s = out.panel->AddComponent<Store>();
    out.controller = s;
    s->coinsText = coins;
    s->reward1Text = tiles[0].progress;
    s->reward2Text = tiles[1].progress;
    s->reward3Text = tiles[2].progress;
    s->storePanel = out.panel;

    OnClick(tiles[0].watch, *s, [](Store& c) { c.RewardCoinPack1(); MenuPanels::Click(); });
    OnClick(tiles[1].watch, *s, [](Store& c) { c.RewardCoinPack2(); MenuPanels::Click(); });
    OnClick(tiles[2].watch, *s, [](Store& c) { c.RewardCoinPack3(); MenuPanels::Click(); });
    OnClick(tiles[3].watch, *s, [](Store& c) { c.RewardCoinPack4(); MenuPanels::Click(); });

    // The raw pointers become Refs that the listener owns by copy: the caller's vector may go
    // away, and a label destroyed with its screen is skipped when the store closes.
    std::vector<Ref<Text>> under(balanceLabels.begin(), balanceLabels.end());
    OnClick(close, *s, [under](Store& c) {
        c.CloseStore();
        // The balance is read after CloseStore, at the moment of the click. Without a profile the
        // labels keep their old text, and the dialog still closes.
        DatabaseManager* profile = DatabaseManager::instance.get();
        for (const Ref<Text>& label : under) {
            if (profile && label) label->SetText(std::to_string(profile->GetCoins()));
        }
        MenuPanels::Click();
    });
    out.panel->SetActive(false);
    return out;
}

} // namespace rs
