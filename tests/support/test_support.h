#pragma once
// Shared test fixtures: scripted message boxes and dialogs, and a fresh program folder
// with an empty account-set database.
#include "books/data_module.h"
#include "ui/msg_box.h"
#include "tests/support/dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <vector>

// Answers the system's message boxes in tests. Each expected box names a part
// of its text and the answer to give; a box nobody expected fails the test
// with its caption and text (and gets OK / No / Cancel).
class ScriptedBoxes : public Msg::Handler {
public:
    ScriptedBoxes();
    ~ScriptedBoxes() override;
    ScriptedBoxes &expect(const QString &textPart, Msg::Answer answer = Msg::Answer::Ok);
    // Lets every box through with OK / Yes (for tests that do not care).
    void answerAllYes(bool on) { m_allYes = on; }
    Msg::Answer show(const Msg::Box &box) override;

    const std::vector<Msg::Box> &shown() const { return m_shown; }
    bool sawText(const QString &part) const;
    int pending() const { return int(m_expected.size()); }
    void clear();

private:
    struct Expected { QString part; Msg::Answer answer; };
    std::deque<Expected> m_expected;
    std::vector<Msg::Box> m_shown;
    Msg::Handler *m_previous;
    bool m_allYes = false;
};

// A program folder in a temporary directory with data/jxc.mdb opened as the
// account set (empty: no tables unless withSchema()).
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the create-all driver on the open account set.
    void withSchema();
    QString dir() const { return m_dir.path() + QLatin1Char('/'); }
    // Shows a form F (object name `name`) modally, runs the steps inside it,
    // lets it render (as shown and after the steps) and closes it with Esc.
    template <class F>
    void inForm(const char *name, const std::function<void(F *)> &steps)
    {
        dialogs.expect(QLatin1String(name), [steps](QDialog *d) {
            steps(static_cast<F *>(d));
            if (d->isVisible()) ui::render(d);
            ui::key(d, Qt::Key_Escape);
        });
        F form;
        form.showModal();
    }

    QTemporaryDir m_dir;
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
};

// Every table, with the login state reset before and after the test.
class SchemaDbTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Every table, signed in as the built-in administrator (operator and role
// 100001); the login state and the rights cache are reset afterwards.
class AdminDbTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Signs in with one call: that operator and role, every other value of the
// login state fresh (and the rights cache cleared).
void signIn(const QString &adminSn, const QString &adminName, const QString &roleSn);

// Moves the signed-in operator to that role, in the book as well (the rights
// re-read the operator's role), and clears the rights cache.
void useRole(const QString &roleSn);

// The rows as lines of '|'-joined canonical texts, joined by '\n'.
QString rowsText(const ResultSet &rs);

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Another workstation on the open book: a second connection to the same file,
// for races driven step by step (A reads and asks, B writes, A saves).
class OtherWorkstation {
public:
    OtherWorkstation() : m_conn(QStringLiteral("other workstation"))
    {
        m_conn.setBusyTimeout(2000);
        m_conn.open(db().path(), false);
    }
    int exec(const QString &sql, const Params &params = {}) { return m_conn.exec(sql, params); }
    QString scalar(const QString &sql, const Params &params = {}) { return m_conn.scalar(sql, params); }
    Connection &connection() { return m_conn; }

private:
    Connection m_conn;
};
