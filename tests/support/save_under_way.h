#pragma once
// Another workstation's save under way on a book: a process of its own that
// holds one write transaction open for a while, then commits and ends. Made
// once the save holds its write.
#include "base/sql_conn.h"

#include <QString>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

class SaveUnderWay {
public:
    // A new book at `book` with the one table (`table`, one integer column) a save writes.
    static void makeBook(const QString &book, const QString &table)
    {
        Connection c(QStringLiteral("make"));
        c.open(book, true);
        c.exec(QStringLiteral("create table %1 (n integer)").arg(table));
        c.close();
    }
    // `table` takes one integer column.
    SaveUnderWay(const QString &book, const QString &table, int holdMs)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            char c = '0';
            try {
                Connection conn(QStringLiteral("save under way"));
                conn.open(book, false);
                Transaction tx(conn);
                conn.exec(QStringLiteral("insert into %1 values (1)").arg(table));
                c = '1';
                (void)!write(ready[1], &c, 1);
                QThread::msleep(holdMs);
                tx.commit();
                conn.close();
            } catch (const std::exception &) {
                (void)!write(ready[1], &c, 1);
            }
            _exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        EXPECT_EQ(c, '1') << "the save did not begin";
        ::close(ready[0]);
    }
    ~SaveUnderWay()
    {
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    SaveUnderWay(const SaveUnderWay &) = delete;
    SaveUnderWay &operator=(const SaveUnderWay &) = delete;

private:
    pid_t m_pid = -1;
};
