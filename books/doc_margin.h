#pragma once
// A sale lists its profit: the query's documents show its header's (ls_lr);
// its lines view each row's (lr), the rate (lrl, percent of the total with
// tax, 0 where that total is 0) and the customer's contact, address and
// telephone (kh_lxr, kh_address, kh_tele).
struct DocKind;

namespace docs {
bool listsMargin(const DocKind &kind);
}
