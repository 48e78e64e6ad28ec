/*
 * Test fixtures for the application's database code. ScriptedBoxes replaces the message-box
 * handler while it lives and puts the previous one back when destroyed. It answers each box from a
 * queue of expected text parts, handled first in, first out. DbTest creates a temporary program
 * folder and opens jxc.mdb there. On teardown it checks that every scripted box and dialog was
 * consumed, then frees the data module and resets the clock and folder. SchemaDbTest and
 * AdminDbTest add table creation and a login state on top of DbTest.
 */
#include "tests/support/test_support.h"
#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/schema.h"
#include "ui/dataset.h"

#include <QDir>

ScriptedBoxes::ScriptedBoxes() : m_previous(Msg::setHandler(this)) {}
ScriptedBoxes::~ScriptedBoxes() { Msg::setHandler(m_previous); }

ScriptedBoxes &ScriptedBoxes::expect(const QString &textPart, Msg::Answer answer)
{
    m_expected.push_back({textPart, answer});
    return *this;
}

Msg::Answer ScriptedBoxes::show(const Msg::Box &box)
{
    m_shown.push_back(box);
    // Only the front expectation is compared. A box that lacks its text leaves it queued, so
    // expectations must be met in order.
    if (!m_expected.empty() && box.text.contains(m_expected.front().part)) {
        Msg::Answer a = m_expected.front().answer;
        m_expected.pop_front();
        return a;
    }
    const bool question = box.kind == Msg::Kind::YesNo || box.kind == Msg::Kind::YesNoCancel;
    if (m_allYes) return question ? Msg::Answer::Yes : Msg::Answer::Ok;
    // An unexpected box fails the test but still gets a cautious answer (No, Cancel or Ok), so the
    // code under test takes its declining path.
    ADD_FAILURE() << "unexpected message box [" << box.caption.toStdString() << "] " << box.text.toStdString()
                  << (m_expected.empty() ? std::string() : " (expected one containing \"" + m_expected.front().part.toStdString() + "\")");
    if (box.kind == Msg::Kind::YesNo) return Msg::Answer::No;
    if (box.kind == Msg::Kind::YesNoCancel) return Msg::Answer::Cancel;
    return Msg::Answer::Ok;
}

bool ScriptedBoxes::sawText(const QString &part) const
{
    for (const auto &b : m_shown)
        if (b.text.contains(part)) return true;
    return false;
}

void ScriptedBoxes::clear()
{
    m_expected.clear();
    m_shown.clear();
}

void DbTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    setExeDir(m_dir.path());
    QDir().mkpath(dataDir());
    dataModule();
    db().setBusyTimeout(2000);
    db().open(dataDir() + QStringLiteral("jxc.mdb"), true);
}

void DbTest::TearDown()
{
    EXPECT_EQ(boxes.pending(), 0) << "expected message boxes were not shown";
    EXPECT_EQ(dialogs.pending(), 0) << "expected dialogs were not shown";
    // Open datasets are closed before the data module is deleted.
    closeAllDmSets();
    if (F_DataModule) {
        delete F_DataModule;
        F_DataModule = nullptr;
    }
    // An empty date-time and folder undo any pinning, so the next test starts clean.
    setFixedNow(QDateTime());
    setExeDir(QString());
}

void SchemaDbTest::SetUp()
{
    DbTest::SetUp();
    resetLoginState();
    withSchema();
}

void SchemaDbTest::TearDown()
{
    resetLoginState();
    DbTest::TearDown();
}

void AdminDbTest::SetUp()
{
    DbTest::SetUp();
    withSchema();
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
}

void signIn(const QString &sn, const QString &name, const QString &role)
{
    LoginState s;
    s.adminSn = sn;
    s.adminName = name;
    s.roleSn = role;
    setLoginState(s);
}

void useRole(const QString &role)
{
    roleSn = role;
    // The stored role is only written when jxc_admin has r_sn, so useRole also works on a book
    // created without that column.
    if (tableHasColumn(QStringLiteral("jxc_admin"), QStringLiteral("r_sn")))
        execSql(QStringLiteral("update jxc_admin set r_sn=? where a_sn=?"), {role, adminSn});
    rightsChanged();
}

void AdminDbTest::TearDown()
{
    resetLoginState();
    rightsChanged();
    DbTest::TearDown();
}

void DbTest::withSchema() { createAllTables(); }

// For example, rows ("a",1) and ("b",2) give "a|1\nb|2", and an empty result gives an empty
// string.
QString rowsText(const ResultSet &rs)
{
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.colCount(); ++c) cells << rs.text(r, c);
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}
