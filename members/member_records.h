#pragma once
// Member cards and stored value: enrolment, editing, top-ups with their
// bonuses and instalment plans, card passwords, the mass clearing of spend
// or points, deletion. No widgets: the forms call these and show the
// refusals they return.
#include <QString>
#include <QStringList>
#include "books/card_passwords.h"
#include "books/row_stamp.h"
#include <optional>

namespace members {

inline const QString kWalkIn = QStringLiteral("100001");

// ---------------------------------------------------------------- payment and top-up
struct Payment {
    double due = 0;
    double cash = 0, card = 0, alipay = 0, wechat = 0;
    double change() const { return cash + card + alipay + wechat - due; }
};

struct TopUpBooked {
    QString djh;      // history number (XF)
    double bonus = 0; // credited at once
    qint64 points = 0;
    double balance = 0; // hy_zhje afterwards
};

// Books a top-up of `amount` for the member in one transaction, every amount
// in whole cents: the history row "储值卡续费" with the bonus of the member's
// scheme, the cash row on "现金" and its running balance, the stored value,
// and points when points are earned on top-up (jfJfgz "0"). `opening` is the
// enrolment's top-up (note "会员开户时充值", cash row kind "会员开户时充值").
// Refuses (returns the message) an amount of 0 or less.
struct TopUpRequest {
    QString hySn;
    double amount = 0;
    Payment pay;
    QString note;
    bool opening = false;
};
// Returns the refusal text, or an empty text with `out` filled.
QString bookTopUp(const TopUpRequest &req, TopUpBooked *out);

// The top-up message of a member after a top-up ("{czje}" the amount, "{bcjf}"
// the points, "{czkje}" the balance, "{zjf}" the points of the card).
QString topUpMessage(const QString &hySn, double amount, qint64 points);

// ---------------------------------------------------------------- enrolment and editing
struct MemberInput {
    QString bh, name, password, password2;
    QString hhSn, hlSn; // scheme and chosen level
    double points = 0;
    double stored = 0; // opening top-up
    bool enabled = true, autoLevel = true, hasExpiry = false;
    QString expiry, birthday, joinDate; // "yyyy-MM-dd"
    QString sex, tele, mobile, email, idKind, idNo, job, address, other, note;
};

// The checks of the add dialog in order; the first refusal, or "".
QString checkNewMember(const MemberInput &m);
// The checks of the edit dialog in order.
QString checkEditedMember(const QString &hySn, const MemberInput &m);
// Level for the points: with automatic upgrade the level holding them, else
// the lowest level, else "0"; without it the chosen one.
QString levelFor(const MemberInput &m);

// Stores a new member and, with a stored value above 0, its opening top-up
// paid by `pay`, all in one transaction. Gives the new member's code, or a
// refusal and nothing stored: the card number taken meanwhile at another
// workstation, the scheme or the chosen level deleted there since the dialog
// filled its lists (the member list joins both, so such a member would never
// be listed).
struct Enrolled {
    QString hySn;
    TopUpBooked topUp;
    QString refusal;
};
Enrolled enrolMember(const MemberInput &m, const Payment &pay);
// Writes an edit (card number and stored value are left as stored; both
// points are left as stored; an empty birthday or join date leaves the stored
// one). Returns a refusal, and writes nothing, for a
// member deleted meanwhile or a scheme or chosen level deleted meanwhile, and
// kRowChangedElsewhere when the fields the editor writes are no longer those
// of `seen` (memberStamp taken when it showed them).
QString updateMember(const QString &hySn, const MemberInput &m, const QString &seen = {});
QString memberStamp(const QString &hySn);

// ---------------------------------------------------------------- list operations
// Refusal text when the member may not be deleted (the walk-in member, a
// member on a sale or till bill, a card still holding stored value), else "".
QString deletionRefusal(const QString &hySn);
// Refusal text when the member may not be deleted, else deletes member,
// history and referrer's points in one transaction and then the photo.
QString deleteMember(const QString &hySn);
// Clears spend (hy_zje, hy_ye) or points (hy_zjf, hy_jf, level "100001") of
// exactly the listed members (never the walk-in member); returns the count.
int clearSpend(const QStringList &hySns);
int clearPoints(const QStringList &hySns);
// Switches hy_status; false when the member was deleted meanwhile.
bool toggleStatus(const QString &hySn);

inline const QString kMemberGone = QStringLiteral("该记录已被删除，不能修改！");
inline const QString kSchemeGone = QStringLiteral("该优惠方式已被删除，请重新选择！");
inline const QString kLevelGone = QStringLiteral("该会员等级已被删除，请重新选择！");

// Path of the member's photo: picture/HY<hy_sn>.jpg under the program folder.
QString photoPath(const QString &hySn);

} // namespace members
