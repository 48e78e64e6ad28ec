// What the benchmarks that open forms share: a program folder of their own
// holding a copy of the reference book, and an operator who closes every
// window at once and says yes.
#pragma once

#include "base/paths.h"
#include "bench/book.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace book {

class AnswerAll : public Modal::Handler, public Msg::Handler {
public:
    void shown(QDialog *dlg) override { dlg->reject(); }
    QString fileName(const Modal::FileAsk &) override { return {}; }
    Msg::Answer show(const Msg::Box &) override { return Msg::Answer::Yes; }
};

// AnswerAll that counts the goods list of each picker it closes (closing
// empties the list): pickerListed() after a pick().
inline int &pickerListed()
{
    static int n = 0;
    return n;
}
class PickerCountingAnswers : public AnswerAll {
public:
    void shown(QDialog *dlg) override
    {
        if (auto *p = qobject_cast<DocGoodsPicker *>(dlg)) pickerListed() = p->qGoods.recordCount();
        AnswerAll::shown(dlg);
    }
};

// `dir` emptied and made the program's folder; with `copyBook` the reference
// book is its main set (data/jxc.mdb). False after saying what failed.
inline bool freshProgramFolder(const QString &dir, bool copyBook = true)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("data"));
    setExeDir(dir);
    if (copyBook && !QFile::copy(basePath(), dir + QStringLiteral("data/jxc.mdb"))) {
        std::fprintf(stderr, "cannot copy the book\n");
        return false;
    }
    return true;
}

} // namespace book
