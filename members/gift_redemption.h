#pragma once
// Gift redemption ("兑换赠品") without its window: the member by card,
// telephone or mobile, the redemption limit of the points rules, the lines
// entered under a DH number and the operator, and the confirmation that
// posts the redemption at once (no pending state, no cancel).
#include <QDate>
#include <QString>
#include <optional>

class Prompter;

namespace members {

struct GiftMember {
    QString hySn, hyBh, name, level;
    double points = 0;
};
// An enabled card whose number, telephone or mobile is the text.
std::optional<GiftMember> findGiftMember(const QString &typed);

// The period of the limit (jf_icktype: 0 none, 2 the week from Sunday, 3 the
// month, any other the day) holding `day`: [from, to) as "yyyy-MM-dd".
struct Period {
    QString from, to, word;
};
std::optional<Period> redemptionPeriod(int icktype, const QDate &day);
// "本周已经兑换过赠品，不能重复兑换，兑换日期【...】" when the member
// redeemed in the period of today under the rule in memory; "" otherwise.
QString redemptionLimitMessage(const QString &hySn);

// The number of a window starting: its own unsaved lines taken back,
// whatever their number (another day's move to a number of today), else a
// new DH number of today that no other window's lines hold.
QString newRedemptionNumber();
// The member the window's unsaved lines of `djh` were chosen for: his card
// number, or walk-in, and the warehouse they were chosen from; nullopt
// without lines or a member kept with them.
struct LinesMember {
    bool walkIn = false;
    QString hyBh;
    QString ckSn;
};
std::optional<LinesMember> redemptionMember(const QString &djh);

// Adds one piece of the gift to the window's lines of `djh` (a taken
// number first moves the window's lines to a free one, and `djh` follows);
// the lines keep the member they are chosen for (`hyBh` his card, or the
// walk-in customer). The refusals of a walk-in customer and of a gift
// without stock.
struct GiftChoice {
    QString gSn;
    double points = 0; // g_zpjf
    double stock = 0;  // listed kc_sl
    QString ckSn;      // the warehouse it was listed in
};
QString addGiftLine(QString &djh, const GiftChoice &gift, bool walkIn, const QString &hyBh = QString());
// A line of the window's under `djh` changed or deleted; the refusal
// kLineGone (books/doc_refit.h) when it is no longer the window's.
QString setGiftQuantity(const QString &djh, qint64 lineId, qint64 quantity);
QString deleteGiftLine(const QString &djh, qint64 lineId);
// The window's lines of the number.
void dropGiftLines(const QString &djh);

struct Redemption {
    QString djh;
    QString hyBh;   // the member's card ("" none)
    bool walkIn = false;
    bool limited = false; // the member's limit message was shown
    QString ckSn;
};
inline const QString kRedemptionLimited = QStringLiteral("当前会员在规则时间段内已经兑换过赠品，不能重复兑换！");
enum class RedeemOutcome { Done, NoLines, Declined };
// The limit shown (`limited`), then the stock check of the lines in base
// units (a question or a refusal by cs_kc), asked before anything is
// written; then in one transaction the checks again as they stand now
// (lines, the member and his points, the period limit, the stock where
// negative stock is not allowed: refusals thrown as Refusal), header,
// points, expense, ledger rows by batch (earliest expiry first), stock rows,
// product totals, the walks and the log. `djh` may be refitted to a free
// number.
RedeemOutcome confirmRedemption(Redemption &r, Prompter &prompter);

} // namespace members
