#pragma once
// The member scheme without its windows: the points rules (the one row of
// jxc_jfsz), member levels (jxc_hyfl), special-points products (g_tssp,
// g_tsjf of jxc_goods), offer schemes (jxc_hyyh) and top-up bonus plans
// (jxc_hyczzs). Each write returns the refusal in the system's words, or ""
// when it was stored; a refusal stores nothing.
#include <QString>

namespace members {

inline const QString kDefaultCode = QStringLiteral("100001"); // built-in level and scheme

// ---------------------------------------------------------------- points rules
struct PointsRules {
    int jfgz = 1;       // 0 points on top-up, 1 on consumption
    double mfje = 0;    // spend per point; 0 no points
    bool yelj = false;  // the rest below one point carries over
    int dbjf = 0;       // multiple between dbrq1 and dbrq2; 0 none
    QString dbrq1, dbrq2;
    int srjflx = 0;     // birthday: 0 the day, 1 days around it
    int srjfts = 0;
    int srjfbs = 0;
    int hyr = 0;        // member day: 0 none, 1 monthly, 2 one range
    QString hyrmy1, hyrmy2; // "01".."31"
    QString hyr1, hyr2;     // "yyyy-MM-dd"
    double hyrzk = 0;   // member-day discount
    int icktype = 0;    // gift redemption limit: 0 none, 1 day, 2 week, 3 month
};
PointsRules loadPointsRules();
// The three checks in order, then the row as stored (a member day with
// discount 0 is stored as none; dates of the multiple only with a multiple),
// then the rules held in memory are loaded again.
// `seen`: pointsRulesStamp as the form showed the rules ("" checks nothing);
// rules another workstation saved meanwhile: kRowChangedElsewhere.
QString savePointsRules(const PointsRules &r, const QString &seen = {});
QString pointsRulesStamp();

// ---------------------------------------------------------------- levels
struct LevelInput {
    QString name;
    QString discount; // as typed
    qint64 lower = 0, upper = 0;
};
QString addLevel(const LevelInput &in);
// `seen`: levelStamp as the dialog showed the level ("" checks nothing); a
// level another workstation changed meanwhile is refused with
// kRowChangedElsewhere and nothing written.
QString modifyLevel(const QString &hlSn, const LevelInput &in, const QString &seen = {});
// The level's stored name, discount and limits, returning their stamp.
QString readLevel(const QString &hlSn, LevelInput *in);
// Refusal for the built-in level and for a level a member carries.
QString levelDeletionRefusal(const QString &hlSn);
QString deleteLevel(const QString &hlSn);

// ---------------------------------------------------------------- special-points products
// Points per piece of the product, or (wholeClass) of every product of the
// product's class, disabled ones included; the products become special.
QString setSpecialPoints(const QString &gSn, qint64 points, bool wholeClass);
void clearSpecialPoints(const QString &gSn);

// ---------------------------------------------------------------- offer schemes
enum SchemeKind { Deposit = 0, SpendToCash = 1, TopUpGift = 2 };
QString schemeKindName(int kind);
struct SchemeInput {
    QString name;
    int kind = Deposit;
    double factor = 1, spend = 0, cash = 0;
};
// "实际款=所付存款*1.1", "累计消费 200 元，转换现金 10 元", "充值赠送金额".
QString schemeNote(const SchemeInput &in);
// A top-up gift scheme exists (other than `exceptSn`).
bool topUpGiftSchemeExists(const QString &exceptSn = {});
// `*openPlans` is set for a top-up gift scheme: its bonus plans come next.
QString addScheme(const SchemeInput &in, bool *openPlans = nullptr);
// `seen`: schemeStamp as the dialog showed the scheme ("" checks nothing);
// changed elsewhere meanwhile: kRowChangedElsewhere, nothing written.
QString modifyScheme(const QString &hhSn, const SchemeInput &in, bool *openPlans = nullptr, const QString &seen = {});
QString schemeStamp(const QString &hhSn);
QString schemeDeletionRefusal(const QString &hhSn);
QString deleteScheme(const QString &hhSn);

// ---------------------------------------------------------------- bonus plans
struct PlanInput {
    double czje = 0, zsje = 0, myje = 0;
    int mode = 0; // 0 at once, 1 monthly, 2 monthly on spending, 3 daily, 4 daily on spending
};
QString planModeText(int mode);
// "充值500元赠送50元" and the mode's suffix.
QString planNote(const PlanInput &in);
// id < 0 adds. `seen`: planStamp as the dialog showed the plan ("" checks
// nothing); changed elsewhere meanwhile: kRowChangedElsewhere.
QString savePlan(qint64 id, const PlanInput &in, const QString &seen = {});
QString planStamp(qint64 id);
void deletePlan(qint64 id);

} // namespace members
