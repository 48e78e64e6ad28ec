// What the benchmarks that open forms share: a program folder of their own
// holding a copy of the reference book, and an operator who closes every
// window at once and says yes.
#pragma once

#include "base/paths.h"
#include "bench/book.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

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

// The conditions of a query tab over the year up to kToday.
inline docs::DocFilter yearFilter()
{
    docs::DocFilter f;
    f.from = kToday.addYears(-1).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return f;
}

// A query view of kind `k` over the year (yearFilter, then `narrow`): the
// rows it lists are counted; an empty view is an error.
inline void queryViewYear(benchmark::State &state, const DocKind &k, docs::QueryView v,
                          const std::function<void(docs::DocFilter &)> &narrow = {})
{
    docs::DocFilter f = yearFilter();
    if (narrow) narrow(f);
    int rows = 0;
    for (auto _ : state) {
        Params ps;
        rows = openSelect(docs::querySql(k, v, f, ps), ps).rowCount();
    }
    state.counters["rows"] = rows;
    if (rows == 0) state.SkipWithError("the view listed nothing");
}

// The main of a form benchmark: the program folder `dir` with a fresh copy
// of the reference book, the administrator working with negative stock
// allowed, `addDocs` adding what the benchmarks need, every window closed
// at once and every question answered yes; then the benchmarks named.
// 1 without the reference book.
inline int runFormBenchmarks(int argc, char **argv, const QString &dir, const std::function<void()> &addDocs = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    freshProgramFolder(dir, false);
    openFreshCopy(basePath(), dir + QStringLiteral("data/jxc.mdb"));
    loadSysParams();
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = kAdminRole;
    csKc = QStringLiteral("1");
    if (addDocs) addDocs();
    PickerCountingAnswers answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace book
