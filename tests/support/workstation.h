#pragma once
// Another workstation on the test's book, driven step by step. It has its
// own connection to the same file; while run() executes, that connection is
// the book's (db()) and the workstation's operator is signed in, so the
// program's own routines write exactly as the other workstation would. Its
// writes are committed by the time run() returns; the first workstation's
// connection is back afterwards.
//
//   Workstation b;
//   ScriptedPrompter ask;                 // A's question ...
//   ask.expect("继续保存吗？", true).meanwhile([&] { b.run([] { auditXs(idB, "XS..."); }); });
#include "books/data_module.h"
#include "books/login_state.h"

#include <QString>
#include <utility>

class Workstation {
public:
    explicit Workstation(const QString &operatorName = QStringLiteral("other")) : m_operator(operatorName)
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
            QString name;
            ~Swap()
            {
                F_DataModule = module;
                adminName = name;
            }
        } back{F_DataModule, adminName};
        F_DataModule = &m_module;
        adminName = m_operator;
        return std::forward<F>(f)();
    }
    Connection &connection() { return m_module.ADOConn; }

private:
    QString m_operator;
    TF_DataModule m_module;
};
