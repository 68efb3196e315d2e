/*
 * Sets each listed image's colour from its current sprite name at every late update, so a colour
 * written elsewhere is replaced whenever that name is listed.
 */
#include "content/hud/SpriteTint.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Image.h"

namespace rs {

void SpriteTint::LateUpdate() {
    for (const Ref<Image>& ref : images) {
        Image* image = ref.get();
        if (!image) continue;
        // The first matching entry wins; with no match the image keeps the colour it has.
        for (const Look& look : looks) {
            if (look.spriteName == image->spriteName) {
                image->color = look.color;
                break;
            }
        }
    }
}

void SpriteTint::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("images", images);
}

} // namespace rs
