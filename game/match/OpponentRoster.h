#pragma once

namespace knockabout {

// Which fighter an opponent of the round is. The ordinary opponents are fighters 1, 2 and 3,
// whose templates play AI levels 1, 2 and 3; the id is also the opponent's Player_Data row, so
// the stronger tree comes with that fighter's own damage multipliers. A round's pressure grows
// with the stored level and the difficulty factor: at the start every opponent is fighter 1, and
// the share of fighters 2 and 3 grows until, at full pressure, all are fighter 3.
namespace OpponentRoster {

// 0 for the first round at the starting difficulty; half at level 21, or at difficulty 2.3; full
// at level 21 and difficulty 2.3 together, or from level 41 on.
float Pressure(int level, float difficulty);
// Draws an ordinary opponent's id (1..3) for that pressure; takes one random number.
int DrawId(float pressure);

}  // namespace OpponentRoster
}  // namespace knockabout
