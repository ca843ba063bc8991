/*
 * Builds the house network's list of toys from the toy table and hands it over as a whole, in
 * table order.
 */
#include "ads/HouseAdToys.h"

#include <iterator>

#include "app/ToyCatalog.h"
#include "sdk/ads/HouseAdNetwork.h"

namespace fb::HouseAdToys {

namespace {
// The cards' pastels, in turn along the table.
constexpr Color kCardColors[] = {Color::Hex(0xF7A8C4), Color::Hex(0xA8D8F7), Color::Hex(0xC9B6F2),
                                 Color::Hex(0xB5EAD7), Color::Hex(0xFFD6A5), Color::Hex(0xFDE68A)};
}  // namespace

void Offer() {
    std::vector<sdk::HouseToy> toys;
    const auto& table = ToyCatalog::All();
    toys.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const ToyEntry& t = table[i];
        // Six colours repeat, so toy 6 gets the colour of toy 0. The icon callback owns a copy of
        // the scene name.
        toys.push_back({t.sceneName, t.title, kCardColors[i % std::size(kCardColors)],
                        [scene = t.sceneName] { return ToyCatalog::Icon(scene); }});
    }
    sdk::HouseAdNetwork::SetToys(std::move(toys));
}

}  // namespace fb::HouseAdToys
