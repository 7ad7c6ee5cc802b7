#pragma once
#include <functional>
#include <string>

namespace knockabout {

// Coins and task coins as the economy pages move them. Every payment and purchase is written to
// the save file at once; a sum that cannot be paid changes nothing and says why on screen.
namespace Wallet {

// Adds to the balance (a negative amount pays nothing), saves and tells every money display.
void PayCoins(int amount);
void PayTaskCoins(int amount);
// Takes the coins (lowering the difficulty by them) and saves; with too few coins nothing changes,
// the pop-up says why and the short-money offer opens.
bool SpendCoins(int amount);
bool SpendTaskCoins(int amount);
// The pop-up with `why`, then the short-money offer.
void ShortOfMoney(const std::string& why);
void Save();
// Tags the request for the ad reports, then asks for a rewarded video; `reward` runs only when the
// video grants it.
void RequestVideo(const std::string& tag, std::function<void()> reward);

// Runs `pay` 0.1 seconds from now on the persistent routine host, so a reward that arrives while
// its page closes is still paid.
void PayShortlyAfterVideo(std::function<void()> pay);

}  // namespace Wallet

}  // namespace knockabout
