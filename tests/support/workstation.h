#pragma once
// Another workstation on the test's book, driven step by step. It has its
// own connection to the same file and its own mark (books/line_owner.h);
// while run() executes, that connection is the book's (db()), the mark is
// this program's and the workstation's operator is signed in, so the
// program's own routines write exactly as the other workstation would. Its
// writes are committed by the time run() returns; the first workstation's
// connection and mark are back afterwards. Two workstations may sign in
// under one operator name.
//
//   Workstation b;
//   ScriptedPrompter ask;                 // A's question ...
//   ask.expect("继续保存吗？", true).meanwhile([&] { b.run([] { auditXs(idB, "XS..."); }); });
#include "books/data_module.h"
#include "books/line_owner.h"
#include "books/login_state.h"

#include <QString>
#include <utility>

class Workstation {
public:
    explicit Workstation(const QString &operatorName = QStringLiteral("other"))
        : m_operator(operatorName), m_mark(QStringLiteral("station-%1").arg(++count()))
    {
        m_module.ADOConn.open(db().path(), false);
    }
    ~Workstation() { m_module.ADOConn.close(); }
    Workstation(const Workstation &) = delete;
    Workstation &operator=(const Workstation &) = delete;

    template <class F>
    auto run(F &&f)
    {
        struct Swap {
            TF_DataModule *module;
            QString name, mark;
            ~Swap()
            {
                F_DataModule = module;
                adminName = name;
                setWorkstationMark(mark);
            }
        } back{F_DataModule, adminName, workstationMark()};
        F_DataModule = &m_module;
        adminName = m_operator;
        setWorkstationMark(m_mark);
        return std::forward<F>(f)();
    }
    Connection &connection() { return m_module.ADOConn; }

private:
    static int &count()
    {
        static int n = 0;
        return n;
    }
    QString m_operator;
    QString m_mark;
    TF_DataModule m_module;
};
