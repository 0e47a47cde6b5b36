#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Kind.h"
#include "platform/services/AdsService.h"
#include "platform/ui/Widget.h"

namespace dustup {

// What every rewarded-ad button does: load its ad unit once the service is up, make its button
// pressable when the unit is ready, show the advertisement on a press and grant the kind's
// reward when it was watched to the end, or when it could not be shown at all. The kinds
// differ only in their default units, their reward and whether they register an instance.
class RewardedAdButton : public Component, public AdsLoadListener, public AdsShowListener {
public:
    // Level data
    Ref<Button> _showAdButton;     // shows the advertisement
    std::string _androidAdUnitId;  // the ad unit used on Android

    void onCreate() override;
    void onDestroy() override;

    void LoadAd();
    void ShowAd();

    void onAdLoaded(const std::string& adUnitId) override;
    void onAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) override;
    void onShowStart(const std::string& adUnitId) override;
    void onShowClick(const std::string& adUnitId) override;
    void onShowComplete(const std::string& adUnitId, ShowCompletionState state) override;
    void onShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) override;

protected:
    // The default units of a kind; the settings may name others for it.
    RewardedAdButton(std::string_view kindName, std::string androidAdUnitId, std::string iOsAdUnitId);

    virtual void grantReward() = 0;

    // The rewards the kinds share.
    void healToFull();
    void buyGunOfThisItem();
    void loadLevel(int buildIndex);

private:
    // State
    std::string _iOsAdUnitId;  // and on iOS
    std::string _adUnitId;     // the ad unit in use, chosen at creation
    int showAdAction = 0;      // the press action, once attached
};

// The fields and operations every kind registers.
template <class C>
void describeRewardedAdButton(KindBuilder<C>& kind) {
    kind.field("_showAdButton", &C::_showAdButton)
        .required()
        .field("_androidAdUnitId", &C::_androidAdUnitId)
        .operation("LoadAd", &C::LoadAd)
        .operation("ShowAd", &C::ShowAd);
}

}  // namespace dustup
