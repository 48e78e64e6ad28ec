#pragma once
// The member side of point-of-sale bills: points, level, spend, visits,
// stored value and its rewards, the release of top-up bonus instalments, and
// the till's housekeeping (stale held bills, expired special prices).
//
// The routines read the points rules from the login state (jfMfje and the
// other jf* values, sysParams.offersEarnPoints, sysParams.holdsTodayOnly) and the operator's name.
// Points are whole numbers: every points figure is cut toward zero.
//
// A posting records on its bill what it changed (pos_hyjf points, pos_hyje
// spend, pos_hycs visits, pos_hyzhje stored value); its reversal takes back
// exactly those figures, and the instalments the sale released (rows of the
// history numbered with the bill). Bills posted before these columns existed
// are reversed from pos_bcjf, pos_yfje, pos_czk and pos_jfye as they always
// were.
//
// A till refund of a till sale that kept its figures takes back a share of
// what the sale gave: its points and stored-value reward are reckoned on
// what the sale's standing till refunds made up to it give back together,
// less what those before it took (no refund rounds its own part down); its
// spend is what it refunds. None takes more than is left of what the sale
// gave, and the refund after which the till's refunds have taken back every
// piece of the sale's goods takes all that is left. The sale's visit is
// taken off by the first standing refund that takes one. A refund's cancel
// gives back what its bill recorded and reckons the sale's refunds made
// after it again, as if it had never been made, the member following the
// difference: his figures are those of the standing refunds, whatever the
// order of the refunds and cancels. A back-office return of the sale, and
// its cancel, post nothing to the member: they count for none of this.
#include <QString>

namespace member {

// Posts the bill `djh` (jxc_posxsd and its lines must be stored) to the
// member in mode "XS" (sale), "XT" (return), "unXS" or "unXT" (reversals of
// the two). Runs inside the caller's transaction (as a savepoint of it, or a
// transaction of its own when the caller has none): a failure raises and
// leaves nothing of the posting behind.
void updateHyXf(const QString &djh, const QString &hySn, const QString &mode);

// Credits every member's scheduled bonus instalments that have fallen due
// (called after a successful login). One immediate transaction: two logins at
// the same moment credit each period once; a failure leaves every plan as it
// was, writes a log line and returns false; it never raises.
bool releaseCzzs();

// With remainder carrying on and an amount per point set, hy_ye becomes
// Trunc(hy_zje) modulo the amount per point (a decimal remainder when the
// amount per point is not whole); otherwise nothing.
void updateHyYe(const QString &hySn);

// Level (hl_sn) of the first level by id whose range holds the points; empty
// when none does.
QString levelHolding(double points);
// Level (hl_sn) of the first level by id whose range holds the points;
// "100001" when none does.
QString getHyfl(const QString &points);
// Level a member gets after adding `points`: with automatic upgrade the first
// level holding hy_zjf + points (empty when none); otherwise the member's level.
QString getHyflAfter(const QString &hySn, qint64 points);

// Next six-digit card number: the largest six-digit numeric hy_bh value of
// the column plus one; "100001" when there is none or the sum is shorter.
QString nextHyBh(const QString &table, const QString &column);

// Drops held bills (pos_note "gd") dated before today, unless held bills are
// kept for today only is switched off (sysParams.holdsTodayOnly).
void clearPosGd();
// Ends the special prices whose period is over.
void clearExpiredTjsp();

// The cancels' hook: updateHyXf(djh, hySn, mode).
void reversalHook(const QString &djh, const QString &hySn, const QString &mode);

} // namespace member
