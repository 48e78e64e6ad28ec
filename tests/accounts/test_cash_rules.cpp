// The journal rules of vouchers, records and accounts without their windows:
// audit and cancel give every other balance back, conditional audits, the
// transfer checks, the account and type rules, amount boxes, and postings
// that fail half-way.
#include "accounts/bank_accounts.h"
#include "books/row_stamp.h"
#include "accounts/cash_journal_queries.h"
#include "ui/dataset.h"
#include "accounts/expenses.h"
#include "accounts/voucher_print.h"
#include "accounts/vouchers.h"
#include "engine/balances.h"
#include "engine/cash_kinds.h"
#include "engine/cash_vouchers.h"
#include "engine/expense_audit.h"
#include "engine/post_docs.h"
#include "base/numbers.h"
#include "tests/accounts/cash_fixture.h"

namespace {

// Runs the work and returns the message of a PostingRefused, or an empty string if it completes.
// Any other exception, such as SqlError, passes through to the test.
QString refusalOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const PostingRefused &e) {
        return e.message();
    }
    return {};
}

// Builds a valid record using the fixture's staff member and department, both sn 100002. Cases
// change one field at a time from here.
RecordInput record(const QString &account, double amount, const QDate &date, const QString &type = "费用")
{
    RecordInput in;
    in.type = type;
    in.amount = amount;
    in.staffSn = "100002";
    in.staffName = "张三";
    in.deptSn = "100002";
    in.deptName = "财务部";
    in.account = account;
    in.date = date;
    return in;
}

} // namespace

TEST_F(CashTest, AuditThenCancelGivesEveryOtherBalanceBack)
{
    // Cash starts at 5000 in January and falls by 700 in April, so the April row's balance is
    // 4300. The bank has 3000 plus 100, so May's balance is 3100. The vouchers below are dated
    // March 1, between each pair, so they shift only the later row.
    posted("现金", "2026-01-10 09:00", 5000);
    posted("现金", "2026-04-01 09:00", -700);
    posted("工行帐号", "2026-02-01 09:00", 3000);
    posted("工行帐号", "2026-05-01 09:00", 100);
    recalcAccounts({}, "2020-01-01");
    const QDate back(2026, 3, 1);

    struct Case {
        const char *kind;
        std::function<QString()> save;
        std::function<bool(const QString &)> audit, cancel;
        double cashShift, bankShift; // on the rows after the voucher
    };
    // Each voucher goes from cash to the bank account; only the transfer uses the second account.
    const auto voucher = [](VoucherKind k, double amount) {
        return [k, amount, back = QDate(2026, 3, 1)] {
            return addVoucher(k, {"现金", "工行帐号", amount, "张三", "备注", back});
        };
    };
    const auto rec = [back](RecordSide side, double amount) {
        return [side, amount, back] { return addRecord(side, record("现金", amount, back, side == RecordSide::Expense ? "费用" : "收入")); };
    };
    // The shifts are the expected effect on later cash and bank balances. The transfer of 300
    // moves 300 out of cash and into the bank; income adds and expense subtracts.
    const std::vector<Case> cases = {
        {"XJ", voucher(VoucherKind::CashIn, 500), auditCashVoucher, cancelCashVoucher, 500, 0},
        {"XC", voucher(VoucherKind::CashOut, 200), auditCashVoucher, cancelCashVoucher, -200, 0},
        {"XZ", voucher(VoucherKind::Transfer, 300), auditCashVoucher, cancelCashVoucher, -300, 300},
        {"FY", rec(RecordSide::Expense, 300), auditExpenseRecord, cancelExpenseRecord, -300, 0},
        {"SR", rec(RecordSide::Income, 80), auditExpenseRecord, cancelExpenseRecord, 80, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QMap<qlonglong, double> before = balances();
        const QString djh = c.save();
        // The document number starts with the kind code and carries the voucher date as yymmdd at
        // positions 2 to 7.
        ASSERT_TRUE(djh.startsWith(c.kind)) << djh.toStdString();
        EXPECT_EQ(djh.mid(2, 6), "260301");
        ASSERT_TRUE(c.audit(djh));
        EXPECT_FALSE(c.audit(djh)); // a second audit writes nothing
        // Example: cash in 500 makes the April cash row 4300 + 500 = 4800.
        EXPECT_EQ(ljje("xj_kmmc='现金' and xj_rq='2026-04-01 09:00'"), 4300 + c.cashShift);
        EXPECT_EQ(ljje("xj_kmmc='工行帐号' and xj_rq='2026-05-01 09:00'"), 3100 + c.bankShift);
        // The voucher's own rows: audited, balance after them.
        const ResultSet own = openSelect("select xj_kmmc,xj_ljje,xj_chk,xj_rq from jxc_xjyh where gl_djh=? order by id", {djh});
        ASSERT_EQ(own.rowCount(), c.bankShift != 0 ? 2 : 1);
        EXPECT_EQ(own.text(0, "xj_chk"), "1");
        // The row keeps the voucher's date but takes the fixed clock's 10:30.
        EXPECT_EQ(own.text(0, "xj_rq"), "2026-03-01 10:30");
        // The voucher's own cash row follows only the January 5000 row, so its balance is 5000 +
        // shift, for example 4700 for the 300 transfer.
        EXPECT_EQ(own.num(0, "xj_ljje"), 5000 + c.cashShift);
        if (c.bankShift != 0) EXPECT_EQ(own.num(1, "xj_ljje"), 3000 + c.bankShift);

        // Cancelling a second time also returns false and writes nothing.
        ASSERT_TRUE(c.cancel(djh));
        EXPECT_FALSE(c.cancel(djh));
        QMap<qlonglong, double> after = balances();
        // Every row that existed before the save must have its balance back exactly.
        for (auto it = before.cbegin(); it != before.cend(); ++it) EXPECT_EQ(after.value(it.key()), it.value()) << it.key();
        // Cancelled vouchers keep their rows as pending (xj_chk 0) and are then deleted. Cancelled
        // records lose their cash rows and are only reset to unaudited.
        if (QString(c.kind).startsWith('X')) {
            EXPECT_EQ(queryScalar("select group_concat(xj_chk) from jxc_xjyh where gl_djh=?", {djh}),
                      c.bankShift != 0 ? "0,0" : "0");
            EXPECT_TRUE(deletePendingVoucher(djh));
        } else {
            EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh=?", {djh}), "0");
            EXPECT_EQ(queryScalar("select fy_chk from jxc_yyfy where gl_djh=?", {djh}), "0");
        }
        // Comparing the whole map also proves that no row is left over from this case to affect
        // the next one.
        EXPECT_EQ(balances(), before);
    }
}

TEST_F(CashTest, RecordAuditWritesItsCashRowOnceAndNoneForNoAccount)
{
    posted("现金", "2026-05-01 09:00", 1000);
    recalcAccounts({"现金"}, "2020-01-01");
    // The record is dated 2025-06-15, before the only cash row, so its audited row's balance is
    // -300. The May row then becomes 1000 - 300 = 700. An expense is stored with a negative
    // amount.
    const QString fy = addRecord(RecordSide::Expense, record("现金", 300, QDate(2025, 6, 15)));
    EXPECT_EQ(queryScalar("select fy_je||'|'||fy_sc||'|'||fy_flag||'|'||fy_chk from jxc_yyfy where gl_djh=?", {fy}),
              "-300|费用|1|0");
    ASSERT_TRUE(auditExpenseRecord(fy));
    EXPECT_FALSE(auditExpenseRecord(fy));
    EXPECT_EQ(rowsText(openSelect("select xj_dlx,xj_je,xj_ljje,ghs_name,u_name,xj_chk from jxc_xjyh where gl_djh=?", {fy})),
              "费用付款|-300|-300|财务部|张三|1");
    EXPECT_EQ(ljje("xj_rq='2026-05-01 09:00'"), 700);

    // A record posted to no account writes no cash row on audit, yet audit and cancel still switch
    // fy_chk.
    const QString sr = addRecord(RecordSide::Income, record(kNoAccount, 50, QDate(2026, 6, 1), "收入"));
    ASSERT_TRUE(auditExpenseRecord(sr));
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh=?", {sr}), "0");
    ASSERT_TRUE(cancelExpenseRecord(sr));
    EXPECT_EQ(queryScalar("select fy_chk from jxc_yyfy where gl_djh=?", {sr}), "0");
}

TEST_F(CashTest, RowsOfOtherPostingsAreNotTouched)
{
    // A purchase's freight: an expense row and its payment row under the document's number.
    execSql("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,fy_flag,fy_chk,fy_kmmc,fy_sc,u_sn,de_sn) "
            "values ('CJ26050110001','2026-05-01 09:00','运费',-20,'1','1','现金','费用','100002','100001')");
    posted("现金", "2026-05-01 09:00", -20, "CJ26050110001");
    // Each record operation refuses a document number that belongs to another posting. All three
    // take the number in the same way.
    for (auto op : {cancelExpenseRecord, auditExpenseRecord, deletePendingRecord})
        EXPECT_EQ(refusalOf([&] { op("CJ26050110001"); }), kOnlyOwnRecords);
    EXPECT_EQ(refusalOf([] { cancelCashVoucher("CJ26050110001"); }), kCancelVoucherOnly);
    // After the refusals the purchase's rows are still audited.
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh='CJ26050110001' and xj_chk='1'"), "1");
    EXPECT_EQ(queryScalar("select fy_chk from jxc_yyfy where gl_djh='CJ26050110001'"), "1");
}

TEST_F(CashTest, DeleteTakesPendingVouchersOnly)
{
    const QString djh = addVoucher(VoucherKind::CashIn, {"现金", "", 10, "张三", "", QDate(2026, 6, 1)});
    // The voucher is audited between saving and deleting, so the delete is refused and the row
    // stays.
    auditCashVoucher(djh); // another workstation audited it meanwhile
    EXPECT_EQ(refusalOf([&] { deletePendingVoucher(djh); }), kVoucherAuditedMeanwhile);
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh=?", {djh}), "1");
    const QString fy = addRecord(RecordSide::Expense, record("现金", 5, QDate(2026, 6, 1)));
    auditExpenseRecord(fy);
    EXPECT_EQ(refusalOf([&] { deletePendingRecord(fy); }), kRecordAuditedMeanwhile);
}

TEST_F(CashTest, VoucherChecksAndStoredSigns)
{
    posted("工行帐号", "2026-01-01 09:00", 1000);
    recalcAccounts({"工行帐号"}, "2020-01-01");
    const QDate d(2026, 6, 1);
    struct Case {
        VoucherKind kind;
        VoucherInput in;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {VoucherKind::CashIn, {"现金", "", 0, "张三", "", d}, kAmountRequired},
        {VoucherKind::CashOut, {"现金", "", 5, " ", "", d}, kStaffRequired},
        {VoucherKind::Transfer, {"现金", "现金", 5, "张三", "", d}, kSameAccount},
        {VoucherKind::Transfer, {"工行帐号", "现金", 0, "张三", "", d}, kAmountPositive},
        {VoucherKind::Transfer, {"工行帐号", "现金", -1, "张三", "", d}, kAmountPositive},
        {VoucherKind::Transfer, {"工行帐号", "现金", 5, "", "", d}, kStaffRequired},
        {VoucherKind::Transfer, {"工行帐号", "现金", 1000.01, "张三", "", d}, kAboveBalance},
        {VoucherKind::Transfer, {"微信", "现金", 0.01, "张三", "", d}, kAboveBalance}, // no audited row: balance 0
        {VoucherKind::CashIn, {"现金", "", 1e15, "张三", "", d}, impossibleNumber(1e15, "金额")},
        {VoucherKind::Transfer, {"工行帐号", "现金", 1e300, "张三", "", d}, impossibleNumber(1e300, "金额")},
        // Lists filled before an account was deleted at another workstation.
        {VoucherKind::CashOut, {"", "", 5, "张三", "", d}, kChooseAccount},
        {VoucherKind::CashIn, {"农行帐号", "", 5, "张三", "", d}, kAccountMissing.arg("农行帐号")},
        {VoucherKind::Transfer, {"工行帐号", "农行帐号", 5, "张三", "", d}, kAccountMissing.arg("农行帐号")},
    };
    for (const Case &c : cases) EXPECT_EQ(refusalOf([&] { addVoucher(c.kind, c.in); }), c.refusal);
    // None of the refused saves left a pending row behind.
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where xj_chk='0'"), "0");
    // A change whose account is no longer listed writes no row without account.
    const QString xj = addVoucher(VoucherKind::CashIn, {"现金", "", 5, "张三", "", d});
    const qlonglong xjId = queryScalar("select id from jxc_xjyh where gl_djh=?", {xj}).toLongLong();
    // The refused change leaves the stored account and amount as they were: "现金" and 5.
    EXPECT_EQ(refusalOf([&] { modifyVoucher(xjId, {"", "", 6, "张三", "", d}); }), kChooseAccount);
    EXPECT_EQ(queryScalar("select xj_kmmc||xj_je from jxc_xjyh where id=?", {xjId}), "现金5");
    EXPECT_TRUE(deletePendingVoucher(xj));

    // Negative cash in and out keep their signs; the transfer's target note is as typed.
    addVoucher(VoucherKind::CashIn, {"现金", "", -50, "张三", " a'b ", d});
    addVoucher(VoucherKind::CashOut, {"现金", "", -50, "张三", "", d});
    const QString xz = addVoucher(VoucherKind::Transfer, {"工行帐号", "现金", 1000, "张三", " x'y ", d});
    EXPECT_EQ(rowsText(openSelect("select gl_djh,xj_dlx,xj_je,xj_kmmc,xj_note,xj_chk from jxc_xjyh where xj_chk='0' order by id")),
              "XJ26060110001|现金银行收款|-50|现金|a‘b|0\n"
              "XC26060110001|现金银行付款|50|现金||0\n" +
                  xz + "|现金银行转账|-1000|工行帐号|x‘y|0\n" + xz + "|现金银行转账|1000|现金| x'y |0");
}

TEST_F(CashTest, AmountBoxes)
{
    const QStringList names = amountBoxNames();
    struct Case {
        double amount;
        const char *boxes; // fen jiao yuan shi ... shiyi, '.' for an empty box
    };
    // Boxes run from fen upward, one digit each. The symbol takes the box above the highest digit,
    // and "-" precedes it for negatives. For 0.5 no symbol is written. 12345678901.25 fills all
    // twelve boxes, leaving no room for the symbol.
    const Case cases[] = {
        {1234.5, "054321￥....."},
        {0.5, "05.........."},
        {-50, "0005-￥......"},
        {12345678901.25, "521098765432"},
        {1234567890, "000987654321"},
    };
    for (const Case &c : cases) {
        const QMap<QString, QString> b = amountBoxes(c.amount, "￥");
        QString got;
        for (const QString &n : names) got += b.value(n).isEmpty() ? QStringLiteral(".") : b.value(n);
        EXPECT_EQ(got, QString::fromUtf8(c.boxes)) << c.amount;
    }
}

TEST_F(CashTest, AccountRules)
{
    // Type, name and note are stored trimmed. The opening amount becomes an audited "期初金额" row on
    // the given date whose balance equals the amount.
    BankAccountInput a{"农行 ", " 农行帐号 ", " 备注 ", 1000, "2025-06-15"};
    addBankAccount(a);
    EXPECT_EQ(rowsText(openSelect("select yh_sn,yh_type,yh_name,yh_zje,yh_note from jxc_yhzh where yh_name='农行帐号'")),
              "100007|农行|农行帐号|1000|备注");
    EXPECT_EQ(rowsText(openSelect("select xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,xj_note from jxc_xjyh where xj_kmmc='农行帐号'")),
              "2025-06-15|期初金额|1000|1000|1|备注");

    struct Case {
        BankAccountInput in;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {{"类型", " ", "", 0, "2026-01-01"}, kAccountNameRequired},
        {{" ", "名称", "", 0, "2026-01-01"}, kAccountTypeRequired},
        {{"现金", "新账户", "", 0, "2026-01-01"}, kAccountDuplicate}, // the default type is stored "现金 "
        {{"新类型", "农行帐号", "", 0, "2026-01-01"}, kAccountDuplicate},
        // The items the account lists carry beside the accounts.
        {{"新类型", "不记入账户", "", 0, "2026-01-01"}, kAccountDuplicate},
        {{"新类型", " 全部账户", "", 0, "2026-01-01"}, kAccountDuplicate},
    };
    for (const Case &c : cases) EXPECT_EQ(refusalOf([&] { addBankAccount(c.in); }), c.refusal);
    // Quotes and "!" are stored as typed and compared as stored.
    addBankAccount({"A'型!", "A'账户!", "", 0, "2026-01-01"});
    EXPECT_EQ(refusalOf([] { addBankAccount({"B型", "A'账户!", "", 0, "2026-01-01"}); }), kAccountDuplicate);
    EXPECT_EQ(queryScalar("select count(*) from jxc_yhzh where yh_name=?", {"A'账户!"}), "1");

    // "现金" is neither modified nor deleted.
    const qlonglong cash = queryScalar("select id from jxc_yhzh where yh_name='现金'").toLongLong();
    EXPECT_EQ(refusalOf([&] { modifyBankAccount(cash, {"现金 ", "现款", "", 0, ""}, false); }), kCashNoModify);
    EXPECT_EQ(deleteRefusal("现金"), kCashNoDelete);

    // Only the opening row: renamed with its row, amount changed, deleted with it.
    const qlonglong id = queryScalar("select id from jxc_yhzh where yh_name='农行帐号'").toLongLong();
    // With the last argument true, the opening amount changes too. The opening row is renamed with
    // the account, and its amount and balance become 1500.
    modifyBankAccount(id, {"农行", "农行二", "新备注", 1500, ""}, true);
    EXPECT_EQ(rowsText(openSelect("select xj_kmmc,xj_je,xj_ljje,xj_note from jxc_xjyh where xj_dlx='期初金额' and xj_rq='2025-06-15'")),
              "农行二|1500|1500|新备注");

    // With business: the opening amount shifts later balances; a voucher names it, so it keeps its name.
    const QString djh = addVoucher(VoucherKind::CashIn, {"农行二", "", 200, "张三", "", QDate(2026, 1, 1)});
    auditCashVoucher(djh);
    // The audited voucher of 200 follows the 1500 opening amount, giving 1700. Lowering the
    // opening amount to 1000 brings it to 1200.
    EXPECT_EQ(ljje("gl_djh=?", {djh}), 1700);
    EXPECT_EQ(deleteRefusal("农行二"), kAccountHasBusiness);
    setOpeningAmount("农行二", 1000);
    EXPECT_EQ(ljje("gl_djh=?", {djh}), 1200);
    EXPECT_EQ(queryScalar("select yh_zje from jxc_yhzh where id=?", {id}), "1000");
    EXPECT_EQ(refusalOf([&] { modifyBankAccount(id, {"农行", "农行三", "", 0, ""}, false); }), kAccountInUseRename);
    // An amount changed in a dialog opened before the business came is refused, not dropped unsaid.
    EXPECT_EQ(refusalOf([&] { modifyBankAccount(id, {"农业银行", "农行二", "改备注", 99999, ""}, true); }), kOpeningHasBusiness);
    EXPECT_EQ(queryScalar("select yh_type||'|'||yh_note||'|'||yh_zje from jxc_yhzh where id=?", {id}), "农行|新备注|1000");
    // Passing false changes type and note but ignores the amount, so yh_zje stays 1000.
    modifyBankAccount(id, {"农业银行", "农行二", "改备注", 99999, ""}, false);
    EXPECT_EQ(queryScalar("select yh_type||'|'||yh_note||'|'||yh_zje from jxc_yhzh where id=?", {id}), "农业银行|改备注|1000");
    EXPECT_EQ(ljje("gl_djh=?", {djh}), 1200);
    // An amount no column carries changes nothing.
    EXPECT_EQ(refusalOf([] { setOpeningAmount("农行二", 1e20); }), impossibleNumber(1e20, "期初金额"));
    EXPECT_EQ(refusalOf([] { addBankAccount({"类型X", "账户X", "", 1e15, "2026-01-01"}); }), impossibleNumber(1e15, "期初金额"));
    EXPECT_EQ(ljje("gl_djh=?", {djh}), 1200);

    // An account deleted at another workstation is not "modified": nothing of
    // the journal (here a row without account) takes its new name.
    execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_chk,xj_kmmc) values ('X1','2026-01-01','现金银行收款',1,'0','')");
    EXPECT_EQ(refusalOf([] { modifyBankAccount(9999, {"类型Y", "账户Y", "", 0, ""}, false); }), kAccountGone);
    EXPECT_EQ(refusalOf([] { setOpeningAmount("账户Y", 5); }), kAccountGone);
    EXPECT_EQ(queryScalar("select xj_kmmc from jxc_xjyh where gl_djh='X1'"), "");

    // A document naming an account keeps its name too.
    execSql("insert into jxc_jhd (gl_djh,j_kmmc) values ('CJ26010110001','微信')");
    const qlonglong wx = queryScalar("select id from jxc_yhzh where yh_name='微信'").toLongLong();
    EXPECT_EQ(refusalOf([&] { modifyBankAccount(wx, {"微信 ", "微信钱包", "", 0, ""}, false); }), kAccountInUseRename);

    // After a settlement carried the opening row forward there is no opening amount to change.
    execSql("update jxc_xjyh set xj_dlx='数据结算结转',xj_note='数据结算结转' where xj_kmmc='支付宝'");
    EXPECT_EQ(refusalOf([] { setOpeningAmount("支付宝", 10); }), kNoOpeningRow);
    EXPECT_EQ(queryScalar("select yh_zje from jxc_yhzh where yh_name='支付宝'"), "0");

    // A pending record naming an account keeps it from being deleted (its
    // audit would post to an account that no longer exists).
    const QString fy = addRecord(RecordSide::Expense, record("建行帐号", 5, QDate(2026, 6, 1)));
    EXPECT_EQ(deleteRefusal("建行帐号"), kAccountHasBusiness);
    EXPECT_EQ(refusalOf([] { deleteBankAccount("建行帐号"); }), kAccountHasBusiness);
    EXPECT_TRUE(deletePendingRecord(fy));

    // Deleting an account with nothing but its opening row.
    EXPECT_EQ(deleteRefusal("建行帐号"), "");
    deleteBankAccount("建行帐号");
    // Both counts are text, so "00" means no journal row and no account row are left.
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where xj_kmmc='建行帐号'") + queryScalar("select count(*) from jxc_yhzh where yh_name='建行帐号'"), "00");
}

TEST_F(CashTest, TypeRules)
{
    // The name is trimmed on save, so a later "房租" of either kind is taken as the same type.
    addType(0, " 房租 ", "每月");
    EXPECT_EQ(refusalOf([] { addType(1, "房租", ""); }), kTypeExists);
    addType(0, "A!", "");
    EXPECT_EQ(refusalOf([] { addType(0, "A!", ""); }), kTypeExists); // compared as stored
    EXPECT_EQ(refusalOf([] { addType(1, "全部项目", ""); }), kTypeExists); // the window's own list item
    const auto idOf = [](const QString &n) { return queryScalar("select id from jxc_fylx where fy_lx=?", {n}).toLongLong(); };
    // the postings write all four by name
    for (const char *builtIn : {"费用", "收入", "运费", "包装费"}) {
        EXPECT_EQ(refusalOf([&] { modifyType(idOf(builtIn), "改名", ""); }), kTypeBuiltInRename) << builtIn;
        EXPECT_EQ(typeDeleteRefusal(builtIn), kTypeBuiltIn) << builtIn;
    }
    modifyType(idOf("收入"), "收入", "新说明"); // the note of a built-in type may change
    EXPECT_EQ(queryScalar("select fy_note from jxc_fylx where fy_lx='收入'"), "新说明");
    // Once a record uses "房租", it can be neither renamed nor deleted.
    addRecord(RecordSide::Expense, record("现金", 10, QDate(2026, 6, 1), "房租"));
    EXPECT_EQ(refusalOf([&] { modifyType(idOf("房租"), "租金", ""); }), kTypeInUseRename);
    EXPECT_EQ(typeDeleteRefusal("房租"), kTypeInUse);
    modifyType(idOf("应付工资"), "工资", "");
    deleteType(idOf("工资"));
    // The id lookup gives 0 when no row matches, which shows the type is gone.
    EXPECT_EQ(idOf("工资"), 0);
}

TEST_F(CashTest, RecordChecks)
{
    struct Case {
        RecordSide side;
        std::function<void(RecordInput &)> change;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {RecordSide::Expense, [](RecordInput &r) { r.amount = 0; }, kAmountRequired},
        {RecordSide::Expense, [](RecordInput &r) { r.type = ""; }, kTypeMissingExpense},
        {RecordSide::Income, [](RecordInput &r) { r.type = ""; }, kTypeMissingIncome},
        {RecordSide::Income, [](RecordInput &r) { r.staffName = ""; r.staffSn = ""; }, kStaffRequired},
        {RecordSide::Income, [](RecordInput &r) { r.deptName = kAddNewDept; r.deptSn = ""; }, kDeptRequired},
        {RecordSide::Expense, [](RecordInput &r) { r.deptName = ""; r.deptSn = ""; }, kDeptRequired},
        {RecordSide::Expense, [](RecordInput &r) { r.amount = 1e16; }, impossibleNumber(1e16, "金额")},
        // Choices deleted at another workstation after the dialog filled its lists.
        {RecordSide::Income, [](RecordInput &r) { r.account = "农行帐号"; }, kAccountMissing.arg("农行帐号")},
        {RecordSide::Expense, [](RecordInput &r) { r.type = "房租"; }, kTypeMissingExpense},
        {RecordSide::Income, [](RecordInput &r) { r.staffSn = "100009"; }, kStaffRequired},
        {RecordSide::Income, [](RecordInput &r) { r.deptSn = "100009"; }, kDeptRequired},
    };
    for (const Case &c : cases) {
        // Each case starts from a valid record and breaks one field. A staff or department sn that
        // does not exist is refused like a missing one.
        RecordInput in = record("现金", 10, QDate(2026, 6, 1));
        c.change(in);
        EXPECT_EQ(refusalOf([&] { addRecord(c.side, in); }), c.refusal);
    }
    // None of the refused records was stored.
    EXPECT_EQ(queryScalar("select count(*) from jxc_yyfy"), "0");
}

TEST_F(CashTest, APostingFailingHalfWayChangesNothing)
{
    posted("现金", "2026-05-01 09:00", 100);
    recalcAccounts({"现金"}, "2020-01-01");
    const QString fy = addRecord(RecordSide::Expense, record("现金", 30, QDate(2026, 3, 1)));
    const QString xz = addVoucher(VoucherKind::Transfer, {"现金", "工行帐号", 50, "张三", "", QDate(2026, 3, 1)});
    const QMap<qlonglong, double> before = balances();
    // The journal refuses every new row, then every change of a balance.
    execSql("create trigger no_rows before insert on jxc_xjyh begin select raise(abort,'disk full'); end");
    EXPECT_THROW(auditExpenseRecord(fy), SqlError);
    // The audit that failed to write its cash row also left the record unaudited.
    EXPECT_EQ(queryScalar("select fy_chk from jxc_yyfy where gl_djh=?", {fy}), "0");
    EXPECT_THROW(addBankAccount({"农行", "农行帐号", "", 10, "2026-01-01"}), SqlError);
    EXPECT_EQ(queryScalar("select count(*) from jxc_yhzh where yh_name='农行帐号'"), "0");
    // The second trigger lets cash rows update but aborts any balance update on bank rows, so the
    // transfer fails after part of its work.
    execSql("create trigger no_balance before update of xj_ljje on jxc_xjyh when new.xj_kmmc='工行帐号' "
            "begin select raise(abort,'disk full'); end");
    EXPECT_THROW(auditCashVoucher(xz), SqlError);
    // Both transfer rows are still pending, and the balance snapshot shows that no cash balance
    // moved either.
    EXPECT_EQ(queryScalar("select group_concat(xj_chk) from jxc_xjyh where gl_djh=?", {xz}), "0,0");
    EXPECT_EQ(balances(), before);
}

TEST_F(CashTest, AnAccountNamedAnywhereKeepsItsName)
{
    const QStringList tables = {"jxc_jhd|j_kmmc", "jxc_thd|th_kmmc", "jxc_lsxsd|ls_kmmc", "jxc_xsthd|th_kmmc",
                                "jxc_ysyfk_dj|k_fkfs", "jxc_yyfy|fy_kmmc"};
    QStringList found;
    for (const AccountColumn &c : accountColumns()) found << c.table + "|" + c.column;
    for (const QString &t : tables) {
        SCOPED_TRACE(t.toStdString());
        // Each table and column must be among accountColumns(). A row there naming the account
        // then blocks renaming it.
        EXPECT_TRUE(found.contains(t));
        const QStringList tc = t.split('|');
        addBankAccount({"类型" + tc[0], "账户" + tc[0], "", 0, "2026-01-01"});
        const qlonglong id = queryScalar("select id from jxc_yhzh where yh_name=?", {"账户" + tc[0]}).toLongLong();
        execSql(QStringLiteral("insert into %1 (gl_djh,%2) values ('N1',?)").arg(tc[0], tc[1]), {"账户" + tc[0]});
        EXPECT_EQ(refusalOf([&] { modifyBankAccount(id, {"类型" + tc[0], "新名", "", 0, ""}, false); }), kAccountInUseRename);
    }
}

// A period runs to the start of the day after its last: a row stamped in the
// last minute of the last day is inside, the next day's first is not.
TEST_F(CashTest, APeriodHoldsTheWholeOfItsLastDay)
{
    // One row 30 seconds before midnight on the 14th and one at midnight on the 15th. A period of
    // the 14th alone must take only the first.
    posted(QStringLiteral("现金"), QStringLiteral("2026-06-14 23:59:30"), 10, QStringLiteral("CJ26061410001"));
    posted(QStringLiteral("现金"), QStringLiteral("2026-06-15 00:00:00"), 20, QStringLiteral("CJ26061510001"));
    Dataset q;
    openJournalDetail(q, {QStringLiteral("2026-06-14"), QStringLiteral("2026-06-14"), QString(), QString()});
    QStringList numbers;
    for (int r = 0; r < q.recordCount(); ++r) numbers << q.textAt(r, QStringLiteral("gl_djh"));
    EXPECT_EQ(numbers, QStringList{QStringLiteral("CJ26061410001")});
    openJournalSummary(q, {QStringLiteral("2026-06-14"), QStringLiteral("2026-06-14"), QString(), QString()});
    ASSERT_EQ(q.recordCount(), 1);
    // The summary covers the same single row, so its amount is 10.
    EXPECT_EQ(q.num(QStringLiteral("sfje")), 10);
}

// A shows an account or a type, B saves a change to it on the same book:
// A's save is refused and B's change stays; shown again, A saves.
TEST_F(CashTest, AccountsAndTypesChangedAtAnotherWorkstationAreNotUndone)
{
    addBankAccount({"农行", "农行一", "旧备注", 100, "2026-01-01"});
    addType(0, "房租", "每月");
    const qlonglong account = queryScalar("select id from jxc_yhzh where yh_name='农行一'").toLongLong();
    const qlonglong type = queryScalar("select id from jxc_fylx where fy_lx='房租'").toLongLong();
    OtherWorkstation b;

    // The stamp is read as a window would read it when showing the row. B's update changes it, so
    // the save with the old stamp is refused and B's note stays.
    QString seen = bankAccountStamp(account);
    b.exec("update jxc_yhzh set yh_note='对公' where yh_name='农行一'");
    EXPECT_EQ(refusalOf([&] { modifyBankAccount(account, {"农行", "农行一", "旧备注", 0, ""}, false, seen); }),
              kRowChangedElsewhere);
    EXPECT_EQ(queryScalar("select yh_note from jxc_yhzh where id=?", {account}), "对公");
    // A fresh stamp after B's change lets the same save through.
    seen = bankAccountStamp(account);
    EXPECT_EQ(refusalOf([&] { modifyBankAccount(account, {"工行", "农行一", "对公", 0, ""}, false, seen); }), "");

    seen = typeStamp(type);
    b.exec("update jxc_fylx set fy_note='每季' where fy_lx='房租'");
    EXPECT_EQ(refusalOf([&] { modifyType(type, "房租", "每月一次", seen); }), kRowChangedElsewhere);
    EXPECT_EQ(queryScalar("select fy_note from jxc_fylx where id=?", {type}), "每季");
    EXPECT_EQ(refusalOf([&] { modifyType(type, "房租", "每月一次", typeStamp(type)); }), "");
    // Both later saves landed: the account's type is now 工行, and the type's note is 每月一次.
    EXPECT_EQ(queryScalar("select yh_type||'/'||fy_note from jxc_yhzh,jxc_fylx where jxc_yhzh.id=? and jxc_fylx.id=?",
                          {account, type}),
              "工行/每月一次");
}
