#pragma once
// The decimals the posting engine keeps totals to. Everything else it needs
// of the login state and the common routines it takes from core directly.

namespace postenv {

// cs_jews when cs_zjews is on (a bad value gives 2), else cs_xsws.
int totalDecimals();

// The decimals the walk keeps a stock value to: the total decimals with
// cs_zjews on; with it off, where line amounts keep what the arithmetic
// gives, cs_xsws but never fewer than a money amount's two, so that a line
// at whole-unit prices (2.5 x 1,219 = 3,047.50) adds to the stock what it
// holds.
int stockValueDecimals();

} // namespace postenv
