#pragma once
// The decimals the posting engine keeps totals to. Everything else it needs
// of the login state and the common routines it takes from core directly.

namespace postenv {

// cs_jews when cs_zjews is on (a bad value gives 2), else cs_xsws.
int totalDecimals();

} // namespace postenv
