#pragma once
// Services on member cards without their windows: batch top-up, card
// transfer, card replacement, password, points and spend adjustments, the
// mobile-number export and the advanced search criteria of the member list.
// Each write returns the refusal in the system's words ("" when done); a
// refusal writes nothing.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>

namespace members {

// ---------------------------------------------------------------- batch top-up
struct BatchTopUp {
    int count = 0;  // members topped up
    QString smDjh;  // the one SM number of the batch's messages ("" when none were due)
};
// Tops up each member by `amount` paid in cash (each member a unit of its
// own, as a single top-up; a failing member is undone alone and ends the
// batch, the members before it kept), then sends the members' top-up SMS
// under the batch's SM number when SMS notices are on and the member has a
// mobile number.
// Refuses an amount of 0 or less.
QString batchTopUp(const QStringList &hySns, double amount, const QString &note, BatchTopUp *out);
// The batch dialog's copy of the member list (every member but the walk-in
// one, with level and scheme) and its ticks: a table of this connection
// only, so another workstation's batch never changes who is topped up here.
// Filled afresh unticked, in one transaction; every tick set or cleared;
// dropped; the select of its rows and the table the grid's ticks write.
void fillBatchTicks();
void tickAllBatch(bool ticked);
void dropBatchTicks();
QString batchTicksSql();
inline const QString kBatchTicksTable = QStringLiteral("hv_hyplxf");

// ---------------------------------------------------------------- transfer
struct TransferRequest {
    QString sourceSn;  // the member paying
    QString typedBh;   // the text of "转入会员卡号："
    QString takenBh;   // the card shown under "转入卡信息" ("" when none was taken)
    double amount = 0; // taken in whole cents
};
// The checks in order, then two history rows under one XF number and both
// balances in one transaction; the money goes to the card the checks
// validated. Then the two fixed messages when SMS notices are on.
QString transferStoredValue(const TransferRequest &req, QString *djh = nullptr);

// ---------------------------------------------------------------- card maintenance
QString replaceCard(const QString &hySn, const QString &newBh, const QString &oldPassword, const QString &newPassword,
                    const QString &confirmation);
QString changeCardPassword(const QString &hySn, const QString &password, const QString &confirmation);
// A value of 0 writes nothing. `typed` is the value as typed (for the log line).
void adjustPoints(const QString &hySn, qint64 value, const QString &typed);
void adjustSpend(const QString &hySn, double value, const QString &typed);

enum class MobileChoice { All, PointsAtLeast, NoPoints, BirthdayToday };
// The lines "card name mobile" of the matching members.
QStringList mobileLines(MobileChoice choice, qint64 minPoints = 0);
// Writes the lines to the file (UTF-8, "\r\n" after each and one more at the
// end); nothing is written when there are none. Returns the number of lines,
// -1 when the file could not be written.
int exportMobiles(const QString &path, const QStringList &lines);

// ---------------------------------------------------------------- advanced search
struct AdvancedCriteria {
    enum Op { Eq, Gt, Lt };
    bool byScheme = false;
    QString hhSn;
    bool byPoints = false;
    Op pointsOp = Eq;
    double points = 0;
    bool bySpend = false;
    Op spendOp = Eq;
    double spend = 0;
    bool byStored = false;
    Op storedOp = Eq;
    double stored = 0;
    bool byBirthday = false, byJoined = false, byExpiry = false;
    QString birthday1, birthday2, joined1, joined2, expiry1, expiry2; // "yyyy-MM-dd"
    bool byIdNo = false, byAddress = false;
    QString idNo, address;
    bool any() const
    {
        return byScheme || byPoints || bySpend || byStored || byBirthday || byJoined || byExpiry || byIdNo || byAddress;
    }
};
// The conditions on the member list's alias "a", with their values appended to `params`.
QString criteriaCondition(const AdvancedCriteria &c, Params &params);

} // namespace members
