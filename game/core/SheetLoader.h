#pragma once
#include <string_view>

#include "game/core/DataBean.h"

namespace knockabout {

// Reads a tab-separated sheet into `rows`. Line 1 switches columns on (a non-empty cell), line 2
// is free for notes, line 3 names the columns; every later line is a row keyed by the integer in
// its first cell. A column named "headButt" fills the field `HeadButt`.
//
// Faults are logged with the table, line and column, and loading carries on: an unknown column or
// a cell that does not convert is left at its default, a row whose key does not convert or is
// already taken is skipped, and so is a line with the wrong number of cells (empty lines silently).
void LoadSheet(std::string_view table, std::string_view text, const BeanType& type, BeanDictionary& rows);

}  // namespace knockabout
