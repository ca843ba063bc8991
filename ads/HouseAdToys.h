#pragma once
// What the house ad network promotes: the toys of this build's toy table. The sdk may include
// nothing of the app, so the table is handed down from here.
namespace fb::HouseAdToys {

/// Hands the toy table to the house network: each toy's scene name, title, a card colour and the
/// icon the start view painted (asked for when an ad is drawn, so an icon painted later shows).
void Offer();

}  // namespace fb::HouseAdToys
