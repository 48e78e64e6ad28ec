#pragma once
// A small book for the posting tests: two warehouses, three products (one
// sold by the box of 10), the default supplier, customer, staff member and
// cash accounts of a new account set.
#include "tests/support/test_support.h"
#include "books/schema.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>


// Product codes of the fixture.
inline const QString P1 = QStringLiteral("10010001"); // 血压计, batches
inline const QString P2 = QStringLiteral("10010002"); // 体温计
inline const QString P3 = QStringLiteral("10010003"); // 轮椅 (box of 10)
inline const QString W1 = QStringLiteral("100001");   // 主仓库
inline const QString W2 = QStringLiteral("100002");   // 二号仓库
inline const QString SUP = QStringLiteral("100001");
inline const QString CUS = QStringLiteral("100001");
inline const QString STAFF = QStringLiteral("100001");
inline const QString CASH = QStringLiteral("现金");

struct Line {
    QString gSn;
    double sl = 0;      // quantity in the line's unit
    double zsl = 0;     // in base units
    double dj = 0;      // unit price of the line's unit
    double zje = 0;     // total (with tax); amount before tax = zje unless je is set
    double je = -1;
    QString ph = {}, yxq = {};
    double cost = 0;    // sales lines: ls_zcb / th_zcb
    double delivered = -1; // jh_rksl / ls_cksl; -1: the whole line
    QString gift = {};
    qint64 id3 = 0;
};

// A split's or bundle's header (its product, warehouse, quantity and unit
// cost) or one of its lines.
struct SplitPart {
    QString gSn, ck;
    double sl = 0, dj = 0, zje = 0;
    QString ph = {}, yxq = {};
};

struct Doc {
    QString djh, date, ck = W1, partner = {};
    double yfje = 0, sfje = 0, fpje = 0, yf = 0, bzf = 0;
    int jsfs = 1;
    QString yffs = {}, kmmc = CASH, note = {};
};

class PostingTest : public DbTest {
protected:
    void SetUp() override;
    // Sets a parameter of the login state by its column name.
    void setParam(const QString &key, const QString &value);

    // Ledger row written directly (walk tests); returns its id.
    qint64 ledgerRow(const QString &gSn, const QString &ckSn, const QString &djh, const QString &flag,
                     const QString &date, double sl, double je, double dj = 0, double zcb = 0);
    void addReceipt(const Doc &d, const std::vector<Line> &lines);
    void addPurchaseReturn(const Doc &d, const std::vector<Line> &lines);
    void addSale(const Doc &d, const std::vector<Line> &lines);
    void addSalesReturn(const Doc &d, const std::vector<Line> &lines);
    // A pending split (number "CF…") or bundle ("KB…") as its form saves it:
    // the header with note 备注 dated `date`, then its lines; its header id.
    qint64 addSplitDoc(const QString &djh, const SplitPart &head, const std::vector<SplitPart> &lines,
                       const QString &operatorName = "admin", const QString &date = "2024-04-01 09:00");
    // A collection (SK) or payment (FK) registration.
    void addRegistration(const QString &djh, const QString &partner, const QString &date, double amount,
                         double writeOff, const QString &account = CASH, const QString &against = {});

    double num(const QString &sql, const Params &p = {});
    QString text(const QString &sql, const Params &p = {});
    // Every row of every table, as text: equal snapshots mean nothing changed.
    QString snapshot();
    // Every row of every table but the log, as "table:column=value|...", without
    // the "table.column" entries of skip (what a posting leaves behind on
    // purpose): a posting and its cancel leave an equal book.
    QString book(const QSet<QString> &skip);
    // The lines of two books that differ ("" when they are equal).
    static QString bookDiff(const QString &now, const QString &was);
    // The ledger of one product and warehouse in walk order: "kc/pjjj/kczje" per row.
    QStringList ledger(const QString &gSn, const QString &ckSn);
};
