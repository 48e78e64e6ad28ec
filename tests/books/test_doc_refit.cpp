// Re-dating a saved pending document: header and every line in one
// statement pair, a fresh number only when the day changed and another
// document holds the proposal; the document's own lines never count.
#include "base/clock.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "tests/support/test_support.h"

namespace {

class RedateTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));
        adminName = "admin";
    }
    void saved(const QString &djh, const QString &date, const QStringList &lineOperators, int status = 0)
    {
        execSql("insert into jxc_bsd (gl_djh,bs_bsrq,bs_status,bs_note,a_name) values (?,?,?,'旧备注','admin')",
                {djh, date, status});
        for (const QString &op : lineOperators)
            execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,a_name) values (?,'1001',1,?)", {djh, op});
    }
    QString rows(const QString &table, const QString &cols)
    {
        return rowsText(openSelect(QStringLiteral("select %1 from %2 order by id").arg(cols, table)));
    }
};

TEST_F(RedateTest, HeaderAndEveryLineMoveOnlyWhenTheDayChanged)
{
    const DocKind &bs = *docKind("BS");
    // Lines of two operators (the pending list edits whoever's lines).
    saved("BS24040110001", "2024-04-01 09:00", {"admin", "clerk"});

    // The same day, a new note: the number stays although the lines carry another operator's name.
    EXPECT_EQ(redateSavedDoc(bs, "BS24040110001", "BS24040110001", "2024-04-01 11:00", "新备注"), "BS24040110001");
    EXPECT_EQ(rows("jxc_bsd", "gl_djh,bs_bsrq,bs_note"), "BS24040110001|2024-04-01 11:00|新备注");

    // Another day whose proposed number another operator's unsaved lines hold: the next one.
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,a_name) values ('BS24040310001','1002',1,'other')");
    EXPECT_EQ(redateSavedDoc(bs, "BS24040110001", "BS24040310001", "2024-04-03 10:00", "新备注"), "BS24040310002");
    EXPECT_EQ(rows("jxc_bsd", "gl_djh,bs_bsrq"), "BS24040310002|2024-04-03 10:00");
    EXPECT_EQ(rows("jxc_bssp", "gl_djh,a_name"), "BS24040310002|admin\nBS24040310002|clerk\nBS24040310001|other");

    // A free proposal is taken as it is; a proposal of another day gives way to the day's number.
    EXPECT_EQ(redateSavedDoc(bs, "BS24040310002", "BS24040510007", "2024-04-05 10:00", ""), "BS24040510007");
    EXPECT_EQ(redateSavedDoc(bs, "BS24040510007", "BS24040510007", "2024-04-06 10:00", ""), "BS24040610001");
    EXPECT_EQ(rows("jxc_bssp", "gl_djh"), "BS24040610001\nBS24040610001\nBS24040310001");
}

TEST_F(RedateTest, AnAuditedOrMissingDocumentIsRefused)
{
    const DocKind &bs = *docKind("BS");
    saved("BS24040110001", "2024-04-01 09:00", {"admin"}, 1);
    const QString before = rows("jxc_bsd", "*") + rows("jxc_bssp", "*");
    for (const char *n : {"BS24040110001", "BS24040110009"}) {
        try {
            redateSavedDoc(bs, n, "BS24040210001", "2024-04-02 09:00", "");
            ADD_FAILURE() << "not refused";
        } catch (const Refusal &r) {
            EXPECT_TRUE(r.text().contains("不能修改日期")) << r.text().toStdString();
        }
    }
    EXPECT_EQ(rows("jxc_bsd", "*") + rows("jxc_bssp", "*"), before);
}

} // namespace
