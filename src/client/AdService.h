#pragma once
// What the screens may ask of the advertising module, declared down here so the
// client's Utility can offer it to every layer (the economy hides the banner when
// adverts are removed) while the module itself sits in the platform layer with the
// native bridge. The module implements this and the host holds it like any module;
// Utility finds it among the live host's modules, so without a host (or without the
// module) the advert operations do nothing.
//
// Callbacks handed in run on the main loop, at most once. One that belongs to a
// screen should be tied to it (Utility::Tied), so an answer that comes after the
// screen has gone does nothing.

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

class AdService {
public:
    virtual ~AdService() = default;

    // A rewarded video: the "not ready" tip when there is none, the failure tip when
    // it ends without being watched through; `finishCb` only for a video watched to
    // the end. `startCb` when it starts.
    virtual void ShowRewardedVideo(std::function<void()> finishCb, std::string_view placement,
                                   std::function<void()> startCb) = 0;
    // An interstitial, unless the player removed adverts or is VIP; restarts the
    // interval between interstitials.
    virtual void ShowInterstitial(std::string_view placement, std::function<void()> startCb,
                                  std::function<void()> finishCb) = 0;
    // The banner, unless the player removed adverts or is VIP.
    virtual void ShowPlayerBanner() = 0;
    virtual void HidePlayerBanner() = 0;
};

}  // namespace game
