/*
 * Registers the coin's amount as a field, so it can come from scene data or from Init.
 */
#include "game/ui/CoinView.h"

#include "engine/content/TypeRegistry.h"

namespace Gameplay::Level::UI::Money {

void CoinView::Describe(Engine::TypeBuilder<CoinView>& type) { type.Field("_sum", &CoinView::_sum); }

}  // namespace Gameplay::Level::UI::Money

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::Money::CoinView);
