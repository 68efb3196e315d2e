#pragma once

namespace rs {

class GameObject;
class Transform;

// The home screen's promotion: a single-app promo panel on the main page, and the more-apps page
// (stacked over the pages built before it) with its open button beside the main page's more-games
// button.
void BuildHomePromotion(Transform* mainPage, Transform* root);

// A single-app promo panel beside each result dialog of a level (win and fail), each with its own
// feed handler.
void BuildResultPromotion(GameObject* winPanel, GameObject* failPanel);

} // namespace rs
