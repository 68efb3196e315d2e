#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace rs {

class GameObject;
class Texture;

// A loaded AdMob native advert: its parts, for the game to lay out in its own panel. Destroy
// releases it; a second Destroy is a warning and nothing else.
class NativeAd {
public:
    NativeAd(std::string headline, std::string body, std::string callToAction, std::shared_ptr<Texture> picture,
             std::shared_ptr<Texture> adChoices);

    std::vector<std::shared_ptr<Texture>> GetImageTextures() const;
    std::string GetHeadlineText() const;
    std::string GetBodyText() const;
    std::string GetCallToActionText() const;
    std::shared_ptr<Texture> GetAdChoicesLogoTexture() const;
    // The object a tap on which counts as a tap on the advert's call to action.
    bool RegisterCallToActionGameObject(GameObject* target);
    GameObject* callToActionTarget() const;

    void Destroy();
    bool destroyed() const { return destroyed_; }

private:
    std::string headline_, body_, callToAction_;
    std::shared_ptr<Texture> picture_, adChoices_;
    Ref<GameObject> target_;
    bool destroyed_ = false;
};

} // namespace rs
