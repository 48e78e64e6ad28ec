// Re-dating a saved pending document: header and every line in one
// statement pair, a fresh number only when the day changed and another
// document holds the proposal; the document's own lines never count. The
// unsaved lines of each open window are its own.
#include "base/clock.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"
#include "tests/support/workstation.h"
#include "tests/support/programs.h"
#include "base/settings_store.h"

#include <QFile>
#include <optional>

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

// Two workstations signed in under one operator name, each with a document
// of the same kind open: every kind whose lines carry the window's mark.
namespace {

class LineOwnership : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));
        adminName = "admin";
    }
    QString linesOf(const DocKind &k, const QString &no)
    {
        return rowsText(openSelect(QStringLiteral("select g_sn,a_owner from %1 where %2=? order by id").arg(L(k.lines), L(k.number)),
                                   {no}));
    }
};

TEST_F(LineOwnership, NoWindowSeesMovesOrDeletesAnothersLinesAndNoSaveTakesThem)
{
    const QString date = QStringLiteral("2024-06-30");
    Workstation b(QStringLiteral("admin"));
    const QString markA = workstationMark(), markB = b.run([] { return workstationMark(); });
    int kinds = 0;
    for (const DocKind &k : docKinds()) {
        if (!*k.lines || !tableHasColumn(L(k.lines), kOwnerColumn) || !tableHasColumn(L(k.lines), "g_sn")) continue;
        ++kinds;
        SCOPED_TRACE(k.prefix);
        const QString lines = L(k.lines), number = L(k.number);
        LineValues one;
        one.gSn = QStringLiteral("A1");
        one.sl = 1;
        LineValues two = one;
        two.gSn = QStringLiteral("B2");
        two.sl = 2;

        // Both windows opened on the same provisional number; A adds a line first.
        const QString shown = docs::provisionalNo(k, date);
        ASSERT_EQ(b.run([&] { return docs::provisionalNo(k, date); }), shown);
        const QString noA = writeLine(k, LineEditMode::DocNew, 0, shown, date, one, false, true);
        EXPECT_EQ(noA, shown);
        // B never draws or keeps A's number once A's lines are under it.
        EXPECT_NE(b.run([&] { return docs::provisionalNo(k, date); }), noA);
        const QString noB = b.run([&] { return writeLine(k, LineEditMode::DocNew, 0, shown, date, two, false, true); });
        EXPECT_NE(noB, noA);
        EXPECT_EQ(linesOf(k, noA), "A1|" + markA);
        EXPECT_EQ(linesOf(k, noB), "B2|" + markB);
        // B leaving without saving, on A's number or its own, deletes only its own lines.
        b.run([&] { discardOperatorLines(k, noA); });
        EXPECT_EQ(linesOf(k, noA), "A1|" + markA);
        // B's save keeps its own line, and only it; B then leaves it.
        EXPECT_EQ(b.run([&] { return refitForSave(k, noB, date); }), noB);
        EXPECT_EQ(linesOf(k, noB), "B2|" + markB);
        b.run([&] { discardOperatorLines(k, noB); });
        EXPECT_EQ(linesOf(k, noB), "");

        // A saves: its one line under its number.
        EXPECT_EQ(refitForSave(k, noA, date), noA);
        const bool named = tableHasColumn(L(k.header), "a_name");
        execSql(QStringLiteral("insert into %1 (%2%3) values (?%4)")
                    .arg(L(k.header), number, named ? ",a_name" : "", named ? ",'admin'" : ""),
                {noA});
        // A line of the saved document written before lines carried marks.
        execSql(QStringLiteral("insert into %1 (%2,g_sn,a_name) values (?,'A0','admin')").arg(lines, number), {noA});
        const QString saved = linesOf(k, noA);

        // A window of B still showing the saved number: its refit and save move
        // none of the document's lines; a save with none of B's own lines left
        // is refused and writes nothing.
        b.run([&] {
            EXPECT_NE(refitDocNo(k, noA, date), noA);
            EXPECT_EQ(refusalOf([&] { refitForSave(k, noA, date); }), kSaveLinesGone);
            discardOperatorLines(k, noA);
        });
        EXPECT_EQ(linesOf(k, noA), saved);
    }
    EXPECT_GE(kinds, 15);
}

// Lines written before marks were kept are the operator's where no document
// is saved under their number: the window's refit takes them along.
TEST_F(LineOwnership, UnmarkedLinesOfAnUnsavedDocumentStayTheOperators)
{
    const DocKind &bs = *docKind("BS");
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,a_name) values ('BS24063010001','1001',1,'admin')");
    execSql("insert into jxc_bsd (gl_djh,a_name) values ('BS24063010001','admin')");
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,a_name) values ('BS24063010002','1002',1,'admin')");
    Workstation b(QStringLiteral("admin"));
    b.run([&] { execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,a_name) values ('BS24063010003','1003',1,'admin')"); });
    b.run([&] { markOwnLines(bs, "BS24063010003"); });
    // The unsaved number's unmarked line is the window's, the saved one's is not.
    EXPECT_EQ(refitDocNo(bs, "BS24063010002", "2024-06-30"), "BS24063010002");
    EXPECT_EQ(queryScalar("select a_owner from jxc_bssp where g_sn='1002'"), workstationMark());
    EXPECT_EQ(queryScalar("select ifnull(a_owner,'-') from jxc_bssp where g_sn='1001'"), "-");
    EXPECT_EQ(docs::provisionalNo(bs, "2024-06-30"), "BS24063010002");
    EXPECT_NE(b.run([] { return docs::provisionalNo(*docKind("BS"), "2024-06-30"); }), "BS24063010002");
}

// A form started again takes back its own unsaved lines whatever their
// number, though another window of the operator holds a lower unsaved one;
// started on another day its lines come to a number of that day; once
// saved, its next start draws a fresh number and the lines are the
// document's.
TEST_F(LineOwnership, AFormStartedAgainTakesBackItsOwnLines)
{
    const QString date = QStringLiteral("2024-06-30"), nextDay = QStringLiteral("2024-07-01");
    Workstation b(QStringLiteral("admin"));
    for (const char *prefix : {"XS", "CJ", "XT", "BS", "PD", "LT", "HH"}) {
        const DocKind &k = *docKind(prefix);
        SCOPED_TRACE(prefix);
        LineValues one;
        one.gSn = QStringLiteral("A1");
        one.sl = 1;
        const QString noB = b.run([&] { return writeLine(k, LineEditMode::DocNew, 0, docs::provisionalNo(k, date), date, one, false, true); });
        const QString noA = writeLine(k, LineEditMode::DocNew, 0, docs::provisionalNo(k, date), date, one, false, true);
        ASSERT_GT(noA, noB);
        EXPECT_EQ(docs::provisionalNo(k, date), noA);
        EXPECT_EQ(b.run([&] { return docs::provisionalNo(k, date); }), noB);

        const QString moved = docs::provisionalNo(k, nextDay);
        EXPECT_TRUE(moved.startsWith(QString::fromLatin1(prefix) + "240701")) << moved.toStdString();
        EXPECT_EQ(linesOf(k, moved), "A1|" + workstationMark());
        EXPECT_EQ(linesOf(k, noA), "");

        EXPECT_EQ(refitForSave(k, moved, nextDay), moved);
        execSql(QStringLiteral("insert into %1 (%2) values (?)").arg(L(k.header), L(k.number)), {moved});
        EXPECT_NE(docs::provisionalNo(k, nextDay), moved);
        EXPECT_EQ(linesOf(k, moved), "A1|");
        b.run([&] { discardOperatorLines(k, noB); });
    }
}

} // namespace

// Every road of a document entry to its lines goes by the window: a window
// still showing a number under which others wrote (another window's unsaved
// lines, a pending or audited document saved meanwhile, the till's open
// bill) reads, counts, totals, changes and deletes none of those lines, and
// its next line goes to a number of its own.
namespace {

TEST_F(LineOwnership, NoRoadOfAnEntryReachesLinesItDidNotWrite)
{
    const QString date = QStringLiteral("2024-06-30");
    enum class Other { Unsaved, Pending, Audited, SavedUnmarked, Till };
    const struct {
        const char *name;
        Other other;
    } states[] = {{"another window's unsaved line", Other::Unsaved},
                  {"a pending document saved meanwhile", Other::Pending},
                  {"an audited document", Other::Audited},
                  {"a saved document's line written before marks", Other::SavedUnmarked},
                  {"the till's open bill", Other::Till}};
    execSql("insert into jxc_goods (g_sn,g_name) values ('A1','轮椅'),('B2','拐杖')");
    int kinds = 0;
    for (const DocKind &k : docKinds()) {
        if (!*k.lines || !tableHasColumn(L(k.lines), kOwnerColumn) || !tableHasColumn(L(k.lines), "g_sn")) continue;
        ++kinds;
        const QString lines = L(k.lines), number = L(k.number), zje = lineColumnIf(k, "zje");
        for (const auto &s : states) {
            SCOPED_TRACE(std::string(k.prefix) + ": " + s.name);
            execSql("delete from " + lines);
            execSql("delete from " + L(k.header));
            // A has the entry open on the number; then the other line is written under it.
            const QString no = docs::provisionalNo(k, date);
            LineValues theirs;
            theirs.gSn = QStringLiteral("B2");
            theirs.sl = 1;
            theirs.dj = theirs.zje = 16;
            Workstation b(QStringLiteral("admin"));
            const QString amount = zje.isEmpty() ? QString() : "," + zje;
            if (s.other == Other::Till) {
                execSql(QStringLiteral("insert into %1 (%2,g_sn,a_name,a_owner%3) values (?,'B2','admin',?%4)")
                            .arg(lines, number, amount, zje.isEmpty() ? "" : ",16"),
                        {no, tillOwner()});
            } else if (s.other == Other::SavedUnmarked) {
                execSql(QStringLiteral("insert into %1 (%2,g_sn,a_name%3) values (?,'B2','admin'%4)")
                            .arg(lines, number, amount, zje.isEmpty() ? "" : ",16"),
                        {no});
            } else {
                ASSERT_EQ(b.run([&] { return writeLine(k, LineEditMode::DocNew, 0, no, date, theirs, false, true); }), no);
            }
            if (s.other != Other::Unsaved && s.other != Other::Till) {
                const bool audited = s.other == Other::Audited && *k.status;
                execSql(QStringLiteral("insert into %1 (%2%3) values (?%4)")
                            .arg(L(k.header), number, audited ? "," + L(k.status) : QString(), audited ? ",1" : ""),
                        {no});
            }
            const qint64 id = queryScalar(QStringLiteral("select id from %1").arg(lines)).toLongLong();
            const QString before = rowsText(openSelect("select * from " + lines));

            const BoundSql grid = docs::entryLines(k, no);
            EXPECT_EQ(openSelect(grid.sql, grid.params).rowCount(), 0);
            EXPECT_EQ(windowLineCount(k, no), 0);
            EXPECT_EQ(docs::payable(k, no), 0);
            EXPECT_EQ(updateWindowLines(k, no, QStringLiteral("g_sn=?"), {QStringLiteral("A9")}), 0);
            EXPECT_FALSE(deleteWindowLine(k, no, id));
            discardOperatorLines(k, no);
            EXPECT_EQ(rowsText(openSelect("select * from " + lines)), before);

            // A's next line goes under a number of its own, and the roads find it there.
            LineValues mine = theirs;
            mine.gSn = QStringLiteral("A1");
            mine.dj = mine.zje = 5;
            const QString own = writeLine(k, LineEditMode::DocNew, 0, no, date, mine, false, true);
            EXPECT_NE(own, no);
            const BoundSql ownGrid = docs::entryLines(k, own);
            const ResultSet shown = openSelect(ownGrid.sql, ownGrid.params);
            ASSERT_EQ(shown.rowCount(), 1);
            EXPECT_EQ(shown.text(0, "g_sn"), "A1");
            EXPECT_EQ(windowLineCount(k, own), 1);
            if (!zje.isEmpty()) EXPECT_EQ(docs::payable(k, own), 5);
            EXPECT_TRUE(deleteWindowLine(k, own, shown.value(0, shown.col("id")).toLongLong()));
            EXPECT_EQ(rowsText(openSelect("select * from " + lines)), before);
        }
    }
    EXPECT_GE(kinds, 15);
}

// A window started again finds its lines under a mark of its seat that no
// running program holds; lines under a mark a running program holds stay
// that program's.
class IdleMarkTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        m_saved = SettingsStore::filePath();
        settings = dir() + "machine.ini";
        adminName = "admin";
    }
    void TearDown() override
    {
        setWorkstationMark(QStringLiteral("station-main"));
        setProgramCopy(QString());
        setSeatHost(QString());
        setMarkGuardWait(15000);
        SettingsStore::setFilePath(m_saved);
        SchemaDbTest::TearDown();
    }
    void line(const QString &no, const QString &owner)
    {
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,a_name,a_owner) values (?,'1001',1,'admin',?)", {no, owner});
    }
    QString settings;

private:
    QString m_saved;
};

TEST_F(IdleMarkTest, AWindowStartedAgainFindsItsLinesUnderAnIdleMarkOfItsSeat)
{
    const DocKind &xs = *docKind("XS");
    const QString book = db().path();
    Program first = startProgram(book, settings);
    Program till = startProgram(book, settings);
    Program office = startProgram(book, settings);
    // The till program's open bill, the office program's form lines.
    line("XS24063010001", till.mark + "/POS");
    line("XS24063010002", office.mark);
    stop(first);
    stop(till);
    // This program starts again on the seat's first mark: its till finds
    // the bill under the mark no running program holds, its form none of
    // the running office program's lines.
    ASSERT_EQ(claimOn(book, settings), first.mark);
    EXPECT_EQ(ownUnsavedNo(xs), "");
    EXPECT_EQ(ownUnsavedNo(xs, tillOwner()), "XS24063010001");
    EXPECT_EQ(queryScalar("select a_owner from jxc_lsxssp where gl_djh='XS24063010001'"), tillOwner());
    stop(office);
    // The office program gone, a form of this one finds its lines.
    EXPECT_EQ(ownUnsavedNo(xs), "XS24063010002");
}

// Two copies of the program share the settings: the one that starts finds
// none of the lines the other copy left under the mark it takes back.
TEST_F(IdleMarkTest, AnotherCopysLinesWaitForItsOwnStart)
{
    const DocKind &xs = *docKind("XS");
    const QString book = db().path();
    Program office = startProgram(book, settings, "office");
    Program till = startProgram(book, settings, "till");
    line("XS24063010001", till.mark + "/POS");
    line("XS24063010002", till.mark);
    stop(office);
    stop(till);
    ASSERT_EQ(claimOn(book, settings, "office"), office.mark);
    EXPECT_EQ(ownUnsavedNo(xs, tillOwner()), "");
    EXPECT_EQ(ownUnsavedNo(xs), "");
    EXPECT_EQ(queryScalar("select group_concat(a_owner) from (select a_owner from jxc_lsxssp order by id)"),
              till.mark + "/POS," + till.mark);
    ASSERT_EQ(claimOn(book, settings, "till"), till.mark);
    EXPECT_EQ(ownUnsavedNo(xs, tillOwner()), "XS24063010001");
    EXPECT_EQ(ownUnsavedNo(xs), "XS24063010002");
}

// Two computers cloned from one image: one machine id, one copied settings
// file (kept at the same place on each), names pc-x and pc-y. pc-y signing
// in while pc-x runs is not pc-x renamed: it draws its own mark, its second
// program never opens pc-x's line, and pc-x started again after a power cut
// finds its own. The same with the guard of the record stalled (their
// claims wait beside it), and started again in the other order.
TEST_F(IdleMarkTest, AComputerClonedFromOneImageFindsOnlyItsOwnLines)
{
    const DocKind &xs = *docKind("XS");
    const QString book = db().path();
    setMarkGuardWait(300);
    // Each computer's own settings file, put at the one path while it signs in.
    const auto onComputer = [&](const QString &disk, const char *host) {
        QFile::remove(settings);
        if (QFile::exists(disk)) EXPECT_TRUE(QFile::copy(disk, settings));
        setSeatHost(host);
    };
    const auto keep = [&](const QString &disk) {
        QFile::remove(disk);
        EXPECT_TRUE(QFile::copy(settings, disk));
    };
    const QString copied = QStringLiteral("设置文件是从该计算机复制的");
    for (const bool stalled : {false, true}) {
        SCOPED_TRACE(stalled ? "claims waiting" : "guard free");
        execSql("delete from jxc_lsxssp");
        const QString pcx = dir() + QStringLiteral("pc-x-%1.ini").arg(stalled), pcy = dir() + QStringLiteral("pc-y-%1.ini").arg(stalled);
        onComputer(pcx, "pc-x");
        Program x = startProgram(book, settings);
        keep(pcx);
        keep(pcy); // the image the clone was made from
        line("XS24063010001", x.held);

        std::optional<Program> guard;
        if (stalled) guard = startStopping(book, dir() + QStringLiteral("till-%1/machine.ini").arg(stalled), "claimed");
        onComputer(pcy, "pc-y");
        Program y = startProgram(book, settings);
        keep(pcy);
        EXPECT_NE(y.held, x.held);
        EXPECT_FALSE(y.mark.contains(copied)) << y.mark.toStdString();
        line("XS24063010002", y.held);

        stop(x); // a power cut on pc-x
        // A second program on pc-y: none of pc-x's lines.
        onComputer(pcy, "pc-y");
        EXPECT_FALSE(claimOn(book, settings).contains(copied));
        keep(pcy);
        EXPECT_NE(workstationMark(), x.held);
        EXPECT_EQ(ownUnsavedNo(xs), "");
        // pc-x started again: its own mark and line, told nothing of a copy.
        onComputer(pcx, "pc-x");
        EXPECT_FALSE(claimOn(book, settings).contains(copied));
        keep(pcx);
        EXPECT_EQ(workstationMark(), x.held);
        EXPECT_EQ(ownUnsavedNo(xs), "XS24063010001");
        setWorkstationMark(QString());

        if (guard) {
            resume(*guard);
            stop(*guard);
        }
        stop(y);
        // Both started again, pc-y first.
        onComputer(pcy, "pc-y");
        EXPECT_EQ(claimOn(book, settings), y.held);
        keep(pcy);
        EXPECT_EQ(ownUnsavedNo(xs), "XS24063010002");
        setWorkstationMark(QString());
        onComputer(pcx, "pc-x");
        EXPECT_EQ(claimOn(book, settings), x.held);
        EXPECT_EQ(ownUnsavedNo(xs), "XS24063010001");
        setWorkstationMark(QString());
    }
}

} // namespace
